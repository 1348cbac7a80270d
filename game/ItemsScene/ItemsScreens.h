#pragma once

// The play-through's items screens: one layer factory per item category, registered by location.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Scene/Location.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora
{
class SceneContext;
}
namespace Velmora::ItemsScene
{
class Cache;
class ItemsLayerFactory;
} // namespace Velmora::ItemsScene

namespace Velmora::FullVersion
{

class AdsContext;
class InvestitionContext;
class ItemsSceneContext;

using ItemsLayerEntry = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;
// Wraps a layer factory in another one, as the tutorials do.
using ItemsLayerWrap = std::function<ItemsLayerEntry(ItemsLayerEntry)>;

// The locations of the items screens with their category, in registration order.
const std::array<std::pair<Scene::Location, ItemCategory>, 9>& GetItemsScreens();

// What the items layers are made from. The items scene context, the cache and the loader are held by
// each layer factory; the scene context, advertising and investments only weakly.
struct ItemsScreenSources
{
    std::weak_ptr<SceneContext> sceneContext;
    std::weak_ptr<AdsContext> adsContext;
    std::shared_ptr<ItemsSceneContext> itemsSceneContext;
    std::weak_ptr<InvestitionContext> investments;
    std::shared_ptr<ItemsScene::Cache> cache;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    // Handed each row of the lists, for the tutorial; may be empty.
    std::function<void(kiln::Node*, std::string)> itemInserter;
    // Applied to every category when set (the main tutorial unfinished).
    ItemsLayerWrap tutorialWrap;
    // Applied to Transport and Job, after the tutorial wrap, when set (triggered tutorials exist).
    ItemsLayerWrap triggerWrap;
};

// The layer factory an items screen of the category opens with, made from what is still alive; null
// without an items scene context or a loader.
std::shared_ptr<const ItemsScene::ItemsLayerFactory> MakeItemsLayerFactory(const ItemsScreenSources& sources,
                                                                           ItemCategory category);

// The items layer of one category; it builds no node without an items scene context or a loader.
ItemsLayerEntry CreateItemsLayerFactory(const ItemsScreenSources& sources, ItemCategory category);

// Records the loaders the items screens' layouts load with, each made as a screen opening over the
// sources makes it (the rows, dialogs and car rows over the first id of their list): the layers, the
// lists, the rows, the car rows, the item dialogs and their requirement lines, and the list cells and
// separators, which load with the sources' loader.
void RecordItemsLayouts(const ItemsScreenSources& sources, LayoutLoaders& layouts);

// Registers the nine items layers in the order of GetItemsScreens.
void RegisterItemsScreens(const ItemsScreenSources& sources, IScreenRegistrar& screens);

} // namespace Velmora::FullVersion
