// The commands of the tutorial scripts.
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/TriggerTutorial/Layer.h"
#include "game/TriggerTutorial/Script.h"
#include "game/Tutorial/ScriptSteps.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

namespace
{
using Completion = std::function<void()>;

// Runs the body on the layer while it lives, holding a reference for the length of the call.
template <class Body> void WithLayer(const NodeHandle<Layer>& handle, Body&& body)
{
    if (Layer* layer = handle.Get())
    {
        // The body may take the layer out of the scene; this reference keeps it alive until the
        // body returns.
        const kiln::RefPtr<Layer> hold(layer);
        body(*layer);
    }
}

// Gives null both for a null node and for a node that is no widget, so callers need just one
// check.
kiln::ui::Widget* AsWidget(kiln::Node* node)
{
    return dynamic_cast<kiln::ui::Widget*>(node);
}
} // namespace

// The layer is checked twice: here, where its absence means no step is queued, and again when the
// step runs, where its absence skips the body. The step keeps a handle rather than a pointer
// because the layer can go away while earlier steps wait.
void Script::OnLayer(std::function<void(Layer&)> body)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Call([layer = LayerHandle(), body = std::move(body)] { WithLayer(layer, body); }, ""));
}

NodeHandle<Layer> Script::LayerHandle() const
{
    return NodeHandle<Layer>(GetTutorialLayer());
}

kiln::Node* Script::SceneRoot() const
{
    kiln::Node* layer = GetLayer();
    return layer != nullptr ? QethGames::Kiln::GetRoot(layer) : nullptr;
}

// Searches in two stages, first the scope from the scene root and then the markers inside that
// scope. An empty scope list is passed on as it is, whereas ChooseOne and WaitBtn take the root
// for it.
kiln::Node* Script::Find(const Markers& markers, const Markers& scopeMarkers) const
{
    kiln::Node* scope = FindMarked(SceneRoot(), scopeMarkers);
    return FindMarked(scope, markers);
}

// Returns the first candidate the predicate accepts, in the order FindMarkedNodes delivers them:
// if it rejects the first and accepts the second and third, the second is returned. An empty or
// unfound scope falls back to the whole scene, so the predicate may then see nodes from outside
// the scope. Without a predicate nothing is chosen.
kiln::Node* Script::ChooseOne(const Markers& markers, const Markers& scopeMarkers,
                              const Predicate& predicate) const
{
    if (!predicate)
        return nullptr;
    kiln::Node* base = SceneRoot();
    if (kiln::Node* scope = scopeMarkers.empty() ? nullptr : FindMarked(base, scopeMarkers))
        base = scope;
    if (base == nullptr)
        return nullptr;
    std::vector<kiln::Node*> candidates;
    Kiln::FindMarkedNodes(base, std::vector<std::string_view>(markers.begin(), markers.end()), candidates);
    for (kiln::Node* candidate : candidates)
        if (predicate(candidate))
            return candidate;
    return nullptr;
}

// Only raises the flag; Update does the counting. A wait calls this from inside its Run, after
// Update has reset the state of the previous step, so the flag belongs to the new step.
void Script::Stall()
{
    stalled_ = true;
}

// From here on Update checks the node every frame and starts the stall once it is gone or it or
// one of its parents is hidden.
void Script::WatchWaitTarget(kiln::Node* node)
{
    waitTarget_ = node;
}

void Script::GiveUp()
{
    // Nothing resets this flag, so a script gives up at most once. The front step is not removed
    // here: the queue stays at the wait that cannot end, and later steps do not run.
    givenUp_ = true;
    kiln::log("TriggerTutorial: \"{}\" waits for a control that is not there; touches are given back", name_);
    WithLayer(LayerHandle(),
              [](Layer& layer)
              {
                  // Both blockers are cleared, the scene's and the dialog's, because the stalled
                  // wait may belong to either.
                  layer.BlockerInsertTarget(nullptr, nullptr);
                  layer.DialogSceneBlockerInsertTarget(nullptr, nullptr);
                  Tutorial::ReleaseLayer(layer);
              });
}

