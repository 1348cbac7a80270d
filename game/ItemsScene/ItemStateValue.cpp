/*
 * Works out the state of one item's row and tells handlers when it may have changed. A kind object
 * watches inventory and job, education or investments and answers from them at the moment it is
 * asked; nothing is cached. Its notice reaches the row value through OnValueChanged, which first
 * decides whether to keep listening to the requirements and then passes the notice on. The kind's
 * answer comes before the requirements, which count only when the kind claims no state.
 */
#include "game/ItemsScene/ItemStateValue.h"

#include "game/Game/EducationQueries.h"

namespace Velmora::FullVersion
{

using ItemsScene::State;

// ---- Item kinds ------------------------------------------------------------------------------------------

ItemStateValue::InventoryItemState::InventoryItemState(Game::InventoryItem item,
                                                       std::shared_ptr<Game::IInventory> inventory,
                                                       std::shared_ptr<Game::IJob> job)
    : inventory_(inventory), job_(job), item_(std::move(item)),
      inventoryRegistration_(std::move(inventory), static_cast<Game::IInventoryHandler*>(this)),
      jobRegistration_(std::move(job), static_cast<Game::IJobHandler*>(this))
{
}

bool ItemStateValue::InventoryItemState::IsActive() const
{
    return inventory_ != nullptr && Game::IsInventoryItemOwned(*inventory_, item_);
}

// Without a job object no demand can fail, so the item is not unsuitable.
bool ItemStateValue::InventoryItemState::IsUnsuitable() const
{
    return job_ != nullptr && !Game::MeetsJobRequirements(*job_, item_);
}

void ItemStateValue::InventoryItemState::OnChanged(const Game::IInventory&, InventoryCategory category)
{
    // Purchases in other categories cannot alter this item's state and are dropped here.
    if (category == item_.category)
        Notify();
}

// Job changes are not filtered, as any of them may alter the required level.
void ItemStateValue::InventoryItemState::OnChanged(Game::IJob&)
{
    Notify();
}

// The pointer is copied into its member before the parameter is moved into the registration; the
// members' order of declaration ensures this.
ItemStateValue::EducationItemState::EducationItemState(std::string_view id,
                                                       std::shared_ptr<Game::IEducation> education)
    : education_(education), id_(id),
      registration_(std::move(education), static_cast<Game::IEducationHandler*>(this))
{
}

// A finished course keeps its entry in the record: it reads as graduated, not as still studied.
bool ItemStateValue::EducationItemState::IsInProgress() const
{
    return education_ != nullptr && education_->Find(id_) != nullptr &&
           !Game::IsEducationCompleted(*education_, id_);
}

bool ItemStateValue::EducationItemState::IsActive() const
{
    return education_ != nullptr && Game::IsEducationCompleted(*education_, id_);
}

void ItemStateValue::EducationItemState::OnStarted(Game::IEducation&, const Game::EducationItem& item)
{
    NotifyIfOwn(item);
}

void ItemStateValue::EducationItemState::OnRemoved(Game::IEducation&, const Game::EducationItem& item)
{
    NotifyIfOwn(item);
}

void ItemStateValue::EducationItemState::OnChanged(Game::IEducation&, const Game::EducationItem& item)
{
    NotifyIfOwn(item);
}

void ItemStateValue::EducationItemState::NotifyIfOwn(const Game::EducationItem& item)
{
    // Compares ids, so news of another course causes no refresh.
    if (item.id == id_)
        Notify();
}

ItemStateValue::InvestitionState::InvestitionState(std::string_view id,
                                                   std::shared_ptr<Game::Investition> investments)
    : investments_(investments), id_(id),
      registration_(std::move(investments), static_cast<Game::IInvestitionHandler*>(this))
{
}

bool ItemStateValue::InvestitionState::IsActive() const
{
    return investments_ != nullptr && investments_->Find(id_) != nullptr;
}

// Notifies for every added investment, whichever its id; Get then looks up the own one.
void ItemStateValue::InvestitionState::OnInvestitionAdded(const Game::InvestitionItem&)
{
    Notify();
}

// ---- The row's state -------------------------------------------------------------------------------------

ItemStateValue::ItemStateValue(QethGames::Utils::Value<bool> requirements)
    : ItemStateValue(nullptr, std::move(requirements))
{
}

ItemStateValue::ItemStateValue(std::unique_ptr<ItemState> itemState,
                               QethGames::Utils::Value<bool> requirements)
    : requirements_(std::move(requirements)), itemState_(std::move(itemState))
{
    // Calls Get, so both members set above must be ready by now.
    FollowRequirements();
    if (itemState_ != nullptr)
    {
        itemState_->AddHandler(this);
        followingItemState_ = true;
    }
}

ItemStateValue::~ItemStateValue()
{
    // Both lists are left while the kind object still exists; it is destroyed only after this
    // body.
    requirementsRegistration_.Release();
    if (followingItemState_)
        itemState_->RemoveHandler(this);
}

// The first match wins: an owned item that is also below the job's level reads Active, not
// Unsuitable.
State ItemStateValue::Get() const
{
    if (itemState_ != nullptr)
    {
        if (itemState_->IsInProgress())
            return State::InProgress;
        if (itemState_->IsActive())
            return State::Active;
        if (itemState_->IsUnsuitable())
            return State::Unsuitable;
    }
    return requirements_.Get() ? State::Available : State::Locked;
}

void ItemStateValue::OnValueChanged()
{
    // Done before Notify, so the registration already fits the new state when handlers react.
    FollowRequirements();
    Notify();
}

// Joins the requirements' list again (at its end) while the state depends on them, leaves it otherwise.
void ItemStateValue::FollowRequirements()
{
    // Released first in every case, so the value is never listed twice.
    requirementsRegistration_.Release();
    const State state = Get();
    if (state == State::Locked || state == State::Available)
        requirementsRegistration_ = {requirements_.GetDispatcher(),
                                     static_cast<QethGames::Utils::IValueHandler*>(this)};
}

} // namespace Velmora::FullVersion
