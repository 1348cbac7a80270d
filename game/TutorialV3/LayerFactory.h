#pragma once

// Puts the main tutorial on a screen: wraps the screen's node factory and, while the tutorial is
// active, adds the tutorial layer over the screen and a fresh dialog tutorial layer to the overlay above
// the dialogs. Its registrations live on a child loader of its own.

#include "framework/Utils/Value.h"
#include "game/Game/Portrait.h"
#include "game/Tutorial/ScreenDecorator.h"

#include <memory>
#include <optional>

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::TutorialV3
{

class Context;
struct OverlayContext;

class LayerFactory : public Tutorial::ScreenDecorator
{
public:
    LayerFactory(const std::shared_ptr<Context>& context, const std::shared_ptr<SceneContext>& sceneContext,
                 std::optional<QethGames::Utils::Value<Portrait>> portrait,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, ScreenFactory screen);

    // The screen, with the tutorial's layers while the tutorial is active. A tutorial layout that does not
    // load leaves the screen without them (logged).
    kiln::Node* Create(const kiln::Vec2& size) const;

private:
    std::weak_ptr<SceneContext> sceneContext_;
    std::shared_ptr<Context> context_;
};

// What the overlays read of the tutorial: its texts, the portrait and the start panel's skip, which
// finishes the Start stage while it runs and gives every layer the next script.
std::shared_ptr<const OverlayContext>
MakeOverlayContext(const std::shared_ptr<Context>& context,
                   std::optional<QethGames::Utils::Value<Portrait>> portrait);

} // namespace Velmora::TutorialV3