// ---- Highlight, message and pointer ---------------------------------------------------------------------

void Script::Highlight(kiln::Node* node)
{
    // A node gone before the step runs leaves the layer as it was; a null one lights nothing.
    OnLayer(
        [target = NodeHandle<kiln::Node>(node)](Layer& l)
        {
            if (!target.IsGone())
                l.Highlight(target.Get());
        });
}

void Script::Highlight(Markers markers)
{
    // An empty list is a request for a null highlight and skips the lookup.
    OnLayer([this, markers = std::move(markers)](Layer& l)
            { l.Highlight(markers.empty() ? nullptr : FindMarked(SceneRoot(), markers)); });
}

void Script::Highlight(Markers markers, Markers scopeMarkers)
{
    // A failed lookup is passed on as null, unlike in HighlightOneFromVector, where finding
    // nothing leaves the current highlight alone.
    OnLayer([this, markers = std::move(markers), scopeMarkers = std::move(scopeMarkers)](Layer& l)
            { l.Highlight(Find(markers, scopeMarkers)); });
}

void Script::HighlightOneFromVector(Markers markers, Markers scopeMarkers, const Predicate& predicate)
{
    OnLayer(
        [this, markers = std::move(markers), scopeMarkers = std::move(scopeMarkers), predicate](Layer& l)
        {
            if (kiln::Node* chosen = ChooseOne(markers, scopeMarkers, predicate))
                l.Highlight(chosen);
        });
}

void Script::Highlight(PromiseContainer<kiln::Node>& promise)
{
    // The slot is kept by address and read when the step runs, so a FindPromise queued earlier has
    // had its turn to fill it. The slot must outlive the step; one from MakePromise does, and the
    // deque that holds it does not move its elements when it grows.
    OnLayer([promise = &promise](Layer& l) { l.Highlight(promise->Get()); });
}

void Script::ClearHighlights()
{
    OnLayer([](Layer& l) { l.ClearHighlights(); });
}

void Script::ShowMessage(std::string text, MsgPosition position, MessageType type,
                         MessageBtnStyle buttonStyle)
{
    OnLayer([text = std::move(text), position, type, buttonStyle](Layer& l)
            { l.ShowMessage(text, position, type, buttonStyle); });
}

void Script::HideMessage()
{
    OnLayer([](Layer& l) { l.HideMessage(); });
}

void Script::SetPointer(kiln::Node* node, PointerEdge edge)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Call(
        [layer = LayerHandle(), target = NodeHandle<kiln::Node>(node), edge]
        {
            // A node that was null or is gone by now leaves the present pointer where it is; it
            // does not remove it.
            if (kiln::Node* found = target.Get())
                WithLayer(layer, [&](Layer& l) { l.SetPointer(found, edge); });
        },
        ""));
}

void Script::SetPointer(Markers markers, Markers scopeMarkers, PointerEdge edge)
{
    OnLayer(
        [this, markers = std::move(markers), scopeMarkers = std::move(scopeMarkers), edge](Layer& l)
        {
            if (kiln::Node* found = Find(markers, scopeMarkers))
                l.SetPointer(found, edge);
        });
}

void Script::SetPointerOneFromVector(Markers markers, Markers scopeMarkers, const Predicate& predicate,
                                     PointerEdge edge)
{
    OnLayer(
        [this, markers = std::move(markers), scopeMarkers = std::move(scopeMarkers), predicate,
         edge](Layer& l)
        {
            // When no candidate is accepted, the pointer stays on its earlier target.
            if (kiln::Node* chosen = ChooseOne(markers, scopeMarkers, predicate))
                l.SetPointer(chosen, edge);
        });
}

void Script::SetPointer(PromiseContainer<kiln::Node>& promise, PointerEdge edge)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Call(
        [layer = LayerHandle(), promise = &promise, edge]
        {
            // Read at run time, so an unfilled promise changes nothing on the layer.
            if (kiln::Node* found = promise->Get())
                WithLayer(layer, [&](Layer& l) { l.SetPointer(found, edge); });
        },
        ""));
}

