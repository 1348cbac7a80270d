/*
 * Queues the command runs that several stage scripts share on the Script they are given. The nodes
 * are looked up while these functions run, so the steps queued are chosen by what is on the screen
 * at that moment.
 */
#include "game/TutorialV3/StageSteps.h"

#include "engine/ui/Widget.h"

namespace Velmora::TutorialV3
{

kiln::ui::Widget* AsWidget(kiln::Node* node)
{
    return dynamic_cast<kiln::ui::Widget*>(node);
}

void LeadToScreen(Script& script, const ScreenLead& lead)
{
    // At most one of the two blocks is queued: blockFirst only picks the side of the shade it
    // falls on.
    if (lead.blockTouches && lead.blockFirst)
        script.BlockTouches(true);
    script.Highlight(nullptr);
    if (lead.blockTouches && !lead.blockFirst)
        script.BlockTouches(true);
    script.Delay(kStageDelay, "");
    script.ShowMessage(lead.message, MsgPosition::Center, lead.type, MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.HideMessage();
    kiln::ui::Widget* button = AsWidget(lead.button);
    if (button == nullptr)
    {
        // Runs even when lead.blockTouches is false, so it also lifts a block the script queued
        // before the lead.
        script.BlockTouches(false);
        return;
    }
    kiln::Node* highlight = lead.highlight != nullptr ? lead.highlight : button;
    if (lead.highlightFirst)
        script.Highlight(highlight);
    script.SetPointer(button, lead.edge);
    if (!lead.highlightFirst)
        script.Highlight(highlight);
    script.Wait(button, lead.onTap, "");
}

kiln::Node* TapItem(Script& script, std::string_view item)
{
    kiln::Node* area = script.FindMarkedNode({"Tutorial", "Highlight", item});
    kiln::Node* cell = script.FindMarkedNode({"Tutorial", "Item", item});
    kiln::ui::Widget* button = AsWidget(script.FindMarkedNode({"Tutorial", "ActivateButton"}, cell));
    script.Highlight(area);
    // Without a cell only the pointer is left out; the highlight and the wait are still queued.
    if (cell != nullptr)
        script.SetPointer(button, PointerEdge::Bottom);
    script.Wait(button, nullptr, "");
    return cell;
}

void LeaveByBackButton(Script& script, const std::function<void()>& callback)
{
    const bool found = AsWidget(script.FindMarkedNode({"Tutorial", "BackButton"})) != nullptr;
    script.SetCloseBtnWait(callback);
    if (!found)
        script.BlockTouches(false);
}

} // namespace Velmora::TutorialV3
