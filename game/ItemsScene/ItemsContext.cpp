/*
 * Connects the game's data to the items screen: it builds the badges a layout asks for, the state
 * and requirement values of rows, and the action run when an item is chosen. The constructor makes
 * one expenses analyzer and two detectors, which the badges and the action then share. What is
 * handed out captures shared pointers and not the context itself, so it keeps working after the
 * context is gone. Ids are resolved to a category through the settings' library first, and the
 * category decides what is built.
 */
#include "game/ItemsScene/ItemsContext.h"

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/Context.h"
#include "game/Game/HintPredicate.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/Game/TurnPerformer.h"
#include "game/ItemsScene/BusinessBadge.h"
#include "game/ItemsScene/BusinessHintBadge.h"
#include "game/ItemsScene/ExpensesAnalyzer.h"
#include "game/ItemsScene/HintBadge.h"
#include "game/ItemsScene/HintDetector.h"
#include "game/ItemsScene/ItemStateValue.h"
#include "game/ItemsScene/JobBadge.h"
#include "game/ItemsScene/JobStateValue.h"
#include "game/ItemsScene/NextJobDetector.h"
#include "game/ItemsScene/QuestBadge.h"
#include "game/ItemsScene/WishBadge.h"
#include "game/Settings/SettingsContext.h"

namespace Velmora::FullVersion
{

namespace
{

constexpr int kHorizonMonths = 3;

using StateValue = QethGames::Utils::Value<ItemsScene::State>;

// Adds the component to the node when it was made (its init passed); a missing node gets nothing.
void Attach(kiln::Node* node, kiln::Component* component)
{
    if (node != nullptr && component != nullptr)
        (void)node->addComponent(component); // false only for a component that is attached already
}

// The requirements and the hint of an id, over shared references only: a badge may keep a detector, and
// with it these functions, alive after the items context has gone.
struct Catalogue
{
    // An id the library does not know gets a constant false, so its requirements never hold and no
    // predicate is built.
    QethGames::Utils::Value<bool> Requirements(std::string_view id) const
    {
        const std::optional<ItemCategory> category = library->GetCategory(id);
        if (!category)
            return QethGames::Utils::Value<bool>(false);
        return settings->CreateRequirements(id, *category, *predicates);
    }

    std::shared_ptr<Game::HintPredicate<ItemCategory>> Hint(std::string_view jobId) const
    {
        const std::optional<ItemCategory> category = library->GetCategory(jobId);
        // Unlike Requirements, an unknown id does not end the call here: it is treated as a Job
        // and the settings decide what to make of it.
        return settings->CreateHint(jobId, category.value_or(ItemCategory::Job), *predicates);
    }

    // Three shared pointers are the whole state, so copying a Catalogue into a lambda is cheap and
    // keeps the data alive.
    std::shared_ptr<const Settings::Library> library;
    std::shared_ptr<const Game::Settings> settings;
    std::shared_ptr<Game::PredicateFactory> predicates;
};

} // namespace

// Settings and game are dereferenced while the members are being set up, so neither may be null.
ItemsContext::ItemsContext(const DialogFactory& dialogFactory,
                           const std::shared_ptr<SettingsContext>& settings,
                           const std::shared_ptr<Game::Context>& game,
                           const std::shared_ptr<WishesSystem::Context>& wishes,
                           const std::shared_ptr<Game::PredicateFactory>& predicates,
                           const std::shared_ptr<QuestDialog::Context>& quests)
    : dialogFactory_(dialogFactory),
      analyzer_(std::make_shared<ExpensesAnalyzer>(settings->library, game->expenses, game->balance,
                                                   game->job, kHorizonMonths)),
      predicates_(predicates), settings_(settings), game_(game), wishes_(wishes), quests_(quests)
{
    // Built in the body because it reads members that the initializer list has just set. The
    // lambdas below copy it and do not capture this.
    const Catalogue catalogue{settings_->library, game_->settings, predicates_};
    nextJobDetector_ = std::make_shared<NextJobDetector>([catalogue](std::string_view id)
                                                         { return catalogue.Requirements(id); },
                                                         settings_->balance, game_->experience, game_->job);
    hintDetector_ = std::make_shared<HintDetector>(
        [catalogue](std::string_view id) { return catalogue.Hint(id); }, settings_->balance,
        settings_->library, game_->experience, game_->businessManager, game_->job);
}

ItemsContext::~ItemsContext() = default;

// The result refers to the caller's own pointer, not to one kept here, so it is valid only as long
// as the argument is.
const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&
ItemsContext::BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader) const
{
    // A null loader is handed back as it came, with nothing registered.
    if (loader == nullptr)
        return loader;
    // The badge is made when a node is loaded. If Create gives null, Attach leaves the node as it
    // was.
    loader->RegisterHandler(
        "JobBadge", [detector = nextJobDetector_](kiln::Node* node, std::string_view, std::string_view)
        { Attach(node, JobBadge::Create(detector)); });
    loader->RegisterHandler(
        "HintBadge",
        [detector = hintDetector_](kiln::Node* node, std::string_view, std::string_view argument)
        {
            // The argument names a category exactly; anything else gets no badge.
            if (const std::optional<ItemCategory> category = ToItemCategory(argument))
                Attach(node, HintBadge::Create(detector, *category));
        });
    loader->RegisterHandler("WishBadge",
                            [wishes = wishes_](kiln::Node* node, std::string_view, std::string_view argument)
                            {
                                // Wish badges exist for the categories up to Investition; the badge refuses
                                // Garage.
                                if (const std::optional<ItemCategory> category = ToItemCategory(argument))
                                    Attach(node, WishBadge::Create(wishes, *category));
                            });
    loader->RegisterHandler("QuestBadge",
                            [quests = quests_](kiln::Node* node, std::string_view, std::string_view)
                            { Attach(node, QuestBadge::Create(quests)); });
    // The business manager is copied when the loader is bound; one set in the game later is not
    // seen by this handler.
    loader->RegisterHandler("BusinessBadge", [businesses = game_->businessManager](
                                                 kiln::Node* node, std::string_view, std::string_view)
                            { Attach(node, BusinessBadge::Create(businesses)); });
    loader->RegisterHandler("BusinessHintBadge",
                            [businesses = game_->businessManager,
                             detector = hintDetector_](kiln::Node* node, std::string_view, std::string_view)
                            { Attach(node, BusinessHintBadge::Create(businesses, detector)); });
    return loader;
}

