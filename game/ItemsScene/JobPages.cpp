/*
 * Builds the pages of the job screen and the buttons that switch between them. For one section, a
 * page's source puts investment rows before job rows, adds a job's car after it, and sends each id
 * to the factory that fits it. A page layer binds that source to the "List" node of its own loader
 * copy and keeps the row factories for later row loaders. The screen loader gets a page view and a
 * section switcher, which read the opening page from the same defaults object.
 */
#include "game/ItemsScene/JobPages.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeFactory.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/Game/Garage.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/GameContext.h"
#include "game/ItemsScene/GarageRows.h"
#include "game/ItemsScene/ItemFactory.h"
#include "game/ItemsScene/ItemsListLayerFactory.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/ItemsScene/Settings.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/List.h"
#include "game/Kiln/PageView.h"
#include "game/Kiln/SectionsSwitcher.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/TriggerTutorial/Context.h"

#include <algorithm>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

using QethGames::KilnStudio::NodeLoader;

// Zero-based row of the separator in the investment part. The defaults decorator is given the same
// number, so both uses have to change together.
constexpr int kInvestmentRows = 2;
// Has to match the size of the page array taken by RegisterJobPages, because the index check there
// uses this constant and not the array's own size.
constexpr int kPageCount = 7;

// Gives a lambda the Create method of the other node makers, so that it can be handed to
// NodeFactory. The function must be set, since calling an empty one throws.
struct Make
{
    std::function<kiln::Node*()> make;
    kiln::Node* Create() const { return make(); }
};

kiln::ui::Widget* Separator(const std::shared_ptr<NodeLoader>& loader, const char* path, float width)
{
    const QethGames::Kiln::NodeFactory<kiln::ui::Widget> separators(loader, path);
    return separators.Create(width);
}

// The page of a job's section, when it has one.
std::optional<int> PageOf(const Settings& settings, const Game::JobItem* job)
{
    if (job == nullptr)
        return std::nullopt;
    const std::optional<Section> section = settings.GetSection(job->id);
    if (!section)
        return std::nullopt;
    // Pages count from 0: a job in Job1 is on page 0, and one whose section value is two higher is
    // on page 2.
    return static_cast<int>(*section) - static_cast<int>(Section::Job1);
}

} // namespace

// Walks the section's jobs in order and puts each job's car directly after it, so jobs a and b,
// where only a has a car c, become a, c, b. A null job list leaves the list empty.
ItemsListGarageExtention::ItemsListGarageExtention(const std::shared_ptr<const IdList>& jobs,
                                                   const std::shared_ptr<GameContext>& game)
{
    // Empty without a garage: the page has no car rows.
    const std::shared_ptr<Game::Garage> garage = RequireGameContext(game).GetGarage();
    for (int i = 0; jobs && i < jobs->GetCount(); ++i)
    {
        const std::string_view job = jobs->Get(i);
        // Added before the garage check, so the jobs are still listed when there is no garage.
        ids_.push_back(job);
        if (!garage)
            continue;
        const std::vector<Game::GarageItem>& cars = garage->GetItems();
        // Takes the first car whose job matches; further cars naming the same job get no row here.
        const auto car = std::find_if(cars.begin(), cars.end(),
                                      [job](const Game::GarageItem& item) { return item.job == job; });
        if (car != cars.end())
            ids_.push_back(car->id);
    }
}

// An index outside the list gives an empty view instead of reading past the vector.
std::string_view ItemsListGarageExtention::Get(int index) const
{
    return index >= 0 && index < GetCount() ? ids_[static_cast<std::size_t>(index)] : std::string_view();
}

DoubleListExtention::DoubleListExtention(std::shared_ptr<const IdList> first,
                                         std::shared_ptr<const IdList> second)
    : first_(std::move(first)), second_(std::move(second))
{
}

int DoubleListExtention::GetCount() const
{
    return (first_ ? first_->GetCount() : 0) + (second_ ? second_->GetCount() : 0);
}

