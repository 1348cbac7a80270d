#pragma once

// What a tutorial layer of the main or the triggered tutorials does to the screen under it and to its own
// pointer. Main thread only.

namespace kiln
{
class Node;
}

namespace Velmora::Tutorial
{

// Scrolls the screen's list (its descendant "List", a game list) to the row; nothing without one.
void FocusListRow(kiln::Node* screen, int index, bool animated);
// Turns the touch of the scene's buttons marked "BackButton" and "Tutorial" on or off: every such node of
// the tree the screen stands in. Nothing for a null screen.
void SetBackButtonsEnabled(kiln::Node* screen, bool enabled);
// The arrow of a pointer (its descendant "Pointer"), hidden until the pointer points; null without one
// (borrowed).
kiln::Node* HideArrowOf(kiln::Node* pointer);
// Shows the arrow fading in from transparent, in place of the fade it ran.
void FadeArrowIn(kiln::Node& arrow, float seconds);
// Hides the arrow, at once or fading out first, in place of the fade it ran.
void HideArrow(kiln::Node& arrow, bool animated, float seconds);

} // namespace Velmora::Tutorial
