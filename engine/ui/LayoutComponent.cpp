// The layout component's edges, margins and fractions, its refresh down the node tree, and the widget
// helper functions.

#include "engine/ui/LayoutComponent.h"

#include <algorithm>
#include <typeinfo>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringUtils.h"
#include "engine/ui/Widget.h"

namespace
{
// Keeps a node placed and sized relative to its parent. Setters record fractions, margins and edge
// modes, and the fraction setters also move or resize the owner when their mode is on. A refresh
// then recomputes size and position from the parent's current content size and goes on to the
// children, so a parent must have its final size before its children are refreshed. Margins
// measured after a fraction is applied feed later refreshes that pin to an edge or stretch. The
// descent obeys one process-wide switch. The remaining helpers are independent of this state.
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{

// Read by `Helper::doLayout` only: while false the descent to children stops, but a direct
// `refreshLayout` call still places its own node.
bool s_layoutSystemActive = true;

} // namespace

LayoutComponent::SubtreeRefresh LayoutComponent::s_subtreeRefresh = nullptr;

LayoutComponent* LayoutComponent::create()
{
    auto* component = new LayoutComponent();
    static_assert(keepsBaseUpdate<LayoutComponent>());
    component->setTakesUpdates(false);
    // Until `autorelease` below, this raw pointer is the only owner, so a failed `init` has to
    // delete the component here.
    if (!component->init())
    {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

LayoutComponent* LayoutComponent::findOrCreate(Node* node)
{
    if (node == nullptr)
        return nullptr;
    // The cast also rejects a component of another type stored under this name; the code then
    // tries to add a new one and returns null if the node refuses it.
    if (auto* existing = dynamic_cast<LayoutComponent*>(node->getComponent(COMPONENT_NAME)))
        return existing;
    LayoutComponent* component = create();
    if (component == nullptr)
        return nullptr;
    if (!node->addComponent(component))
        return nullptr;
    return component;
}

bool LayoutComponent::init()
{
    if (!Component::init())
        return false;
    // `findOrCreate` and `Helper::doLayout` look the component up by this name, so without it the
    // component would not be found on its node.
    _name = std::string(COMPONENT_NAME);
    return true;
}

void LayoutComponent::setUsingPercentContentSize(bool using_)
{
    _usingPercentWidth = using_;
    _usingPercentHeight = using_;
}

void LayoutComponent::setPercentContentSize(const Vec2& percent)
{
    setPercentWidth(percent.x);
    setPercentHeight(percent.y);
}

void LayoutComponent::setPercentWidth(float percentWidth)
{
    _percentWidth = percentWidth;
    // The fraction is stored even when it cannot be applied yet; a later `refreshLayout` picks it
    // up. With a parent 800 wide, 0.25 gives the owner a width of 200 and leaves its height alone.
    if (_usingPercentWidth && _owner != nullptr && _owner->getParent() != nullptr)
    {
        const Size parent = _owner->getParent()->getContentSize();
        _owner->setContentSize(Size(parent.width * percentWidth, _owner->getContentSize().height));
        // The new width moves the owner's sides, so the margins are measured again; stale ones
        // would shift the node at the next edge-pinned refresh.
        refreshHorizontalMargin();
    }
}

void LayoutComponent::setPercentHeight(float percentHeight)
{
    _percentHeight = percentHeight;
    if (_usingPercentHeight && _owner != nullptr && _owner->getParent() != nullptr)
    {
        const Size parent = _owner->getParent()->getContentSize();
        _owner->setContentSize(Size(_owner->getContentSize().width, parent.height * percentHeight));
        refreshVerticalMargin();
    }
}

void LayoutComponent::setPercentWidthEnabled(bool enabled)
{
    _usingPercentWidth = enabled;
    // Fraction and stretch modes exclude each other through these setters: switching one on clears
    // the other, while switching one off leaves the other untouched.
    if (enabled)
        _usingStretchWidth = false;
}

void LayoutComponent::setPercentHeightEnabled(bool enabled)
{
    _usingPercentHeight = enabled;
    if (enabled)
        _usingStretchHeight = false;
}

void LayoutComponent::setStretchWidthEnabled(bool enabled)
{
    _usingStretchWidth = enabled;
    if (enabled)
        _usingPercentWidth = false;
}

void LayoutComponent::setStretchHeightEnabled(bool enabled)
{
    _usingStretchHeight = enabled;
    if (enabled)
        _usingPercentHeight = false;
}

void LayoutComponent::setPositionPercentXEnabled(bool enabled)
{
    _usingPositionPercentX = enabled;
    // A position fraction and a pinned edge would both decide x, so enabling one drops the other;
    // `setHorizontalEdge` does the reverse.
    if (enabled)
        _horizontalEdge = HorizontalEdge::None;
}

void LayoutComponent::setPositionPercentYEnabled(bool enabled)
{
    _usingPositionPercentY = enabled;
    if (enabled)
        _verticalEdge = VerticalEdge::None;
}

void LayoutComponent::setPositionPercentX(float percent)
{
    _positionPercentX = percent;
    // Center counts as well because `refreshLayout` places a centred node by this fraction,
    // although choosing that edge cleared the flag.
    if ((_usingPositionPercentX || _horizontalEdge == HorizontalEdge::Center) && _owner != nullptr &&
        _owner->getParent() != nullptr)
    {
        _owner->setPositionX(_owner->getParent()->getContentSize().width * percent);
        refreshHorizontalMargin();
    }
}

void LayoutComponent::setPositionPercentY(float percent)
{
    _positionPercentY = percent;
    if ((_usingPositionPercentY || _verticalEdge == VerticalEdge::Center) && _owner != nullptr &&
        _owner->getParent() != nullptr)
    {
        _owner->setPositionY(_owner->getParent()->getContentSize().height * percent);
        refreshVerticalMargin();
    }
}

void LayoutComponent::setHorizontalEdge(HorizontalEdge edge)
{
    _horizontalEdge = edge;
    if (edge != HorizontalEdge::None)
        _usingPositionPercentX = false;
}

void LayoutComponent::setVerticalEdge(VerticalEdge edge)
{
    _verticalEdge = edge;
    if (edge != VerticalEdge::None)
        _usingPositionPercentY = false;
}

// Derives both side margins from the owner's present geometry. The owner must not be null, which
// the callers check first. For x 100, anchor 0.5, width 40 and a parent 300 wide, left is 100 - 20
// = 80 and right is 300 - 120 = 180.
void LayoutComponent::refreshHorizontalMargin()
{
    const Node* parent = _owner->getParent();
    if (parent == nullptr)
        return;
    const float x = _owner->getPositionX();
    const float anchor = _owner->getAnchorPoint().x;
    const float width = _owner->getContentSize().width;
    _leftMargin = x - anchor * width;
    _rightMargin = parent->getContentSize().width - (x + (1.0f - anchor) * width);
}

void LayoutComponent::refreshVerticalMargin()
{
    const Node* parent = _owner->getParent();
    if (parent == nullptr)
        return;
    const float y = _owner->getPositionY();
    const float anchor = _owner->getAnchorPoint().y;
    const float height = _owner->getContentSize().height;
    _bottomMargin = y - anchor * height;
    _topMargin = parent->getContentSize().height - (y + (1.0f - anchor) * height);
}

void LayoutComponent::refreshLayout()
{
    if (_owner == nullptr || _owner->getParent() == nullptr)
        return;
    const Size parent = _owner->getParent()->getContentSize();
    const Vec2 anchor = _owner->getAnchorPoint();
    Size size = _owner->getContentSize();
    Vec2 position = _owner->getPosition();

    // In the cases that place by a margin, the width is settled before x, because the anchor
    // offset depends on the new width.
    switch (_horizontalEdge)
    {
    case HorizontalEdge::None:
        if (_usingStretchWidth)
        {
            size.width = parent.width * _percentWidth;
            position.x = _leftMargin + anchor.x * size.width;
        }
        else
        {
            // With no edge and no stretch the margins are ignored; without a position fraction, x
            // stays as it was.
            if (_usingPositionPercentX)
                position.x = parent.width * _positionPercentX;
            if (_usingPercentWidth)
                size.width = parent.width * _percentWidth;
        }
        break;
    case HorizontalEdge::Left:
        if (_usingPercentWidth || _usingStretchWidth)
            size.width = parent.width * _percentWidth;
        position.x = _leftMargin + anchor.x * size.width;
        break;
    case HorizontalEdge::Right:
        if (_usingPercentWidth || _usingStretchWidth)
            size.width = parent.width * _percentWidth;
        // Measured from the parent's right side: with right margin 180, anchor 0.5 and width 40, a
        // parent that grows to 400 puts x at 400 - (180 + 20) = 200.
        position.x = parent.width - (_rightMargin + (1.0f - anchor.x) * size.width);
        break;
    case HorizontalEdge::Center:
        if (_usingStretchWidth)
        {
            // Here stretching fills the space between the two margins and ignores the width
            // fraction. A parent of 400 with margins 80 and 180 gives width 140 and, at anchor
            // 0.5, x = 150. Margins that exceed the parent give zero, not a negative width.
            size.width = std::max(0.0f, parent.width - _leftMargin - _rightMargin);
            position.x = _leftMargin + anchor.x * size.width;
        }
        else
        {
            if (_usingPercentWidth)
                size.width = parent.width * _percentWidth;
            position.x = parent.width * _positionPercentX;
        }
        break;
    }

    // The same rules on the vertical axis, with y measured upwards from the parent's bottom side.
    switch (_verticalEdge)
    {
    case VerticalEdge::None:
        if (_usingStretchHeight)
        {
            size.height = parent.height * _percentHeight;
            position.y = _bottomMargin + anchor.y * size.height;
        }
        else
        {
            if (_usingPositionPercentY)
                position.y = parent.height * _positionPercentY;
            if (_usingPercentHeight)
                size.height = parent.height * _percentHeight;
        }
        break;
    case VerticalEdge::Bottom:
        if (_usingPercentHeight || _usingStretchHeight)
            size.height = parent.height * _percentHeight;
        position.y = _bottomMargin + anchor.y * size.height;
        break;
    case VerticalEdge::Top:
        if (_usingPercentHeight || _usingStretchHeight)
            size.height = parent.height * _percentHeight;
        position.y = parent.height - (_topMargin + (1.0f - anchor.y) * size.height);
        break;
    case VerticalEdge::Center:
        if (_usingStretchHeight)
        {
            size.height = std::max(0.0f, parent.height - _topMargin - _bottomMargin);
            position.y = _bottomMargin + anchor.y * size.height;
        }
        else
        {
            if (_usingPercentHeight)
                size.height = parent.height * _percentHeight;
            position.y = parent.height * _positionPercentY;
        }
        break;
    }

    _owner->setPosition(position);
    _owner->setContentSize(size);

    // The hook runs after the owner has its new size, so it can lay out its content against it.
    // Only when there is no hook, or it returns false, are the children refreshed in the ordinary
    // way.
    if (s_subtreeRefresh == nullptr || !s_subtreeRefresh(_owner))
        Helper::doLayout(_owner);
}

namespace Helper
{

// Recurses together with `refreshLayout`, which calls back here for each refreshed child. A child
// without a layout component is skipped, and the descent does not continue below it.
void doLayout(Node* rootNode)
{
    if (!s_layoutSystemActive || rootNode == nullptr)
        return;
    // The loop walks a copy, so a refresh that adds or removes children does not alter the list
    // being iterated.
    const Vector<Node*> children = rootNode->getChildren();
    for (Node* child : children)
    {
        auto* component =
            dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::COMPONENT_NAME));
        if (component != nullptr && child->getParent() != nullptr)
            component->refreshLayout();
    }
}

void changeLayoutSystemActiveState(bool active)
{
    s_layoutSystemActive = active;
}

bool isLayoutSystemActive()
{
    return s_layoutSystemActive;
}

Widget* seekActionWidgetByActionTag(Widget* root, int tag)
{
    if (root == nullptr)
        return nullptr;
    if (root->getActionTag() == tag)
        return root;
    // Depth first: a match deep under an earlier child wins over a direct child that comes later.
    for (Node* child : root->getChildren())
    {
        if (auto* widget = dynamic_cast<Widget*>(child))
        {
            if (Widget* found = seekActionWidgetByActionTag(widget, tag))
                return found;
        }
    }
    return nullptr;
}

std::string getSubStringOfUTF8String(const std::string& text, std::string::size_type start,
                                     std::string::size_type length)
{
    // Working in UTF-32 makes `start` and `length` count code points, so a multi-byte character is
    // not split: from "aéb", start 1 and length 1 give "é", which takes two bytes.
    std::u32string utf32;
    if (!StringUtils::UTF8ToUTF32(text, utf32))
    {
        logger.warning("substring of text that is not valid UTF-8 refused");
        return {};
    }
    // `substr` throws when the start lies beyond the end, hence this test. A start equal to the
    // size passes and yields an empty string, and an overlong `length` is cut at the end.
    if (start > utf32.size())
        return {};
    std::string result;
    if (!StringUtils::UTF32ToUTF8(std::u32string_view(utf32).substr(start, length), result))
    {
        logger.warning("substring could not be converted back to UTF-8");
        return {};
    }
    return result;
}

Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize)
{
    Rect result = capInsets;
    // Each axis is judged separately, by size alone. For a 20 by 50 texture, insets at (5, 5)
    // sized 30 by 10 become a band at x 10 of width 1, with y 5 and height 10 unchanged.
    if (textureSize.width < capInsets.size.width)
    {
        result.origin.x = textureSize.width / 2.0f;
        result.size.width = textureSize.width > 0.0f ? 1.0f : 0.0f;
    }
    if (textureSize.height < capInsets.size.height)
    {
        result.origin.y = textureSize.height / 2.0f;
        result.size.height = textureSize.height > 0.0f ? 1.0f : 0.0f;
    }
    return result;
}

} // namespace Helper

} // namespace kiln::ui