// Indexes run on from the first list into the second: with 2 ids in the first, index 3 is index 1
// of the second. A missing list counts as empty, and an index outside both gives an empty view.
std::string_view DoubleListExtention::Get(int index) const
{
    const int split = first_ ? first_->GetCount() : 0;
    if (index < 0)
        return {};
    // A null first list makes the split 0, so no index gets past this test and the pointer is not
    // dereferenced.
    if (index < split)
        return first_->Get(index);
    if (!second_ || index - split >= second_->GetCount())
        return {};
    return second_->Get(index - split);
}

int JobSeparatorIndex(const GameContext& game, const std::vector<std::string>& ids, Section section)
{
    const int group = static_cast<int>(section) - 6;
    // Beyond every row index and also beyond the count itself: 4 ids give 5, so the value cannot
    // be mistaken for a separator placed after the last row.
    const int none = static_cast<int>(ids.size()) + 1;
    const std::vector<Velmora::Settings::JobItem>& jobs =
        game.application->application->settings->balance->Jobs;
    // The first match in balance order wins, so this relies on the jobs being listed by rising
    // tier. A higher tier matches too: a group without additional jobs stops at the next group's
    // first job, whose id is then looked up among the page's ids and, when absent, gives no
    // separator.
    const auto additional =
        std::find_if(jobs.begin(), jobs.end(),
                     [group](const Velmora::Settings::JobItem& job)
                     { return job.Tier > group || (job.Tier == group && job.IsAdditional > 0); });
    if (additional == jobs.end())
        return none;
    // The ids include the cars, so the index counts them as rows: for job a, its car b, job c and
    // additional job d the result is 3, not 2.
    const auto found = std::find(ids.begin(), ids.end(), additional->Id);
    return found != ids.end() ? static_cast<int>(found - ids.begin()) : none;
}

