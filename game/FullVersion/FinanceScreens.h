#pragma once

// The play-through's finance screens: the business screen and the bank, registered by location.

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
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

namespace Velmora::FullVersion
{

class FinanceFeatures;

using FinanceLayerEntry = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;

struct FinanceScreenSources
{
    // The features whose contexts the screens show; held by the layer factories.
    const FinanceFeatures* features = nullptr;
    // The presenter and the information dialogs; the screens show no dialog without it.
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
};

// Registers the screens whose features exist; nothing without a loader.
void RegisterFinanceScreens(const FinanceScreenSources& sources,
                            const std::function<void(Scene::Location, FinanceLayerEntry)>& registerEntry);

} // namespace Velmora::FullVersion
