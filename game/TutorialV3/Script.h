#pragma once

// The tutorial of one stage as a queue of steps on a tutorial layer. A command appends a step that acts
// on the layer when it runs, and only while the layer lives; a step appended to an empty queue starts at
// once and is dropped when it completes at once. Without a layer every command is ignored.
//
// Steps hold weak references to the nodes they were given and skip a node that has gone. A wait whose
// target has gone, or whose dialog is not there, cannot end: after kGiveUpSeconds the script gives touches
// and back actions back and stays where it is, leaving its stage unfinished. A wait on a control that is
// hidden that long (a slot machine's consume button after a losing spin) is passed over. Main thread only.

#include "base/HandlerList.h"
#include "game/Tutorial/DialogSceneCommands.h"
#include "game/TutorialV3/Layer.h"
#include "game/TutorialV3/Step.h"
#include "game/TutorialV3/WeakNode.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::TutorialV3
{

using IScriptStepHandler = Tutorial::IScriptStepHandler;

class Script : public Tutorial::DialogSceneCommands<Script, Layer, MsgPosition, MessageType, MessageBtnStyle>
{
public:
    using Markers = std::vector<std::string_view>;

    static constexpr float kGiveUpSeconds = 2.0f;

    Script(std::string name, kiln::Node* layer);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void Update(float dt);

    const std::string& GetName() const { return name_; }
    // The tutorial layer while it lives, else null (borrowed).
    Layer* GetLayer() const;
    bool IsEmpty() const { return steps_.empty(); }
    std::size_t GetStepCount() const { return steps_.size(); }

    // Generic commands; the action must not be empty.
    void Call(const std::function<void()>& action, std::string label);
    void Delay(float seconds, std::string label);
    void Finish();

    // Overlay and control commands.
    void Highlight(kiln::Node* node);
    void HighlightByMarker(Markers markers);
    void ClearHighlights();
    // A null node is ignored.
    void SetPointer(kiln::Node* node, PointerEdge edge);
    void RemovePointer();
    void ShowMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style);
    void HideMessage();
    void ShowStartLayer();
    void HideStartLayer();
    void ShowStartPanelMessage(std::string key, StartDialogType type);
    void HideStartPanelMessage();
    void BlockTouches(bool block);
    void BlockBackActions(bool block);
    void SetCloseBtnsEnabled(bool enabled);
    void ListFocusOn(int index, bool animated);
    // Now: the first node under the root (the layer's topmost ancestor when null) carrying every marker.
    kiln::Node* FindMarkedNode(const Markers& markers, kiln::Node* root = nullptr) const;

    // Waits. A null widget is ignored.
    void Wait(kiln::ui::Widget* widget, const std::function<void()>& callback, std::string label);
    void WaitBtn(kiln::ui::Widget* widget, const std::function<void()>& callback, std::string label);
    // Until a confirm control of the layer or its message is pressed.
    void Wait(const std::function<void()>& callback, std::string label);
    // Until CallManualStep; the step handlers hear OnManualStep when it starts.
    void ManualStepCall();
    void CallManualStep();
    bool IsWaitingManually() const { return static_cast<bool>(manualHook_); }
    // Looks the screen's back button up now and makes the player tap it.
    void SetCloseBtnWait(const std::function<void()>& callback);

    // Commands on the dialog tutorial layer of the topmost dialog.
    void DialogSceneWait(const std::function<void()>& callback);
    // A null node is ignored.
    void DialogWaitItem(kiln::Node* node);
    void DialogSceneHighlightNow(kiln::Node* node);
    void DialogSceneClearHighlightsNow();
    kiln::Node* DialogSceneFindMarkedNode(const Markers& markers) const;

    // Whether the script gave touches and back actions back at a wait that cannot end.
    bool HasGivenUp() const { return givenUp_; }

    void AddHandler(IScriptStepHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IScriptStepHandler* handler) { handlers_.Remove(handler); }

private:
    friend class Tutorial::DialogSceneCommands<Script, Layer, MsgPosition, MessageType, MessageBtnStyle>;

    // What the front wait needs to be able to end.
    struct WaitWatch
    {
        WeakNode target;
        bool needsTarget = false;
        bool needsDialog = false;
        WeakNode dialog;
        // Passes the wait over: set for a control the player may find hidden (nothing to press).
        Step::Completion skip = {};
    };

    void Append(std::unique_ptr<Step> step);
    // Appends a call step that runs the body on the layer while it lives.
    void OnLayer(std::function<void(Layer&)> body);
    // Appends a wait on the widget; the install hooks the end of the wait on the layer.
    void WaitOnWidget(kiln::ui::Widget* widget, std::string label,
                      std::function<void(Layer&, kiln::ui::Widget*, Step::Completion)> install);
    void Watch(WaitWatch watch) { watch_ = std::move(watch); }
    bool CannotEnd() const;
    void GiveUp();
    // A wait on a control that stays hidden is passed over after kGiveUpSeconds.
    void SkipHiddenTarget(float dt);

    HandlerList<IScriptStepHandler> handlers_;
    std::deque<std::unique_ptr<Step>> steps_;
    std::string name_;
    WeakNode layer_;
    std::function<void()> manualHook_;
    WaitWatch watch_;
    float stalledSeconds_ = 0.0f;
    float hiddenSeconds_ = 0.0f;
    bool givenUp_ = false;
};

} // namespace Velmora::TutorialV3
