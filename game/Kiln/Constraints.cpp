/*
 * Adjusts a node's scale, size or position during a layout pass, from a target rectangle, fixed
 * limits or another node's size. The bounds constraints get their target from ComputeRect in the
 * owner's own coordinates, where the owner spans from zero to its content size, and compare sides
 * there. The size constraints read a reference node and write the owner's content size. They work
 * on sizes as they stand when Layout runs, so their order among the layout components matters. A
 * missing owner, parent or reference node leaves the owner as it is.
 */
#include "game/Kiln/Constraints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

// ---- Targets --------------------------------------------------------------------------------------------

Margins Margins::All(float value)
{
    // A side set to 0 is present, which differs from an absent side: the constraints align to the
    // first and ignore the second.
    Margins margins;
    for (const Side side : Sides)
        margins.Set(side, value);
    return margins;
}

bool Margins::Any() const
{
    return std::any_of(values_.begin(), values_.end(),
                       [](const std::optional<float>& v) { return v.has_value(); });
}

Margins Margins::Merged(const Margins& other) const
{
    Margins merged = *this;
    // Values already here win and other fills the gaps: left 5 merged with left 1 and right 2
    // gives left 5, right 2.
    for (const Side side : Sides)
        if (!merged[side])
            merged[side] = other[side];
    return merged;
}

// Zero margins on all sides make each side take part. With empty margins the bounds constraints
// would find no side to align and change nothing.
const BoundsTarget BoundsTarget::Parent{{}, Margins::All(0.0f), BoundsTarget::Kind::Parent};
const BoundsTarget BoundsTarget::Screen{{}, Margins::All(0.0f), BoundsTarget::Kind::Screen};
const BoundsTarget BoundsTarget::SafeArea{{}, Margins::All(0.0f), BoundsTarget::Kind::SafeArea};

kiln::Rect BoundsTarget::ComputeRect(const kiln::Node* owner) const
{
    const kiln::Size& size = owner->getContentSize();
    // The fallback when the target can't be found. Measured against its own rectangle the owner
    // gets factors of 1 and shifts of 0, so the constraints need no separate error path.
    const kiln::Rect own(0.0f, 0.0f, size.width, size.height);
    const float l = margins.Get(Margins::Left);
    const float r = margins.Get(Margins::Right);
    const float b = margins.Get(Margins::Bottom);
    const float t = margins.Get(Margins::Top);
    switch (kind)
    {
    case Kind::Parent:
    {
        const kiln::Node* parent = owner->getParent();
        if (parent == nullptr)
            return own;
        // Margins shrink the area: a parent of 200x100 with left 10, right 20, bottom 5 and top 5
        // gives the rectangle (10, 5, 170, 90) before conversion to the owner's coordinates.
        const kiln::Size& area = parent->getContentSize();
        return QethGames::Kiln::ParentRectToNode(
            owner, kiln::Rect(l, b, area.width - (l + r), area.height - (b + t)));
    }
    case Kind::Screen:
    {
        if (!kiln::Director::hasInstance())
            return own;
        const kiln::Size visible = kiln::Director::getInstance()->getVisibleSize();
        return QethGames::Kiln::WorldRectToNode(
            owner, kiln::Rect(l, b, visible.width - (l + r), visible.height - (b + t)));
    }
    case Kind::SafeArea:
    {
        if (!kiln::Director::hasInstance())
            return own;
        // The safe area need not start at zero, so its origin is added to the left and bottom
        // margins.
        const kiln::Rect safe = kiln::Director::getInstance()->getSafeAreaRect();
        return QethGames::Kiln::WorldRectToNode(owner, kiln::Rect(safe.origin.x + l, safe.origin.y + b,
                                                                  safe.size.width - (l + r),
                                                                  safe.size.height - (b + t)));
    }
    case Kind::Child:
    {
        const kiln::Node* child = QethGames::Kiln::FindNode(owner, name);
        if (child == nullptr)
            return own;
        // Here margins grow the area outward, so that the owner can surround the child: a child of
        // 50x20 with 5 at left and right and 2 at bottom and top gives (-5, -2, 60, 24).
        const kiln::Size& area = child->getContentSize();
        return QethGames::Kiln::NodeRectToAncestor(
            child, owner, kiln::Rect(-l, -b, area.width + l + r, area.height + b + t));
    }
    }
    return own;
}

