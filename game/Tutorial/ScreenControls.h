#pragma once

// What a tutorial layer of the main or the triggered tutorials does to the screen under it and to its own
// pointer. Main thread only.

#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Velmora::Tutorial
{

// Scrolls the screen's list (its descendant "List", a game list) to the row; nothing without one.
void FocusListRow(kiln::Node* screen, int index, bool animated);
// Turns the touch of the scene's buttons marked "BackButton" and "Tutorial" on or off: every such node of
// the tree the screen stands in. Nothing for a null screen.
void SetBackButtonsEnabled(kiln::Node* screen, bool enabled);
// Each click of the button calls a copy of the action (nothing when it is empty); nothing without a button.
void SetClickAction(kiln::ui::Widget* button, std::function<void()> action);
// A tutorial's highlighter: while visible it draws the nodes it lights a second time, after itself, each
// with its parent's transform on the screen (the identity without a parent), so that they show above
// the tutorial's shadow. A node that holds the highlighter is passed over: drawing it would draw the
// highlighter again, without end.
class LitNodesWidget : public kiln::ui::Widget
{
public:
    void visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
               std::uint32_t parentFlags) override;
    using kiln::ui::Widget::visit;

protected:
    // The nodes to draw again (borrowed).
    virtual std::vector<kiln::Node*> LitNodes() const = 0;
};
// The part of a node a tutorial lights: its descendant marked "TutorHighlight", else the node itself.
kiln::Node* HighlightPartOf(kiln::Node* node);
// The arrow of a pointer (its descendant "Pointer"), hidden until the pointer points; null without one
// (borrowed).
kiln::Node* HideArrowOf(kiln::Node* pointer);
// The side of its target an arrow stands on, as both tutorials number the sides: left 0, top 1, right 2,
// bottom 3. The asked side, or the opposite one when only that keeps the arrow on the screen (the root of
// the arrow's tree): an arrow reaches its height away from the target. `bounds` is the target in the
// arrow's parent's space; any other side number is kept.
int SideOnScreen(kiln::Node& arrow, const kiln::Rect& bounds, int side);
// Shows the arrow fading in from transparent, in place of the fade it ran.
void FadeArrowIn(kiln::Node& arrow, float seconds);
// Hides the arrow, at once or fading out first, in place of the fade it ran.
void HideArrow(kiln::Node& arrow, bool animated, float seconds);

} // namespace Velmora::Tutorial
