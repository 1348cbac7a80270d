#pragma once

#include <functional>
#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollMotion.h"

namespace kiln::ui
{

class ScrollViewBar;

// A layout that shows a larger inner container through its own rectangle and lets the player drag it:
// finger tracking with a short history of moves, inertia after release, optional rubber-band overscroll
// that springs back, braking when an automatic scroll runs past an edge, programmatic scrolls and jumps,
// an event stream and optional scroll bars. Every child added goes into the inner container (a
// protected child, as are the bars). The automatic scroll advances in the per-frame update. Main thread
// only.
class ScrollView : public Layout
{
public:
    using Direction = ScrollDirection;

    enum class EventType
    {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        CONTAINER_MOVED = 9,
        SCROLLING_BEGAN = 10,
        SCROLLING_ENDED = 11,
        AUTOSCROLL_ENDED = 12,
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    // An autoreleased scroll view; null when `init` fails.
    [[nodiscard]] static ScrollView* create();

    // ---- Node, widget and layout overrides ---------------------------------------------------------------

    std::string getDescription() const override { return "ScrollView"; }
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view name) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(std::string_view name) const override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    long long getChildrenCount() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    void doLayout() override;

    // ---- Scroll view operations, in their virtual order --------------------------------------------------

    virtual void setDirection(Direction direction);
    virtual void stopScroll();
    virtual void stopAutoScroll();
    virtual void stopOverallScroll();
    virtual void scrollToBottom(float time, bool attenuated);
    virtual void scrollToTop(float time, bool attenuated);
    virtual void scrollToLeft(float time, bool attenuated);
    virtual void scrollToRight(float time, bool attenuated);
    virtual void scrollToTopLeft(float time, bool attenuated);
    virtual void scrollToTopRight(float time, bool attenuated);
    virtual void scrollToBottomLeft(float time, bool attenuated);
    virtual void scrollToBottomRight(float time, bool attenuated);
    virtual void scrollToPercentVertical(float percent, float time, bool attenuated);
    virtual void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    virtual void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    virtual void jumpToBottom();
    virtual void jumpToTop();
    virtual void jumpToLeft();
    virtual void jumpToRight();
    virtual void jumpToTopLeft();
    virtual void jumpToTopRight();
    virtual void jumpToBottomLeft();
    virtual void jumpToBottomRight();
    virtual void jumpToPercentVertical(float percent);
    virtual void jumpToPercentHorizontal(float percent);
    virtual void jumpToPercentBothDirection(const Vec2& percent);
    // The scroll events; the widget's generic callback is called after it with the same code.
    virtual void addEventListener(const ccScrollViewCallback& callback);
    using Widget::addEventListener;

    // ---- Geometry and state ------------------------------------------------------------------------------

    Direction getDirection() const { return _direction; }
    // Borrowed: the moving content.
    Layout* getInnerContainer() const { return _innerContainer; }
    // Never smaller than the view in either direction.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Nothing (no event) when the position is the current one.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    // 0 for an inner container no larger than the view in that direction.
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    bool isScrolling() const { return _scrolling; }
    bool isAutoScrolling() const { return _autoScroll.isRunning(); }
    const AutoScroll& getAutoScroll() const { return _autoScroll; }
    const TouchMoveHistory& getTouchMoveHistory() const { return _touchHistory; }
    // The finger travel on a child widget, in inches, after which the view takes over.
    float getChildFocusCancelOffsetInInch() const { return _childFocusCancelOffsetInInch; }

    // ---- Scroll bars -------------------------------------------------------------------------------------

    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    void setScrollBarPositionFromCorner(const Vec2& position);
    void setScrollBarPositionFromCornerForVertical(const Vec2& position);
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& position);
    void setScrollBarWidth(float width);
    void setScrollBarColor(const Color3B& color);
    void setScrollBarAutoHideEnabled(bool enabled);
    void setScrollBarAutoHideTime(float seconds);
    // Borrowed; null while absent.
    ScrollViewBar* getVerticalScrollBar() const { return _verticalScrollBar; }
    ScrollViewBar* getHorizontalScrollBar() const { return _horizontalScrollBar; }

protected:
    ScrollView();
    ~ScrollView() override;

    // ---- Hooks, in their virtual order
    // ---------------------------------------------------------------------

    virtual void initScrollBar();
    virtual void removeScrollBar();
    // The vector that, added to the container after `addition`, brings it back inside the view.
    virtual Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO);
    virtual void moveInnerContainer(const Vec2& delta, bool canStartBounceBack);
    virtual void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity);
    virtual void scrollChildren(const Vec2& delta);
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    virtual float getAutoScrollStopEpsilon() const;

    void onSizeChanged() override;
    void initRenderer() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    Vec2 flattenVectorByDirection(const Vec2& v) const { return flattenByDirection(_direction, v); }
    void startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated);
    void startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated);
    bool startBounceBackIfNeeded();
    void jumpToDestination(const Vec2& destination);
    void processAutoScrolling(float dt);
    // The release speed of the last moves (points per second); (0, 0) for a slow or timeless drag.
    Vec2 calculateTouchMoveVelocity() const;
    void dispatchEvent(EventType event);
    void markOutOfBoundaryDirty() { _outOfBoundaryAmountDirty = true; }

    Layout* _innerContainer = nullptr; // a protected child
    Direction _direction = Direction::VERTICAL;
    float _topBoundary = 0.f;
    float _bottomBoundary = 0.f;
    float _leftBoundary = 0.f;
    float _rightBoundary = 0.f;
    bool _bePressed = false;
    float _childFocusCancelOffsetInInch = 7.f / 160.f;
    TouchMoveHistory _touchHistory;
    float _touchTotalTimeThreshold = 0.5f;
    bool _scrolling = false;
    AutoScroll _autoScroll;
    bool _inertiaScrollEnabled = true;
    bool _bounceEnabled = false;
    Vec2 _outOfBoundaryAmount;
    bool _outOfBoundaryAmountDirty = true;
    bool _scrollBarEnabled = true;
    ScrollViewBar* _verticalScrollBar = nullptr;   // a protected child
    ScrollViewBar* _horizontalScrollBar = nullptr; // a protected child
    ccScrollViewCallback _scrollViewEventCallback;

    // Every form ends here: the child takes the view's global Z order and goes into the container.
    void addToContainer(Node* child, int localZOrder, int tag);
    void addToContainer(Node* child, int localZOrder, std::string_view name);

private:
    // The current and previous points of a touch in the view's space, through the accepting camera.
    bool touchPoints(Touch* touch, Vec2& current, Vec2& previous) const;
    void gatherTouchMove(const Vec2& delta);
    void forEachBar(const std::function<void(ScrollViewBar*)>& action) const;
};

} // namespace kiln::ui