// ---- Fit ------------------------------------------------------------------------------------------------

FitBoundsConstraint* FitBoundsConstraint::Create(BoundsTarget target, ScaleOptions scale, FitMode mode)
{
    return Creation::Make<FitBoundsConstraint>(std::move(target), scale, mode);
}

FitBoundsConstraint::FitBoundsConstraint(BoundsTarget target, ScaleOptions scale, FitMode mode)
    : target_(std::move(target)), scale_(scale), mode_(mode)
{
}

bool FitBoundsConstraint::Layout()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return true;
    const kiln::Size size = owner->getContentSize();
    const kiln::Vec2& anchor = owner->getAnchorPoint();
    // Scaling and resizing leave the anchor point in place, so the factors are measured from it
    // and not from a corner.
    const float px = size.width * anchor.x;
    const float py = size.height * anchor.y;
    const kiln::Rect target = target_.ComputeRect(owner);

    // The factor that takes one side of the owner to the target's, about the pivot; none for an absent
    // side or a pivot on the side.
    auto factor = [this](Margins::Side side, float targetEdge, float ownEdge,
                         float pivot) -> std::optional<float>
    {
        // The equality test also prevents a division by zero. With anchor 0 the left side can't be
        // moved by scaling, so the right side alone decides. An owner of zero width has both sides
        // on the pivot and keeps the factor 1.
        if (!target_.margins[side] || ownEdge == pivot)
            return std::nullopt;
        // For an owner 100 wide with anchor 0.5, centred in a parent 200 wide, the target runs
        // from -50 to 150. Left gives (-50 - 50) / (0 - 50) = 2 and right (150 - 50) / (100 - 50)
        // = 2.
        return (targetEdge - pivot) / (ownEdge - pivot);
    };
    const std::optional<float> left = factor(Margins::Left, target.getMinX(), 0.0f, px);
    const std::optional<float> right = factor(Margins::Right, target.getMaxX(), size.width, px);
    const std::optional<float> bottom = factor(Margins::Bottom, target.getMinY(), 0.0f, py);
    const std::optional<float> top = factor(Margins::Top, target.getMaxY(), size.height, py);

    // The smaller (fit) or larger (fill) of the present factors; 1 when none is present.
    auto combine = [fill = mode_.fill](std::initializer_list<std::optional<float>> factors)
    {
        // Starts empty instead of at 1, so that the default can't take part in the comparison:
        // factors 2 and 1.5 give 1.5 for fit and 2 for fill.
        std::optional<float> result;
        for (const std::optional<float>& f : factors)
            if (f)
                result = !result ? *f : (fill ? std::max(*result, *f) : std::min(*result, *f));
        return result.value_or(1.0f);
    };
    float sx = 1.0f;
    float sy = 1.0f;
    // With the aspect kept, the four sides compete for one factor; otherwise each axis is settled
    // by its own two sides.
    if (mode_.keepAspect)
        sx = sy = combine({left, right, bottom, top});
    else
    {
        sx = combine({left, right});
        sy = combine({bottom, top});
    }

    // The scale branch leaves the content size alone. The other branch changes it and rounds to
    // whole units: a width of 33 with factor 1.5 is 49.5 and becomes 50.
    if (scale_.useScale)
    {
        // The two limits may be given in either order.
        const float lowest = std::min(scale_.first, scale_.second);
        const float highest = std::max(scale_.first, scale_.second);
        auto clamp = [lowest, highest](float value)
        { return value < lowest ? lowest : (value > highest ? highest : value); };
        // The target is measured in the owner's coordinates, which already include its current
        // scale, so the factor multiplies that scale. The limits apply to the product: scale 0.5
        // with factor 3 is 1.5, and a highest value of 1 makes it 1.
        owner->setScale(clamp(owner->getScaleX() * sx), clamp(owner->getScaleY() * sy));
    }
    else
        owner->setContentSize(kiln::Size(std::round(size.width * sx), std::round(size.height * sy)));
    return true;
}

