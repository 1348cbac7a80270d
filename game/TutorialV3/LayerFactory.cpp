/*
 * Builds what the tutorial's overlay nodes read and registers those nodes on the loader the screen
 * factory wraps. The constructor does the binding once, while Create decides at each call whether
 * the screen it makes gets the layers. The overlay context copies the texts at binding time but
 * reaches the tutorial itself through a weak pointer.
 */
#include "game/TutorialV3/LayerFactory.h"

#include "engine/2d/Node.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/TutorialV3/Context.h"
#include "game/TutorialV3/OverlayContext.h"
#include "game/TutorialV3/OverlayNodes.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/ScriptManagerComponent.h"

#include <utility>

namespace Velmora::TutorialV3
{

std::shared_ptr<const OverlayContext>
MakeOverlayContext(const std::shared_ptr<Context>& context,
                   std::optional<QethGames::Utils::Value<Portrait>> portrait)
{
    auto overlay = std::make_shared<OverlayContext>();
    if (context)
    {
        overlay->details = context->GetDetails();
        overlay->localization = context->GetLocalization();
    }
    overlay->portrait = std::move(portrait);
    // Holds the tutorial weakly, so the registered overlay nodes do not keep it alive; once it is
    // gone, the skip does nothing.
    overlay->skipStart = [weak = std::weak_ptr<Context>(context)]
    {
        const auto locked = weak.lock();
        if (!locked)
            return;
        // Finishing Start comes before the restart, so scripts chosen by the restart see it as
        // finished. In another stage only the restart happens.
        if (locked->IsStageRunning(Stage::Start))
            locked->GetProgress()->SetFinishState(Stage::Start);
        locked->GetScriptManager()->RestartScripts();
    };
    return overlay;
}

LayerFactory::LayerFactory(const std::shared_ptr<Context>& context,
                           const std::shared_ptr<SceneContext>& sceneContext,
                           std::optional<QethGames::Utils::Value<Portrait>> portrait,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                           ScreenFactory screen)
    : ScreenDecorator(*loader, std::move(screen)), sceneContext_(sceneContext), context_(context)
{
    BindOverlayNodes(loader_, MakeOverlayContext(context_, std::move(portrait)), sceneContext);
    ScriptManagerComponent::BindOn(*loader_, context_);
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    kiln::Node* screen = CreateScreen(size);
    // Checked per screen: one created after the tutorial has ended comes back plain, although the
    // bindings remain.
    if (screen == nullptr || !context_ || !context_->IsActive())
        return screen;
    // The layer's script component gets its first script on the transfer that shows the screen.
    (void)AddOverlays(*loader_, sceneContext_.lock(), screen, size);
    return screen;
}

} // namespace Velmora::TutorialV3
