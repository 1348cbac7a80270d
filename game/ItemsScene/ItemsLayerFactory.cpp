/*
 * Builds the items screen for one category and decides what a tap on a row does. The constructor
 * does the wiring: it takes its own copy of the parent loader, puts the title, background and job
 * button on it, makes the tap action with its dialogs, and hands that action to the rows and
 * lists. Create then only loads the layer, finds the list's place in it and fills it through
 * listFactory_. The job category replaces the plain list with seven pages, and firstPage_, set
 * only there, steers the loader getters. Tap handling splits in two: health and happiness call the
 * model directly, while the other sections go through an ordinary or premium dialog that calls the
 * model on acceptance.
 */
#include "game/ItemsScene/ItemsLayerFactory.h"

#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeFactory.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Format.h"
#include "game/Application/ApplicationContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/GameContext.h"
#include "game/ItemsScene/ItemDialog.h"
#include "game/ItemsScene/ItemFactory.h"
#include "game/ItemsScene/ItemsListLayerFactory.h"
#include "game/ItemsScene/JobPages.h"
#include "game/ItemsScene/MappedValue.h"
#include "game/ItemsScene/RequirementComponent.h"
#include "game/ItemsScene/RequirementsPanelComponent.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/ItemsScene/Settings.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Kiln/AnimatedValue.h"
#include "game/Kiln/NodeCache.h"
#include "game/Kiln/ValueBinder.h"
#include "game/KilnStudio/Backgrounds.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"

#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

using QethGames::KilnStudio::NodeLoader;

// Loaded when the pool has no spare line to offer a requirements panel.
constexpr const char* kRequirementLine = "Scenes/ItemsScene/Dialog/Requirements/Panel.ksb";

// The presenter of the item dialogs. The screen's entry holds the scenes weakly: once they are gone the
// dialogs have no presenter.
std::shared_ptr<Scene::Presenter> PresenterOf(const std::shared_ptr<SceneContext>& scenes)
{
    // The presenter is read once, when the activation is built, and not again for each dialog.
    return scenes ? scenes->presenter : nullptr;
}

// Gives a lambda the Create method of a factory object, so that it can be wrapped in a NodeFactory
// below.
struct Make
{
    std::function<kiln::Node*()> make;
    kiln::Node* Create() const { return make(); }
};

// The title of a health or happiness screen counts to each new value.
void BindCountingTitle(kiln::ui::Text* label, const std::string& pattern,
                       QethGames::Utils::Value<double> value)
{
    // The pattern is parsed once and copied into the callback, so each counting step only prints a
    // number.
    const QethGames::Text::Format::Parsed parsed(pattern);
    // The callback holds the label as a bare pointer, so it must not run once the label is gone.
    auto shown = Kiln::AnimatedValue<double>::Create(label, [label, parsed](double current)
                                                     { label->setString(parsed.Print(current)); });
    Kiln::AttachValueBinder(label, Kiln::ValueBinder::Create(
                                       [shown, value](bool animated)
                                       {
                                           // Read at the time of the call, so the title goes to
                                           // the current value and not to the one seen when
                                           // binding.
                                           const double target = value.Get();
                                           // A count still under way is stopped before either
                                           // branch; otherwise it could keep writing older numbers
                                           // over the new target.
                                           shown->Stop();
                                           if (animated)
                                               shown->SetAnimated(target);
                                           else
                                               shown->Set(target);
                                       },
                                       value));
}

// Lets the health and the happiness points, which are read through their own Get, feed the same
// double-based title.
template <class Points> QethGames::Utils::Value<double> AsDouble(QethGames::Utils::Value<Points> value)
{
    return MapValue<double>(std::move(value), [](Points points) { return points.Get(); });
}

} // namespace

