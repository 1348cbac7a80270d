/*
 * Drives one row of the business list and the rewarded-video button in it. OnLoad finds the row's
 * nodes by name and wires the clicks, Set then binds the row to a business, and from there the
 * manager, balance and calendar events as well as a one-second timer redraw it. A redraw reads the
 * business afresh from the context through index_, so the row keeps no copy that could go stale.
 * Taps go back to the context or open a dialog, and the change they cause returns as an event.
 */
#include "game/BusinessScene/ItemComponent.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Ads/AdsContext.h"
#include "game/BusinessScene/Context.h"
#include "game/BusinessScene/DialogFactory.h"
#include "game/Game/Business.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/KilnStudio/HandlerArguments.h"

namespace Velmora::BusinessScene
{

namespace
{

// A null node gives an empty list, so callers can loop over the result even when a panel such as
// buttonPanel_ was not found.
std::vector<kiln::Node*> FindAll(const kiln::Node* node, std::string_view name)
{
    std::vector<kiln::Node*> found;
    if (node != nullptr)
        QethGames::Kiln::FindNodes(node, name, found);
    return found;
}

// The argument types pick the component: a label formatting one Coins value is found by
// SetValue<Coins> and one formatting two by SetValue<Coins, Coins>. A label without a formatter of
// exactly these types stays unchanged.
template <class... Args> void SetValue(const kiln::Node* label, Args... values)
{
    if (auto* formatter = Kiln::FormatterComponent<Args...>::Of(label))
        formatter->Set(values...);
}

// The cast also covers a null node, so a button absent from the layout is simply skipped.
void OnClick(kiln::Node* node, std::function<void()> action)
{
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
        widget->addClickEventListener([action = std::move(action)](kiln::Ref*) { action(); });
}

using QethGames::Kiln::SetVisible;

// The income earned so far in the cycle: the monthly income spread over days, times the days on
// the timer. With a month of 30 days, an income of 3000 and a timer of 10 give 1000. It has no
// upper limit of its own, so UpdateProgress decides what to show for a full cycle.
Coins Reward(const Game::Business& business)
{
    return Coins(TruncateToInt64(business.GetIncome() / Game::Business::kDaysPerMonth * business.timer));
}

// Here the duration counts in months, the unit of the income: 3000 a month over a duration of 2
// gives 6000.
Coins CycleIncome(const Game::Business& business)
{
    return Coins(TruncateToInt64(business.GetIncome() * business.duration));
}

// A context without a name table and a business without an entry both give an empty string, which
// the row then shows as a blank description.
std::string NameOf(const Context& context, const Game::Business& business)
{
    if (context.businessNames == nullptr)
        return {};
    const auto found = context.businessNames->find(business.name);
    return found != context.businessNames->end() ? found->second : std::string();
}

} // namespace

AdsButtonComponent* AdsButtonComponent::Create(std::weak_ptr<FullVersion::AdsContext> ads,
                                               std::string placement, std::function<void()> action)
{
    return Kiln::Creation::Make<AdsButtonComponent>(std::move(ads), std::move(placement), std::move(action));
}

AdsButtonComponent::AdsButtonComponent(std::weak_ptr<FullVersion::AdsContext> ads, std::string placement,
                                       std::function<void()> action)
    : ads_(std::move(ads)), placement_(std::move(placement)), action_(std::move(action))
{
}

void AdsButtonComponent::onAdd()
{
    // The click is attached here rather than in the constructor because the owner is known only
    // once the component has been added.
    QethGames::Kiln::Component<AdsButtonComponent>::onAdd();
    // The owner holds the component, so the listener never outlives it.
    OnClick(getOwner(), [this] { Activate(); });
}

void AdsButtonComponent::Activate() const
{
    // The action is handed over with the placement and kept, so the same button can be pressed
    // again.
    if (const std::shared_ptr<FullVersion::AdsContext> ads = ads_.lock())
        ads->ActionActivateAds(placement_, action_);
}

kiln::Component* CreateAdsComponent(const Context& context, std::string_view placement,
                                    std::function<void()> action)
{
    const std::shared_ptr<FullVersion::AdsContext> ads = context.adsContext.lock();
    // Null tells the caller to add nothing, which leaves the button node without a rewarded
    // action.
    if (ads == nullptr)
        return nullptr;
    // The advertising's button keeps its cooldowns and the triggered tutorials' free rewards.
    if (kiln::Component* made = ads->CreateActionAdsComponent(placement, action))
        return made;
    // The action was passed above without a move, so it is still whole here for the fallback.
    return AdsButtonComponent::Create(context.adsContext, std::string(placement), std::move(action));
}

ItemComponent* ItemComponent::Create(std::weak_ptr<Context> context, std::shared_ptr<DialogFactory> dialogs)
{
    return Kiln::Creation::Make<ItemComponent>(std::move(context), std::move(dialogs));
}

ItemComponent::ItemComponent(std::weak_ptr<Context> context, std::shared_ptr<DialogFactory> dialogs)
    : context_(std::move(context)), dialogs_(std::move(dialogs))
{
    // With the context already gone the row subscribes to nothing; the three pointers stay null
    // and the destructor skips them.
    const std::shared_ptr<Context> locked = context_.lock();
    if (!locked)
        return;
    // Shared copies rather than lookups through the context: the destructor must reach the same
    // objects to unsubscribe, even if the context has gone by then.
    calendar_ = locked->remoteCalendar;
    balance_ = locked->balance;
    businessManager_ = locked->businessManager;
    if (calendar_ != nullptr)
        calendar_->AddHandler(this, 0);
    if (balance_ != nullptr)
        balance_->AddHandler(this);
    if (businessManager_ != nullptr)
        businessManager_->AddHandler(this);
}

ItemComponent::~ItemComponent()
{
    if (calendar_ != nullptr)
        calendar_->RemoveHandler(this);
    if (balance_ != nullptr)
        balance_->RemoveHandler(this);
    if (businessManager_ != nullptr)
        businessManager_->RemoveHandler(this);
}

void ItemComponent::onRemove()
{
    // The timer's closure captures this, so it has to stop before the component leaves its owner.
    // The key is the one OnLoad scheduled it with.
    if (kiln::Node* owner = getOwner())
        owner->unschedule(kUpdateKey);
    QethGames::Kiln::Component<ItemComponent>::onRemove();
}

// Runs while the row's layout is loaded, before ListSource::CreateItem calls Set. Nodes the layout
// lacks stay null, and later code checks for that.
void ItemComponent::OnLoad()
{
    kiln::Node* row = getOwner();
    if (row == nullptr)
        return;
    const auto find = [row](std::string_view name) { return QethGames::Kiln::FindNode(row, name); };
    sleep_ = find("ZZZ");
    buttonPanel_ = find("Btn");
    manager_ = find("Manager");
    icon_ = find("Icon");
    badge_ = find("Badge");
    progressBar_ = dynamic_cast<kiln::ui::LoadingBar*>(find("ProgressBar"));
    progressText_ = dynamic_cast<kiln::ui::Text*>(find("ProgressText"));
    adsText_ = dynamic_cast<kiln::ui::Text*>(find("TextAds"));
    timerText_ = find("TimerText");
    upgradeButton_ = find("ButtonUpgrade");

    if (adsText_ != nullptr)
        SetValue<int>(adsText_, kAdsMinutes);
    // The dialogs' factory is the cell's own; the clicks reach it through the cell, which the row owns.
    OnClick(upgradeButton_,
            [this]
            {
                if (dialogs_ != nullptr)
                    (void)dialogs_->CreateUpgradeDialog(index_);
            });
    // The click closures read index_ at the moment of the tap, so they act on the business that
    // Set assigned after this wiring was done.
    OnClick(find("ButtonConsume"),
            [this]
            {
                if (const std::shared_ptr<Context> locked = context_.lock())
                    (void)locked->ConsumeReward(index_);
            });
    // The layout may hold several buttons of this name, so each one found gets the click. A
    // business that already has a manager opens no dialog.
    for (kiln::Node* button : FindAll(row, "ButtonManager"))
        OnClick(button,
                [this]
                {
                    // The screen's context may be gone before the tap.
                    const std::shared_ptr<Context> locked = context_.lock();
                    if (locked == nullptr)
                        return;
                    const Game::Business* business = locked->Get(index_);
                    if (business != nullptr && !business->hasManager && dialogs_ != nullptr)
                        (void)dialogs_->CreateManagerDialog(index_);
                });
    OnClick(find("ButtonByu"),
            [this]
            {
                if (const std::shared_ptr<Context> locked = context_.lock())
                    (void)locked->ActivateBusiness(index_);
            });
    // A watched video takes half an hour off the wait for the next business, whichever row it came from.
    if (kiln::Node* ads = find("ButtonAds"))
        if (const std::shared_ptr<Context> locked = context_.lock())
            if (kiln::Component* button = CreateAdsComponent(*locked, kAdsPlacement,
                                                             [context = context_]
                                                             {
                                                                 // The closure holds the context and not the row, so
                                                                 // a video that ends after the row was destroyed
                                                                 // still shortens the wait.
                                                                 if (const std::shared_ptr<Context> alive =
                                                                         context.lock())
                                                                     alive->DecreaseAdsTime();
                                                             }))
                (void)ads->addComponent(button);

    SetVisible(badge_, false);
    SetVisible(sleep_, false);
    KilnStudio::PlayAnimationRecursive(row, "Normal");
    row->schedule([this](float) { UpdateProgress(); }, 1.0f, kUpdateKey);
}

// Fills in what depends on the business's name and price, then leaves the changing parts to
// Refresh. The nodes must already have been found by OnLoad.
void ItemComponent::Set(const Game::Business& business)
{
    // This is the business's id, not its place in the list; the later lookups and the comparisons
    // with neighbours use it.
    index_ = business.id;
    kiln::Node* row = getOwner();
    if (const std::shared_ptr<Context> locked = context_.lock())
        for (kiln::Node* node : FindAll(row, "Description"))
            if (auto* text = dynamic_cast<kiln::ui::Text*>(node))
                text->setString(NameOf(*locked, business));
    // A business that costs nothing says so, rather than showing a price of 0 in the colour of a cost.
    const bool free = business.price <= 0;
    for (kiln::Node* label : FindAll(row, "CostLabel"))
    {
        // The price is negated so that it reads as an expense: a price of 500 is formatted as
        // -500.
        SetValue<Coins>(label, Coins(-business.price));
        label->setVisible(!free);
    }
    for (kiln::Node* label : FindAll(row, "FreeLabel"))
        label->setVisible(free);
    if (icon_ != nullptr)
        if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon_))
            item->Set(business.name);
    for (kiln::Node* label : FindAll(buttonPanel_, "RewardLabel"))
        SetValue<Coins>(label, Reward(business));
    Refresh();
}

