#include "game/Scene/PresentableNode.h"

#include <new>

#include "engine/base/Log.h"
#include "framework/Kiln/AnimationComponent.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Scene
{

LoadablePresentableNode* LoadablePresentableNode::create()
{
    return Kiln::Initialized(new (std::nothrow) LoadablePresentableNode());
}

void LoadablePresentableNode::Show()
{
    KILN_CHECK_RETURN(QethGames::Kiln::HasAnimation(this, "Open"), ,
                      "SCENE: \"{}\" has no timeline \"Open\": shown at once", getName());
    QethGames::Kiln::PlayAnimation(this, "Open", false);
}

void LoadablePresentableNode::Hide(std::function<void()> onHidden)
{
    if (!QethGames::Kiln::HasAnimation(this, "Close"))
    {
        kiln::log("SCENE: \"{}\" has no timeline \"Close\": hidden at once", getName());
        if (onHidden)
            onHidden();
        return;
    }
    QethGames::Kiln::PlayAnimationWithCallback(this, "Close",
                                               [onHidden = std::move(onHidden)]
                                               {
                                                   if (onHidden)
                                                       onHidden();
                                               });
}

} // namespace Velmora::Scene
