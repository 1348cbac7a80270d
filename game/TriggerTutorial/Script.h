#pragma once

#include "framework/Kiln/Component.h"
#include "game/HandlerList.h"
#include "game/TriggerTutorial/Step.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::TriggerTutorial
{

class IScriptStepHandler
{
public:
    virtual ~IScriptStepHandler() = default;
    // A manual step began to wait.
    virtual void OnManualStep() = 0;
};

// A holder of one node, filled by a find step and read by later steps; it lets go of a node that is gone.
template <class T> class PromiseContainer
{
public:
    void Set(T* node)
    {
        node_ = node;
        alive_ = node != nullptr ? QethGames::Kiln::GetWeakReference(node) : nullptr;
    }
    T* Get() const { return alive_.expired() ? nullptr : node_; }

private:
    T* node_ = nullptr;
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive_;
};

// A queue of steps played one after another on a tutorial layer: the front step runs, the others wait.
// Steps appended to an empty queue run at once and are dropped when they finish at once.
class Script
{
public:
    Script(std::string name, kiln::Node* layer);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void AddStep(std::unique_ptr<Step> step);
    void Update(float dt);

    // The layer the script works on, null once it is gone.
    kiln::Node* GetLayer() const;
    const std::string& GetName() const { return name_; }
    bool IsEmpty() const { return steps_.empty(); }
    std::size_t GetStepCount() const { return steps_.size(); }

    // A step that waits until ContinueManualStep; the step handlers hear OnManualStep when it starts.
    void ManualStepCall();
    bool IsWaitingManually() const { return static_cast<bool>(manualContinuation_); }
    // Lets a waiting manual step go on; nothing when none waits.
    void ContinueManualStep();

    // A slot that lives as long as the script.
    PromiseContainer<kiln::Node>& MakePromise() { return promises_.emplace_back(); }

    void AddStepHandler(IScriptStepHandler* handler, int order = 0) { stepHandlers_.Add(handler, order); }
    void RemoveStepHandler(IScriptStepHandler* handler) { stepHandlers_.Remove(handler); }

private:
    HandlerList<IScriptStepHandler> stepHandlers_;
    kiln::Node* layer_;
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> layerAlive_;
    std::deque<std::unique_ptr<Step>> steps_;
    std::string name_;
    std::function<void()> manualContinuation_;
    std::deque<PromiseContainer<kiln::Node>> promises_;
};

} // namespace Velmora::TriggerTutorial