// Returns a function with its own references to the performer, the analyzer and the dialog
// factory, so it can be stored and called without this context.
std::function<void(std::string_view)> ItemsContext::GetActivationAction() const
{
    return [performer = game_->turnPerformer, analyzer = analyzer_,
            dialogs = dialogFactory_](std::string_view id)
    {
        if (performer == nullptr)
            return;
        // Asks for confirmation only when a dialog can be made, an analyzer exists and the item
        // exceeds the budget. If one of these is missing the item is performed at once.
        if (!dialogs || analyzer == nullptr || !analyzer->ExceedsBudget(id))
        {
            performer->Perform(id);
            return;
        }
        // The dialog may report more than one decision; the item is performed once at most.
        auto decided = std::make_shared<bool>(false);
        (void)dialogs(id,
                      [performer, item = std::string(id), decided](bool confirmed)
                      {
                          // The first decision counts, whichever it is: a refusal followed by a
                          // confirmation performs nothing.
                          if (*decided)
                              return;
                          *decided = true;
                          if (confirmed)
                              performer->Perform(item);
                      });
    };
}

// Builds a Catalogue for this one call, so the rule for unknown ids is the same as in the job
// detector.
QethGames::Utils::Value<bool> ItemsContext::CreateRequirements(std::string_view id) const
{
    return Catalogue{settings_->library, game_->settings, predicates_}.Requirements(id);
}

// Shares its lookup with the hint detector, including the fallback to Job.
std::shared_ptr<ItemsContext::HintPredicate> ItemsContext::CreateHintPredicate(std::string_view jobId) const
{
    return Catalogue{settings_->library, game_->settings, predicates_}.Hint(jobId);
}

// Picks the kind object by category. A constant Unsuitable is the answer both for an id without a
// category and for one whose job or inventory entry is not found.
StateValue ItemsContext::CreateStateValue(std::string_view id) const
{
    const std::optional<ItemCategory> category = settings_->library->GetCategory(id);
    if (!category)
        return StateValue(ItemsScene::State::Unsuitable);
    // Made once before the switch and moved by the one branch that runs.
    QethGames::Utils::Value<bool> requirements = CreateRequirements(id);
    std::shared_ptr<IItemStateValue> state;
    switch (*category)
    {
    case ItemCategory::Education:
        state = std::make_shared<ItemStateValue>(
            std::make_unique<ItemStateValue::EducationItemState>(id, game_->education),
            std::move(requirements));
        break;
    case ItemCategory::Job:
        // When the settings hold no such job the state stays null and is caught after the switch;
        // the same goes for the inventory branch.
        if (const Game::JobItem* job = game_->settings->FindJob(id))
            state = std::make_shared<JobStateValue>(
                std::make_unique<JobStateValue::JobItemState2>(*job, game_->job), std::move(requirements));
        break;
    // These kinds have nothing to own or finish, so the state is only ever Available or Locked.
    case ItemCategory::Health:
    case ItemCategory::Happiness:
        state = std::make_shared<ItemStateValue>(std::move(requirements));
        break;
    case ItemCategory::Investition:
        state = std::make_shared<ItemStateValue>(
            std::make_unique<ItemStateValue::InvestitionState>(id, game_->investments),
            std::move(requirements));
        break;
    // Every category not named above is taken as an inventory item, so a new category ends up here
    // unless it gets a case of its own.
    default:
        if (const Game::InventoryItem* item = game_->settings->FindInventoryItem(id))
            state = std::make_shared<ItemStateValue>(
                std::make_unique<ItemStateValue::InventoryItemState>(*item, game_->inventory, game_->job),
                std::move(requirements));
        break;
    }
    if (state == nullptr)
        return StateValue(ItemsScene::State::Unsuitable);
    return StateValue(std::move(state));
}

} // namespace Velmora::FullVersion
