/*
 * Carries out the tutorial's actions on a screen and on the dialogs over it. The screen's list and
 * back buttons are reached through the root node, back actions through the handler's flag. The
 * DialogScene and ZDialogScene methods look up the dialog tutorial layer anew on each call and do
 * nothing without one. The ZDialogScene methods also take names instead of nodes and search the
 * top dialog through this layer's own presenter.
 */
#include "game/TriggerTutorial/Layer.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Presenter.h"
#include "game/TriggerTutorial/Blocker.h"
#include "game/TriggerTutorial/PointerAndShadow.h"
#include "game/Tutorial/DialogSceneLayerImpl.h"
#include "game/Tutorial/ScreenControls.h"

#include <new>
#include <utility>

namespace Velmora::Tutorial
{
// Instantiates the template's members for these types; since the name is unqualified, this has to
// stand in the template's own namespace.
template class DialogSceneLayer<TriggerTutorial::Layer, TriggerTutorial::DialogLayer,
                                TriggerTutorial::MsgPosition, TriggerTutorial::MessageType,
                                TriggerTutorial::MessageBtnStyle>;
} // namespace Velmora::Tutorial

namespace Velmora::TriggerTutorial
{

kiln::Node* GetTopDialogNode(const Scene::Presenter* presenter)
{
    // No dialog is open, or the layer stands outside the screens (no presenter): nothing to search.
    const Scene::DialogComponent* top = presenter != nullptr ? presenter->GetTop() : nullptr;
    return top != nullptr ? top->getOwner() : nullptr;
}

DialogLayer* DialogLayer::create(std::shared_ptr<Scene::Presenter> presenter)
{
    return Kiln::Initialized(new (std::nothrow) DialogLayer(std::move(presenter)));
}

DialogLayer::DialogLayer(std::shared_ptr<Scene::Presenter> presenter)
    : Overlay(true), presenter_(std::move(presenter))
{
}

kiln::Node* DialogLayer::FindInTopDialog(const std::vector<std::string>& names) const
{
    return FindMarked(GetTopDialogNode(presenter_.get()), names);
}

Layer* Layer::create(LayerServices services)
{
    return Kiln::Initialized(new (std::nothrow) Layer(std::move(services)));
}

// The handler reads its dispatchers from services_, so services_ must stay declared ahead of
// backActionHandler_. It joins them at once but lets back actions through until
// BlockBackActions(true).
Layer::Layer(LayerServices services)
    : Overlay(false), services_(std::move(services)), backActionHandler_(std::make_unique<BackActionHandler>(
                                                          services_.backActions, services_.nestedBackActions))
{
}

// Destroying the handler takes it off both dispatchers. Deleting it needs the complete type, which
// Blocker.h gives here.
Layer::~Layer() = default;

DialogLayer* Layer::GetDialogLayer() const
{
    kiln::Node* overlay = services_.overlay.Get();
    if (overlay == nullptr || overlay->getChildren().empty())
        return nullptr;
    // Only the first child is looked at: if it is of another type the answer is null, even with a
    // DialogLayer behind it.
    return dynamic_cast<DialogLayer*>(overlay->getChildren().front());
}

void Layer::TouchActionControl(kiln::ui::Widget* widget, const std::function<void()>& action)
{
    if (widget == nullptr)
        return;
    // Works for one tap: the first released tap runs the action and clears the listener, while
    // other touch events leave it in place.
    widget->addTouchEventListener(
        [alive = NodeHandle<kiln::ui::Widget>(widget), action](kiln::Ref*,
                                                               kiln::ui::Widget::TouchEventType type)
        {
            if (type != kiln::ui::Widget::TouchEventType::ENDED)
                return;
            // Clearing the listener destroys this closure: run from copies.
            const std::function<void()> run = action;
            const NodeHandle<kiln::ui::Widget> self = alive;
            if (run)
                run();
            // The action may have destroyed the widget, so the handle is asked again before the
            // listener is cleared.
            if (kiln::ui::Widget* node = self.Get())
                node->addTouchEventListener(nullptr);
        });
}

void Layer::BlockBackActions(bool blocked)
{
    // The handler stays joined to its dispatchers; the flag is what HandleBackAction returns, so
    // the change counts from the next back action.
    backActionHandler_->blocked = blocked;
}

bool Layer::AreBackActionsBlocked() const
{
    return backActionHandler_->blocked;
}

void Layer::ListFocusOn(int index, bool animated)
{
    Tutorial::FocusListRow(root_.Get(), index, animated);
}

void Layer::SetCloseBtnsEnabled(bool enabled)
{
    Tutorial::SetBackButtonsEnabled(root_.Get(), enabled);
}

void Layer::DialogSceneHighlight(kiln::Node* node)
{
    if (DialogLayer* dialog = GetDialogLayer())
        dialog->Highlight(node != nullptr ? HighlightPartOf(node) : nullptr);
}

kiln::Node* Layer::DialogSceneFind(const std::vector<std::string>& names) const
{
    // The overlay holds a dialog tutorial layer only while a dialog is over the screen.
    DialogLayer* dialog = GetDialogLayer();
    return dialog != nullptr ? dialog->FindInTopDialog(names) : nullptr;
}

void Layer::DialogSceneSetConfirmAction(const std::function<void()>& action)
{
    // Without a dialog layer the action is dropped, not kept for a dialog that opens later.
    if (DialogLayer* dialog = GetDialogLayer())
        dialog->SetConfirmAction(action);
}

void Layer::DialogSceneBlockerInsertTarget(kiln::ui::Widget* target, std::function<void()> onTap)
{
    if (DialogLayer* dialog = GetDialogLayer())
        dialog->BlockerInsertTarget(target, std::move(onTap));
}

kiln::Node* Layer::FindInTopDialog(const std::vector<std::string>& names) const
{
    // No names count as not found: the highlight and the blocker's target then stay as they are,
    // while ZDialogScenePoint removes the pointer.
    if (names.empty())
        return nullptr;
    return FindMarked(GetTopDialogNode(services_.presenter.get()), names);
}

void Layer::ZDialogSceneHighlight(const std::vector<std::string>& names)
{
    kiln::Node* node = FindInTopDialog(names);
    DialogLayer* dialog = GetDialogLayer();
    // A node that is not found leaves the earlier highlight in place, whereas DialogSceneHighlight
    // passes a null on.
    if (node != nullptr && dialog != nullptr)
        dialog->Highlight(HighlightPartOf(node));
}

void Layer::ZDialogScenePoint(const std::vector<std::string>& names, PointerEdge edge)
{
    DialogLayer* dialog = GetDialogLayer();
    if (dialog == nullptr)
        return;
    // The pointer goes when its node is not found, so it does not stay at an earlier place.
    if (kiln::Node* node = FindInTopDialog(names))
        dialog->SetPointer(node, edge);
    else
        dialog->RemovePointer();
}

void Layer::ZDialogSceneWait(const std::vector<std::string>& names, std::function<void()> onTap)
{
    // The cast gives null both for a missing node and for one that is not a widget; either way the
    // blocker keeps its earlier target and onTap is dropped.
    auto* widget = dynamic_cast<kiln::ui::Widget*>(FindInTopDialog(names));
    DialogLayer* dialog = GetDialogLayer();
    if (widget != nullptr && dialog != nullptr)
        dialog->BlockerInsertTarget(widget, std::move(onTap));
}

} // namespace Velmora::TriggerTutorial
