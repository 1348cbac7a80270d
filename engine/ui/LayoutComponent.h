#pragma once

#include <string>
#include <string_view>

#include "engine/2d/Component.h"
#include "engine/math/Rect.h"

namespace kiln
{
class Node;
}

namespace kiln::ui
{

class Widget;

// Pins its node to the edges of the parent or to fractions of the parent's size; `refreshLayout` resizes
// and places the node and carries the refresh down to the children's components. The fraction setters
// apply their value at once when the node has a parent; the edge and margin setters only store.
// Main thread only.
class LayoutComponent : public Component
{
public:
    static constexpr std::string_view COMPONENT_NAME = "__ui_layout";

    enum class HorizontalEdge
    {
        None = 0,
        Left = 1,
        Right = 2,
        Center = 3,
    };
    enum class VerticalEdge
    {
        None = 0,
        Bottom = 1,
        Top = 2,
        Center = 3,
    };

    // An autoreleased component, not attached.
    [[nodiscard]] static LayoutComponent* create();
    // Borrowed: the node's component, made and added when missing; null when it cannot be made.
    static LayoutComponent* findOrCreate(Node* node);
    bool init() override;

    void setUsingPercentContentSize(bool using_);
    bool isUsingPercentContentSize() const { return _usingPercentWidth && _usingPercentHeight; }
    void setPercentContentSize(const Vec2& percent);
    Vec2 getPercentContentSize() const { return Vec2(_percentWidth, _percentHeight); }
    void setPercentWidth(float percentWidth);
    float getPercentWidth() const { return _percentWidth; }
    void setPercentHeight(float percentHeight);
    float getPercentHeight() const { return _percentHeight; }
    void setPercentWidthEnabled(bool enabled);
    bool isPercentWidthEnabled() const { return _usingPercentWidth; }
    void setPercentHeightEnabled(bool enabled);
    bool isPercentHeightEnabled() const { return _usingPercentHeight; }

    void setPositionPercentXEnabled(bool enabled);
    bool isPositionPercentXEnabled() const { return _usingPositionPercentX; }
    void setPositionPercentYEnabled(bool enabled);
    bool isPositionPercentYEnabled() const { return _usingPositionPercentY; }
    void setPositionPercentX(float percent);
    float getPositionPercentX() const { return _positionPercentX; }
    void setPositionPercentY(float percent);
    float getPositionPercentY() const { return _positionPercentY; }

    void setHorizontalEdge(HorizontalEdge edge);
    HorizontalEdge getHorizontalEdge() const { return _horizontalEdge; }
    void setVerticalEdge(VerticalEdge edge);
    VerticalEdge getVerticalEdge() const { return _verticalEdge; }
    void setLeftMargin(float margin) { _leftMargin = margin; }
    float getLeftMargin() const { return _leftMargin; }
    void setRightMargin(float margin) { _rightMargin = margin; }
    float getRightMargin() const { return _rightMargin; }
    void setTopMargin(float margin) { _topMargin = margin; }
    float getTopMargin() const { return _topMargin; }
    void setBottomMargin(float margin) { _bottomMargin = margin; }
    float getBottomMargin() const { return _bottomMargin; }

    void setStretchWidthEnabled(bool enabled);
    bool isStretchWidthEnabled() const { return _usingStretchWidth; }
    void setStretchHeightEnabled(bool enabled);
    bool isStretchHeightEnabled() const { return _usingStretchHeight; }

    // Places and sizes the owner against its parent, then refreshes the subtree.
    void refreshLayout();

    // A refresh of an owner's subtree that replaces the children's refresh for the owners it handles
    // (the page view lays out and refreshes its pages); returns false for other owners.
    using SubtreeRefresh = bool (*)(Node* owner);
    static void setSubtreeRefresh(SubtreeRefresh refresh) { s_subtreeRefresh = refresh; }

protected:
    LayoutComponent() = default;

private:
    void refreshHorizontalMargin();
    void refreshVerticalMargin();

    HorizontalEdge _horizontalEdge = HorizontalEdge::None;
    VerticalEdge _verticalEdge = VerticalEdge::None;
    float _leftMargin = 0.0f;
    float _rightMargin = 0.0f;
    float _bottomMargin = 0.0f;
    float _topMargin = 0.0f;
    bool _usingPositionPercentX = false;
    float _positionPercentX = 0.0f;
    bool _usingPositionPercentY = false;
    float _positionPercentY = 0.0f;
    bool _usingStretchWidth = false;
    bool _usingStretchHeight = false;
    float _percentWidth = 0.0f;
    bool _usingPercentWidth = false;
    float _percentHeight = 0.0f;
    bool _usingPercentHeight = false;

    static SubtreeRefresh s_subtreeRefresh;
};

// Free functions of the widgets: the recursive layout refresh with its process-wide switch, search by
// action tag, UTF-8 substrings and the clamping of cap insets to a texture.
namespace Helper
{
// Refreshes the layout components of the node's children (nothing while the layout system is off).
void doLayout(Node* rootNode);
void changeLayoutSystemActiveState(bool active);
bool isLayoutSystemActive();
// Borrowed: the root or the first widget below it (through widgets only) with the tag; null when none.
Widget* seekActionWidgetByActionTag(Widget* root, int tag);
// Code points from `start`, at most `length` of them; empty when start is past the end or the text is not
// valid UTF-8.
std::string getSubStringOfUTF8String(const std::string& text, std::string::size_type start,
                                     std::string::size_type length);
// Insets wider or taller than the texture become a one-point band at its middle (zero for an empty one).
Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);
} // namespace Helper

} // namespace kiln::ui
