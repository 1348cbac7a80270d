#pragma once

// Components that size, scale or move their node during the layout pass: fit or fill a target
// rectangle, move onto or into one, clamp the content size, or take the size of another node. Each is
// registered with its node's master component when attached, so the layout pass runs a node's
// constraints in the order they were attached, before the node's children. They keep no state between
// passes: every pass recomputes from the current sizes. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/math/Rect.h"
#include "framework/Kiln/Component.h"

namespace kiln
{
class Node;
}

namespace Velmora::Kiln
{

// ---- Targets --------------------------------------------------------------------------------------------

// One optional value per side of a rectangle; an absent side takes no part in fitting or moving.
class Margins
{
public:
    // A side: its index and the value a side constant gives it.
    struct Side
    {
        int index;
        float value;
    };
    static constexpr Side Left{0, 0.0f};
    static constexpr Side Right{1, 0.0f};
    static constexpr Side Bottom{2, 0.0f};
    static constexpr Side Top{3, 0.0f};
    static constexpr std::array<Side, 2> Width{Left, Right};
    static constexpr std::array<Side, 2> Height{Bottom, Top};
    static constexpr std::array<Side, 4> Sides{Left, Right, Bottom, Top};

    // Every side present with the value.
    [[nodiscard]] static Margins All(float value);

    std::optional<float>& operator[](Side side) { return values_[static_cast<std::size_t>(side.index)]; }
    const std::optional<float>& operator[](Side side) const
    {
        return values_[static_cast<std::size_t>(side.index)];
    }
    // The side present with the constant's value.
    Margins& Set(Side side)
    {
        (*this)[side] = side.value;
        return *this;
    }
    Margins& Set(Side side, float value)
    {
        (*this)[side] = value;
        return *this;
    }
    // The side's value, 0 when absent.
    float Get(Side side) const { return (*this)[side].value_or(0.0f); }
    bool Any() const;
    // Each side absent here takes the other set's side, present or absent.
    [[nodiscard]] Margins Merged(const Margins& other) const;

    bool operator==(const Margins&) const = default;

private:
    std::array<std::optional<float>, 4> values_{};
};

// A rectangle a constraint fits or moves its owner to.
struct BoundsTarget
{
    enum class Kind : std::int32_t
    {
        // The owner's parent's content rectangle.
        Parent = 0,
        // The director's visible size from the world origin.
        Screen = 1,
        // The device's safe area.
        SafeArea = 2,
        // The owner's first descendant of the name (depth first, each node before its children).
        Child = 3,
    };

    // Empty name, all four sides present with 0.
    static const BoundsTarget Parent;
    static const BoundsTarget Screen;
    static const BoundsTarget SafeArea;

    // The rectangle in the owner's own space (origin at its lower-left corner). The margins move the
    // sides inward for the parent, the screen and the safe area, and outward around a child; absent
    // sides count as 0. Without the parent, the director or the child: the owner's own rectangle.
    [[nodiscard]] kiln::Rect ComputeRect(const kiln::Node* owner) const;

    bool operator==(const BoundsTarget&) const = default;

    std::string name;
    Margins margins;
    Kind kind = Kind::Parent;
};

// The bounds of the scale a fit may set, in either order; `useScale` false resizes instead.
struct ScaleOptions
{
    float first = 0.1f;
    float second = 1.0f;
    bool useScale = true;

    bool operator==(const ScaleOptions&) const = default;
};

struct FitMode
{
    // Each axis on its own until the node lies within the target, or covers it (fill).
    static const FitMode FreeFit;
    static const FitMode FreeFill;
    // One factor for both axes.
    static const FitMode AspectFit;
    static const FitMode AspectFill;
    // The default scale options: bounds 0.1 and 1.0, scaling.
    static const ScaleOptions Scale;

    bool keepAspect = true;
    bool fill = false;

    bool operator==(const FitMode&) const = default;
};

inline constexpr FitMode FitMode::FreeFit{false, false};
inline constexpr FitMode FitMode::FreeFill{false, true};
inline constexpr FitMode FitMode::AspectFit{true, false};
inline constexpr FitMode FitMode::AspectFill{true, true};
inline constexpr ScaleOptions FitMode::Scale{0.1f, 1.0f, true};

// ---- Constraints ----------------------------------------------------------------------------------------

// Scales (or resizes) the owner about its anchor point so that the target's present sides meet the
// owner's: within the target for a fit, covering it for a fill.
class FitBoundsConstraint : public QethGames::Kiln::Component<FitBoundsConstraint>,
                            public QethGames::Kiln::ILayout
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static FitBoundsConstraint* Create(BoundsTarget target, ScaleOptions scale, FitMode mode);

    bool Layout() override;

    const BoundsTarget& GetTarget() const { return target_; }
    const ScaleOptions& GetScale() const { return scale_; }
    const FitMode& GetMode() const { return mode_; }

private:
    friend struct Creation;
    FitBoundsConstraint(BoundsTarget target, ScaleOptions scale, FitMode mode);

    BoundsTarget target_;
    ScaleOptions scale_;
    FitMode mode_;
};