// Makes three row factories, one row function that chooses among them, and two list parts with a
// separator each, then joins the parts. Both parts use the same row function, so an id gets the
// same kind of row wherever it stands.
std::shared_ptr<Kiln::IListItemsSource>
JobListLayerFactory::CreateJobItemsSource(const std::shared_ptr<GameContext>& gameContext,
                                          const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                                          const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                                          const std::shared_ptr<NodeLoader>& loader,
                                          const ItemContext::ActivateFunction& onActivate,
                                          const ItemInserter& itemInserter, Section section, Rows* kept)
{
    GameContext& game = RequireGameContext(gameContext);
    const ApplicationContext& screen = *game.application;
    std::shared_ptr<const Settings> settings = screen.settings;
    const std::shared_ptr<const Velmora::Settings::Library> library = screen.library;

    // The same factory also makes the plain investment rows, so the layout depends on the
    // category. Any other category, or none, falls back to the job layout.
    auto jobs = std::make_shared<ItemFactory>(gameContext, library, adsContext, loader, onActivate,
                                              [](bool, std::optional<ItemCategory> category)
                                              {
                                                  return std::string(
                                                      category == ItemCategory::Investition
                                                          ? GetItemLayout(ItemCategory::Investition, false)
                                                          : GetItemLayout(ItemCategory::Job, false));
                                              });
    if (itemInserter)
        jobs->SetItemInserter(itemInserter);
    auto premium = std::make_shared<ItemFactory>(
        gameContext, library, adsContext, loader, onActivate,
        [](bool, std::optional<ItemCategory> category)
        { return std::string(GetPremiumItemLayout(category.value_or(ItemCategory::Job))); });
    auto cars = std::make_shared<GarageItemFactory>(
        gameContext, loader, GarageItemFactory::CreateActivationAction(gameContext), itemInserter);
    // The caller shares the very factories that the row function captures, so loaders asked for
    // later come from the objects that make the page's rows.
    if (kept != nullptr)
        *kept = Rows{jobs, premium, cars};
    // Empty without a garage.
    std::shared_ptr<Game::Garage> garage = game.GetGarage();
    // The lambda holds the factories, settings and garage by shared pointer, because rows can be
    // asked for after this method has returned.
    auto rowFunction = [garage, settings, jobs, premium, cars](std::string_view id, int, float width)
    {
        kiln::Node* row = nullptr;
        // The garage is asked first, so a car id goes to the car factory and does not reach the
        // premium test. Without a garage that step is skipped and ids are split between premium
        // and plain rows.
        if (garage && garage->Find(std::string(id)) != nullptr)
            row = cars->Create(id, width);
        else if (settings->IsPremium(id))
            row = premium->Create(id, width);
        else
            row = jobs->Create(id, width);
        // Gives null both when the factory made no row and when the node it made is not a widget.
        return dynamic_cast<kiln::ui::Widget*>(row);
    };

    auto investmentIds =
        std::make_shared<ItemsListInvestitionExtention>(nullptr, ItemCategory::Job, investments);
    auto investmentPart = std::make_shared<ListWithSeparatorItemsSource>(
        kInvestmentRows,
        [loader](float width)
        { return Separator(loader, "Scenes/ItemsScene/PropertyItems/SeparatorItem.ksb", width); },
        std::make_shared<ListItemsSource>(rowFunction, investmentIds));

    const std::shared_ptr<const IdList> sectionIds = screen.GetIds(section);
    auto jobIds = std::make_shared<ItemsListGarageExtention>(sectionIds, gameContext);
    // The separator search takes owned strings, while the list hands out views, hence the copy. It
    // keeps the order, so the index found is also valid for jobIds.
    std::vector<std::string> copied;
    for (int i = 0; i < jobIds->GetCount(); ++i)
        copied.emplace_back(jobIds->Get(i));
    const int separatorIndex = JobSeparatorIndex(game, copied, section);
    auto jobPart = std::make_shared<ListWithSeparatorItemsSource>(
        separatorIndex,
        [loader](float width) { return Separator(loader, "Scenes/ItemsScene/Job/ListSeparator.ksb", width); },
        std::make_shared<ListItemsSource>(rowFunction, jobIds));

    std::shared_ptr<Kiln::IListItemsSource> source =
        std::make_shared<DoubleSourceDecorator>(investmentPart, jobPart);
    // Without defaults the joined source is returned undecorated. The combined ids contain no
    // separators, so the decorator gets the separator rows apart from them.
    if (const std::shared_ptr<IDefaults> defaults = game.GetDefaults())
    {
        // Rows of the page: the investment rows, their separator, then the job part with its own separator
        // (past the end of the page when the group has no additional job).
        auto ids = std::make_shared<DoubleListExtention>(investmentIds, jobIds);
        const int investmentRows = investmentPart->GetCount();
        std::vector<int> separators;
        // More rows than ids means that the investment part really shows its separator; with too
        // few investments no such row is recorded.
        if (investmentRows > investmentIds->GetCount())
            separators.push_back(kInvestmentRows);
        // The job part's index is shifted by all rows before it. With 2 investments and their
        // separator (3 rows) and a job separator at 3, the list becomes 2 and 6.
        separators.push_back(investmentRows + separatorIndex);
        source = std::make_shared<ListItemsSourceDefaultsDecorator>(source, defaults, ids, section, 1,
                                                                    std::move(separators));
    }
    return source;
}

// The order of the members matters: rows_ is declared before source_, so it is already constructed
// when the source's initializer fills it through the pointer. Declared after source_, it would be
// constructed later and the factories would be lost.
JobListLayerFactory::JobListLayerFactory(const std::shared_ptr<GameContext>& gameContext,
                                         const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                                         const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                                         const std::shared_ptr<NodeLoader>& loader,
                                         const ItemContext::ActivateFunction& onActivate,
                                         const ItemInserter& itemInserter, Section section)
    : loader_(std::make_shared<NodeLoader>(*loader)),
      source_(CreateJobItemsSource(gameContext, adsContext, investments, loader, onActivate, itemInserter,
                                   section, &rows_))
{
    // Registered on the page's copy of the loader, since the factory is tied to this page's
    // source; the loader passed in, which the rows use, is left without it.
    loader_->RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(ListNodeMaker{
                                         source_, gameContext->triggerTutorial, gameContext->tutorial}));
}

