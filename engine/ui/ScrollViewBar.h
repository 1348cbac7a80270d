#pragma once

#include <cstdint>

#include "engine/2d/ProtectedNode.h"
#include "engine/ui/ScrollMotion.h"

namespace kiln
{
class Sprite;
}

namespace kiln::ui
{

class ScrollView;

// The thin rounded bar a scroll view shows along its right (vertical) or bottom (horizontal) edge while
// its content moves: its length shows how much of the content is visible, its place how far it is
// scrolled; it shortens quickly when the content is pulled past an edge and fades out after the content
// stops. Built vertical (a horizontal bar is rotated by 90 degrees) from two caps and a body, its
// protected children. Driven by its scroll view (not owned), which owns it. Main thread only.
class ScrollViewBar : public ProtectedNode
{
public:
    // An autoreleased bar; null when its images cannot be made.
    [[nodiscard]] static ScrollViewBar* create(ScrollView* parent, ScrollDirection direction);

    void onEnter() override;
    // The fade after scrolling.
    void update(float dt) override;
    bool init() override;
    // The opacity the bar shows at; what is displayed changes only when it next shows or fades.
    void setOpacity(std::uint8_t opacity) override { _opacity = opacity; }
    std::uint8_t getOpacity() const override { return _opacity; }

    // Shows the bar and places it for the container's position and the overscroll.
    virtual void onScrolled(const Vec2& outOfBoundary);

    void onTouchBegan();
    void onTouchEnded();
    void setAutoHideEnabled(bool enabled);
    bool isAutoHideEnabled() const { return _autoHideEnabled; }
    void setAutoHideTime(float seconds) { _autoHideTime = seconds; }
    float getAutoHideTime() const { return _autoHideTime; }
    // (distance from the edge, space at the ends) for a vertical bar; swapped for a horizontal one.
    void setPositionFromCorner(const Vec2& position);
    Vec2 getPositionFromCorner() const;
    void setWidth(float width);
    float getWidth() const;

    // The bar's length along its track (points).
    float getLength() const { return _length; }
    Sprite* getBody() const { return _body; }
    Sprite* getUpperHalfCircle() const { return _upperHalfCircle; }
    Sprite* getLowerHalfCircle() const { return _lowerHalfCircle; }

protected:
    ScrollViewBar(ScrollView* parent, ScrollDirection direction);
    ~ScrollViewBar() override = default;

private:
    // The body image's size in points.
    Size bodyImageSize() const;

    ScrollView* _parent; // not owned: the view that owns this bar
    ScrollDirection _direction;
    Sprite* _upperHalfCircle = nullptr; // protected children
    Sprite* _lowerHalfCircle = nullptr;
    Sprite* _body = nullptr;
    std::uint8_t _opacity = 102;
    float _marginFromBoundary = 20.f;
    float _marginForLength = 20.f;
    bool _touching = false;
    bool _autoHideEnabled = true;
    float _autoHideTime = 0.2f;
    float _autoHideRemainingTime = 0.f;
    float _length = 0.f;
};

} // namespace kiln::ui