void Script::RemovePointer()
{
    OnLayer([](Layer& l) { l.RemovePointer(); });
}

// ---- Waits ----------------------------------------------------------------------------------------------

namespace
{
// The end of a blocker wait: the blocker lets go of the target, then the callback, then the step ends.
Completion BlockerWaitEnd(NodeHandle<Layer> layer, std::function<void()> callback, Completion done)
{
    return [layer, callback = std::move(callback), done = std::move(done)]
    {
        // Clearing the blocker's hook destroys this closure: work from copies.
        const std::function<void()> run = callback;
        const Completion complete = done;
        // The target is released before the callback runs; in the other order this line would wipe
        // a target the callback had just inserted.
        WithLayer(layer, [](Layer& l) { l.BlockerInsertTarget(nullptr, nullptr); });
        if (run)
            run();
        // Comes last, so the wait is still at the front of the queue during the callback. Steps
        // the callback adds after a tap therefore line up behind it instead of running at once.
        complete();
    };
}
// The end of a confirmation: the layer's confirm buttons go dead, then the callback, then the step ends.
Completion ConfirmWaitEnd(NodeHandle<Layer> layer, std::function<void()> callback, Completion done)
{
    return [layer, callback = std::move(callback), done = std::move(done)]
    {
        // Clearing the confirm action destroys this closure: work from copies.
        const std::function<void()> run = callback;
        const Completion complete = done;
        // Cleared ahead of the callback for the same reason as in BlockerWaitEnd: a confirm action
        // set by the callback must survive.
        WithLayer(layer, [](Layer& target) { target.SetConfirmAction(nullptr); });
        if (run)
            run();
        complete();
    };
}
} // namespace

// A null widget at the time of the call adds no step, so the script goes straight on. A widget
// that disappears later, before the step's turn, does leave a step, and that one stalls.
void Script::Wait(kiln::ui::Widget* widget, const std::function<void()>& callback, std::string name)
{
    if (GetTutorialLayer() == nullptr || widget == nullptr)
        return;
    // The step can capture this because the script owns its queue and destroys the steps along
    // with itself.
    AddStep(Step::Wait(
        [this, layer = LayerHandle(), target = NodeHandle<kiln::ui::Widget>(widget),
         callback](Completion done)
        {
            kiln::ui::Widget* found = target.Get();
            Layer* l = layer.Get();
            if (found == nullptr || l == nullptr)
            {
                Stall();
                return;
            }
            // The target is watched before the hook is installed, so Update can stall the wait if
            // the widget is hidden before it is tapped.
            WatchWaitTarget(found);
            l->BlockerInsertTarget(found, BlockerWaitEnd(layer, callback, std::move(done)));
        },
        std::move(name)));
}

void Script::WaitOneFromVector(Markers markers, Markers scopeMarkers, const Predicate& predicate,
                               const std::function<void()>& callback, std::string name)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Wait(
        [this, layer = LayerHandle(), markers = std::move(markers), scopeMarkers = std::move(scopeMarkers),
         predicate, callback](Completion done)
        {
            Layer* l = layer.Get();
            if (l == nullptr)
            {
                Stall();
                return;
            }
            // The choice is made when the wait starts, not when it is queued, so the predicate
            // sees the scene as the earlier steps left it.
            kiln::ui::Widget* chosen = AsWidget(ChooseOne(markers, scopeMarkers, predicate));
            // A null choice still goes to the blocker before the stall, whereas Wait and WaitBtn
            // return without touching it when their target is missing.
            l->BlockerInsertTarget(chosen, BlockerWaitEnd(layer, callback, std::move(done)));
            if (chosen == nullptr)
                Stall();
            else
                WatchWaitTarget(chosen);
        },
        std::move(name)));
}