std::string ItemsLayerFactory::GetRowLayout(ItemCategory screen, bool advertising,
                                            std::optional<ItemCategory> row)
{
    // Only an investment row departs from the screen's layout. On the Happiness screen an
    // Investition row gets the Investition layout, while a Job row or a row without a category (an
    // empty optional compares unequal) gets the Happiness one.
    const ItemCategory category = row == ItemCategory::Investition ? ItemCategory::Investition : screen;
    return GetItemLayout(category, advertising);
}

// Both handlers are stored in the given loader, so it has to be one meant for dialogs. The game
// context, the loader and the cache are all required.
void ItemsLayerFactory::BindRequirementPanel(const std::shared_ptr<GameContext>& gameContext,
                                             const std::shared_ptr<NodeLoader>& loader,
                                             const std::shared_ptr<Cache>& cache)
{
    // Held weakly, so the handler does not prolong the life of the texts.
    std::weak_ptr<TextContext> texts = RequireGameContext(gameContext).application->texts;
    FullVersion::Require(loader, "ItemsScene", "dialog loader");
    loader->RegisterHandler("Requirement",
                            [texts](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // Once the texts are gone, the node stays as loaded, without a
                                // requirement component.
                                const std::shared_ptr<TextContext> locked = texts.lock();
                                if (!locked)
                                    return;
                                if (RequirementComponent* line =
                                        RequirementComponent::Create(locked->FormatRequirement))
                                    (void)node->addComponent(line);
                            });
    // The handler lives inside this loader. A shared reference here would make the loader own
    // itself, and it would never be freed.
    std::weak_ptr<NodeLoader> weakLoader = loader;
    // The cache makes its pool when it is made.
    std::shared_ptr<Kiln::NodeCache<kiln::Node>> pool =
        FullVersion::Require(cache, "ItemsScene", "cache").requirementLines;
    // The pool is captured as a shared reference, so panels can go on drawing lines from it even
    // if the cache object has been released.
    loader->RegisterHandler("RequirementsSet",
                            [weakLoader, pool](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // Supplies one line of the asked width: a pooled one first, then a
                                // newly loaded one, and null when neither can be had.
                                auto lines = [weakLoader, pool](float width) -> kiln::Node*
                                {
                                    kiln::Node* line = pool->Take();
                                    if (line == nullptr)
                                    {
                                        // Without the dialog's loader only pooled lines can serve.
                                        const std::shared_ptr<NodeLoader> locked = weakLoader.lock();
                                        if (!locked)
                                            return nullptr;
                                        line = locked->Create(kRequirementLine);
                                        if (line == nullptr)
                                            return nullptr;
                                        // Ties a newly loaded line to the pool. A line that came
                                        // from Take skips this step.
                                        Kiln::NodeCache<kiln::Node>::Register(pool, line);
                                    }
                                    // A pooled line may still have the width of its last panel.
                                    // Asked for 420, a line of 300 by 40 becomes 420 by 40: the
                                    // height is kept.
                                    line->setContentSize(kiln::Size(width, line->getContentSize().height));
                                    // Has to follow the resize, since the children are to be
                                    // arranged for the new width.
                                    QethGames::Kiln::RunLayoutPass(line);
                                    return line;
                                };
                                if (RequirementsPanelComponent* panel =
                                        RequirementsPanelComponent::Create(lines))
                                    (void)node->addComponent(panel);
                            });
}

ItemContext::ActivateFunction ItemsLayerFactory::CreateActivationAction(
    const std::shared_ptr<SceneContext>& sceneContext, const std::shared_ptr<GameContext>& gameContext,
    const std::shared_ptr<Cache>& cache, const std::shared_ptr<NodeLoader>& loader,
    const ItemInserter& itemInserter, Section section)
{
    // No place to keep the dialogs is passed, so here they are owned by the returned function
    // alone.
    return CreateActivationAction(PresenterOf(sceneContext),
                                  RequireGameContext(gameContext).application->library, gameContext, cache,
                                  loader, itemInserter, section);
}

