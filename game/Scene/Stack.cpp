/*
 * Turns the moves through the history into one primitive: a number of scenes to drop and an
 * optional scene to add. The other changing methods only work out that number and call PopAndSet.
 * It edits the history at once, while the closure it hands to the layer completes the change
 * later, so during an animation GetTop already gives the new scene.
 */
#include "game/Scene/Stack.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/Kiln/StackLayer.h"

namespace Velmora::Scene
{

Stack::Stack(Kiln::StackLayer* layer) : layer_(layer) {}

void Stack::PopAndSet(int count, const std::shared_ptr<Scene>& scene, const Callback& callback)
{
    // Held by value: the resize below may drop the stack's own reference, while the handlers and
    // the closure still need the record.
    const std::shared_ptr<Scene> previous = GetTop();
    // Clamped so the unsigned subtraction cannot wrap: a count of 5 on 3 scenes leaves 0. Zero or
    // a negative count drops nothing.
    if (count >= 1)
        scenes_.resize(scenes_.size() - std::min(scenes_.size(), static_cast<std::size_t>(count)));
    if (scene != nullptr)
        scenes_.push_back(scene);
    const std::shared_ptr<Scene> top = GetTop();

    // Told before the factory runs, so a newly pushed scene may still have no node here.
    handlers_.Notify([&previous, &top](ITransferHandler* handler)
                     { handler->OnTransferStarted(previous, top); });

    kiln::Node* node = nullptr;
    if (top != nullptr)
    {
        // A node that still exists is reused, as when nothing is popped or pushed.
        if (top->node == nullptr && top->factory && layer_ != nullptr)
        {
            const kiln::Size size = layer_->getContentSize();
            top->node = top->factory(kiln::Vec2(size.width, size.height));
            if (top->node == nullptr)
                kiln::log("SCENE: the scene {} gave no node", ToString(top->location));
        }
        node = top->node;
    }

    // The scene shown already stays as it is, with its node.
    const bool same = previous != nullptr && previous == top;
    Kiln::StackLayer::Animation animation = Kiln::StackLayer::Animation::Pop;
    // Replacing B by C counts as a push, since a scene was given.
    if (previous == nullptr || same)
        animation = Kiln::StackLayer::Animation::Idle;
    else if (scene != nullptr)
        animation = Kiln::StackLayer::Animation::Push;

    // The layer may finish the change after the stack is gone (when the root node is cleaned up): then
    // nothing of the stack is touched.
    auto finish = [this, alive = std::weak_ptr<const bool>(alive_), previous, top, same,
                   callback](kiln::Node* shown, kiln::Node*)
    {
        if (alive.expired())
            return;
        // A scene that is the top again (a change back during this one) keeps its node.
        if (previous != nullptr && !same && previous != GetTop())
            previous->node = nullptr;
        // The record left has lost its node by now, and the callback comes after the handlers.
        handlers_.Notify([&previous, &top](ITransferHandler* handler)
                         { handler->OnTransferFinished(previous, top); });
        if (callback)
            callback(shown);
    };
    if (layer_ == nullptr)
    {
        // With no layer the change completes inside this call.
        finish(node, nullptr);
        return;
    }
    layer_->Set(node, animation, finish);
}

void Stack::Push(const std::shared_ptr<Scene>& scene, const Callback& callback)
{
    PopAndSet(0, scene, callback);
}

void Stack::Replace(const std::shared_ptr<Scene>& scene, const Callback& callback)
{
    PopAndSet(scenes_.empty() ? 0 : 1, scene, callback);
}

void Stack::Pop(const Callback& callback)
{
    if (!scenes_.empty())
        PopAndSet(1, nullptr, callback);
}

void Stack::PopTo(Location location, const Callback& callback)
{
    // A location already on top gives 0, not nothing: the change still runs, idle, and the
    // callback is called.
    if (const std::optional<int> above = CountAbove(location))
        PopAndSet(*above, nullptr, callback);
}

void Stack::PopToAndPush(Location location, const std::shared_ptr<Scene>& scene, const Callback& callback)
{
    if (const std::optional<int> above = CountAbove(location))
        PopAndSet(*above, scene, callback);
}

void Stack::PushByPriority(const std::shared_ptr<Scene>& scene, const Callback& callback)
{
    // With priorities 0, 5, 3 from the bottom, pushing a 3 counts two and leaves 0, 3. The walk
    // stops at the first lower one, so with 0, 5, 1 nothing is popped.
    int count = 0;
    if (scene != nullptr)
        for (auto it = scenes_.rbegin(); it != scenes_.rend() && (*it)->priority >= scene->priority; ++it)
            ++count;
    PopAndSet(count, scene, callback);
}

std::optional<Location> Stack::GetLocation(int depth) const
{
    if (depth < 0 || static_cast<std::size_t>(depth) >= scenes_.size())
        return std::nullopt;
    return scenes_[scenes_.size() - 1 - static_cast<std::size_t>(depth)]->location;
}

bool Stack::Contains(Location location) const
{
    return CountAbove(location).has_value();
}

bool Stack::IsBusy() const
{
    return layer_ != nullptr && layer_->IsBusy();
}

std::optional<int> Stack::CountAbove(Location location) const
{
    for (std::size_t above = 0; above < scenes_.size(); ++above)
        if (scenes_[scenes_.size() - 1 - above]->location == location)
            return static_cast<int>(above);
    return std::nullopt;
}

} // namespace Velmora::Scene