void Script::WaitBtn(Markers markers, Markers scopeMarkers, const std::function<void()>& callback,
                     std::string name)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Wait(
        [this, layer = LayerHandle(), markers = std::move(markers), scopeMarkers = std::move(scopeMarkers),
         callback](Completion done)
        {
            Layer* l = layer.Get();
            kiln::Node* root = SceneRoot();
            // An empty scope list means the whole scene. A named scope that is not found is not
            // replaced by the root, which differs from ChooseOne.
            kiln::Node* scope = scopeMarkers.empty() ? root : FindMarked(root, scopeMarkers);
            kiln::ui::Widget* widget = AsWidget(FindMarked(scope, markers));
            if (l == nullptr || widget == nullptr)
            {
                Stall();
                return;
            }
            WatchWaitTarget(widget);
            // This wait hooks the control through TouchActionControl and not through the blocker,
            // so its completion has no blocker target to release: it runs the callback and then
            // ends the step.
            l->TouchActionControl(widget,
                                  [callback, done = std::move(done)]
                                  {
                                      if (callback)
                                          callback();
                                      done();
                                  });
        },
        std::move(name)));
}

// Has no single target to watch, so hidden buttons do not start the stall; only a layer that is
// gone by the time the step runs does.
void Script::Wait(const std::function<void()>& callback, std::string name)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Wait(
        [this, layer = LayerHandle(), callback](Completion done)
        {
            Layer* l = layer.Get();
            if (l == nullptr)
            {
                Stall();
                return;
            }
            l->SetConfirmAction(ConfirmWaitEnd(layer, callback, std::move(done)));
        },
        std::move(name)));
}

void Script::Delay(float seconds, std::string name)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Delay(seconds, std::move(name)));
}

// The layer is needed only for queueing. Unlike an OnLayer body, the function is not tied to it
// and gets no reference to hold it.
void Script::Call(const std::function<void()>& function, std::string name)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Call(function, std::move(name)));
}

// ---- Blocking, close buttons and lists ------------------------------------------------------------------

void Script::BlockBackActions(bool block)
{
    OnLayer([block](Layer& l) { l.BlockBackActions(block); });
}

void Script::BlockTouches(bool block)
{
    OnLayer([block](Layer& l) { l.BlockTouches(block); });
}

void Script::BlockerInsertTarget(kiln::ui::Widget* target)
{
    // A null or vanished widget is inserted as null, leaving the blocker without a target. With no
    // hook passed, this step changes the blocker but does not wait for a tap.
    OnLayer([widget = NodeHandle<kiln::ui::Widget>(target)](Layer& l)
            { l.BlockerInsertTarget(widget.Get(), nullptr); });
}

void Script::BlockerInsertTarget(Markers markers, Markers scopeMarkers)
{
    OnLayer(
        [this, markers = std::move(markers), scopeMarkers = std::move(scopeMarkers)](Layer& l)
        {
            kiln::Node* scope = FindMarked(SceneRoot(), scopeMarkers);
            // A missing scope leaves the blocker unchanged, but a scope that is found without a
            // matching widget in it replaces the target with null.
            if (scope != nullptr)
                l.BlockerInsertTarget(AsWidget(FindMarked(scope, markers)), nullptr);
        });
}

void Script::BlockerInsertTarget(PromiseContainer<kiln::Node>& promise)
{
    OnLayer([promise = &promise](Layer& l) { l.BlockerInsertTarget(AsWidget(promise->Get()), nullptr); });
}

PromiseContainer<kiln::Node>* Script::FindPromise(const Markers& markers,
                                                  PromiseContainer<kiln::Node>* parent)
{
    // The slot is made now and returned empty, so the caller can hand it to later commands before
    // the search has run. There is no layer check, because the caller gets a slot in every case.
    PromiseContainer<kiln::Node>* promise = &MakePromise();
    AddStep(Step::Call(
        [this, markers, parent, promise]
        {
            // Searches can be chained: with a first promise for a panel and a second that names it
            // as parent, the second starts at the panel found by the first. If the panel was not
            // found, the start is null and not the scene root.
            kiln::Node* start = parent != nullptr ? parent->Get() : SceneRoot();
            if (kiln::Node* found = FindMarked(start, markers))
                promise->Set(found);
        },
        ""));
    return promise;
}