// The one path for events: the arguments they carry are ignored and both halves are read anew from
// the context.
void ItemComponent::Refresh()
{
    UpdateState();
    UpdateProgress();
}

// Chooses the row's look: bought, locked, or open for purchase. Animations are played from the
// general to the specific, row first and panel or timer after, so that the later one has the last
// word; reordering them changes the result.
void ItemComponent::UpdateState()
{
    // The screen's context may be gone before the row.
    const std::shared_ptr<Context> locked = context_.lock();
    if (locked == nullptr)
        return;
    const Game::Business* business = locked->Get(index_);
    kiln::Node* row = getOwner();
    if (business == nullptr || row == nullptr)
        return;
    if (business->hasManager && manager_ != nullptr)
        QethGames::Kiln::PlayAnimation(manager_, "Manager", false);
    // Hidden first, so a business that is not bought shows no upgrade button; the bought branch
    // shows it again below the maximum level.
    SetVisible(upgradeButton_, false);
    for (kiln::Node* label : FindAll(row, "MonthIncome"))
        SetValue<Coins>(label, Coins(TruncateToInt64(business->GetIncome())));

    if (business->isBought)
    {
        // The collect panel and the badge appear only when the timer has reached the cycle's days:
        // with a cycle of 60, a timer of 59 keeps them hidden and 60 shows them.
        const bool ready = business->timer >= business->GetCycleDays();
        KilnStudio::PlayAnimationRecursive(row, "Active");
        SetVisible(badge_, false);
        SetVisible(sleep_, false);
        SetVisible(buttonPanel_, false);
        SetVisible(upgradeButton_, business->level < UpgradeDialogComponent::kMaxLevel);
        if (business->hasManager)
            SetVisible(row, "BusinessHire", false);
        if (ready)
        {
            if (buttonPanel_ != nullptr)
                KilnStudio::PlayAnimationRecursive(buttonPanel_, "BSell");
            SetVisible(buttonPanel_, true);
            SetVisible(badge_, true);
            SetVisible(sleep_, true);
        }
    }
    else
    {
        // Businesses open one after another. If the last bought id is 2, row 3 is next and rows
        // from 4 on are locked. Without a manager the value is -1, which leaves row 0 as the next
        // one.
        const int last = businessManager_ != nullptr ? businessManager_->GetLastBoughtId() : -1;
        if (last + 1 < index_)
        {
            KilnStudio::PlayAnimationRecursive(row, "Disable");
            if (icon_ != nullptr)
                icon_->setColor(kiln::Color3B(0, 0, 0));
        }
        else
        {
            // Undoes the black tint, since a row that was locked becomes the next one when its
            // predecessor is bought.
            if (icon_ != nullptr)
                icon_->setColor(kiln::Color3B(255, 255, 255));
            KilnStudio::PlayAnimationRecursive(row, "Normal");
            // Without a balance the row counts 0 coins, so the panel of a business with a price
            // looks disabled.
            const long long coins = balance_ != nullptr ? RawCoins(balance_->GetCoins()) : 0;
            if (buttonPanel_ != nullptr)
                KilnStudio::PlayAnimationRecursive(buttonPanel_,
                                                   business->price > coins ? "Disable" : "Normal");
            // Only the row right after the last bought one shows the wait. The missing-connection
            // look is played on top of the timer while the calendar is not synchronized.
            if (last + 1 == index_ && locked->IsWaiting())
            {
                KilnStudio::PlayAnimationRecursive(row, "Timer");
                if (calendar_ == nullptr || !calendar_->synchronized)
                    KilnStudio::PlayAnimationRecursive(row, "NoInternet");
            }
        }
    }
    if (auto* level = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(row, "StarLevel")))
        level->setString(std::to_string(business->level));
    QethGames::Kiln::RunLayoutPass(row);
}

