#pragma once

// Dialogs and their presenter. A dialog is a layout whose root is a presentable node carrying a dialog
// component; the one presenter of the application keeps the open dialogs on a stack in the dialog layer,
// shows only the top one (a covered dialog stays in the layer, hidden once its closing has played) and
// tells its handlers when a dialog opens or closes. The layer's own widgets (its shade) take touches only
// while a dialog is open. A dialog's node is handed back to its pool (or let go) once it has closed.
//
// Neither the presenter nor the component retains the dialog's node: the dialog layer holds the open
// ones, and the node owns its component. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/HandlerList.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "game/Scene/PresentableNode.h"

namespace kiln::ui
{
class Widget;
}

namespace Velmora::Scene
{

class DialogComponent;
class Presenter;

class IDialogHandler
{
public:
    virtual ~IDialogHandler() = default;
    // `previousTop` is null when no dialog was open.
    virtual void OnDialogOpened(DialogComponent* dialog, DialogComponent* previousTop) = 0;
    // `newTop` is null when no dialog is open any more.
    virtual void OnDialogClosed(DialogComponent* dialog, DialogComponent* newTop) = 0;
};

// Makes its node a dialog of the presenter. Its owner must be a presentable node.
class DialogComponent : public QethGames::Kiln::Component<DialogComponent>
{
public:
    enum class State : int
    {
        Shown = 0,
        Closing = 1,
        Hidden = 2,
    };

    // Autoreleased and initialised; null when allocation fails. The caller adds it to the dialog's root.
    [[nodiscard]] static DialogComponent* Create(std::shared_ptr<Presenter> presenter, std::string name);

    // Opens the dialog through the presenter and plays its opening unless it is shown already.
    void Show();
    // Takes the dialog off the presenter's stack, then hides it.
    virtual void Close();
    // Calls the on-hide callback, then: a hidden dialog's node is handed back at once, a shown one plays
    // its closing and is handed back at its end unless it is open again by then.
    virtual void Hide();
    // Calls the on-hide callback and hands the node back at once.
    virtual void ForceHide();

    // Records the owner; the component takes part in neither the load nor the layout pass.
    void onAdd() override;

    PresentableNode* GetNode() const { return node_; }
    State GetState() const { return state_; }
    const std::string& GetDialogName() const { return name_; }
    const std::shared_ptr<Presenter>& GetPresenter() const { return presenter_; }
    // Called whenever the dialog is hidden or closed.
    void SetOnHide(std::function<void()> onHide) { onHide_ = std::move(onHide); }

protected:
    DialogComponent(std::shared_ptr<Presenter> presenter, std::string name);

private:
    friend class Presenter;

    // Plays the node's opening unless the dialog is shown.
    void Reveal();
    // Plays the node's closing when the dialog is shown; at its end the dialog is hidden and its node
    // handed back unless the dialog is open again.
    void Conceal();
    void Recycle();
    void CallOnHide();

    std::shared_ptr<Presenter> presenter_;
    PresentableNode* node_ = nullptr;
    std::function<void()> onHide_;
    State state_ = State::Hidden;
    std::string name_;
};

// A dialog with a yes-or-no answer: accept gives true, cancel false, any other way of closing it gives no
// value. The answer is given once: the result callback is dropped when it has been called.
template <class T> class DialogComponentWithResult;

template <> class DialogComponentWithResult<bool> : public DialogComponent
{
public:
    using ResultCallback = std::function<void(std::optional<bool>)>;

    [[nodiscard]] static DialogComponentWithResult* Create(std::shared_ptr<Presenter> presenter,
                                                           std::string name);

    // Each reports no value first.
    void Close() override;
    void Hide() override;
    void ForceHide() override;

    void SetResultCallback(ResultCallback callback) { result_ = std::move(callback); }
    // Calls the result callback, when set, with the answer, and drops it.
    void Report(std::optional<bool> answer);

private:
    using DialogComponent::DialogComponent;

    ResultCallback result_;
};

class Presenter
{
public:
    // The layer is not retained; it must outlive the presenter's use (it is a child of the root node).
    explicit Presenter(PresentableNode* dialogLayer);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Puts the dialog on top (nothing when it is open already): its node goes into the dialog layer (where
    // it stays when it is there already), the layer opens when it is the first one, and the dialog it
    // covers plays its closing and stays in the layer, hidden. Handlers are told (dialog, previous top).
    void Open(DialogComponent* dialog);
    // Takes the dialog off the stack (nothing when it is not open). Only when it was the top: the new top
    // plays its opening again, or the layer closes when none is left, and handlers are told (dialog, new
    // top).
    void Close(DialogComponent* dialog);
    // Hides every open dialog at once, bottom first, and tells the handlers (former top, null) once; the
    // layer closes. Dialogs that the on-hide callbacks open meanwhile stay open. Nothing when none is open.
    void CloseAll();
    // As CloseAll, with no closing animations.
    void ForceCloseAll();

    // The top dialog, or null (borrowed).
    DialogComponent* GetTop() const { return open_.empty() ? nullptr : open_.back(); }
    bool IsOpen(const DialogComponent* dialog) const;
    const std::vector<DialogComponent*>& GetOpenDialogs() const { return open_; }
    PresentableNode* GetLayer() const { return layer_; }

    // Lower priorities are told first, equal ones in the order they were added.
    void AddHandler(IDialogHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IDialogHandler* handler) { handlers_.Remove(handler); }

private:
    void CloseEvery(void (DialogComponent::*hide)());
    // The layer's closing, its own parts no longer taking touches.
    void HideLayer();
    void SetLayerTouches(bool enabled);

    HandlerList<IDialogHandler> handlers_;
    std::vector<DialogComponent*> open_;
    PresentableNode* layer_;
    // The layer's own widgets that take touches (its shade): only while a dialog is open.
    std::vector<kiln::RefPtr<kiln::ui::Widget>> layerTouches_;
};

} // namespace Velmora::Scene
