#pragma once

#include "base/HandlerList.h"
#include "framework/Kiln/Component.h"
#include "game/TriggerTutorial/LayerTypes.h"
#include "game/TriggerTutorial/NodeHandle.h"
#include "game/TriggerTutorial/Step.h"
#include "game/Tutorial/DialogSceneCommands.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kiln
{
class Node;
} // namespace kiln

namespace kiln::ui
{
class Widget;
} // namespace kiln::ui

namespace Velmora::TriggerTutorial
{

using IScriptStepHandler = Tutorial::IScriptStepHandler;

class Layer;

// A holder of one node, filled by a find step and read by later steps; it lets go of a node that is gone.
template <class T> class PromiseContainer
{
public:
    void Set(T* node) { node_ = node; }
    T* Get() const { return node_.Get(); }

private:
    NodeHandle<T> node_;
};

// A queue of steps played one after another on a tutorial layer: the front step runs, the others wait.
// Steps appended to an empty queue run at once and are dropped when they finish at once. The commands
// record their arguments and act on the layer when their step runs; targets are looked up then, by their
// marker names, from the root of the layer's scene (inside a scope found first, for the two-list forms).
// Without a layer the commands append nothing.
//
// A wait whose target is missing, goes away or is hidden (the car it points at sold meanwhile) never
// completes: after kGiveUpSeconds the script gives touches and back actions back and stays where it is,
// leaving its stage unfinished.
class Script : public Tutorial::DialogSceneCommands<Script, Layer, MsgPosition, MessageType, MessageBtnStyle>
{
public:
    using Markers = std::vector<std::string>;
    using Predicate = std::function<bool(kiln::Node*)>;

    static constexpr float kGiveUpSeconds = 2.0f;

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

    // Highlight, message and pointer commands.
    void Highlight(kiln::Node* node);
    void Highlight(Markers markers);
    void Highlight(Markers markers, Markers scopeMarkers);
    void HighlightOneFromVector(Markers markers, Markers scopeMarkers, const Predicate& predicate);
    void Highlight(PromiseContainer<kiln::Node>& promise);
    void ClearHighlights();
    void ShowMessage(std::string text, MsgPosition position, MessageType type, MessageBtnStyle buttonStyle);
    void HideMessage();
    void SetPointer(kiln::Node* node, PointerEdge edge);
    void SetPointer(Markers markers, Markers scopeMarkers, PointerEdge edge);
    void SetPointerOneFromVector(Markers markers, Markers scopeMarkers, const Predicate& predicate,
                                 PointerEdge edge);
    void SetPointer(PromiseContainer<kiln::Node>& promise, PointerEdge edge);
    void RemovePointer();

    // Waits. A found node that is no widget counts as not found.
    void Wait(kiln::ui::Widget* widget, const std::function<void()>& callback, std::string name);
    void WaitOneFromVector(Markers markers, Markers scopeMarkers, const Predicate& predicate,
                           const std::function<void()>& callback, std::string name);
    void WaitBtn(Markers markers, Markers scopeMarkers, const std::function<void()>& callback,
                 std::string name);
    // Until a confirm button of the layer or the message panel is tapped.
    void Wait(const std::function<void()>& callback, std::string name);
    void Delay(float seconds, std::string name);
    void Call(const std::function<void()>& function, std::string name);
    // A step that waits until ContinueManualStep; the step handlers hear OnManualStep when it starts.
    void ManualStepCall();

    // Blocking, close-button and list commands.
    void BlockBackActions(bool block);
    void BlockTouches(bool block);
    void BlockerInsertTarget(kiln::ui::Widget* target);
    void BlockerInsertTarget(Markers markers, Markers scopeMarkers);
    void BlockerInsertTarget(PromiseContainer<kiln::Node>& promise);
    // Filled when its step runs, from the parent's node when given (nothing while the parent is empty),
    // else from the scene root.
    PromiseContainer<kiln::Node>* FindPromise(const Markers& markers, PromiseContainer<kiln::Node>* parent);
    void SetCloseBtnsEnabled(bool enabled);
    void ListFocusOn(int index, bool animated);
    void Finish();
    // Looks the scene's close button up now and makes the player tap it.
    void SetCloseBtnWait(const std::function<void()>& action);

    // Commands on the dialog tutorial layer, finding their targets in the top dialog.
    void ZDialogSceneHighlight(Markers markers);
    void ZDialogScenePoint(Markers markers, PointerEdge edge);
    void ZDialogSceneWait(Markers markers);
    void DialogSceneWait(const std::function<void()>& callback);
    void DialogDeactivateControl();
    void DialogScenePostponeFindAndApply(Markers markers,
                                         const std::function<void(kiln::ui::Widget*)>& apply);

    // Whether the script gave touches and back actions back at a wait that cannot end.
    bool HasGivenUp() const { return givenUp_; }
    bool IsWaitingManually() const { return static_cast<bool>(manualContinuation_); }
    // Lets a waiting manual step go on; nothing when none waits.
    void ContinueManualStep();

    // A slot that lives as long as the script.
    PromiseContainer<kiln::Node>& MakePromise() { return promises_.emplace_back(); }

    void AddStepHandler(IScriptStepHandler* handler, int order = 0) { stepHandlers_.Add(handler, order); }
    void RemoveStepHandler(IScriptStepHandler* handler) { stepHandlers_.Remove(handler); }

private:
    friend class Tutorial::DialogSceneCommands<Script, Layer, MsgPosition, MessageType, MessageBtnStyle>;

    Layer* GetTutorialLayer() const;
    NodeHandle<Layer> LayerHandle() const;
    // Appends a step that runs the body on the layer while it lives; nothing without a layer.
    void OnLayer(std::function<void(Layer&)> body);
    // The root of the layer's scene, or null.
    kiln::Node* SceneRoot() const;
    kiln::Node* Find(const Markers& markers, const Markers& scopeMarkers) const;
    kiln::Node* ChooseOne(const Markers& markers, const Markers& scopeMarkers,
                          const Predicate& predicate) const;
    // The front wait cannot end (no target), or cannot end once the node is gone.
    void Stall();
    void WatchWaitTarget(kiln::Node* node);
    void GiveUp();

    HandlerList<IScriptStepHandler> stepHandlers_;
    kiln::Node* layer_;
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> layerAlive_;
    std::deque<std::unique_ptr<Step>> steps_;
    std::string name_;
    std::function<void()> manualContinuation_;
    std::deque<PromiseContainer<kiln::Node>> promises_;
    // The target of the running wait and the step it belongs to.
    NodeHandle<kiln::Node> waitTarget_;
    const Step* waitStep_ = nullptr;
    bool stalled_ = false;
    bool givenUp_ = false;
    float stallSeconds_ = 0.0f;
};

} // namespace Velmora::TriggerTutorial
