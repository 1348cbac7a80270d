// The placement arithmetic of the linear and relative layout managers.
//
// Sizes are bounding boxes, so scale counts. The vertical managers set positions through the node (the
// children's position percent stays); the horizontal and relative ones through the widget.

#include "engine/ui/LayoutManager.h"

#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"

namespace kiln::ui
{

namespace
{

using Gravity = LinearLayoutParameter::LinearGravity;
using Align = RelativeLayoutParameter::RelativeAlign;

// Turns the sizes, anchors and margins of a container's widgets into positions, in a space where y
// grows upward. The four linear managers share two loops that carry a running edge from child to
// child; the centring pair first adds up the children to find where that edge starts. The relative
// manager keeps the child in hand, its sibling's parameter and the computed position in members,
// and goes over its children again until they are placed or the passes run out. Children without a
// parameter of the manager's kind are passed over and take no room.
template <class T> T* createManager()
{
    auto* manager = new T();
    manager->autorelease();
    return manager;
}

// The widget child and its linear parameter, or nulls for a child the linear managers pass over.
LinearLayoutParameter* linearParameterOf(Node* node, Widget** widget)
{
    *widget = dynamic_cast<Widget*>(node);
    if (*widget == nullptr)
        return nullptr;
    // A dynamic_cast of null yields null, so a widget with no parameter and one with another kind
    // of parameter are passed over alike.
    return dynamic_cast<LinearLayoutParameter*>((*widget)->getLayoutParameter());
}

// `top` is the upper edge free for the next child and falls as the loop goes. A child 20 high with
// anchor y 0.5 and margins of 5 above and 3 below, met at top 100, gets y = 100 - 10 - 5 = 85 and
// leaves top = 85 - 10 - 3 = 72.
void layoutVertically(LayoutProtocol* layout, float top)
{
    const Size size = layout->getLayoutContentSize();
    // A copy of the list, so the loop does not walk the container's own vector while children are
    // being moved.
    const Vector<Node*> elements = layout->getLayoutElements();
    for (Node* node : elements)
    {
        Widget* child = nullptr;
        LinearLayoutParameter* parameter = linearParameterOf(node, &child);
        if (parameter == nullptr)
            continue;
        const Vec2 ap = child->getAnchorPoint();
        const Size cs = child->getBoundingBox().size;
        // Left placement is the starting value; NONE, LEFT and the gravities of the other axis
        // keep it.
        float x = ap.x * cs.width;
        switch (parameter->getGravity())
        {
        case Gravity::RIGHT:
            // A position is where the anchor sits, so the part of the box right of the anchor is
            // subtracted: width 200, child 50 and anchor 0.5 give 175, with the right edge at 200.
            x = size.width - (1.0f - ap.x) * cs.width;
            break;
        case Gravity::CENTER_HORIZONTAL:
            // Half the container, corrected by the anchor's distance from the middle of the box:
            // width 200, child 50 and anchor 0 give 100 - 25 = 75, so the box spans 75 to 125.
            x = size.width / 2.0f - cs.width * (0.5f - ap.x);
            break;
        default:
            break;
        }
        const float y = top - (1.0f - ap.y) * cs.height;
        const Margin& m = parameter->getMargin();
        // The qualified name makes this a non-virtual call to the node's own version. The left and
        // top margins are applied whatever the gravity.
        child->Node::setPosition(x + m.left, y - m.top);
        // The position is read back instead of reusing `y`, because `y` does not include the top
        // margin just applied.
        top = child->getPositionY() - ap.y * child->getBoundingBox().size.height - m.bottom;
    }
}

void layoutHorizontally(LayoutProtocol* layout, float left)
{
    const Size size = layout->getLayoutContentSize();
    const Vector<Node*> elements = layout->getLayoutElements();
    for (Node* node : elements)
    {
        Widget* child = nullptr;
        LinearLayoutParameter* parameter = linearParameterOf(node, &child);
        if (parameter == nullptr)
            continue;
        const Vec2 ap = child->getAnchorPoint();
        const Size cs = child->getBoundingBox().size;
        const float x = left + ap.x * cs.width;
        // Top placement is the starting value here; gravities without a case below keep it.
        float y = size.height - (1.0f - ap.y) * cs.height;
        switch (parameter->getGravity())
        {
        case Gravity::BOTTOM:
            y = ap.y * cs.height;
            break;
        case Gravity::CENTER_VERTICAL:
            y = size.height / 2.0f - cs.height * (0.5f - ap.y);
            break;
        default:
            break;
        }
        const Margin& m = parameter->getMargin();
        child->setPosition(Vec2(x + m.left, y - m.top));
        left = child->getRightBoundary() + m.right;
    }
}

} // namespace

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create()
{
    return createManager<LinearVerticalLayoutManager>();
}

void LinearVerticalLayoutManager::doLayout(LayoutProtocol* layout)
{
    layoutVertically(layout, layout->getLayoutContentSize().height);
}

LinearHorizontalLayoutManager* LinearHorizontalLayoutManager::create()
{
    return createManager<LinearHorizontalLayoutManager>();
}

void LinearHorizontalLayoutManager::doLayout(LayoutProtocol* layout)
{
    layoutHorizontally(layout, 0.0f);
}

LinearCenterVerticalLayoutManager* LinearCenterVerticalLayoutManager::create()
{
    return createManager<LinearCenterVerticalLayoutManager>();
}

void LinearCenterVerticalLayoutManager::doLayout(LayoutProtocol* layout)
{
    if (layout->getLayoutElements().empty())
        return;
    float total = 0.0f;
    for (Node* node : layout->getLayoutElements())
    {
        Widget* child = nullptr;
        // Must count the same children, boxes and margins that `layoutVertically` will use, or the
        // column would end up off centre.
        if (LinearLayoutParameter* parameter = linearParameterOf(node, &child))
        {
            total += child->getBoundingBox().size.height + parameter->getMargin().top +
                     parameter->getMargin().bottom;
        }
    }
    const float height = layout->getLayoutContentSize().height;
    // The free space is split evenly: height 300 and total 100 start the column at 200 and end it
    // at 100. A total larger than the height gives a negative share, so 400 in 300 starts at 350
    // and overhangs by 50 at both ends.
    layoutVertically(layout, height - (height - total) / 2.0f);
}

LinearCenterHorizontalLayoutManager* LinearCenterHorizontalLayoutManager::create()
{
    return createManager<LinearCenterHorizontalLayoutManager>();
}

void LinearCenterHorizontalLayoutManager::doLayout(LayoutProtocol* layout)
{
    if (layout->getLayoutElements().empty())
        return;
    float total = 0.0f;
    for (Node* node : layout->getLayoutElements())
    {
        Widget* child = nullptr;
        if (LinearLayoutParameter* parameter = linearParameterOf(node, &child))
        {
            total += child->getBoundingBox().size.width + parameter->getMargin().left +
                     parameter->getMargin().right;
        }
    }
    // The same split from the left: width 300 and total 100 start the row at 100, while a row that
    // is too wide starts at a negative x.
    layoutHorizontally(layout, (layout->getLayoutContentSize().width - total) / 2.0f);
}

RelativeLayoutManager* RelativeLayoutManager::create()
{
    return createManager<RelativeLayoutManager>();
}

// Collects the children in list order and clears the put flags left by the previous layout. The
// counter is only added to here, so the caller must have zeroed it.
Vector<Widget*> RelativeLayoutManager::getAllWidgets(LayoutProtocol* layout)
{
    Vector<Widget*> widgets;
    for (Node* node : layout->getLayoutElements())
    {
        auto* child = dynamic_cast<Widget*>(node);
        if (child == nullptr)
            continue;
        // This type test is what allows the later steps to use static_cast on the parameter of a
        // collected child.
        if (auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter()))
        {
            parameter->setPut(false);
            ++_unlayoutChildCount;
            widgets.pushBack(child);
        }
    }
    return widgets;
}