kiln::Node* JobListLayerFactory::Create(const kiln::Vec2& size) const
{
    return loader_->Create(GetListLayout(ItemCategory::Job), size);
}

// Asks the plain job factory whatever the id is; the premium test of the row function is not made
// here.
std::shared_ptr<NodeLoader> JobListLayerFactory::MakeRowLoader(std::string_view id) const
{
    return rows_.jobs->MakeLoader(id);
}

std::shared_ptr<NodeLoader> JobListLayerFactory::MakeGarageRowLoader(std::string_view carId) const
{
    return rows_.cars->MakeLoader(carId);
}

JobSelectableButton* JobSelectableButton::create()
{
    return Kiln::Initialized(new (std::nothrow) JobSelectableButton());
}

// The job is copied into job_ and moved only into registration_. That is sound because
// registration_ is declared last and so initialized last; it is also destroyed first, while job_
// and settings_ still exist.
JobPageBtnAnimationComponent::JobPageBtnAnimationComponent(std::shared_ptr<Game::IJob> job,
                                                           std::shared_ptr<const Settings> settings)
    : job_(job), settings_(std::move(settings)), registration_(std::move(job), this)
{
}

JobPageBtnAnimationComponent::~JobPageBtnAnimationComponent() = default;

JobPageBtnAnimationComponent* JobPageBtnAnimationComponent::Create(std::shared_ptr<Game::IJob> job,
                                                                   std::shared_ptr<const Settings> settings)
{
    return Kiln::Initialized(new (std::nothrow)
                                 JobPageBtnAnimationComponent(std::move(job), std::move(settings)));
}

// The open page is that of the next job, not of the current one, so a page counts as complete once
// the next job lies beyond it. With the next job on page 2, buttons 0 and 1 show "Complete",
// button 2 is enabled and the later ones are locked.
void JobPageBtnAnimationComponent::Refresh()
{
    kiln::Node* owner = getOwner();
    // Without the job model, the settings or the buttons there is nothing to show.
    if (owner == nullptr || !job_ || !settings_)
        return;
    kiln::Node* panel = owner->getChildByName("ButtonsPanel");
    // The group component must already be on the panel; until then a refresh changes nothing.
    if (panel == nullptr || QethGames::Kiln::GetComponent<Kiln::ButtonsGroupComponent>(panel) == nullptr)
        return;
    kiln::Node* buttons = QethGames::Kiln::FindNode(panel, "Buttons");
    if (buttons == nullptr)
        return;
    const std::optional<int> current = PageOf(*settings_, Game::GetCurrentJob(*job_));
    const int open = PageOf(*settings_, job_->GetNextJob()).value_or(0);
    // With no next job the open page falls back to 0, which alone would lock all buttons but the
    // first. Holding a job on the last page tells this case from a fresh start, where there may be
    // no current page at all.
    const bool allDone = current == kPageCount - 1 && open == 0;
    int index = 0;
    // The position among the children is taken as the page number, so the layout must keep the
    // buttons in page order, with no other nodes between them.
    for (kiln::Node* button : buttons->getChildren())
    {
        kiln::Node* complete = QethGames::Kiln::FindNode(button, "Complete");
        if (allDone)
        {
            if (complete != nullptr)
                complete->setVisible(true);
            ++index;
            continue;
        }
        if (complete != nullptr)
            complete->setVisible(index < open);
        // Buttons before the open page keep their animation and enabled state; only their mark is
        // updated above.
        if (index >= open)
        {
            QethGames::Kiln::PlayAnimation(button, index == open ? "Normal" : "Locked", false);
            if (auto* widget = dynamic_cast<kiln::ui::Widget*>(button))
                widget->setEnabled(index == open);
        }
        ++index;
    }
}