// ---- Move -----------------------------------------------------------------------------------------------

MoveToBoundsConstraint* MoveToBoundsConstraint::Create(Mode mode, BoundsTarget target)
{
    return Creation::Make<MoveToBoundsConstraint>(mode, std::move(target));
}

bool MoveToBoundsConstraint::Layout()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return true;
    const kiln::Size size = owner->getContentSize();
    const kiln::Rect target = target_.ComputeRect(owner);
    const bool inward = mode_ == Mode::MoveBy;

    // The shift that takes the owner's side to the target's; MoveBy keeps only shifts toward the inside.
    auto offset = [&](Margins::Side side, float shift, bool raise) -> std::optional<float>
    {
        if (!target_.margins[side])
            return std::nullopt;
        // With only the left side present, a target edge at 12 moves the owner right by 12, while
        // one at -20 gives 0, since the owner already lies inside that edge.
        if (inward)
            shift = raise ? std::max(shift, 0.0f) : std::min(shift, 0.0f);
        return shift;
    };
    // Both sides present: centred between them.
    auto sum = [](std::optional<float> a, std::optional<float> b)
    {
        // Outside MoveBy, an owner 100 wide and a target from -20 to 90 give shifts of -20 and
        // -10. Their mean of -15 puts the owner at -15 to 85, with both centres at 35. An axis
        // with no side present gives 0 and keeps its position.
        const float total = a.value_or(0.0f) + b.value_or(0.0f);
        return a && b ? total / 2.0f : total;
    };
    const float dx = sum(offset(Margins::Left, target.getMinX(), true),
                         offset(Margins::Right, target.getMaxX() - size.width, false));
    const float dy = sum(offset(Margins::Bottom, target.getMinY(), true),
                         offset(Margins::Top, target.getMaxY() - size.height, false));
    owner->setPosition(owner->getPosition() + kiln::Vec2(dx, dy));
    return true;
}

// ---- Minimum and maximum size ---------------------------------------------------------------------------

MinMaxSizeConstraint* MinMaxSizeConstraint::Create(std::optional<float> minWidth,
                                                   std::optional<float> minHeight,
                                                   std::optional<float> maxWidth,
                                                   std::optional<float> maxHeight)
{
    // Absent limits become 0 and the largest float, so Layout can clamp without asking which ones
    // were given.
    constexpr float largest = std::numeric_limits<float>::max();
    return Creation::Make<MinMaxSizeConstraint>(minWidth.value_or(0.0f), minHeight.value_or(0.0f),
                                                maxWidth.value_or(largest), maxHeight.value_or(largest));
}

MinMaxSizeConstraint::MinMaxSizeConstraint(float minWidth, float minHeight, float maxWidth, float maxHeight)
    : minWidth_(minWidth), minHeight_(minHeight), maxWidth_(maxWidth), maxHeight_(maxHeight)
{
}

bool MinMaxSizeConstraint::Layout()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return true;
    // With limits of 50 and 200, a value of 30 becomes 50, 250 becomes 200 and 120 stays.
    auto clamp = [](float value, float minimum, float maximum)
    { return value < minimum ? minimum : (value > maximum ? maximum : value); };
    const kiln::Size& size = owner->getContentSize();
    owner->setContentSize(
        kiln::Size(clamp(size.width, minWidth_, maxWidth_), clamp(size.height, minHeight_, maxHeight_)));
    return true;
}

// ---- Sizes of other nodes -------------------------------------------------------------------------------