// Also stores the found sibling's parameter in `_relativeWidgetLP`, whose put flag the caller
// tests. The first match in list order wins when names repeat. A miss leaves the member as it was,
// which is why `doLayout` nulls it before each child.
Widget* RelativeLayoutManager::getRelativeWidget(Widget* widget)
{
    auto* parameter = static_cast<RelativeLayoutParameter*>(widget->getLayoutParameter());
    const std::string& name = parameter->getRelativeToWidgetName();
    // Without this test an empty name would match the first sibling that has no name of its own.
    if (name.empty())
        return nullptr;
    for (Widget* sibling : _widgetChildren)
    {
        auto* siblingParameter = dynamic_cast<RelativeLayoutParameter*>(sibling->getLayoutParameter());
        if (siblingParameter != nullptr && siblingParameter->getRelativeName() == name)
        {
            _relativeWidgetLP = siblingParameter;
            return sibling;
        }
    }
    return nullptr;
}

// Works on `_widget`, which `doLayout` sets beforehand, and leaves the position without margins in
// `_finalPositionX` and `_finalPositionY`.
bool RelativeLayoutManager::calculateFinalPositionWithRelativeWidget(LayoutProtocol* layout)
{
    const Vec2 ap = _widget->getAnchorPoint();
    const Size cs = _widget->getBoundingBox().size;
    _finalPositionX = 0.0f;
    _finalPositionY = 0.0f;
    Widget* relative = getRelativeWidget(_widget);
    auto* parameter = static_cast<RelativeLayoutParameter*>(_widget->getLayoutParameter());
    const Align align = parameter->getAlign();
    const Size size = layout->getLayoutContentSize();
    const int value = static_cast<int>(align);

    // The tests go by enum order: values up to 9 align to the parent, 10 to 21 to a sibling.
    // Renumbering the enum would break them, and the numeric switch in
    // `calculateFinalPositionWithRelativeAlign` too.
    if (value <= static_cast<int>(Align::PARENT_RIGHT_BOTTOM))
    {
        const float left = ap.x * cs.width;
        const float centreX = size.width * 0.5f - cs.width * (0.5f - ap.x);
        const float right = size.width - (1.0f - ap.x) * cs.width;
        const float top = size.height - (1.0f - ap.y) * cs.height;
        const float centreY = size.height * 0.5f - cs.height * (0.5f - ap.y);
        const float bottom = ap.y * cs.height;
        switch (align)
        {
        case Align::NONE:
        case Align::PARENT_TOP_LEFT:
            _finalPositionX = left;
            _finalPositionY = top;
            break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL:
            _finalPositionX = centreX;
            _finalPositionY = top;
            break;
        case Align::PARENT_TOP_RIGHT:
            _finalPositionX = right;
            _finalPositionY = top;
            break;
        case Align::PARENT_LEFT_CENTER_VERTICAL:
            _finalPositionX = left;
            _finalPositionY = centreY;
            break;
        case Align::CENTER_IN_PARENT:
            _finalPositionX = centreX;
            _finalPositionY = centreY;
            break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL:
            _finalPositionX = right;
            _finalPositionY = centreY;
            break;
        case Align::PARENT_LEFT_BOTTOM:
            _finalPositionX = left;
            _finalPositionY = bottom;
            break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL:
            _finalPositionX = centreX;
            _finalPositionY = bottom;
            break;
        default:
            _finalPositionX = right;
            _finalPositionY = bottom;
            break;
        }
        return true;
    }
    // With no such sibling there is nothing to wait for, so the child counts as resolved with its
    // position at (0, 0), to which the caller may still add margins.
    if (value > static_cast<int>(Align::LOCATION_BELOW_RIGHTALIGN) || relative == nullptr)
        return true;
    // The sibling's edges are final only once it has been put, so the child waits. One that names
    // itself never gets past this test.
    if (_relativeWidgetLP != nullptr && !_relativeWidgetLP->isPut())
        return false;

    const float l = relative->getLeftBoundary();
    const float r = relative->getRightBoundary();
    const float b = relative->getBottomBoundary();
    const float t = relative->getTopBoundary();
    const Size rs = relative->getBoundingBox().size;
    // Each value is an anchor position. For a sibling spanning x 100 to 180 and y 40 to 70, and a
    // child of 40 by 20 anchored at its middle: above = 70 + 10 = 80, below = 40 - 10 = 30, leftOf
    // = 80, rightOf = 200, leftEdges = 120 and centredX = 100 + 40 + 20 - 20 = 140.
    const float above = t + ap.y * cs.height;
    const float below = b - (1.0f - ap.y) * cs.height;
    const float leftOf = l - (1.0f - ap.x) * cs.width;
    const float rightOf = r + ap.x * cs.width;
    const float leftEdges = l + ap.x * cs.width;
    const float rightEdges = r - (1.0f - ap.x) * cs.width;
    const float topEdges = t - (1.0f - ap.y) * cs.height;
    const float bottomEdges = b + ap.y * cs.height;
    const float centredX = l + rs.width * 0.5f + ap.x * cs.width - cs.width * 0.5f;
    const float centredY = b + rs.height * 0.5f + ap.y * cs.height - cs.height * 0.5f;
    switch (align)
    {
    case Align::LOCATION_ABOVE_LEFTALIGN:
        _finalPositionX = leftEdges;
        _finalPositionY = above;
        break;
    case Align::LOCATION_ABOVE_CENTER:
        _finalPositionX = centredX;
        _finalPositionY = above;
        break;
    case Align::LOCATION_ABOVE_RIGHTALIGN:
        _finalPositionX = rightEdges;
        _finalPositionY = above;
        break;
    case Align::LOCATION_LEFT_OF_TOPALIGN:
        _finalPositionX = leftOf;
        _finalPositionY = topEdges;
        break;
    case Align::LOCATION_LEFT_OF_CENTER:
        _finalPositionX = leftOf;
        _finalPositionY = centredY;
        break;
    case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
        _finalPositionX = leftOf;
        _finalPositionY = bottomEdges;
        break;
    case Align::LOCATION_RIGHT_OF_TOPALIGN:
        _finalPositionX = rightOf;
        _finalPositionY = topEdges;
        break;
    case Align::LOCATION_RIGHT_OF_CENTER:
        _finalPositionX = rightOf;
        _finalPositionY = centredY;
        break;
    case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
        _finalPositionX = rightOf;
        _finalPositionY = bottomEdges;
        break;
    case Align::LOCATION_BELOW_LEFTALIGN:
        _finalPositionX = leftEdges;
        _finalPositionY = below;
        break;
    case Align::LOCATION_BELOW_CENTER:
        _finalPositionX = centredX;
        _finalPositionY = below;
        break;
    default:
        _finalPositionX = rightEdges;
        _finalPositionY = below;
        break;
    }
    return true;
}