// Runs once a second and after each state change. It touches only texts and the bar, so the timer
// does not restart the row's animations.
void ItemComponent::UpdateProgress()
{
    // The screen's context may be gone before the row.
    const std::shared_ptr<Context> locked = context_.lock();
    if (locked == nullptr)
        return;
    const Game::Business* business = locked->Get(index_);
    if (business == nullptr)
        return;
    const Coins reward = Reward(*business);
    const Coins cycle = CycleIncome(*business);
    for (kiln::Node* label : FindAll(buttonPanel_, "RewardLabel"))
        SetValue<Coins>(label, reward);
    const int cycleDays = business->GetCycleDays();
    const bool full = business->IsCycleComplete();
    // A full cycle shows the cycle's income on both sides, even if the timer has run past the end.
    if (progressText_ != nullptr)
        SetValue<Coins, Coins>(progressText_, full ? cycle : reward, cycle);
    // The timer's share of the cycle: 15 of 60 days give 25 percent. The cast to float comes
    // before the division so the fraction is kept, and a cycle of 0 days gives an empty bar
    // instead of dividing by zero.
    if (progressBar_ != nullptr)
        progressBar_->setPercent(full            ? 100.0f
                                 : cycleDays > 0 ? static_cast<float>(business->timer) * 100.0f /
                                                       static_cast<float>(cycleDays)
                                                 : 0.0f);
    if (timerText_ != nullptr)
        SetValue<double>(timerText_, static_cast<double>(locked->GetWaitSeconds()));
    QethGames::Kiln::RunLayoutPass(getOwner());
}

void ItemComponent::OnBusinessChanged(Game::IBusinessManager&, int index)
{
    // A row's look depends on its predecessor too, so neighbours are included: row 4 refreshes for
    // changes of 3, 4 and 5, and the others save the work.
    if (index >= index_ - 1 && index <= index_ + 1)
        Refresh();
}

void ItemComponent::OnBusinessActivated(Game::IBusinessManager&, int)
{
    // A purchase can move the last bought id, which decides in UpdateState which rows are locked,
    // so the index is not compared here.
    Refresh();
}

void ItemComponent::OnAdsTimeChanged(Game::IBusinessManager&)
{
    Refresh();
}

void ItemComponent::OnBalanceChanged(IBalance&, bool)
{
    // The coins decide whether the buy panel looks enabled.
    Refresh();
}

void ItemComponent::OnSynchronized(bool)
{
    // The calendar's state decides whether a waiting row shows the missing connection.
    Refresh();
}

} // namespace Velmora::BusinessScene