namespace Details
{

// Needs an owner; both callers reach it only after finding a node through one.
template <class Self> void ResizeToNode<Self>::ResizeTo(const kiln::Node* reference)
{
    kiln::Node* owner = this->getOwner();
    // A hidden reference counts as size zero and leaves just the margin. With the width axis and
    // margin 10, a visible reference 80 wide gives 90 and a hidden one 10; the height is kept
    // unless its axis bit is set too.
    const kiln::Size area = reference->isVisible() ? reference->getContentSize() : kiln::Size();
    kiln::Size size = owner->getContentSize();
    if ((axes_ & ResizeWidth) != 0)
        size.width = area.width + marginWidth_;
    if ((axes_ & ResizeHeight) != 0)
        size.height = area.height + marginHeight_;
    owner->setContentSize(size);
}

// The member template is defined in this source file, so a further class built on ResizeToNode
// needs its own instantiation here, or linking fails.
template class ResizeToNode<ResizeAccordingToChildConstraint>;
template class ResizeToNode<ResizeAccordingToNodeConstraint>;

} // namespace Details

ResizeAccordingToChildConstraint* ResizeAccordingToChildConstraint::Create(float marginWidth,
                                                                           float marginHeight,
                                                                           std::string name,
                                                                           std::uint32_t axes)
{
    return Creation::Make<ResizeAccordingToChildConstraint>(marginWidth, marginHeight, std::move(name), axes);
}

bool ResizeAccordingToChildConstraint::Layout()
{
    kiln::Node* owner = getOwner();
    kiln::Node* child = owner != nullptr ? QethGames::Kiln::FindNode(owner, GetNodeName()) : nullptr;
    if (child == nullptr)
        return true;
    // The layout of the children may replace them: hold the one measured.
    const kiln::RefPtr<kiln::Node> held(child);
    // The children are laid out before measuring, so that the owner takes the child's size after
    // layout and not the one from before.
    QethGames::Kiln::LayoutChildren(owner);
    ResizeTo(child);
    return true;
}

ResizeAccordingToNodeConstraint* ResizeAccordingToNodeConstraint::Create(float marginWidth,
                                                                         float marginHeight, std::string name,
                                                                         std::uint32_t axes)
{
    return Creation::Make<ResizeAccordingToNodeConstraint>(marginWidth, marginHeight, std::move(name), axes);
}

bool ResizeAccordingToNodeConstraint::Layout()
{
    kiln::Node* owner = getOwner();
    // The search starts at the root, so the node may lie anywhere in the owner's tree. Its layout
    // is not run from here: the size read is the one it has at this moment.
    const kiln::Node* node = owner != nullptr
                                 ? QethGames::Kiln::FindNode(QethGames::Kiln::GetRoot(owner), GetNodeName())
                                 : nullptr;
    if (node != nullptr)
        ResizeTo(node);
    return true;
}

ResizeAccordingToSiblingConstraint* ResizeAccordingToSiblingConstraint::Create(std::string name, float margin,
                                                                               std::int32_t axis)
{
    return Creation::Make<ResizeAccordingToSiblingConstraint>(std::move(name), margin, axis);
}

bool ResizeAccordingToSiblingConstraint::Layout()
{
    kiln::Node* owner = getOwner();
    const kiln::Node* parent = owner != nullptr ? owner->getParent() : nullptr;
    // Looks among the parent's direct children only, unlike the constraints above, which search
    // whole subtrees.
    const kiln::Node* sibling = parent != nullptr ? parent->getChildByName(name_) : nullptr;
    if (sibling == nullptr)
        return true;
    const kiln::Size area = sibling->isVisible() ? sibling->getContentSize() : kiln::Size();
    const kiln::Size& room = parent->getContentSize();
    kiln::Size size = owner->getContentSize();
    // Takes the room the sibling leaves: a parent 300 wide, a sibling of 80 and a margin of 10
    // give 210. A hidden sibling frees its 80 but the margin still counts, giving 290. An axis
    // value other than WidthAxis means height.
    if (axis_ == WidthAxis)
        size.width = room.width - (area.width + margin_);
    else
        size.height = room.height - (area.height + margin_);
    owner->setContentSize(size);
    return true;
}

} // namespace Velmora::Kiln
