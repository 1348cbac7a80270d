/*
 * Plays a tutorial as a queue of steps on a layer. A queued command wraps its work in a step;
 * Append starts it at once when the queue is empty, otherwise Update starts it after the steps
 * before it have been completed and popped. A wait hooks a function made by EndOfWait into the
 * layer, and when the player acts, that function marks the step complete for the next Update to
 * remove. Waits that depend on a node or a dialog also fill watch_, which Update reads to notice
 * that they are stuck. Nothing behind an unfinished step moves unless Update keeps being called.
 */
#include "game/TutorialV3/Script.h"

#include "engine/base/Log.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/Tutorial/ScriptSteps.h"
#include "game/TutorialV3/DialogLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velmora::TutorialV3
{

namespace
{
constexpr kiln::Logger logger{"TUTORIAL"};

// Runs the body on the layer while it lives, holding a reference for the length of the call.
template <class Body> void WithLayer(const WeakNode& layer, Body&& body)
{
    // The static cast relies on the constructor, which stores only a Layer or null.
    if (auto* alive = static_cast<Layer*>(layer.Get()))
    {
        const kiln::RefPtr<Layer> hold(alive);
        body(*alive);
    }
}

kiln::Node* TopDialog(const Layer& layer)
{
    // No dialog tutorial layer while no dialog is over the screen.
    const DialogLayer* overlay = layer.GetDialogLayer();
    return overlay != nullptr ? overlay->GetTopDialog() : nullptr;
}

// The end of a wait: unhooks while the layer lives, runs the callback, completes the step. The copies
// keep both alive should the unhooking drop the function that holds them.
std::function<void()> EndOfWait(WeakNode layer, std::function<void()> callback, Step::Completion done,
                                void (*unhook)(Layer&))
{
    return [layer, callback = std::move(callback), done = std::move(done), unhook]
    {
        const auto call = callback;
        const auto complete = done;
        // The hook is cleared before the callback runs; the other way round, a new hook installed
        // by the callback would be wiped. WaitBtn passes null and clears nothing.
        if (unhook != nullptr)
            WithLayer(layer, unhook);
        if (call)
            call();
        complete();
    };
}

// Whether a node that was given has gone since.
bool Gone(kiln::Node* given, const WeakNode& held)
{
    // A null given from the start does not count as gone: Highlight hands it on to the layer, yet
    // skips a node that was destroyed while its step was queued.
    return given != nullptr && held.Get() == nullptr;
}
} // namespace

// A node that is not a tutorial Layer is stored as null, which makes the script ignore its
// commands.
Script::Script(std::string name, kiln::Node* layer)
    : name_(std::move(name)), layer_(dynamic_cast<Layer*>(layer))
{
}

Script::~Script()
{
    // The hook is dropped without being called, so a pending manual wait does not complete during
    // destruction.
    manualHook_ = nullptr;
    // Queued steps go without running; their completions expire with them.
    steps_.clear();
}

Layer* Script::GetLayer() const
{
    return static_cast<Layer*>(layer_.Get());
}

void Script::Append(std::unique_ptr<Step> step)
{
    if (GetLayer() == nullptr)
        return;
    if (!steps_.empty())
    {
        steps_.push_back(std::move(step));
        return;
    }
    // Commands issued by the starting step find the queue empty and start at once too.
    watch_ = WaitWatch{};
    step->Run();
    if (step->IsDone())
    {
        // When the queue is not empty here, the step's own action has queued a wait, and the watch
        // belongs to that wait. For example, a Call whose action issues Wait finishes at once but
        // leaves one step behind, whose watch must survive.
        if (steps_.empty())
            watch_ = WaitWatch{};
        return;
    }
    steps_.push_back(std::move(step));
}

void Script::Update(float dt)
{
    if (steps_.empty())
        return;
    // givenUp_ is never reset, so a script gives up at most once.
    if (!givenUp_ && CannotEnd())
    {
        // A NaN would stick in the sum and make every later comparison false, so it counts as
        // zero, as does a negative step. The time adds up until the step is popped: at 0.5 seconds
        // an update, the fourth stuck one reaches 2.0 and gives up.
        stalledSeconds_ += std::isnan(dt) ? 0.0f : std::max(dt, 0.0f);
        if (stalledSeconds_ >= kGiveUpSeconds)
            GiveUp();
    }
    // Comes before the completion check below, so a wait passed over here is popped in the same
    // update.
    SkipHiddenTarget(dt);
    steps_.front()->Update(dt);
    // Steps that complete at once are run through in a single update. With a finished wait, a
    // highlight, a message and another wait queued, the first three are popped and the second wait
    // is left running.
    while (!steps_.empty() && steps_.front()->IsDone())
    {
        steps_.pop_front();
        // The watch and both timers belong to the popped step. They are cleared before the next
        // Run, which may set a watch of its own.
        watch_ = WaitWatch{};
        stalledSeconds_ = 0.0f;
        hiddenSeconds_ = 0.0f;
        if (steps_.empty())
            return;
        steps_.front()->Run();
    }
}

bool Script::CannotEnd() const
{
    // Only waits that set a watch can be judged stuck; for other steps both flags are false and
    // the answer is false.
    if (watch_.needsTarget && watch_.target.Get() == nullptr)
        return true;
    if (watch_.needsDialog)
    {
        // The dialog the wait began in has closed, or there was none.
        // The layer may be gone with its screen.
        const Layer* layer = GetLayer();
        const DialogLayer* overlay = layer != nullptr ? layer->GetDialogLayer() : nullptr;
        // A different dialog opened on top counts as well, because the dialog commands then reach
        // that one and not the dialog the wait began in.
        return watch_.dialog.Get() == nullptr || overlay == nullptr ||
               overlay->GetTopDialog() != watch_.dialog.Get();
    }
    return false;
}

void Script::SkipHiddenTarget(float dt)
{
    // Only a wait that skips a hidden target looks at it.
    kiln::Node* target = watch_.skip ? watch_.target.Get() : nullptr;
    bool hidden = false;
    // A node is hidden when it or any ancestor is invisible, so the walk goes up to the root. A
    // target that has gone gives no loop at all and is left to CannotEnd.
    for (const kiln::Node* node = target; node != nullptr && !hidden; node = node->getParent())
        hidden = !node->isVisible();
    if (!hidden)
    {
        // The time starts again whenever the target is seen, so it has to stay hidden for the full
        // two seconds without a break.
        hiddenSeconds_ = 0.0f;
        return;
    }
    hiddenSeconds_ += std::isnan(dt) ? 0.0f : std::max(dt, 0.0f);
    if (hiddenSeconds_ < kGiveUpSeconds)
        return;
    logger.info("\"{}\" waited for \"{}\", which stays hidden: the wait is passed over", name_,
                target->getName());
    // Moved out first, since clearing the watch would destroy it. This is the step's bare
    // completion and not the function from EndOfWait, so the wait's callback is not run.
    const Step::Completion skip = std::move(watch_.skip);
    watch_ = WaitWatch{};
    // EndOfWait is bypassed here, so its unhooking of the blocker has to be done by hand.
    WithLayer(layer_, [](Layer& layer) { layer.SetBlockerTarget(nullptr, nullptr); });
    skip();
}

void Script::GiveUp()
{
    // The stuck step stays at the front. If its completion still arrives, the queue goes on from
    // there.
    givenUp_ = true;
    kiln::log("TutorialV3: \"{}\" waits for a control that is not there; touches are given back", name_);
    WithLayer(layer_,
              [](Layer& layer)
              {
                  // Both blockers are lifted, the screen's and the dialog's, because the stuck
                  // wait may have been set on either.
                  layer.SetBlockerTarget(nullptr, nullptr);
                  layer.DialogSceneSetBlockerTarget(nullptr, nullptr);
                  Tutorial::ReleaseLayer(layer);
              });
}

void Script::OnLayer(std::function<void(Layer&)> body)
{
    // The step copies the weak layer pointer instead of capturing the script, and does nothing if
    // the layer has gone by its turn.
    Append(Step::Call([layer = layer_, body = std::move(body)] { WithLayer(layer, body); }, ""));
}

// ---- Generic ----------------------------------------------------------------------------------------------

void Script::Call(const std::function<void()>& action, std::string label)
{
    Append(Step::Call(action, std::move(label)));
}

void Script::Delay(float seconds, std::string label)
{
    Append(Step::Interval(seconds, std::move(label)));
}

void Script::Finish()
{
    // The action is empty: the step only takes a place in the queue and has no effect on the
    // layer.
    Append(Step::Call([] {}, ""));
}

// ---- Overlay and control ----------------------------------------------------------------------------------

void Script::Highlight(kiln::Node* node)
{
    OnLayer(
        [node, held = WeakNode(node)](Layer& layer)
        {
            if (!Gone(node, held))
                layer.Highlight(held.Get());
        });
}

void Script::HighlightByMarker(Markers markers)
{
    if (GetLayer() == nullptr)
        return;
    // The names are the callers' constants; the step keeps its own copies all the same.
    std::vector<std::string> names(markers.begin(), markers.end());
    std::sort(names.begin(), names.end());
    OnLayer(
        [names = std::move(names)](Layer& layer)
        {
            // The views point into the strings the step owns, so they last for this call.
            const std::vector<std::string_view> wanted(names.begin(), names.end());
            // The search happens when the step runs, so it can find nodes that did not exist when
            // the command was issued.
            layer.Highlight(Kiln::FindMarkedNode(QethGames::Kiln::GetRoot(&layer), wanted));
        });
}

void Script::ClearHighlights()
{
    OnLayer([](Layer& layer) { layer.ClearHighlights(); });
}

void Script::SetPointer(kiln::Node* node, PointerEdge edge)
{
    if (node == nullptr)
        return;
    OnLayer(
        [held = WeakNode(node), edge](Layer& layer)
        {
            // If the target has gone, the pointer already on the layer is left as it is.
            if (kiln::Node* target = held.Get())
                layer.SetPointer(target, edge);
        });
}

void Script::RemovePointer()
{
    OnLayer([](Layer& layer) { layer.RemovePointer(); });
}

void Script::ShowMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style)
{
    OnLayer([key = std::move(key), position, type, style](Layer& layer)
            { layer.ShowMessage(key, position, type, style); });
}

