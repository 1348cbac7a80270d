/*
 * Ties the buttons of item cells and dialogs to the running tutorial. On entering the scene, each
 * component looks its buttons up by marker under its owner, checks the shared progress and
 * installs touch listeners whose closures carry weak node references and a copy of the action, not
 * the component. The stage is compared only on entry, so one that starts later is noticed when the
 * node enters again. The cell and the dialog load a pointer beside a button under the name
 * "Pointer"; the speed-up component loads none and looks for one by that name.
 */
#include "game/TutorialV3/ItemTutorialComponents.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/Marker.h"
#include "game/TutorialV3/Layer.h"
#include "game/TutorialV3/OverlayNodes.h"
#include "game/TutorialV3/Progress.h"

#include <array>
#include <new>
#include <utility>

namespace Velmora::TutorialV3
{

namespace
{

using TouchType = kiln::ui::Widget::TouchEventType;

// A marked node that is not a widget comes back as null, so callers check one pointer before they
// install listeners.
kiln::ui::Widget* FindButton(kiln::Node* owner, std::string_view role)
{
    return dynamic_cast<kiln::ui::Widget*>(Kiln::FindMarkedNode(owner, {"Tutorial", role}));
}

// Null progress counts as not running; the speed-up component relies on this, as it makes no null
// check of its own.
bool IsRunning(const std::shared_ptr<Progress>& progress, Stage stage)
{
    return progress && progress->GetRunningStage() == stage;
}

// A pointer of the pointer layout beside the button, named "Pointer"; null when it does not load.
Pointer* AddPointerBeside(kiln::Node* button)
{
    kiln::Node* parent = button->getParent();
    Pointer* pointer = parent != nullptr ? LoadItemPointer() : nullptr;
    if (pointer == nullptr)
        return nullptr;
    pointer->setName("Pointer");
    // The button's parent keeps the pointer alive from here on, so the result is borrowed and
    // listeners hold it as a WeakNode.
    parent->addChild(pointer);
    return pointer;
}

// The widget's touch listener acts once, on the first event of the type, then lets go of itself.
void ListenOnce(kiln::ui::Widget* widget, TouchType wanted, std::function<void()> act)
{
    widget->addTouchEventListener(
        [wanted, act = std::move(act)](kiln::Ref*, TouchType type)
        {
            // Other event types leave the listener in place: when ENDED is wanted, a cancelled
            // touch does not use it up.
            if (type != wanted)
                return;
            // Copied first: the action lets go of this listener and so of this closure.
            const std::function<void()> call = act;
            // Acting once depends on the action: each one passed in here ends with ClearListener,
            // and one without that call would run again on the next matching event.
            call();
        });
}

void ClearListener(const WeakNode& button)
{
    if (auto* widget = static_cast<kiln::ui::Widget*>(button.Get()))
        widget->addTouchEventListener(nullptr);
}

void RemovePointerNode(const WeakNode& node)
{
    // The static cast holds because the WeakNode passed in was made from the result of
    // AddPointerBeside.
    if (auto* pointer = static_cast<Pointer*>(node.Get()))
        pointer->Remove(true);
}

} // namespace

// ---- Item cell ------------------------------------------------------------------------------------------

ItemTutorialComponent* ItemTutorialComponent::Create(std::shared_ptr<Progress> progress, Stage stage)
{
    return Kiln::Initialized(new (std::nothrow) ItemTutorialComponent(std::move(progress), stage));
}

void ItemTutorialComponent::onEnter()
{
    QethGames::Kiln::Component<ItemTutorialComponent>::onEnter();
    kiln::Node* owner = getOwner();
    if (owner == nullptr || !progress_ || !progress_->IsActive())
        return;
    kiln::ui::Widget* activate = FindButton(owner, "ActivateButton");
    if (activate == nullptr)
        return;
    const std::array<WeakNode, 3> buttons{WeakNode(activate),
                                          WeakNode(FindButton(owner, "NotActivateButton")),
                                          WeakNode(FindButton(owner, "InProgressButton"))};
    // Loaded before the stage check, so GetPointer can return a pointer even while another stage
    // runs.
    pointer_ = WeakNode(AddPointerBeside(activate));
    if (!IsRunning(progress_, stage_))
        return;
    // The three buttons share one reaction: a touch on the in-progress button also clears the
    // listeners of the other two, so the pointer is taken away once.
    const auto touched = [pointer = pointer_, buttons]
    {
        RemovePointerNode(pointer);
        for (const WeakNode& button : buttons)
            ClearListener(button);
    };
    // Only the activate button is required; a cell without one of the other two just gets fewer
    // listeners.
    for (const WeakNode& button : buttons)
        if (auto* widget = static_cast<kiln::ui::Widget*>(button.Get()))
            ListenOnce(widget, TouchType::BEGAN, touched);
}

// ---- Item dialog ----------------------------------------------------------------------------------------

ItemDialogTutorialComponent* ItemDialogTutorialComponent::Create(std::shared_ptr<Progress> progress,
                                                                 Action action, Stage stage)
{
    return Kiln::Initialized(new (std::nothrow)
                                 ItemDialogTutorialComponent(std::move(progress), std::move(action), stage));
}

void ItemDialogTutorialComponent::onEnter()
{
    QethGames::Kiln::Component<ItemDialogTutorialComponent>::onEnter();
    kiln::Node* owner = getOwner();
    if (owner == nullptr || !progress_ || !progress_->IsActive())
        return;
    // Comes before the stage check, so cancelling is off in every stage of an active tutorial.
    if (kiln::ui::Widget* cancel = FindButton(owner, "CancelButton"))
    {
        cancel->setEnabled(false);
        if (auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(cancel, "Label")))
            label->enableOutline(kiln::Color4B(100, 100, 100, 255), 1);
    }
    kiln::ui::Widget* accept = FindButton(owner, "AcceptButton");
    if (accept == nullptr)
        return;
    Pointer* pointer = AddPointerBeside(accept);
    if (!IsRunning(progress_, stage_))
        return;
    // The pointer shows the player which button goes on with the tutorial.
    if (pointer != nullptr)
        pointer->SetPointer(accept, PointerEdge::Top);
    ListenOnce(
        accept, TouchType::ENDED,
        [action = action_, dialog = WeakNode(owner), shown = WeakNode(pointer), button = WeakNode(accept)]
        {
            // The action may take the dialog down, so the pointer and the button are read again
            // through weak references after it returns.
            if (action && dialog.Get() != nullptr)
                action(dialog.Get());
            if (kiln::Node* node = shown.Get())
            {
                static_cast<Pointer*>(node)->Remove(true);
                node->removeFromParent();
            }
            ClearListener(button);
        });
}