ItemContext::ActivateFunction
ItemsLayerFactory::CreateActivationAction(const std::shared_ptr<Scene::Presenter>& presenter,
                                          const std::shared_ptr<const Velmora::Settings::Library>& library,
                                          const std::shared_ptr<GameContext>& gameContext,
                                          const std::shared_ptr<Cache>& cache,
                                          const std::shared_ptr<NodeLoader>& loader,
                                          const ItemInserter& itemInserter, Section section, Dialogs* kept)
{
    GameContext& game = RequireGameContext(gameContext);
    // Fetched once and copied into the returned functions, so they do not need to ask the game
    // context for it at each tap.
    std::function<void(std::string_view)> model = game.GetActivationAction();
    // This branch leaves before any dialog is built and does not write to kept. The constructor's
    // dialogs_ therefore stays empty on these two screens, which the dialog getters test for.
    if (section == Section::Health || section == Section::Happiness)
    {
        return [model](kiln::Node*, std::string_view id)
        {
            // Calling an empty std::function throws, so without a model action the tap does
            // nothing.
            if (model)
                model(id);
        };
    }
    // Works on a copy, so the registrations below go to the dialogs' loader and not to the
    // caller's. The loader must not be null on this path.
    auto dialogLoader = std::make_shared<NodeLoader>(*loader);
    dialogLoader->RegisterFactory("PresentableNode", QethGames::KilnStudio::Context::NodeFactory(
                                                         Make{[] { return PresentableNode::create(); }}));
    dialogLoader->RegisterFactory("ExpandablePanel", QethGames::KilnStudio::Context::NodeFactory(
                                                         Make{[] { return ExpandablePanel::create(); }}));
    // Done before the dialog factories receive the loader, so both dialogs use the same
    // requirement handlers and the same line pool.
    BindRequirementPanel(gameContext, dialogLoader, cache);
    auto ordinary = std::make_shared<ItemDialogFactory>(presenter, gameContext, library, dialogLoader,
                                                        GetItemDialogLayout(), itemInserter);
    // Differs from the ordinary dialog in its layout and in getting no item inserter.
    auto premium = std::make_shared<ItemDialogFactory>(presenter, gameContext, library, dialogLoader,
                                                       GetPremiumItemDialogLayout(), nullptr);
    // Hands out the same two objects the returned function uses, so a loader asked of them belongs
    // to the dialogs that a tap opens.
    if (kept != nullptr)
        *kept = Dialogs{ordinary, premium};
    std::shared_ptr<const Settings> settings = game.application->settings;
    // The returned function shares ownership of both dialog factories and the settings, so it
    // keeps working for rows that outlive the screen factory.
    return [ordinary, premium, model, settings](kiln::Node* node, std::string_view id)
    {
        // Decided by id at each tap, so one list can mix ordinary and premium items.
        const bool isPremium = settings->IsPremium(id);
        (isPremium ? premium : ordinary)
            ->Create(node, id,
                     [model](std::string_view accepted)
                     {
                         // Reached only through the dialog's callback, with the id the dialog
                         // passes back. The tap itself changes nothing in the model.
                         if (model)
                             model(accepted);
                     });
    };
}

ItemsLayerFactory::ItemsLayerFactory(const std::shared_ptr<SceneContext>& sceneContext,
                                     const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                                     const std::shared_ptr<GameContext>& gameContext,
                                     const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                                     const std::shared_ptr<Cache>& cache,
                                     const std::shared_ptr<NodeLoader>& parentLoader, ItemCategory category,
                                     const ItemInserter& itemInserter)
    : ItemsLayerFactory(PresenterOf(sceneContext), RequireGameContext(gameContext).application->library,
                        adsContext, gameContext, investments, cache, parentLoader, category, itemInserter)
{
}