// Pushes the child away from the edge or sibling it was aligned to; the labels are the values of
// `RelativeAlign`. A centred axis gets no margin, so 5 changes nothing. Value 10, above a sibling
// with left edges level, adds the left margin and the bottom one, since the child's bottom faces
// the sibling.
void RelativeLayoutManager::calculateFinalPositionWithRelativeAlign()
{
    auto* parameter = static_cast<RelativeLayoutParameter*>(_widget->getLayoutParameter());
    const Margin& m = parameter->getMargin();
    switch (static_cast<int>(parameter->getAlign()))
    {
    case 0:
    case 1:
    case 16:
    case 19:
        _finalPositionX += m.left;
        _finalPositionY -= m.top;
        break;
    case 2:
    case 20:
        _finalPositionY -= m.top;
        break;
    case 3:
    case 13:
    case 21:
        _finalPositionX -= m.right;
        _finalPositionY -= m.top;
        break;
    case 4:
    case 17:
        _finalPositionX += m.left;
        break;
    case 6:
    case 14:
        _finalPositionX -= m.right;
        break;
    case 7:
    case 10:
    case 18:
        _finalPositionX += m.left;
        _finalPositionY += m.bottom;
        break;
    case 8:
    case 11:
        _finalPositionY += m.bottom;
        break;
    case 9:
    case 12:
    case 15:
        _finalPositionX -= m.right;
        _finalPositionY += m.bottom;
        break;
    default:
        break;
    }
}

