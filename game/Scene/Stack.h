#pragma once

// The navigation history: a stack of scene records of which only the top one has a node, shown in the
// stack layer. Every change goes through PopAndSet, which tells the transfer handlers before and after
// it; a covered scene drops its node and builds a fresh one from its factory when it is the top again.
// Records are shared; the layer is not retained (it is a child of the root node). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/HandlerList.h"
#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/Scene/Location.h"

namespace kiln
{
class Node;
}

namespace Velmora::Kiln
{
class StackLayer;
}

namespace Velmora::Scene
{

// One screen of the history.
struct Scene
{
    // Built while the scene is the top, null otherwise (not retained: the stack layer holds it).
    kiln::Node* node = nullptr;
    QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&> factory;
    Location location = Location::StartScene;
    // A push by priority replaces every scene on top of the stack of this priority or higher.
    int priority = 0;
};

class ITransferHandler
{
public:
    virtual ~ITransferHandler() = default;
    // Either may be empty.
    virtual void OnTransferStarted(const std::shared_ptr<Scene>& previousTop,
                                   const std::shared_ptr<Scene>& newTop) = 0;
    virtual void OnTransferFinished(const std::shared_ptr<Scene>& previousTop,
                                    const std::shared_ptr<Scene>& newTop) = 0;
};

class Stack
{
public:
    // Called with the new top's node (null when the stack became empty) once the change has finished.
    using Callback = std::function<void(kiln::Node*)>;

    explicit Stack(Kiln::StackLayer* layer);
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // Pops up to `count` scenes, then pushes the scene when given, and shows the new top: plainly when
    // the stack was empty, else with the push animation when a scene was given and the pop one otherwise.
    // A change while another is animated finishes the running one first.
    void PopAndSet(int count, const std::shared_ptr<Scene>& scene, const Callback& callback);
    void Push(const std::shared_ptr<Scene>& scene, const Callback& callback);
    // Replaces the top (pushes onto an empty stack).
    void Replace(const std::shared_ptr<Scene>& scene, const Callback& callback);
    // Pops the top; nothing on an empty stack.
    void Pop(const Callback& callback);
    // Pops every scene above the topmost one of the location; nothing when none is stacked.
    void PopTo(Location location, const Callback& callback);
    // As PopTo, then pushes the scene; nothing at all when no scene of the location is stacked.
    void PopToAndPush(Location location, const std::shared_ptr<Scene>& scene, const Callback& callback);
    // Pops the scenes on top whose priority is the scene's or higher, then pushes it.
    void PushByPriority(const std::shared_ptr<Scene>& scene, const Callback& callback);

    // The location `depth` entries below the top (0 is the top); nothing outside the stack.
    std::optional<Location> GetLocation(int depth) const;
    bool Contains(Location location) const;
    // Whether a change is being animated.
    bool IsBusy() const;
    std::size_t GetSize() const { return scenes_.size(); }
    // Empty when the stack is empty.
    std::shared_ptr<Scene> GetTop() const { return scenes_.empty() ? nullptr : scenes_.back(); }
    Kiln::StackLayer* GetLayer() const { return layer_; }

    // Lower priorities are told first, equal ones in the order they were added.
    void AddHandler(ITransferHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(ITransferHandler* handler) { handlers_.Remove(handler); }

private:
    // The number of scenes above the topmost one of the location, or nothing.
    std::optional<int> CountAbove(Location location) const;

    HandlerList<ITransferHandler> handlers_;
    std::vector<std::shared_ptr<Scene>> scenes_;
    Kiln::StackLayer* layer_;
    // Expires with the stack, for the changes the layer finishes later.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace Velmora::Scene