// ---- Speed-up -------------------------------------------------------------------------------------------

ItemSpeedupDialogTutorialComponent*
ItemSpeedupDialogTutorialComponent::Create(std::shared_ptr<Progress> progress, std::function<void()> action,
                                           Stage stage)
{
    return Kiln::Initialized(
        new (std::nothrow) ItemSpeedupDialogTutorialComponent(std::move(progress), std::move(action), stage));
}

void ItemSpeedupDialogTutorialComponent::onEnter()
{
    QethGames::Kiln::Component<ItemSpeedupDialogTutorialComponent>::onEnter();
    kiln::Node* owner = getOwner();
    kiln::ui::Widget* speedup = owner != nullptr ? FindButton(owner, "SpeedupButton") : nullptr;
    if (speedup == nullptr || !IsRunning(progress_, stage_))
        return;
    ListenOnce(speedup, TouchType::ENDED,
               [action = action_, cell = WeakNode(owner), button = WeakNode(speedup)]
               {
                   if (action)
                       action();
                   // Looked up at the touch, not on entry, so a pointer that the cell gains after
                   // this component entered is found too.
                   if (kiln::Node* node = cell.Get())
                       if (auto* pointer = dynamic_cast<Pointer*>(QethGames::Kiln::FindNode(node, "Pointer")))
                           pointer->Remove(true);
                   ClearListener(button);
               });
}

} // namespace Velmora::TutorialV3