void Script::HideMessage()
{
    OnLayer([](Layer& layer) { layer.HideMessage(); });
}

void Script::ShowStartLayer()
{
    OnLayer([](Layer& layer) { layer.ShowStartLayer(); });
}

void Script::HideStartLayer()
{
    OnLayer([](Layer& layer) { layer.HideStartLayer(); });
}

void Script::ShowStartPanelMessage(std::string key, StartDialogType type)
{
    OnLayer([key = std::move(key), type](Layer& layer) { layer.ShowStartPanelMessage(key, type); });
}

void Script::HideStartPanelMessage()
{
    OnLayer([](Layer& layer) { layer.HideStartPanelMessage(); });
}

void Script::BlockTouches(bool block)
{
    OnLayer([block](Layer& layer) { layer.BlockTouches(block); });
}

void Script::BlockBackActions(bool block)
{
    OnLayer([block](Layer& layer) { layer.BlockBackActions(block); });
}

void Script::SetCloseBtnsEnabled(bool enabled)
{
    OnLayer([enabled](Layer& layer) { layer.SetCloseBtnsEnabled(enabled); });
}

void Script::ListFocusOn(int index, bool animated)
{
    // The length of the interval comes from the function that starts the move: an animated one
    // holds the queue for 1.0 second, a direct one for none.
    Append(Step::Interval(
        [layer = layer_, index, animated]
        {
            WithLayer(layer, [&](Layer& alive) { alive.ListFocusOn(index, animated); });
            return animated ? 1.0f : 0.0f;
        },
        ""));
}