void RelativeLayoutManager::doLayout(LayoutProtocol* layout)
{
    _unlayoutChildCount = 0;
    _widgetChildren = getAllWidgets(layout);
    // Fixed before the loop, because the counter falls as children are placed. One pass per child
    // covers the worst order: with C against B, B against A and the list C, B, A, the passes place
    // A, then B, then C.
    const long long passes = _unlayoutChildCount;
    for (long long pass = 0; pass < passes && _unlayoutChildCount > 0; ++pass)
    {
        for (Widget* child : _widgetChildren)
        {
            auto* parameter = static_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
            if (parameter->isPut())
                continue;
            _widget = child;
            _relativeWidgetLP = nullptr;
            if (!calculateFinalPositionWithRelativeWidget(layout))
                continue;
            if (parameter->getAlign() <= Align::LOCATION_BELOW_RIGHTALIGN)
                calculateFinalPositionWithRelativeAlign();
            // The put flag is raised after the move, since a later child in the same pass may read
            // this one's edges as soon as it is set.
            _widget->setPosition(Vec2(_finalPositionX, _finalPositionY));
            parameter->setPut(true);
            --_unlayoutChildCount;
        }
    }
    // Nothing about the children is kept between layouts, so a widget destroyed later leaves no
    // stale pointer here.
    _widgetChildren.clear();
    _widget = nullptr;
    _relativeWidgetLP = nullptr;
}

} // namespace kiln::ui
