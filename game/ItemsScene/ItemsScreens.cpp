#include "game/ItemsScene/ItemsScreens.h"

#include "game/ItemsScene/ItemsLayerFactory.h"
#include "game/ItemsScene/ItemsSceneContext.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora::FullVersion
{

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

namespace
{

// Builds the category's layer at each call from what is still alive.
struct ItemsLayer
{
    ItemsScreenSources sources;
    ItemCategory category;

    kiln::Node* Create(const kiln::Vec2& size) const
    {
        if (!sources.itemsSceneContext || !sources.loader)
            return nullptr;
        const ItemsScene::ItemsLayerFactory factory(
            sources.sceneContext.lock(), sources.adsContext.lock(), sources.itemsSceneContext,
            sources.investments.lock(), sources.cache, sources.loader, category, sources.itemInserter);
        return factory.Create(size);
    }
};

} // namespace

ItemsLayerEntry CreateItemsLayerFactory(const ItemsScreenSources& sources, ItemCategory category)
{
    ItemsLayerEntry entry(ItemsLayer{sources, category});
    if (sources.tutorialWrap)
        entry = sources.tutorialWrap(std::move(entry));
    if (sources.triggerWrap && (category == ItemCategory::Transport || category == ItemCategory::Job))
        entry = sources.triggerWrap(std::move(entry));
    return entry;
}

void RegisterItemsScreens(const ItemsScreenSources& sources, IScreenRegistrar& screens)
{
    for (const auto& [location, category] : GetItemsScreens())
        screens.Register(location, CreateItemsLayerFactory(sources, category));
}

} // namespace Velmora::FullVersion