kiln::Node* Script::FindMarkedNode(const Markers& markers, kiln::Node* root) const
{
    if (root == nullptr)
    {
        Layer* layer = GetLayer();
        if (layer == nullptr)
            return nullptr;
        root = QethGames::Kiln::GetRoot(layer);
    }
    return Kiln::FindMarkedNode(root, markers);
}

// ---- Waits ------------------------------------------------------------------------------------------------

void Script::Wait(kiln::ui::Widget* widget, const std::function<void()>& callback, std::string label)
{
    WaitOnWidget(widget, std::move(label),
                 [layer = layer_, callback](Layer& alive, kiln::ui::Widget* target, Step::Completion done)
                 {
                     // The wait ends through the blocker's target, which the end of the wait sets
                     // back to null.
                     alive.SetBlockerTarget(target, EndOfWait(layer, callback, std::move(done),
                                                              [](Layer& l)
                                                              { l.SetBlockerTarget(nullptr, nullptr); }));
                 });
}

void Script::WaitBtn(kiln::ui::Widget* widget, const std::function<void()>& callback, std::string label)
{
    WaitOnWidget(widget, std::move(label),
                 [layer = layer_, callback](Layer& alive, kiln::ui::Widget* target, Step::Completion done)
                 { alive.TouchActionControl(target, EndOfWait(layer, callback, std::move(done), nullptr)); });
}

void Script::WaitOnWidget(kiln::ui::Widget* widget, std::string label,
                          std::function<void(Layer&, kiln::ui::Widget*, Step::Completion)> install)
{
    // Nothing is queued for a null widget, so its callback never runs and the following commands
    // do not wait.
    if (widget == nullptr || GetLayer() == nullptr)
        return;
    // The step may use the script itself because the script owns it and runs it only from Append
    // and Update.
    Append(Step::Wait(
        [this, layer = layer_, held = WeakNode(widget), install = std::move(install)](Step::Completion done)
        {
            WithLayer(layer,
                      [&](Layer& alive)
                      {
                          // Must come before the install, which takes the completion by move while
                          // the watch needs a copy for skipping. It is also set when the widget
                          // has already gone: then nothing is installed, the target reads as null,
                          // and the script gives up after two seconds.
                          Watch(WaitWatch{held, true, false, {}, done});
                          if (auto* target = static_cast<kiln::ui::Widget*>(held.Get()))
                              install(alive, target, std::move(done));
                      });
        },
        std::move(label)));
}

