#pragma once

// The sequences of commands that several stage scripts issue: leading the player from a screen to the
// next one by a message and a button, making the player tap an item's activate button, and sending the
// player back by the screen's back button. They look nodes up while the script is built.

#include "game/TutorialV3/Script.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Velmora::TutorialV3
{

inline constexpr float kStageDelay = 0.5f;

// The node when it is a widget, else null: a marker on anything else names no control.
kiln::ui::Widget* AsWidget(kiln::Node* node);

// A message, then the pointer at a button that opens the next screen, the button (or its area)
// highlighted and the only control that takes touches. Without the button touches are given back after
// the message, so the screen stays usable.
struct ScreenLead
{
    ScreenLead(std::string text, kiln::Node* control, kiln::Node* area = nullptr,
               PointerEdge side = PointerEdge::Top, MessageType look = MessageType::Center)
        : message(std::move(text)), button(control), highlight(area), edge(side), type(look)
    {
    }

    std::string message;
    kiln::Node* button = nullptr;
    // Highlighted in place of the button when set.
    kiln::Node* highlight = nullptr;
    PointerEdge edge = PointerEdge::Top;
    MessageType type = MessageType::Center;
    // Touches are blocked before the shade is shown; false: after it, or not at all (see blockTouches).
    bool blockFirst = false;
    // False when the script blocked touches before the lead.
    bool blockTouches = true;
    // The highlight comes before the pointer.
    bool highlightFirst = false;
    // Runs when the button is tapped.
    std::function<void()> onTap;
};
void LeadToScreen(Script& script, const ScreenLead& lead);

// The item's area highlighted, the pointer below its activate button (when its cell is there) and a wait
// for a tap on that button. Returns the cell, null when it is not on the screen (borrowed).
kiln::Node* TapItem(Script& script, std::string_view item);

// Points at the screen's back button and waits for a tap on it; the callback runs once the pointer shows.
// Without a back button on the screen touches are given back at once.
void LeaveByBackButton(Script& script, const std::function<void()>& callback = {});

} // namespace Velmora::TutorialV3