// The loader is checked in the initialiser list, so the body can use parentLoader freely. loader_
// is a copy, and the title, background and page registrations made on it are not made on the
// parent.
ItemsLayerFactory::ItemsLayerFactory(const std::shared_ptr<Scene::Presenter>& presenter,
                                     const std::shared_ptr<const Velmora::Settings::Library>& library,
                                     const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                                     const std::shared_ptr<GameContext>& gameContext,
                                     const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                                     const std::shared_ptr<Cache>& cache,
                                     const std::shared_ptr<NodeLoader>& parentLoader, ItemCategory category,
                                     const ItemInserter& itemInserter)
    : loader_(std::make_shared<NodeLoader>(FullVersion::Require(parentLoader, "ItemsScene", "loader"))),
      gameContext_(gameContext)
{
    const Section section = ToSection(category);
    // Fills dialogs_ during the call, except for health and happiness. It must come before the
    // rows and lists, which take the finished action.
    const ItemContext::ActivateFunction onActivate = CreateActivationAction(
        presenter, library, gameContext, cache, parentLoader, itemInserter, section, &dialogs_);
    auto rows = std::make_shared<ItemFactory>(gameContext, library, adsContext, parentLoader, onActivate,
                                              [category](bool advertising, std::optional<ItemCategory> row)
                                              { return GetRowLayout(category, advertising, row); });
    if (itemInserter)
        rows->SetItemInserter(itemInserter);
    // The list makes its rows through the shared row factory, which is also kept in rows_ so that
    // MakeRowLoader can answer for the same rows.
    auto list = std::make_shared<ItemsListLayerFactory>(
        gameContext, adsContext, investments, cache, parentLoader, onActivate,
        [rows](std::string_view id, float width) { return rows->Create(id, width); }, section);
    listFactory_ = [list](const kiln::Vec2& size) { return list->Create(size); };
    rows_ = rows;
    list_ = list;

    // GetLoader gives loader_ out, so the title handler may outlive this object. Weak references
    // let it notice that and leave the label alone.
    std::weak_ptr<TextContext> texts = RequireGameContext(gameContext).application->texts;
    std::weak_ptr<GameContext> game = gameContext;
    loader_->RegisterHandler<kiln::ui::Text>(
        "Title",
        [texts, game, category](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            const std::shared_ptr<TextContext> lockedTexts = texts.lock();
            const std::shared_ptr<GameContext> lockedGame = game.lock();
            if (!lockedTexts || !lockedGame || !lockedTexts->GetCategoryTitle)
                return;
            // For health and happiness this text is a format pattern with a place for the number;
            // for the other categories it is shown as it is.
            const std::string title = lockedTexts->GetCategoryTitle(category);
            if (category == ItemCategory::Health)
                BindCountingTitle(label, title, AsDouble(lockedGame->GetHealth()));
            else if (category == ItemCategory::Happiness)
                BindCountingTitle(label, title, AsDouble(lockedGame->GetHappiness()));
            else
                label->setString(title);
        });
    loader_->RegisterFactory(
        "Background", QethGames::KilnStudio::Context::NodeFactory(
                          Make{[category]() -> kiln::Node*
                               {
                                   auto* background = KilnStudio::BackgroundWithTilesAndGradient::create();
                                   if (background == nullptr)
                                       return nullptr;
                                   const auto colours = GetBackgroundColors(category);
                                   // Four colours are read, so GetBackgroundColors must supply at
                                   // least four entries for the category.
                                   background->SetColors(colours[0], colours[1], colours[2], colours[3]);
                                   return background;
                               }}));
    loader_->RegisterFactory("JobSelectableButton", QethGames::KilnStudio::Context::NodeFactory(
                                                        Make{[] { return JobSelectableButton::create(); }}));
    // Other categories are complete here. Their firstPage_ stays null, which is how the getters
    // below tell the job screen from the rest.
    if (category != ItemCategory::Job)
        return;
    // The array size and the loop bound must stay equal: a page left without a factory would be an
    // empty function.
    std::array<std::function<kiln::Node*(const kiln::Vec2&)>, 7> pages;
    for (int page = 0; page < 7; ++page)
    {
        // Job sections count from one and the array from zero: page 0 shows section 1 and page 6
        // shows section 7.
        auto jobs = std::make_shared<JobListLayerFactory>(gameContext, adsContext, investments, parentLoader,
                                                          onActivate, itemInserter, ToJobSection(page + 1));
        pages[static_cast<std::size_t>(page)] = [jobs](const kiln::Vec2& size) { return jobs->Create(size); };
        // Kept so that the loader getters can answer for the job screen; the other pages are held
        // only by their page functions.
        if (page == 0)
            firstPage_ = jobs;
    }
    // The pages are registered on loader_, so the job layer has to be loaded with that loader and
    // not with the parent.
    RegisterJobPages(*loader_, gameContext, pages);
    // Weak: the factory owns the loader that holds this list factory.
    listFactory_ = [loader = std::weak_ptr<NodeLoader>(loader_)](const kiln::Vec2& size) -> kiln::Node*
    {
        if (const std::shared_ptr<NodeLoader> locked = loader.lock())
            return locked->Create("Scenes/ItemsScene/Job/Layer.ksb", size);
        return nullptr;
    };
}

