/*
 * Swaps the single content node of a layer, with an animation between the old and the new. Set
 * first finishes any running change, then stores the end of the new one in pending_ and calls
 * Animate, which moves the nodes and leads to OnAnimationFinished, at once or when the timeline
 * ends. That call runs the stored step: it recycles the outgoing node and tells the caller.
 */
#include "game/Kiln/StackLayer.h"

#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/NodeCache.h"

namespace
{
constexpr kiln::Logger logger{"TOOLKIT"};
} // namespace

namespace Velmora::Kiln
{
namespace
{

constexpr NameTable<StackLayer::Animation, 3> kAnimationNames{{{
    {StackLayer::Animation::Idle, "Idle"},
    {StackLayer::Animation::Push, "Push"},
    {StackLayer::Animation::Pop, "Pop"},
}}};

// Moves the node under the parent without stopping its actions; nothing when it is there already.
void MoveUnder(kiln::Node* node, kiln::Node* parent)
{
    if (node->getParent() == parent)
        return;
    // Taking the node from its parent may drop the last reference to it; this one holds it until
    // the new parent has it.
    const kiln::RefPtr<kiln::Node> keep(node);
    if (node->getParent() != nullptr)
        node->removeFromParentAndCleanup(false);
    parent->addChild(node);
}

} // namespace

// ---- Stack layer ----------------------------------------------------------------------------------------

const char* StackLayer::ToString(Animation animation)
{
    return kAnimationNames.Name(animation);
}

void StackLayer::Set(kiln::Node* node, Animation animation, const Completion& completion)
{
    // The completions run below may release the layer, and ending the running change may drop the
    // last reference to the incoming node, so both are held until Set returns.
    const kiln::RefPtr<StackLayer> keep(this);
    const kiln::RefPtr<kiln::Node> incoming(node);
    // Going back from B to A while the change from A to B still runs would recycle A just before
    // it is shown again; returning_ makes the ending change skip that.
    returning_ = node;
    OnAnimationFinished();
    returning_ = nullptr;
    // The node that is the content already is not handed back at the end of its own change.
    kiln::RefPtr<kiln::Node> previous = node != content_.get() ? content_ : nullptr;
    kiln::Node* old = previous.get();
    pending_ = [this, node, previous = std::move(previous), completion]
    {
        if (previous != nullptr && previous.get() != returning_)
            NodeCache<kiln::Node>::Recycle(previous.get());
        if (completion)
            completion(node, previous.get());
    };
    content_ = kiln::RefPtr<kiln::Node>(node);
    // All state is in place before Animate, which may call OnAnimationFinished before it returns.
    busy_ = true;
    ++changeNumber_;
    Animate(animation, node, old);
}

bool StackLayer::Layout()
{
    // Set does not size the content itself, so this is where a new node takes the layer's size.
    if (content_ != nullptr)
        content_->setContentSize(getContentSize());
    return true;
}

void StackLayer::OnAnimationFinished()
{
    // The step is moved out before it runs, so it runs once, and a completion that calls Set can
    // store a new step without overwriting the one being executed.
    std::function<void()> pending = std::move(pending_);
    pending_ = nullptr;
    busy_ = false;
    if (pending)
        pending();
}

void StackLayer::cleanup()
{
    Set(nullptr, Animation::Idle, {});
    kiln::Node::cleanup();
}

// ---- Loadable stack layer -------------------------------------------------------------------------------

LoadableStackLayer* LoadableStackLayer::create()
{
    return Initialized(new (std::nothrow) LoadableStackLayer());
}

void LoadableStackLayer::OnLoad()
{
    pushContainer_ = QethGames::Kiln::FindNode(this, "PushContent");
    popContainer_ = QethGames::Kiln::FindNode(this, "PopContent");
}

void LoadableStackLayer::Animate(Animation animation, kiln::Node* newNode, kiln::Node* oldNode)
{
    const kiln::RefPtr<kiln::Node> keepOld(oldNode);
    if (oldNode != nullptr)
    {
        // Idle shows no transition, so the old node leaves with its actions stopped; otherwise it
        // keeps running them while it is animated out.
        if (animation == Animation::Idle)
            oldNode->removeFromParent();
        else if (popContainer_ != nullptr)
            MoveUnder(oldNode, popContainer_);
        else
            oldNode->removeFromParentAndCleanup(false);
    }
    if (newNode != nullptr)
    {
        if (pushContainer_ == nullptr)
            logger.warning("stack layer \"{}\" has no \"PushContent\": the content goes into the layer",
                           getName());
        MoveUnder(newNode, pushContainer_ != nullptr ? pushContainer_ : this);
    }
    const char* name = ToString(animation);
    if (animation == Animation::Idle)
    {
        QethGames::Kiln::PlayAnimation(this, name, false);
        OnAnimationFinished();
        return;
    }
    if (!QethGames::Kiln::HasAnimation(this, name))
    {
        logger.warning("stack layer \"{}\" has no timeline \"{}\": the change completes at once", getName(),
                       name);
        OnAnimationFinished();
        return;
    }
    // Set may have finished this change early. If the timeline of change 4 ends after change 5 has
    // begun, the numbers differ and change 5 is left to its own timeline.
    QethGames::Kiln::PlayAnimationWithCallback(this, name,
                                               [this, change = GetChangeNumber()]
                                               {
                                                   if (change == GetChangeNumber())
                                                       OnAnimationFinished();
                                               });
}

} // namespace Velmora::Kiln