void Script::SetCloseBtnsEnabled(bool enabled)
{
    OnLayer([enabled](Layer& l) { l.SetCloseBtnsEnabled(enabled); });
}

void Script::ListFocusOn(int index, bool animated)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Action(
        [layer = LayerHandle(), index, animated]
        {
            WithLayer(layer, [&](Layer& l) { l.ListFocusOn(index, animated); });
            // Depends only on the request: an animated move returns 1.0 even when the layer was
            // gone and nothing scrolled.
            return animated ? 1.0f : 0.0f;
        },
        ""));
}

void Script::Finish()
{
    if (GetTutorialLayer() == nullptr)
        return;
    // The body is empty, so the step changes neither the layer nor the script's own state.
    AddStep(Step::Call([] {}, ""));
}

void Script::SetCloseBtnWait(const std::function<void()>& action)
{
    if (GetTutorialLayer() == nullptr)
        return;
    // The button is looked up during this call and not when a step runs, so it must already be in
    // the scene; earlier queued steps cannot bring it in first.
    Tutorial::WaitForCloseButton(*this, AsWidget(FindMarked(SceneRoot(), Markers{"Tutorial", "BackButton"})),
                                 PointerEdge::Left, action);
}

// ---- The dialog over the scene --------------------------------------------------------------------------

void Script::ZDialogSceneHighlight(Markers markers)
{
    OnLayer([markers = std::move(markers)](Layer& l) { l.ZDialogSceneHighlight(markers); });
}

void Script::ZDialogScenePoint(Markers markers, PointerEdge edge)
{
    OnLayer([markers = std::move(markers), edge](Layer& l) { l.ZDialogScenePoint(markers, edge); });
}

void Script::ZDialogSceneWait(Markers markers)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Wait(
        [this, layer = LayerHandle(), markers = std::move(markers)](Completion done)
        {
            Layer* l = layer.Get();
            // The lookup here serves the stall check and the watch. The layer is then given the
            // markers again, not this widget.
            kiln::ui::Widget* target = l != nullptr && l->GetDialogLayer() != nullptr
                                           ? AsWidget(l->FindInTopDialog(markers))
                                           : nullptr;
            if (target == nullptr)
            {
                Stall();
                return;
            }
            WatchWaitTarget(target);
            l->ZDialogSceneWait(markers,
                                [layer, done = std::move(done)]
                                {
                                    // Copied first, as in ConfirmWaitEnd, since clearing the
                                    // confirm action may destroy this closure and its captures.
                                    const Completion complete = done;
                                    WithLayer(layer, [](Layer& scene) { scene.SetConfirmAction(nullptr); });
                                    complete();
                                });
        },
        ""));
}

void Script::DialogSceneWait(const std::function<void()>& callback)
{
    if (GetTutorialLayer() == nullptr)
        return;
    AddStep(Step::Wait(
        [this, layer = LayerHandle(), callback](Completion done)
        {
            Layer* l = layer.Get();
            // The dialog has to be open when the step's turn comes. One that is not there yet
            // counts as a stall, and the step does not look for it again.
            if (l == nullptr || l->GetDialogLayer() == nullptr)
            {
                Stall();
                return;
            }
            l->DialogSceneSetConfirmAction(ConfirmWaitEnd(layer, callback, std::move(done)));
        },
        ""));
}

void Script::DialogDeactivateControl()
{
    // Clears the dialog's blocker only; the one over the scene keeps its target.
    OnLayer([](Layer& l) { l.DialogSceneBlockerInsertTarget(nullptr, nullptr); });
}

void Script::DialogScenePostponeFindAndApply(Markers markers,
                                             const std::function<void(kiln::ui::Widget*)>& apply)
{
    OnLayer(
        [markers = std::move(markers), apply](Layer& l)
        {
            // Looks once, when the step runs, and does not try again. If nothing is found, the
            // node is no widget or apply is empty, the step does nothing.
            if (auto* widget = AsWidget(l.DialogSceneFind(markers)); widget && apply)
                apply(widget);
        });
}

} // namespace Velmora::TriggerTutorial