ItemsLayerFactory::~ItemsLayerFactory() = default;

const std::shared_ptr<NodeLoader>& ItemsLayerFactory::GetListLoader() const
{
    // Only the job screen has a first page. Its list_ exists too, but it is not what the screen
    // shows, so the page is asked first.
    return firstPage_ ? firstPage_->GetLoader() : list_->GetLoader();
}

std::shared_ptr<NodeLoader> ItemsLayerFactory::MakeRowLoader(std::string_view id) const
{
    return firstPage_ ? firstPage_->MakeRowLoader(id) : rows_->MakeLoader(id);
}

std::shared_ptr<NodeLoader> ItemsLayerFactory::MakeGarageRowLoader(std::string_view carId) const
{
    // Garage rows belong to the job pages, so there is nothing to ask without a first page.
    return firstPage_ ? firstPage_->MakeGarageRowLoader(carId) : nullptr;
}

std::shared_ptr<NodeLoader> ItemsLayerFactory::MakeDialogLoader(std::string_view id) const
{
    if (!dialogs_.ordinary)
        return nullptr;
    // The same test as in the tap action, so the loader returned matches the dialog a tap on this
    // id would open.
    const bool premium = RequireGameContext(gameContext_).application->settings->IsPremium(id);
    return (premium ? dialogs_.premium : dialogs_.ordinary)->MakeLoader(id);
}

std::shared_ptr<NodeLoader> ItemsLayerFactory::GetRequirementLoader() const
{
    // The ordinary dialog can answer for both, as the two were built on one dialog loader.
    return dialogs_.ordinary ? dialogs_.ordinary->GetLoader() : nullptr;
}

kiln::Node* ItemsLayerFactory::Create(const kiln::Vec2& size) const
{
    kiln::Node* layer = loader_->Create("Scenes/ItemsScene/Layer.ksb", size);
    if (layer == nullptr)
        return nullptr;
    // A layout without this node still gives a usable layer, only with no list in it.
    kiln::Node* placement = QethGames::Kiln::FindNode(layer, "ListPlacement");
    if (placement == nullptr || !listFactory_)
        return layer;
    // The list is built at the placement's present size, for example 600 by 900, so its first
    // layout already fits.
    const kiln::Size area = placement->getContentSize();
    kiln::Node* list = listFactory_(kiln::Vec2(area.width, area.height));
    // No list: the placement stays empty.
    if (list == nullptr)
        return layer;
    // From here the size is relative: 1.0 means the full width and height of the parent, so the
    // list follows when the placement is resized later.
    if (kiln::ui::LayoutComponent* layout = kiln::ui::LayoutComponent::findOrCreate(list))
    {
        layout->setPercentWidthEnabled(true);
        layout->setPercentHeightEnabled(true);
        layout->setPercentContentSize(kiln::Vec2(1.0f, 1.0f));
    }
    placement->addChild(list);
    return layer;
}

} // namespace Velmora::ItemsScene