// Moves the owner so that its sides meet the target's present sides (centred between two opposite ones);
// MoveBy only pushes it inward, so an owner already inside stays.
class MoveToBoundsConstraint : public QethGames::Kiln::Component<MoveToBoundsConstraint>,
                               public QethGames::Kiln::ILayout
{
public:
    enum class Mode : std::int32_t
    {
        MoveTo = 0,
        MoveBy = 1,
    };

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static MoveToBoundsConstraint* Create(Mode mode, BoundsTarget target);

    bool Layout() override;

    const BoundsTarget& GetTarget() const { return target_; }
    Mode GetMode() const { return mode_; }

private:
    friend struct Creation;
    MoveToBoundsConstraint(Mode mode, BoundsTarget target) : target_(std::move(target)), mode_(mode) {}

    BoundsTarget target_;
    Mode mode_;
};

// Clamps the owner's content size: below a minimum it becomes the minimum, otherwise above the maximum
// the maximum (so a minimum above the maximum wins for sizes below it).
class MinMaxSizeConstraint : public QethGames::Kiln::Component<MinMaxSizeConstraint>,
                             public QethGames::Kiln::ILayout
{
public:
    // An absent minimum is 0, an absent maximum the largest finite float. Autoreleased; null when
    // allocation or init fails.
    [[nodiscard]] static MinMaxSizeConstraint* Create(std::optional<float> minWidth,
                                                      std::optional<float> minHeight,
                                                      std::optional<float> maxWidth,
                                                      std::optional<float> maxHeight);

    bool Layout() override;

    kiln::Size GetMinimum() const { return {minWidth_, minHeight_}; }
    kiln::Size GetMaximum() const { return {maxWidth_, maxHeight_}; }

private:
    friend struct Creation;
    MinMaxSizeConstraint(float minWidth, float minHeight, float maxWidth, float maxHeight);

    float minWidth_;
    float minHeight_;
    float maxWidth_;
    float maxHeight_;
};

// The axes a resize constraint sets.
enum ResizeAxes : std::uint32_t
{
    ResizeWidth = 1,
    ResizeHeight = 2,
    ResizeBoth = 3,
};

namespace Details
{

// The owner's size on the chosen axes becomes a reference node's plus the margins; a hidden reference
// counts as 0 by 0.
template <class Self>
class ResizeToNode : public QethGames::Kiln::Component<Self>, public QethGames::Kiln::ILayout
{
public:
    kiln::Size GetMargins() const { return {marginWidth_, marginHeight_}; }
    const std::string& GetNodeName() const { return name_; }
    std::uint32_t GetAxes() const { return axes_; }

protected:
    ResizeToNode(float marginWidth, float marginHeight, std::string name, std::uint32_t axes)
        : marginWidth_(marginWidth), marginHeight_(marginHeight), name_(std::move(name)), axes_(axes)
    {
    }

    // Sets the owner's size from the reference.
    void ResizeTo(const kiln::Node* reference);

private:
    float marginWidth_;
    float marginHeight_;
    std::string name_;
    std::uint32_t axes_;
};

} // namespace Details

// The reference is the owner's first descendant of the name, laid out first. Nothing without it.
class ResizeAccordingToChildConstraint : public Details::ResizeToNode<ResizeAccordingToChildConstraint>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ResizeAccordingToChildConstraint* Create(float marginWidth, float marginHeight,
                                                                  std::string name, std::uint32_t axes);

    bool Layout() override;

private:
    friend struct Creation;
    using ResizeToNode::ResizeToNode;
};

// The reference is found anywhere below the owner's topmost ancestor, and is not laid out first.
class ResizeAccordingToNodeConstraint : public Details::ResizeToNode<ResizeAccordingToNodeConstraint>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ResizeAccordingToNodeConstraint* Create(float marginWidth, float marginHeight,
                                                                 std::string name, std::uint32_t axes);

    bool Layout() override;

private:
    friend struct Creation;
    using ResizeToNode::ResizeToNode;
};

// The owner takes what its parent leaves beside the named sibling: width with axis 1, height otherwise;
// a hidden sibling counts as 0 by 0. Nothing without the parent or the sibling.
class ResizeAccordingToSiblingConstraint
    : public QethGames::Kiln::Component<ResizeAccordingToSiblingConstraint>,
      public QethGames::Kiln::ILayout
{
public:
    static constexpr std::int32_t WidthAxis = 1;
    static constexpr std::int32_t HeightAxis = 2;

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ResizeAccordingToSiblingConstraint* Create(std::string name, float margin,
                                                                    std::int32_t axis);

    bool Layout() override;

    const std::string& GetSiblingName() const { return name_; }
    float GetMargin() const { return margin_; }
    std::int32_t GetAxis() const { return axis_; }

private:
    friend struct Creation;
    ResizeAccordingToSiblingConstraint(std::string name, float margin, std::int32_t axis)
        : name_(std::move(name)), margin_(margin), axis_(axis)
    {
    }

    std::string name_;
    float margin_;
    std::int32_t axis_;
};

} // namespace Velmora::Kiln
