#include "game/TriggerTutorial/Overlay.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/TriggerTutorial/Blocker.h"
#include "game/TriggerTutorial/Highlighter.h"
#include "game/TriggerTutorial/MessageLayer.h"
#include "game/TriggerTutorial/NodeHandle.h"
#include "game/TriggerTutorial/PointerAndShadow.h"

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
    kiln::Node* part = FindMarked(node, std::vector<std::string_view>{"TutorHighlight"});
    return part != nullptr ? part : node;
}

void Overlay::OnLoad()
{
    shadow_ = QethGames::Kiln::Find<Shadow>(this, "Shadow");
    std::vector<kiln::Node*> buttons;
    QethGames::Kiln::FindNodes(this, "ConfirmButton", buttons);
    confirmButtons_.clear();
    for (kiln::Node* node : buttons)
        if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
        {
            // Until a script waits for a confirmation, the buttons take no touches from the screens below.
            widget->setTouchEnabled(false);
            confirmButtons_.push_back(widget);
        }
    highlighter_ = QethGames::Kiln::Find<Highlighter>(this, "Highlighter");
    blocker_ = QethGames::Kiln::Find<Blocker>(this, "Blocker");
    if (blocker_ != nullptr)
        blocker_->setTouchEnabled(false);
    pointer_ = QethGames::Kiln::Find<Pointer>(this, "Pointer");
    messageLayer_ = QethGames::Kiln::Find<MessageLayer>(this, "MessageLayer");
}

void Overlay::Highlight(kiln::Node* target)
{
    if (highlighter_ != nullptr)
        highlighter_->SetTarget(target);
    if (shadow_ != nullptr)
        shadow_->Show(target);
    if (highlighted_)
        return;
    highlighted_ = true;
    if (highlighter_ != nullptr)
        highlighter_->setVisible(true);
}

void Overlay::ClearHighlights()
{
    if (!highlighted_)
        return;
    if (clearBlockerWithHighlights_ && blocker_ != nullptr)
        blocker_->InsertTarget(nullptr, nullptr);
    highlighted_ = false;
    if (shadow_ == nullptr)
        return;
    shadow_->Hide(
        [highlighter = NodeHandle<Highlighter>(highlighter_)]
        {
            if (Highlighter* node = highlighter.Get())
                node->setVisible(false);
        },
        true);
}

void Overlay::SetConfirmAction(const std::function<void()>& action)
{
    for (kiln::ui::Widget* button : confirmButtons_)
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
    if (messageLayer_ != nullptr)
        messageLayer_->SetConfirmAction(action);
}

void Overlay::BlockerInsertTarget(kiln::ui::Widget* target, std::function<void()> onTap)
{
    if (blocker_ != nullptr)
        blocker_->InsertTarget(target, std::move(onTap));
}

void Overlay::BlockTouches(bool blocked)
{
    if (blocker_ != nullptr)
        blocker_->setTouchEnabled(blocked);
}

void Overlay::ShowMessage(std::string key, MsgPosition position, MessageType type, MessageBtnStyle style)
{
    if (messageLayer_ != nullptr)
        messageLayer_->ShowMessage(std::move(key), position, type, style);
}

void Overlay::HideMessage()
{
    if (messageLayer_ != nullptr)
        messageLayer_->Hide(nullptr);
}

void Overlay::SetPointer(kiln::Node* target, PointerEdge edge)
{
    if (pointer_ != nullptr)
        pointer_->SetTarget(target, edge);
}

void Overlay::RemovePointer()
{
    if (pointer_ != nullptr)
        pointer_->Remove(true);
}

} // namespace Velmora::TriggerTutorial