void Script::Wait(const std::function<void()>& callback, std::string label)
{
    // Sets no watch, so this wait may last any length of time without being given up or passed
    // over.
    Append(Step::Wait(
        [layer = layer_, callback](Step::Completion done)
        {
            WithLayer(layer,
                      [&](Layer& alive)
                      {
                          alive.SetConfirmAction(EndOfWait(layer, callback, std::move(done),
                                                           [](Layer& l) { l.SetConfirmAction(nullptr); }));
                      });
        },
        std::move(label)));
}

void Script::ManualStepCall()
{
    Append(Step::Wait(
        [this](Step::Completion done)
        {
            // The game reports from the dialog open now; once it has closed nothing will.
            if (const Layer* layer = GetLayer())
                Watch(WaitWatch{{}, false, true, WeakNode(TopDialog(*layer))});
            // The handlers are told before the hook is stored, so the wait is ended by a
            // CallManualStep made after this step has started.
            handlers_.Notify(&IScriptStepHandler::OnManualStep);
            manualHook_ = std::move(done);
        },
        ""));
}

void Script::CallManualStep()
{
    // Taken out of the member before it is called, so a repeated or nested call finds no hook and
    // does nothing. The explicit null is needed because a moved-from function is not guaranteed to
    // be empty.
    std::function<void()> hook = std::move(manualHook_);
    manualHook_ = nullptr;
    if (hook)
        hook();
}

void Script::SetCloseBtnWait(const std::function<void()>& callback)
{
    Layer* layer = GetLayer();
    if (layer == nullptr)
        return;
    // The button has to carry both markers. Null is handed on when no node does, or when the node
    // found is not a widget.
    Tutorial::WaitForCloseButton(*this,
                                 dynamic_cast<kiln::ui::Widget*>(FindMarkedNode({"BackButton", "Tutorial"})),
                                 PointerEdge::Left, callback);
}

// ---- Dialog scene -----------------------------------------------------------------------------------------

void Script::DialogSceneWait(const std::function<void()>& callback)
{
    Append(Step::Wait(
        [this, layer = layer_, callback](Step::Completion done)
        {
            WithLayer(layer,
                      [&](Layer& alive)
                      {
                          // The dialog is recorded when the step starts, not when the command is
                          // issued, so earlier steps can still open it. With no dialog open, the
                          // wait counts as stuck from its first update.
                          Watch(WaitWatch{{}, false, true, WeakNode(TopDialog(alive))});
                          alive.DialogSceneSetConfirmAction(
                              EndOfWait(layer, callback, std::move(done),
                                        [](Layer& l) { l.DialogSceneSetConfirmAction(nullptr); }));
                      });
        },
        ""));
}

void Script::DialogWaitItem(kiln::Node* node)
{
    // A node that is not a widget is ignored in the same way as a null one.
    auto* widget = dynamic_cast<kiln::ui::Widget*>(node);
    if (widget == nullptr || GetLayer() == nullptr)
        return;
    Append(Step::Wait(
        [this, layer = layer_, held = WeakNode(widget)](Step::Completion done)
        {
            WithLayer(layer,
                      [&](Layer& alive)
                      {
                          // Needs both the control and its dialog. No skip is given, so a control
                          // that is merely hidden is waited for without limit.
                          Watch(WaitWatch{held, true, true, WeakNode(TopDialog(alive))});
                          if (auto* target = static_cast<kiln::ui::Widget*>(held.Get()))
                              alive.DialogSceneSetBlockerTarget(
                                  target, EndOfWait(layer, nullptr, std::move(done),
                                                    [](Layer& l)
                                                    { l.DialogSceneSetBlockerTarget(nullptr, nullptr); }));
                      });
        },
        ""));
}

void Script::DialogSceneHighlightNow(kiln::Node* node)
{
    // Acts at once instead of queuing, so it takes effect ahead of steps that are still waiting.
    if (Layer* layer = GetLayer())
        layer->DialogSceneHighlight(node);
}

void Script::DialogSceneClearHighlightsNow()
{
    if (Layer* layer = GetLayer())
        layer->DialogSceneClearHighlights();
}

kiln::Node* Script::DialogSceneFindMarkedNode(const Markers& markers) const
{
    // The layer may be gone with its screen.
    const Layer* layer = GetLayer();
    return layer != nullptr ? layer->DialogSceneFindMarkedNode(markers.data(), markers.size()) : nullptr;
}

} // namespace Velmora::TutorialV3
