/*
 * Supplies what the items screen shows about one play-through and where its lists open.
 * ItemsSceneContext turns ids into values over the game model, the library and the store; GetPrice
 * and GetVisibility build on GetState, so an item's state feeds both. ItemsCategoryDefaults
 * answers the opening page and row by trying a focused item first, then the next available job,
 * then what is held or finished. The two meet in one defaults object: FocusOn sets the focus that
 * lists read through GetDefaults.
 */
#include "game/ItemsScene/ItemsSceneContext.h"

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/FullVersion/PremiumIsActiveValue.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/Context.h"
#include "game/Game/EducationQueries.h"
#include "game/Game/IJob.h"
#include "game/Game/ModelValues.h"
#include "game/Game/PropertyStatistics.h"
#include "game/Game/Refound.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/MappedValue.h"
#include "game/ItemsScene/NextJobDetector.h"
#include "game/ItemsScene/PremiumPricingValue.h"
#include "game/ItemsScene/Settings.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"

#include <utility>

namespace Velmora::FullVersion
{

using ItemsScene::Section;
using ItemsScene::State;
using QethGames::Utils::Value;

namespace
{

constexpr const char* kFeature = "ItemsScene";

const std::shared_ptr<ItemsScene::ApplicationContext>&
RequireScreen(const std::shared_ptr<ItemsScene::ApplicationContext>& screen)
{
    (void)Require(screen, kFeature, "items application");
    return screen;
}

const std::shared_ptr<Game::Context>& RequireGame(const std::shared_ptr<Game::Context>& game)
{
    (void)Require(game, kFeature, "game");
    return game;
}

// The pricing an item shows in a state, from its catalogue pricing.
Pricing PricingInState(const Pricing& catalogue, State state)
{
    // Take 500 once and 20 a month. Unsuitable gives the default Pricing, InProgress and Active
    // give 0 once and 20 a month with a duration of 0, and the remaining states show the catalogue
    // entry unchanged.
    if (catalogue.oneTime.Get() >= 1)
    {
        if (state == State::Unsuitable)
            return Pricing{};
        if (state == State::InProgress || state == State::Active)
            return Pricing{Coins{0}, catalogue.perMonth, 0};
        return catalogue;
    }
    // No one-time price but a duration, such as 30 a month for 6 months: Active and Unsuitable
    // give the default Pricing, while InProgress still shows 30 for 6. With a duration of 0 the
    // catalogue entry stands in every state.
    if (catalogue.months >= 1 && (state == State::Unsuitable || state == State::Active))
        return Pricing{};
    return catalogue;
}

} // namespace

ItemsCategoryDefaults::ItemsCategoryDefaults(std::shared_ptr<NextJobDetector> detector,
                                             std::shared_ptr<const ItemsScene::Settings> sections,
                                             std::shared_ptr<Game::IJob> job,
                                             std::shared_ptr<Game::IInventory> inventory,
                                             std::shared_ptr<Game::IEducation> education)
    : detector_(std::move(detector)), sections_(std::move(sections), kFeature, "sections"),
      job_(std::move(job), kFeature, "job"), inventory_(std::move(inventory), kFeature, "inventory"),
      education_(std::move(education), kFeature, "education")
{
}

ItemsCategoryDefaults::~ItemsCategoryDefaults() = default;

// Empty in three cases: no detector, a next job not yet available, or a job whose id the section
// table does not hold. Once this has a value, callers may use detector_ without testing it.
std::optional<Section> ItemsCategoryDefaults::AvailableNextJob() const
{
    if (!detector_ || !detector_->IsJobAvailable())
        return std::nullopt;
    return sections_->GetSection(detector_->GetJob());
}

std::optional<Section> ItemsCategoryDefaults::FocusSection() const
{
    return focus_.empty() ? std::nullopt : sections_->GetSection(focus_);
}

// The first source that yields a section wins: focus, available next job, held job. A held job
// missing from the table leaves the section empty, which opens page 0 just as having no job does.
int ItemsCategoryDefaults::GetDefaultPage()
{
    std::optional<Section> section = FocusSection();
    if (!section)
        section = AvailableNextJob();
    if (!section)
    {
        if (const Game::JobItem* current = Game::GetCurrentJob(*job_))
            section = sections_->GetSection(current->id);
    }
    if (!section)
        return 0;
    // Pages count from Job1, so Job1 is 0 and the section two after it is 2. Results run from 0 to
    // 6; a section outside that range falls back to 0.
    const int page = static_cast<int>(*section) - static_cast<int>(Section::Job1);
    return page >= 0 && page < 7 ? page : 0;
}

std::string ItemsCategoryDefaults::GetDefaultItem(Section section)
{
    // An empty optional never equals a section, so without a focus this test fails and the next
    // rule applies.
    if (FocusSection() == section)
        return focus_;
    if (const std::optional<Section> next = AvailableNextJob(); next && *next == section)
    {
        // The held job that the next one follows opens the page, so that both are in view.
        const Game::JobItem* current = Game::GetCurrentJob(*job_);
        const Game::JobItem* following = job_->GetNextJob();
        // The held job is returned only when the next job in line is the one detected and both sit
        // in this section; a held job from another page would name a row that this list lacks.
        if (current != nullptr && following != nullptr && following->id == detector_->GetJob() &&
            sections_->GetSection(current->id) == section)
            return current->id;
        return detector_->GetJob();
    }
    // The casts rely on both enums numbering these categories alike; the range check keeps
    // categories beyond the inventory ones from reaching Find. Nothing held gives an empty id.
    const int category = static_cast<int>(ItemsScene::ToCategory(section));
    if (category >= 0 && category < kInventoryCategoryCount)
    {
        const Game::InventoryItem* held = inventory_->Find(static_cast<InventoryCategory>(category));
        return held != nullptr ? held->id : std::string();
    }
    if (section == Section::Education)
    {
        std::string last;
        int previous = 0;
        for (int i = 0; i < education_->GetCount(); ++i)
        {
            const Game::EducationItem& item = education_->Get(i);
            // The run ends at the first course that is unfinished or skips a level. Finished
            // courses of levels 1, 2 and 4 give the level 2 id, since 4 is not 2 + 1. The first
            // course may have any level; if it is unfinished, the id stays empty.
            if (Game::GetEducationProgress(item) != item.length || (i > 0 && item.level != previous + 1))
                break;
            last = item.id;
            previous = item.level;
        }
        return last;
    }
    const Game::JobItem* current = Game::GetCurrentJob(*job_);
    return current != nullptr ? current->id : std::string();
}

// The base class is initialised first, so its application member is already set when defaults_ and
// library_ read it. Members follow in declaration order: items_ must stay declared ahead of
// defaults_, which asks it for the next job detector.
ItemsSceneContext::ItemsSceneContext(const std::shared_ptr<ItemsScene::ApplicationContext>& application_,
                                     const std::shared_ptr<Game::Context>& game,
                                     const std::shared_ptr<ItemsContext>& items,
                                     const std::shared_ptr<StoreContext>& store,
                                     const std::shared_ptr<InvestitionContext>& investments_,
                                     const std::shared_ptr<GarageContext>& garage_,
                                     const std::shared_ptr<TutorialV3::ITutorialContext>& tutorial_,
                                     const std::shared_ptr<TriggerTutorial::Context>& triggerTutorial_,
                                     const std::shared_ptr<PortraitValue>& portrait)
    : GameContext(RequireScreen(application_), investments_, garage_, RequireGame(game)->transport, game->job,
                  tutorial_, triggerTutorial_),
      balance_(std::make_shared<BalanceValue>(game->balance)),
      age_(std::make_shared<Game::AgeValue>(game->lifeTime)),
      health_(std::make_shared<Game::HealthValue>(game->welfare)),
      happiness_(std::make_shared<Game::HappinessValue>(game->welfare)), items_(items, kFeature, "items"),
      game_(game, kFeature, "game"), store_(store, kFeature, "store"),
      defaults_(std::make_shared<ItemsCategoryDefaults>(items_->GetNextJobDetector(), application->settings,
                                                        game->job, game->inventory, game->education)),
      library_(application->library, kFeature, "library"), portrait_(portrait)
{
    // One shared value for each property category, stored at the category's number, which is how
    // GetProperty finds it.
    for (int kind = 0; kind < kPropertyCategoryCount; ++kind)
        properties_[static_cast<std::size_t>(kind)] =
            std::make_shared<Game::PropertyValue>(game->propertyManager, static_cast<PropertyCategory>(kind));
}

ItemsSceneContext::~ItemsSceneContext() = default;

Value<int> ItemsSceneContext::GetAge()
{
    return age_;
}

Value<ItemsScene::GameContext::Balance> ItemsSceneContext::GetBalance()
{
    return balance_;
}

Value<HealthPoints> ItemsSceneContext::GetHealth()
{
    return health_;
}

Value<HappinessPoints> ItemsSceneContext::GetHappiness()
{
    return happiness_;
}

void ItemsSceneContext::FocusOn(std::string item)
{
    if (auto* defaults = dynamic_cast<ItemsCategoryDefaults*>(defaults_.get()))
        defaults->Focus(std::move(item));
}

Value<Portrait> ItemsSceneContext::GetPortrait()
{
    if (!portrait_)
        return Portrait{};
    return Value<Portrait>(portrait_);
}

Value<State> ItemsSceneContext::GetState(std::string_view id)
{
    return items_->CreateStateValue(id);
}

Value<Pricing> ItemsSceneContext::GetPrice(std::string_view id)
{
    Pricing catalogue;
    if (const std::optional<Settings::Library::PriceEntry> entry = library_->FindPrice(id))
        catalogue = Pricing{Coins{entry->OneTime}, Coins{entry->PerMonth}, entry->Duration};
    // Without a monthly price the state plays no part and the entry is returned as it is, premium
    // or not; PricingInState therefore only sees monthly prices above 0.
    if (catalogue.perMonth.Get() <= 0)
        return catalogue;
    Value<Pricing> price = ItemsScene::MapValue<Pricing>(GetState(id), [catalogue](State state)
                                                         { return PricingInState(catalogue, state); });
    if (!library_->IsPremium(id))
        return price;
    // The premium wrapper goes around the state-dependent price, so the result depends on both the
    // item's state and the premium.
    auto premium = std::make_shared<PremiumIsActiveValue>(store_->GetPremium(), id);
    return Value<Pricing>(std::make_shared<PremiumPricingValue>(Value<bool>(premium), std::move(price)));
}

Value<Coins> ItemsSceneContext::GetBasePrice(std::string_view id)
{
    const std::optional<Settings::Library::PriceEntry> entry = library_->FindPrice(id);
    return Coins{entry ? entry->OneTime : 0};
}

Value<Coins> ItemsSceneContext::GetRefund(std::string_view id)
{
    return Coins{game_->refund ? game_->refund->GetRefund(std::string(id)) : 0};
}

Value<int> ItemsSceneContext::GetProgress(std::string_view id)
{
    return Value<int>(std::make_shared<Game::ProgressValue>(id, game_->education));
}

Value<int> ItemsSceneContext::GetCooldown(std::string_view id)
{
    return Value<int>(std::make_shared<Game::CooldownValue>(id, game_->scheduler));
}

Value<Level> ItemsSceneContext::GetProperty(PropertyCategory category)
{
    if (!IsValidPropertyCategory(category))
        return Level{};
    return Value<Level>(properties_[static_cast<std::size_t>(category)]);
}

Value<int> ItemsSceneContext::GetExperience(std::string_view id)
{
    return Value<int>(std::make_shared<Game::ExperienceValue>(id, game_->experience, game_->calendar));
}

Value<int> ItemsSceneContext::GetJobProgress(std::string_view id)
{
    return Value<int>(
        std::make_shared<Game::JobProgressValue>(id, game_->job, game_->experience, game_->calendar));
}

Value<bool> ItemsSceneContext::GetEducation(std::string_view id)
{
    return Value<bool>(std::make_shared<Game::EducationValue>(id, game_->education));
}

Value<bool> ItemsSceneContext::IsPremiumOwned(std::string_view id)
{
    return Value<bool>(std::make_shared<PremiumIsActiveValue>(store_->GetPremium(), id));
}

Value<bool> ItemsSceneContext::GetVisibility(std::string_view id)
{
    if (library_->IsPremium(id))
        return true;
    // The id is copied into a string because the returned value can outlive the view the caller
    // passed. In states other than the three listed, the item shows only if the statistics contain
    // it; without statistics it is hidden.
    return ItemsScene::MapValue<bool>(
        GetState(id),
        [statistics = game_->propertyStatistics, key = std::string(id)](State state)
        {
            if (state == State::Available || state == State::InProgress || state == State::Active)
                return true;
            return statistics != nullptr && statistics->Contains(key);
        });
}

Value<bool> ItemsSceneContext::GetBusiness(std::string name)
{
    return Value<bool>(std::make_shared<Game::BusinessValue>(game_->businessManager, std::move(name)));
}

std::function<void(std::string_view)> ItemsSceneContext::GetActivationAction()
{
    return items_->GetActivationAction();
}

std::shared_ptr<Game::Garage> ItemsSceneContext::GetGarage()
{
    // This is the play-through's garage model; the member named garage is the context that
    // IsJobReached and OpenGarageDialog use.
    return game_->garage;
}

bool ItemsSceneContext::IsJobReached(std::string_view jobId)
{
    // Without a garage context every job counts as reached.
    return !garage || garage->IsJobReached(jobId);
}

void ItemsSceneContext::OpenGarageDialog(const std::string& car)
{
    if (!garage)
        return;
    if (const GarageContext::DialogFactory dialogs = garage->CreateDialogFactory())
        (void)dialogs(car);
}

std::shared_ptr<HintDetector> ItemsSceneContext::GetHintDetector()
{
    return items_->GetHintDetector();
}

std::shared_ptr<WishesSystem::Context> ItemsSceneContext::GetWishes()
{
    return items_->GetWishes();
}

} // namespace Velmora::FullVersion
