/*
 * Runs a node's opening and closing as named timelines and signals the end through a callback.
 * Show and Hide both go through PlayThen, which can run the callback before it returns.
 */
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
    PlayThen(this, "Open", nullptr);
}

void LoadablePresentableNode::Hide(std::function<void()> onHidden)
{
    PlayThen(this, "Close", std::move(onHidden));
}

void PlayThen(kiln::Node* node, std::string_view timeline, std::function<void()> then)
{
    if (node == nullptr)
        return;
    // Checked first because the callback below is tied to a timeline's end; a closing dialog
    // relies on it to get its node recycled.
    if (!QethGames::Kiln::HasAnimation(node, timeline))
    {
        kiln::log("SCENE: \"{}\" has no timeline \"{}\": skipped", node->getName(), timeline);
        if (then)
            then();
        return;
    }
    // The function moves into the lambda, which keeps it until the timeline ends.
    QethGames::Kiln::PlayAnimationWithCallback(node, timeline,
                                               [then = std::move(then)]
                                               {
                                                   if (then)
                                                       then();
                                               });
}

} // namespace Velmora::Scene
