#pragma once

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Scene/Location.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class IBalance;
class SceneContext;
class TextContext;
} // namespace Velmora

namespace Velmora::GarageDialog
{
class IStore;
} // namespace Velmora::GarageDialog

namespace Velmora::FullVersion
{

class GarageContext;

// The play-through's garage collection screen: its actions move the game's coins, and it follows the
// garage through the garage context; its store buttons show and buy the cars' products (without a store
// they show nothing). Registered for the location GarageScene through the callback. Throws
// MissingService without the garage context, the text context or the scene context.
using GarageLayerFactory = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;
void RegisterGarageScreen(const std::shared_ptr<GarageContext>& garage,
                          const std::shared_ptr<GarageDialog::IStore>& store,
                          const std::shared_ptr<IBalance>& balance, const std::shared_ptr<TextContext>& text,
                          const std::shared_ptr<SceneContext>& scenes,
                          const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                          IScreenRegistrar& screens, LayoutLoaders& layouts);

} // namespace Velmora::FullVersion
