/*
 * Runs dialogs as a stack in which the back of the vector is the top. Showing a dialog pushes it,
 * moves its node into the layer and conceals the one it covers; closing the top reveals the one
 * beneath or hides the layer. Each dialog goes through Shown, Closing and Hidden, and the end of
 * its closing animation decides, by asking the presenter, whether the node is recycled or just
 * made invisible. The stack holds raw pointers, so methods that run callbacks or recycle nodes
 * first take a reference to the component.
 */
#include "game/Scene/Presenter.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/NodeCache.h"

namespace Velmora::Scene
{

// ---- Dialog component -----------------------------------------------------------------------------------

DialogComponent::DialogComponent(std::shared_ptr<Presenter> presenter, std::string name)
    : presenter_(std::move(presenter)), name_(std::move(name))
{
}

DialogComponent* DialogComponent::Create(std::shared_ptr<Presenter> presenter, std::string name)
{
    return Kiln::Initialized(new (std::nothrow) DialogComponent(std::move(presenter), std::move(name)));
}

void DialogComponent::onAdd()
{
    // Not the framework base's: a dialog takes part in neither pass.
    kiln::Component::onAdd();
    // On a node of another type the cast gives null; Show then refuses, and Reveal, Conceal and
    // Recycle do nothing.
    node_ = dynamic_cast<PresentableNode*>(getOwner());
    if (node_ == nullptr)
        kiln::log("SCENE: dialog \"{}\" is on a node that is not presentable: it cannot be shown", name_);
}

void DialogComponent::Show()
{
    KILN_CHECK_RETURN(node_ != nullptr && presenter_ != nullptr, ,
                      "SCENE: dialog \"{}\" refused: it has no presentable node or no presenter", name_);
    // Opening comes first, so the node is in the layer before its animation starts.
    presenter_->Open(this);
    Reveal();
}

void DialogComponent::Close()
{
    // The on-hide callback, a handler or the recycling may drop the last other reference while
    // this method still runs.
    const kiln::RefPtr<DialogComponent> keep(this);
    // The stack entry goes before the hiding: the end of the closing asks IsOpen, and without a
    // "Close" timeline that end comes inside Hide itself.
    if (presenter_ != nullptr)
        presenter_->Close(this);
    // The qualified call bypasses the override; a result dialog has already reported in its own
    // Close.
    DialogComponent::Hide();
}

void DialogComponent::Hide()
{
    const kiln::RefPtr<DialogComponent> keep(this);
    CallOnHide();
    // A covered dialog that has finished closing has no animation left to wait for. One still in
    // Closing gets nothing new from Conceal, and the running animation's end recycles it.
    if (state_ == State::Hidden)
        Recycle();
    else
        Conceal();
}

void DialogComponent::ForceHide()
{
    const kiln::RefPtr<DialogComponent> keep(this);
    CallOnHide();
    Recycle();
}

void DialogComponent::Reveal()
{
    if (state_ == State::Shown || node_ == nullptr)
        return;
    state_ = State::Shown;
    node_->setVisible(true);
    node_->Show();
}

void DialogComponent::Conceal()
{
    if (state_ != State::Shown || node_ == nullptr)
        return;
    state_ = State::Closing;
    // The captured reference keeps the component alive until the animation ends, even if the node
    // lets go of it earlier.
    node_->Hide(
        [self = kiln::RefPtr<DialogComponent>(this)]
        {
            // Opened again meanwhile: its opening took the place of this closing.
            if (self->state_ != State::Closing)
                return;
            self->state_ = State::Hidden;
            // Off the stack means closed, so the node can go; still on it means merely covered, so
            // the node must stay for a later Reveal.
            if (self->presenter_ == nullptr || !self->presenter_->IsOpen(self.get()))
                self->Recycle();
            else if (self->node_ != nullptr)
                // Covered: nothing of it shows under the top one, whatever its closing left drawn.
                self->node_->setVisible(false);
        });
}

void DialogComponent::Recycle()
{
    if (node_ != nullptr)
        Kiln::NodeCache<kiln::Node>::Recycle(node_);
}

void DialogComponent::CallOnHide()
{
    if (onHide_)
        onHide_();
}

// ---- Result dialog --------------------------------------------------------------------------------------

DialogComponentWithResult<bool>* DialogComponentWithResult<bool>::Create(std::shared_ptr<Presenter> presenter,
                                                                         std::string name)
{
    return Kiln::Initialized(new (std::nothrow)
                                 DialogComponentWithResult(std::move(presenter), std::move(name)));
}

void DialogComponentWithResult<bool>::Report(std::optional<bool> answer)
{
    if (!result_)
        return;
    // The callback is taken out and the member cleared before the call, so a callback that closes
    // the dialog can't be answered twice. After Report(true), the Report(nullopt) made by Close
    // finds nothing to call.
    const ResultCallback callback = std::move(result_);
    result_ = nullptr;
    callback(answer);
}

void DialogComponentWithResult<bool>::Close()
{
    const kiln::RefPtr<DialogComponent> keep(this);
    Report(std::nullopt);
    DialogComponent::Close();
}

void DialogComponentWithResult<bool>::Hide()
{
    const kiln::RefPtr<DialogComponent> keep(this);
    Report(std::nullopt);
    DialogComponent::Hide();
}

void DialogComponentWithResult<bool>::ForceHide()
{
    const kiln::RefPtr<DialogComponent> keep(this);
    Report(std::nullopt);
    DialogComponent::ForceHide();
}

// ---- Presenter ------------------------------------------------------------------------------------------

Presenter::Presenter(PresentableNode* dialogLayer) : layer_(dialogLayer)
{
    if (layer_ == nullptr)
        return;
    // Just the direct children that take touches at construction are recorded, so later switching
    // never enables a widget that was meant to ignore them.
    for (kiln::Node* child : layer_->getChildren())
        if (auto* widget = dynamic_cast<kiln::ui::Widget*>(child);
            widget != nullptr && widget->isTouchEnabled())
            layerTouches_.emplace_back(widget);
    SetLayerTouches(false);
}

Presenter::~Presenter() = default;

void Presenter::SetLayerTouches(bool enabled)
{
    for (const kiln::RefPtr<kiln::ui::Widget>& widget : layerTouches_)
        widget->setTouchEnabled(enabled);
}

bool Presenter::IsOpen(const DialogComponent* dialog) const
{
    return std::find(open_.begin(), open_.end(), dialog) != open_.end();
}

void Presenter::Open(DialogComponent* dialog)
{
    KILN_CHECK_RETURN(dialog != nullptr && dialog->GetNode() != nullptr, ,
                      "SCENE: a dialog without a presentable node cannot be opened");
    if (IsOpen(dialog))
        return;
    // Read before the push, since afterwards GetTop would return the new dialog itself.
    DialogComponent* previous = GetTop();
    open_.push_back(dialog);

    // A node still in the layer from a closing that has not ended stays where it is.
    kiln::Node* node = dialog->GetNode();
    if (layer_ != nullptr && node->getParent() != layer_)
    {
        // Leaving the old parent releases that parent's reference, which could be the last one
        // before the layer takes its own.
        const kiln::RefPtr<kiln::Node> keep(node);
        if (node->getParent() != nullptr)
            node->removeFromParentAndCleanup(false);
        layer_->addChild(node);
    }

    if (previous == nullptr)
    {
        SetLayerTouches(true);
        if (layer_ != nullptr)
            layer_->Show();
    }
    else
    {
        previous->Conceal();
    }
    handlers_.Notify([dialog, previous](IDialogHandler* handler)
                     { handler->OnDialogOpened(dialog, previous); });
}

void Presenter::Close(DialogComponent* dialog)
{
    const auto found = std::find(open_.begin(), open_.end(), dialog);
    if (found == open_.end())
        return;
    const kiln::RefPtr<DialogComponent> keep(dialog);
    // Worked out before the erase, which invalidates the iterator. With A, B, C open, closing B
    // leaves A, C: C is still shown, so nothing is revealed and no handler is told.
    const bool wasTop = found + 1 == open_.end();
    open_.erase(found);
    if (!wasTop)
        return;

    DialogComponent* top = GetTop();
    if (top != nullptr)
        top->Reveal();
    else
        HideLayer();
    handlers_.Notify([dialog, top](IDialogHandler* handler) { handler->OnDialogClosed(dialog, top); });
}

void Presenter::CloseAll()
{
    CloseEvery(&DialogComponent::Hide);
}

void Presenter::ForceCloseAll()
{
    CloseEvery(&DialogComponent::ForceHide);
}

void Presenter::CloseEvery(void (DialogComponent::*hide)())
{
    if (open_.empty())
        return;
    const kiln::RefPtr<DialogComponent> top(open_.back());
    // A copy is walked because on-hide callbacks may open or close dialogs and change the stack.
    // Its references also keep the components alive until the comparison below.
    std::vector<kiln::RefPtr<DialogComponent>> closing(open_.begin(), open_.end());
    for (const kiln::RefPtr<DialogComponent>& dialog : closing)
        (dialog.get()->*hide)();
    // Removes exactly the dialogs that were hidden instead of clearing the stack. If A and B are
    // open and A's callback opens C, the stack A, B, C shrinks to C, handlers get (B, C) and the
    // layer stays open.
    std::erase_if(open_,
                  [&closing](const DialogComponent* dialog)
                  {
                      return std::any_of(closing.begin(), closing.end(),
                                         [dialog](const auto& closed) { return closed.get() == dialog; });
                  });
    DialogComponent* newTop = GetTop();
    handlers_.Notify([&top, newTop](IDialogHandler* handler) { handler->OnDialogClosed(top.get(), newTop); });
    if (newTop == nullptr)
        HideLayer();
}

void Presenter::HideLayer()
{
    // The layer takes no touch from the moment its last dialog goes, while it still fades out.
    SetLayerTouches(false);
    if (layer_ != nullptr)
        layer_->Hide({});
}

} // namespace Velmora::Scene
