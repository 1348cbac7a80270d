/*
 * Connects the items screens to the scene registrar and to the record of layout loaders.
 * RegisterItemsScreens gives each location in the screens table an entry that makes a fresh
 * ItemsLayerFactory whenever its layer is created, optionally inside tutorial wrappers.
 * RecordItemsLayouts maps layout patterns to functions that build the same kind of factory on
 * demand and pick the loader of the matching part. Both go through MakeItemsLayerFactory, which
 * returns null when the items context or the loader is missing.
 */
#include "game/ItemsScene/ItemsScreens.h"

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/Garage.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemsLayerFactory.h"
#include "game/ItemsScene/ItemsSceneContext.h"
#include "game/ItemsScene/ListSources.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/Scene/ItemFocus.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora::FullVersion
{

// Read in both directions: registration goes from location to category, ItemsLayer::LocationOf
// from category to location, so a category must appear only once. The array size is written out,
// and a tenth screen needs both a row and a larger size.
const std::array<std::pair<Scene::Location, ItemCategory>, 9>& GetItemsScreens()
{
    static const std::array<std::pair<Scene::Location, ItemCategory>, 9> screens{{
        {Scene::Location::HealthScene, ItemCategory::Health},
        {Scene::Location::HappinessScene, ItemCategory::Happiness},
        {Scene::Location::FoodScene, ItemCategory::Food},
        {Scene::Location::MaritalScene, ItemCategory::Marital},
        {Scene::Location::TransportScene, ItemCategory::Transport},
        {Scene::Location::AccommodationScene, ItemCategory::Accommodation},
        {Scene::Location::EducationScene, ItemCategory::Education},
        {Scene::Location::JobScene, ItemCategory::Job},
        {Scene::Location::ClothesScene, ItemCategory::Clothes},
    }};
    return screens;
}

std::shared_ptr<const ItemsScene::ItemsLayerFactory> MakeItemsLayerFactory(const ItemsScreenSources& sources,
                                                                           ItemCategory category)
{
    // Only these two are required. The weakly held sources are locked for this call and may come
    // out empty.
    if (!sources.itemsSceneContext || !sources.loader)
        return nullptr;
    return std::make_shared<const ItemsScene::ItemsLayerFactory>(
        sources.sceneContext.lock(), sources.adsContext.lock(), sources.itemsSceneContext,
        sources.investments.lock(), sources.cache, sources.loader, category, sources.itemInserter);
}

namespace
{

using Loader = QethGames::KilnStudio::NodeLoader;

// Builds the category's layer at each call from what is still alive.
struct ItemsLayer
{
    ItemsScreenSources sources;
    ItemCategory category;

    kiln::Node* Create(const kiln::Vec2& size) const
    {
        const std::shared_ptr<const ItemsScene::ItemsLayerFactory> factory =
            MakeItemsLayerFactory(sources, category);
        if (!factory)
            return nullptr;
        // An item another screen asked this one to show: its page and row come first while it is built.
        std::string focus;
        // Take is called only after a factory exists, so a screen that cannot be built leaves the
        // request untouched.
        if (const std::shared_ptr<SceneContext> scenes = sources.sceneContext.lock();
            scenes && scenes->itemFocus)
            focus = scenes->itemFocus->Take(LocationOf(category));
        if (focus.empty())
            return factory->Create(size);
        sources.itemsSceneContext->FocusOn(std::move(focus));
        kiln::Node* layer = factory->Create(size);
        // The items context outlives this layer's construction, so the focus is cleared as soon as
        // the layer is built; otherwise a screen built later from the same context would open by
        // it too.
        sources.itemsSceneContext->FocusOn({});
        return layer;
    }

    static Scene::Location LocationOf(ItemCategory category)
    {
        for (const auto& [location, shown] : GetItemsScreens())
            if (shown == category)
                return location;
        // Reached for a category without a screen of its own, such as Investition.
        return Scene::Location::MainScene;
    }
};

// What of a screen's factory a layout loads with.
enum class Part
{
    Layer,
    List,
    Row,
    CarRow,
    Dialog,
    RequirementLines,
};

// Names, for a pattern, the category whose factory is built and the part whose loader is taken
// from it. A shared folder is represented by one category: PropertyItems rows load as Food, except
// names starting with Transport or Education.
struct RecordedLayouts
{
    const char* pattern;
    ItemCategory category;
    Part part;
};

// The most literal pattern wins: a category's own rows and the dialogs' lines over the folders'.
constexpr RecordedLayouts kRecorded[] = {
    {"Scenes/ItemsScene/Layer.ksb", ItemCategory::Food, Part::Layer},
    {"Scenes/ItemsScene/Job/Layer.ksb", ItemCategory::Job, Part::Layer},
    {"Scenes/ItemsScene/Job/Page*.ksb", ItemCategory::Job, Part::Layer},
    {"Scenes/ItemsScene/PropertyItems/List.ksb", ItemCategory::Food, Part::List},
    {"Scenes/ItemsScene/PropertyItems/TallItemsList.ksb", ItemCategory::Clothes, Part::List},
    {"Scenes/ItemsScene/WelfareItem/List.ksb", ItemCategory::Health, Part::List},
    {"Scenes/ItemsScene/PropertyItems/*.ksb", ItemCategory::Food, Part::Row},
    {"Scenes/ItemsScene/PropertyItems/Transport*.ksb", ItemCategory::Transport, Part::Row},
    {"Scenes/ItemsScene/PropertyItems/Education*.ksb", ItemCategory::Education, Part::Row},
    {"Scenes/ItemsScene/WelfareItem/*.ksb", ItemCategory::Health, Part::Row},
    {"Scenes/ItemsScene/Job/*.ksb", ItemCategory::Job, Part::Row},
    {"Scenes/ItemsScene/GarageItem/*.ksb", ItemCategory::Job, Part::CarRow},
    {"Scenes/ItemsScene/Dialog/*.ksb", ItemCategory::Food, Part::Dialog},
    {"Scenes/ItemsScene/Dialog/Requirements/*.ksb", ItemCategory::Food, Part::RequirementLines},
};

// The cells of the health and happiness lists and the lists' separators.
constexpr const char* kPlainLayouts[] = {
    "Scenes/ItemsScene/WelfareItem/Row.ksb",
    "Scenes/ItemsScene/WelfareItem/AdsRow.ksb",
    "Scenes/ItemsScene/PropertyItems/SeparatorItem.ksb",
    "Scenes/ItemsScene/Job/ListSeparator.ksb",
};

// The first id of the category's list (of the job screen's first page); empty for an empty list.
std::string FirstId(const ItemsSceneContext& context, ItemCategory category)
{
    const std::shared_ptr<const ItemsScene::IdList>& ids =
        context.application->GetIds(ItemsScene::ToSection(category));
    return ids && ids->GetCount() > 0 ? std::string(ids->Get(0)) : std::string();
}

// The first car of the garage; empty without one.
std::string FirstCar(ItemsSceneContext& context)
{
    const std::shared_ptr<Game::Garage> garage = context.GetGarage();
    return garage && !garage->GetItems().empty() ? garage->GetItems().front().id : std::string();
}

std::shared_ptr<Loader> LoaderOf(const ItemsScene::ItemsLayerFactory& factory, ItemsSceneContext& context,
                                 ItemCategory category, Part part)
{
    // Row, car row and dialog loaders are made for one item, so the first of the list or garage
    // serves as the sample; its id is empty when there is none. The other parts need no item.
    switch (part)
    {
    case Part::Layer:
        return factory.GetLoader();
    case Part::List:
        return factory.GetListLoader();
    case Part::Row:
        return factory.MakeRowLoader(FirstId(context, category));
    case Part::CarRow:
        return factory.MakeGarageRowLoader(FirstCar(context));
    case Part::Dialog:
        return factory.MakeDialogLoader(FirstId(context, category));
    case Part::RequirementLines:
        return factory.GetRequirementLoader();
    }
    return nullptr;
}

} // namespace

// Wraps from the inside out: the tutorial wrapper gets the bare layer, and the trigger wrapper
// gets whatever that returned. The second applies to Transport and Job only; an unset wrapper is
// skipped.
ItemsLayerEntry CreateItemsLayerFactory(const ItemsScreenSources& sources, ItemCategory category)
{
    ItemsLayerEntry entry(ItemsLayer{sources, category});
    if (sources.tutorialWrap)
        entry = sources.tutorialWrap(std::move(entry));
    if (sources.triggerWrap && (category == ItemCategory::Transport || category == ItemCategory::Job))
        entry = sources.triggerWrap(std::move(entry));
    return entry;
}

void RecordItemsLayouts(const ItemsScreenSources& sources, LayoutLoaders& layouts)
{
    // What the screens' entries hold is held weakly: the record keeps nothing alive.
    const std::weak_ptr<ItemsSceneContext> context = sources.itemsSceneContext;
    const std::weak_ptr<ItemsScene::Cache> cache = sources.cache;
    const std::weak_ptr<Loader> loader = sources.loader;
    // This copy carries the remaining sources into the lambdas below. The three strong pointers
    // are emptied, or each lambda would own them; the wrappers are cleared too, since finding a
    // loader uses no entry and a wrapper may own what it captured.
    ItemsScreenSources rest = sources;
    rest.itemsSceneContext.reset();
    rest.cache.reset();
    rest.loader.reset();
    rest.tutorialWrap = nullptr;
    rest.triggerWrap = nullptr;
    for (const RecordedLayouts& recorded : kRecorded)
        layouts.Add(recorded.pattern,
                    LayoutLoaders::Make(
                        [context, cache, loader, rest, recorded]() -> std::shared_ptr<const Loader>
                        {
                            // The pointers are locked into a local copy, so the record itself goes
                            // on holding them weakly. If the items context or the loader has gone,
                            // the factory is null and the layout gets no loader.
                            ItemsScreenSources made = rest;
                            made.itemsSceneContext = context.lock();
                            made.cache = cache.lock();
                            made.loader = loader.lock();
                            const std::shared_ptr<const ItemsScene::ItemsLayerFactory> factory =
                                MakeItemsLayerFactory(made, recorded.category);
                            if (!factory)
                                return nullptr;
                            std::shared_ptr<Loader> part =
                                LoaderOf(*factory, *made.itemsSceneContext, recorded.category, recorded.part);
                            // The loader is returned tied to its factory, which would otherwise be
                            // released when this function returns.
                            return part ? ItemsScene::KeepingAlive(std::move(part), factory) : nullptr;
                        }));
    // These layouts take the sources' loader directly, with no factory in between, much as the
    // cell and separator functions in CreateListItemsSource use the loader they are given.
    for (const char* pattern : kPlainLayouts)
        layouts.Add(pattern, sources.loader);
}

void RegisterItemsScreens(const ItemsScreenSources& sources, IScreenRegistrar& screens)
{
    // No layer is built here; each entry carries its own copy of the sources and makes its layer
    // when asked.
    for (const auto& [location, category] : GetItemsScreens())
        screens.Register(location, CreateItemsLayerFactory(sources, category));
}

} // namespace Velmora::FullVersion