// Callers get either a view whose init has succeeded or null, so they need not call init
// themselves.
Kiln::PageView* InitializedPageView(Kiln::PageView::PageFactory factory, int first)
{
    // The view comes uninitialised, and the loader hands a factory's node on as it is.
    Kiln::PageView* view = Kiln::PageView::Create(std::move(factory), kPageCount, first);
    return view != nullptr && view->init() ? view : nullptr;
}

// Both registrations keep weak pointers to the defaults, texts, job and settings, so the loader
// does not extend their lives. They are locked when a node is built, and a part whose object is
// gone is left out or falls back to page 0.
void RegisterJobPages(NodeLoader& loader, const std::shared_ptr<GameContext>& gameContext,
                      const std::array<std::function<kiln::Node*(const kiln::Vec2&)>, 7>& pages)
{
    GameContext& game = RequireGameContext(gameContext);
    std::weak_ptr<IDefaults> defaults = game.GetDefaults();
    loader.RegisterFactory("PageView", QethGames::KilnStudio::Context::NodeFactory(Make{
                                           [pages, defaults]() -> kiln::Node*
                                           {
                                               const std::shared_ptr<IDefaults> locked = defaults.lock();
                                               // Read when the view is built, not at registration,
                                               // so a default page changed in between is respected.
                                               // The clamp keeps it on an existing page: 9 becomes
                                               // 6 and -1 becomes 0.
                                               const int first = std::clamp(
                                                   locked ? locked->GetDefaultPage() : 0, 0, kPageCount - 1);
                                               return InitializedPageView(
                                                   [pages](int index, const kiln::Vec2& size) -> kiln::Node*
                                                   {
                                                       // The view may ask for any index, and an unchecked
                                                       // one would read outside the array.
                                                       if (index < 0 || index >= kPageCount)
                                                           return nullptr;
                                                       return pages[static_cast<std::size_t>(index)](size);
                                                   },
                                                   first);
                                           }}));
    std::weak_ptr<TextContext> texts = game.application->texts;
    std::weak_ptr<Game::IJob> job = game.job;
    std::weak_ptr<const Settings> settings = game.application->settings;
    loader.RegisterHandler(
        "SectionsSwitcher",
        [defaults, texts, job, settings](kiln::Node* node, std::string_view, std::string_view)
        {
            const std::shared_ptr<IDefaults> lockedDefaults = defaults.lock();
            const int first = lockedDefaults ? lockedDefaults->GetDefaultPage() : 0;
            Kiln::PageSwitcherComponent* switcher = Kiln::PageSwitcherComponent::Create(first, false);
            if (switcher != nullptr && lockedDefaults)
            {
                // The handler locks the defaults again at each switch, because they may be gone by
                // then even though they existed when the switcher was made.
                switcher->AddSwitchHandler(
                    [defaults](int page)
                    {
                        if (const std::shared_ptr<IDefaults> still = defaults.lock())
                            still->OnPageChanged(page);
                    });
            }
            if (const std::shared_ptr<TextContext> lockedTexts = texts.lock())
            {
                if (Kiln::SectionTitleComponent* title =
                        Kiln::SectionTitleComponent::Create(lockedTexts->GetJobSection))
                    (void)node->addComponent(title);
            }
            // An expired job or settings pointer locks to null, which the component accepts: its
            // refresh then returns early and leaves the buttons as loaded.
            if (JobPageBtnAnimationComponent* look =
                    JobPageBtnAnimationComponent::Create(job.lock(), settings.lock()))
                (void)node->addComponent(look);
            if (switcher != nullptr)
                (void)node->addComponent(switcher);
        });
}

} // namespace Velmora::ItemsScene
