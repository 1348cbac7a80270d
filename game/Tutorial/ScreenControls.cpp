/*
 * Helpers through which a tutorial layer acts on a screen it does not own; nodes are looked up by
 * name or mark at each call and nothing is remembered between calls. LitNodesWidget takes part in
 * the normal drawing pass and adds a second drawing of its lit nodes. For an arrow, HideArrowOf
 * fetches and hides it, SideOnScreen chooses where it goes, and FadeArrowIn and HideArrow animate
 * it. Those two take their action tag from the same call, so whichever comes later replaces the
 * fade of the earlier.
 */
#include "game/Tutorial/ScreenControls.h"

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "engine/math/Mat4.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Velmora::Tutorial
{

void SetClickAction(kiln::ui::Widget* button, std::function<void()> action)
{
    if (button == nullptr)
        return;
    button->addClickEventListener(
        [action = std::move(action)](kiln::Ref*)
        {
            // A copy: the click may replace the listener, and this closure with it.
            if (const std::function<void()> run = action)
                run();
        });
}

void LitNodesWidget::visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
                           std::uint32_t parentFlags)
{
    kiln::ui::Widget::visit(renderer, parentTransform, parentFlags);
    // The base visit above does not tell whether it drew anything, so without this test a hidden
    // highlighter would still draw its lit nodes.
    if (!isVisible())
        return;
    for (kiln::Node* node : LitNodes())
    {
        bool holdsHighlighter = false;
        // The walk starts at this widget itself, so it is caught as well as its ancestors. A null
        // entry matches nothing here and is dropped by the next test.
        for (const kiln::Node* up = this; up != nullptr && !holdsHighlighter; up = up->getParent())
            holdsHighlighter = up == node;
        if (node == nullptr || holdsHighlighter)
            continue;
        kiln::Node* parent = node->getParent();
        const kiln::Mat4 transform =
            parent != nullptr ? parent->getNodeToWorldTransform() : kiln::Mat4::IDENTITY;
        // The incoming flags describe the highlighter's parent, not this node's, so the dirty flag
        // is added to make the node take the transform passed here.
        node->visit(renderer, transform, parentFlags | kiln::Node::FLAGS_TRANSFORM_DIRTY);
    }
}

kiln::Node* HighlightPartOf(kiln::Node* node)
{
    kiln::Node* part = node != nullptr ? Kiln::FindMarkedNode(node, {"TutorHighlight"}) : nullptr;
    return part != nullptr ? part : node;
}

void FocusListRow(kiln::Node* screen, int index, bool animated)
{
    auto* list = dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(screen, "List"));
    if (list == nullptr)
        return;
    if (animated)
        list->ScrollToItemAnimated(index);
    else
        list->ScrollToItem(index);
}

void SetBackButtonsEnabled(kiln::Node* screen, bool enabled)
{
    if (screen == nullptr)
        return;
    std::vector<kiln::Node*> buttons;
    Kiln::FindMarkedNodes(QethGames::Kiln::GetRoot(screen), {"BackButton", "Tutorial"}, buttons);
    for (kiln::Node* node : buttons)
        if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
            widget->setEnabled(enabled);
}

kiln::Node* HideArrowOf(kiln::Node* pointer)
{
    kiln::Node* arrow = QethGames::Kiln::FindNode(pointer, "Pointer");
    if (arrow != nullptr)
        arrow->setVisible(false);
    return arrow;
}

int SideOnScreen(kiln::Node& arrow, const kiln::Rect& bounds, int side)
{
    if (side < 0 || side > 3 || arrow.getParent() == nullptr)
        return side;
    const kiln::Rect screen =
        QethGames::Kiln::GetBoundsIn(QethGames::Kiln::GetRoot(&arrow), arrow.getParent());
    // Written as a negated test so that a size that is not a number also keeps the asked side,
    // like an empty one.
    if (!(screen.size.width > 0.0f && screen.size.height > 0.0f))
        return side;
    // A mirrored arrow has a negative scale; its reach is still positive.
    const float length = arrow.getContentSize().height * std::abs(arrow.getScaleY());
    const auto fits = [&](int at)
    {
        switch (at)
        {
        case 0:
            return bounds.getMinX() - length >= screen.getMinX();
        case 1:
            return bounds.getMaxY() + length <= screen.getMaxY();
        case 2:
            return bounds.getMaxX() + length <= screen.getMaxX();
        default:
            return bounds.getMinY() - length >= screen.getMinY();
        }
    };
    // Sides 0 and 2 swap, as do 1 and 3. With a screen from x 0 to 960, a target from 40 to 140
    // and a reach of 100, side 0 needs -60 and fails, side 2 ends at 240 and fits, so 2 is
    // returned. When neither fits, the asked side stays.
    const int opposite = (side + 2) % 4;
    return !fits(side) && fits(opposite) ? opposite : side;
}

void FadeArrowIn(kiln::Node& arrow, float seconds)
{
    const int tag = QethGames::Kiln::ActionTagOf(&arrow);
    // A fade-out still running would go on lowering the opacity and then hide the arrow just
    // shown.
    arrow.stopActionByTag(tag);
    arrow.setVisible(true);
    arrow.setOpacity(0);
    if (kiln::Action* fade = kiln::FadeIn::create(seconds))
    {
        fade->setTag(tag);
        arrow.runAction(fade);
    }
}

void HideArrow(kiln::Node& arrow, bool animated, float seconds)
{
    const int tag = QethGames::Kiln::ActionTagOf(&arrow);
    arrow.stopActionByTag(tag);
    if (!animated)
    {
        arrow.setVisible(false);
        return;
    }
    // Fading only brings the opacity to zero; the closing Hide also clears the visible flag.
    if (kiln::Action* fade = kiln::Sequence::create(kiln::FadeOut::create(seconds), kiln::Hide::create()))
    {
        fade->setTag(tag);
        arrow.runAction(fade);
    }
}

} // namespace Velmora::Tutorial
