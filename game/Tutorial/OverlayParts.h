#pragma once

// The parts of a tutorial layer's layout, as the main and the triggered tutorials' layers find them once
// the layout has loaded. A part the layout lacks stays null and the calls on it do nothing. The part
// types are complete where Find and the calls are compiled.

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"

#include <vector>

namespace Velmora::Tutorial
{

template <class Shadow, class Highlighter, class Blocker, class Pointer, class MessageLayer>
struct OverlayParts
{
    // Every descendant "ConfirmButton" that is a widget.
    std::vector<kiln::ui::Widget*> confirmButtons;
    Shadow* shadow = nullptr;
    Highlighter* highlighter = nullptr;
    Blocker* blocker = nullptr;
    Pointer* pointer = nullptr;
    MessageLayer* messageLayer = nullptr;

    // The parts under the layer by name: "ConfirmButton", "Shadow", "Highlighter", "Blocker", "Pointer"
    // and "MessageLayer". The blocker starts with touches off.
    void Find(kiln::Node* layer)
    {
        std::vector<kiln::Node*> buttons;
        QethGames::Kiln::FindNodes(layer, "ConfirmButton", buttons);
        confirmButtons.clear();
        for (kiln::Node* node : buttons)
            if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
                confirmButtons.push_back(widget);
        shadow = QethGames::Kiln::Find<Shadow>(layer, "Shadow");
        highlighter = QethGames::Kiln::Find<Highlighter>(layer, "Highlighter");
        blocker = QethGames::Kiln::Find<Blocker>(layer, "Blocker");
        pointer = QethGames::Kiln::Find<Pointer>(layer, "Pointer");
        messageLayer = QethGames::Kiln::Find<MessageLayer>(layer, "MessageLayer");
        BlockTouches(false);
    }

    void BlockTouches(bool blocked) const
    {
        if (blocker != nullptr)
            blocker->setTouchEnabled(blocked);
    }
    void HideMessage() const
    {
        if (messageLayer != nullptr)
            messageLayer->Hide(nullptr);
    }
    void RemovePointer(bool animated) const
    {
        if (pointer != nullptr)
            pointer->Remove(animated);
    }
};

} // namespace Velmora::Tutorial
