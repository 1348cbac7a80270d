/*
 * Carries out the tutorial's operations on the parts of one layout, which OnLoad collects and
 * which the other methods then use. Most calls pass straight to a part; the highlight and the
 * confirm action are spread over several parts that have to change together. The highlighted flag
 * is the state that ties Highlight to ClearHighlights.
 */
#include "game/TriggerTutorial/Overlay.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/TriggerTutorial/Blocker.h"
#include "game/TriggerTutorial/Highlighter.h"
#include "game/TriggerTutorial/MessageLayer.h"
#include "game/TriggerTutorial/NodeHandle.h"
#include "game/TriggerTutorial/PointerAndShadow.h"
#include "game/Tutorial/ScreenControls.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

kiln::Node* FindMarked(kiln::Node* start, const std::vector<std::string_view>& names)
{
    return start != nullptr ? Kiln::FindMarkedNode(start, names) : nullptr;
}

kiln::Node* FindMarked(kiln::Node* start, const std::vector<std::string>& names)
{
    return FindMarked(start, std::vector<std::string_view>(names.begin(), names.end()));
}

kiln::Node* HighlightPartOf(kiln::Node* node)
{
    return Tutorial::HighlightPartOf(node);
}

void Overlay::OnLoad()
{
    parts_.Find(this);
    // Until a script waits for a confirmation, the buttons take no touches from the screens below.
    for (kiln::ui::Widget* button : parts_.confirmButtons)
        button->setTouchEnabled(false);
}

// Calling this again while highlighted moves the highlighter and the shadow to the new target;
// only the first call has to make the highlighter visible.
void Overlay::Highlight(kiln::Node* target)
{
    if (parts_.highlighter != nullptr)
        parts_.highlighter->SetTarget(target);
    if (parts_.shadow != nullptr)
        parts_.shadow->Show(target);
    if (highlighted_)
        return;
    highlighted_ = true;
    if (parts_.highlighter != nullptr)
        parts_.highlighter->setVisible(true);
}

void Overlay::ClearHighlights()
{
    if (!highlighted_)
        return;
    // Empty arguments take the blocker's target and its tap action away, so neither outlasts the
    // highlight. Only an overlay constructed with this flag does so.
    if (clearBlockerWithHighlights_ && parts_.blocker != nullptr)
        parts_.blocker->InsertTarget(nullptr, nullptr);
    highlighted_ = false;
    if (parts_.shadow == nullptr)
        return;
    // The highlighter stays visible until the shadow reports that it is hidden. The callback holds
    // a handle because the node may be gone by the time it runs.
    parts_.shadow->Hide(
        [highlighter = NodeHandle<Highlighter>(parts_.highlighter)]
        {
            if (Highlighter* node = highlighter.Get())
                node->setVisible(false);
        },
        true);
}

// An empty action undoes an earlier one: touches go off and the listener is cleared, which returns
// the buttons to their state after OnLoad. The message layer gets the same action, so the panel's
// own confirm button and the overlay's buttons lead to the same result.
void Overlay::SetConfirmAction(const std::function<void()>& action)
{
    for (kiln::ui::Widget* button : parts_.confirmButtons)
    {
        button->setTouchEnabled(static_cast<bool>(action));
        if (action)
            button->addClickEventListener(
                [action](kiln::Ref*)
                {
                    // The action may clear this listener; it runs from its own copy.
                    const std::function<void()> run = action;
                    run();
                });
        else
            button->addClickEventListener(nullptr);
    }
    if (parts_.messageLayer != nullptr)
        parts_.messageLayer->SetConfirmAction(action);
}

void Overlay::BlockerInsertTarget(kiln::ui::Widget* target, std::function<void()> onTap)
{
    if (parts_.blocker != nullptr)
        parts_.blocker->InsertTarget(target, std::move(onTap));
}

void Overlay::BlockTouches(bool blocked)
{
    parts_.BlockTouches(blocked);
}

void Overlay::ShowMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style)
{
    if (parts_.messageLayer != nullptr)
        parts_.messageLayer->ShowMessage(std::move(key), position, type, style);
}

void Overlay::HideMessage()
{
    parts_.HideMessage();
}

void Overlay::SetPointer(kiln::Node* target, PointerEdge edge)
{
    if (parts_.pointer != nullptr)
        parts_.pointer->SetTarget(target, edge);
}

void Overlay::RemovePointer()
{
    parts_.RemovePointer(true);
}

} // namespace Velmora::TriggerTutorial
