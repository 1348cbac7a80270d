// The scroll view: children forwarded to the inner container, drags with their move history, inertia
// and bounce through the scroll motion model, programmatic scrolls and jumps, touches taken over from
// child widgets once the finger travels far enough, the event stream and the scroll bars.
//
// The inner container and the bars are protected children owned by the node tree; the out-of-boundary
// amount for a zero addition is cached until the container moves. Main thread only.
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/Touch.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/ui/ScrollViewBar.h"

namespace kiln::ui
{

namespace
{
// Defined at namespace scope so that its constructor runs during static initialisation and hands
// over the type name with a creating function, with no explicit registration call.
const ObjectFactory::TypeRecord s_scrollViewRecord("ScrollView",
                                                   [] { return static_cast<Ref*>(ScrollView::create()); });
} // namespace

// Construction has two phases: the constructor builds nothing, and `init` sets up the container
// and bars. A view whose `init` fails is deleted here and the caller gets null. A successful one
// is autoreleased, so the caller has to retain it or add it to a parent to keep it.
ScrollView* ScrollView::create()
{
    auto* view = new ScrollView();
    if (!view->init())
    {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::ScrollView() = default;

// The bars belong to the node tree, so the pointers are dropped here and not deleted.
ScrollView::~ScrollView()
{
    _verticalScrollBar = nullptr;
    _horizontalScrollBar = nullptr;
}

bool ScrollView::init()
{
    // The base set-up has to come first: `_innerContainer` is dereferenced below without a test,
    // so `initRenderer` must have created it by then.
    if (!Layout::init())
        return false;
    setTouchEnabled(true);
    setPropagateTouchEvents(false); // the view's own touches are not offered to its parent
    setClippingEnabled(true);
    // The container fills the view's area, so it must not take the touches that the view's own
    // handlers turn into drags.
    _innerContainer->setTouchEnabled(false);
    if (_scrollBarEnabled)
        initScrollBar();
    return true;
}

void ScrollView::initRenderer()
{
    Layout::initRenderer();
    _innerContainer = Layout::create();
    _innerContainer->setColor(Color3B(255, 255, 255));
    _innerContainer->setOpacity(255);
    // Cascading lets a colour or opacity given to the container reach the children placed in it.
    _innerContainer->setCascadeColorEnabled(true);
    _innerContainer->setCascadeOpacityEnabled(true);
    // The z-order 1 lies below the 2 used for the scroll bars, which keeps the bars in front of
    // the content.
    addProtectedChild(_innerContainer, 1, 1);
}

void ScrollView::onEnter()
{
    Layout::onEnter();
    // Registers `update` for each frame; without it a started automatic scroll would not advance.
    scheduleUpdate();
}

// Leaving the scene ends a drag and an automatic scroll alike, so listeners can still receive the
// two ended events from here.
void ScrollView::onExit()
{
    Layout::onExit();
    stopOverallScroll();
}

void ScrollView::update(float dt)
{
    if (_autoScroll.isRunning())
        processAutoScrolling(dt);
}

// ---- Children -----------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child)
{
    // The test has to stand here as well as in `addToContainer`, because the arguments already
    // read the child's z-order and tag.
    if (child != nullptr)
        addToContainer(child, child->getLocalZOrder(), child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder)
{
    if (child != nullptr)
        addToContainer(child, localZOrder, child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    addToContainer(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, std::string_view name)
{
    addToContainer(child, localZOrder, name);
}

// The children live in the inner container, so moving that one node scrolls them all. Each child
// takes over the view's global z-order at the moment it is added, which keeps it in the same
// global drawing layer as the view.
void ScrollView::addToContainer(Node* child, int localZOrder, int tag)
{
    if (child == nullptr)
        return;
    child->setGlobalZOrder(_globalZOrder);
    _innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addToContainer(Node* child, int localZOrder, std::string_view name)
{
    if (child == nullptr)
        return;
    child->setGlobalZOrder(_globalZOrder);
    _innerContainer->addChild(child, localZOrder, name);
}

// Lookups, counts and removals go to the inner container to match `addChild`. The container itself
// and the bars are protected children of the view, so they are neither found nor removed this way.
Node* ScrollView::getChildByTag(int tag) const
{
    return _innerContainer->getChildByTag(tag);
}

Node* ScrollView::getChildByName(std::string_view name) const
{
    return _innerContainer->getChildByName(name);
}

Vector<Node*>& ScrollView::getChildren()
{
    return _innerContainer->getChildren();
}

const Vector<Node*>& ScrollView::getChildren() const
{
    // In a const method the pointer is const but the container it points to is not, so the cast is
    // what selects the const overload.
    return static_cast<const Layout*>(_innerContainer)->getChildren();
}

long long ScrollView::getChildrenCount() const
{
    return _innerContainer->getChildrenCount();
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    _innerContainer->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren()
{
    // The version without an argument cleans the children up as well.
    removeAllChildrenWithCleanup(true);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    _innerContainer->removeAllChildrenWithCleanup(cleanup);
}

// The type is set on the container because the children to be arranged are there. `getLayoutType`
// and the focus search read it back from the same place.
void ScrollView::setLayoutType(Type type)
{
    _innerContainer->setLayoutType(type);
}

Layout::Type ScrollView::getLayoutType() const
{
    return _innerContainer->getLayoutType();
}

// Arranging here would act on the wrong node, so the request is just marked as done.
void ScrollView::doLayout()
{
    // The inner container lays out its own children.
    _doLayoutDirty = false;
}

Widget* ScrollView::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    // In a linear layout the next widget is a neighbour inside the container. For other types the
    // search goes straight to `Widget`, passing over the version of `Layout`.
    const Type type = getLayoutType();
    if (type == Type::VERTICAL || type == Type::HORIZONTAL)
        return _innerContainer->findNextFocusedWidget(direction, current);
    return Widget::findNextFocusedWidget(direction, current);
}

// ---- Geometry -----------------------------------------------------------------------------------------

void ScrollView::setDirection(Direction direction)
{
    // The direction decides which bars exist, so it is stored before they are rebuilt. NONE gets
    // both bars, like BOTH. The bars are new objects, and settings made on the old ones are not
    // copied here.
    _direction = direction;
    if (_scrollBarEnabled)
    {
        removeScrollBar();
        initScrollBar();
    }
}

// The content is kept at least as large as the view on each axis: a request of 50 × 300 in a view
// of 100 × 100 gives 100 × 300. Growing a container moves its edges around its anchor point, so
// the position is worked out again afterwards. With the anchor at 0 the example puts y at 100 −
// 300 = −200, which shows the top.
void ScrollView::setInnerContainerSize(const Size& size)
{
    const Size view = _contentSize;
    const Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    _innerContainer->setContentSize(inner);

    // Keep the left edge at the view's left and the top edge at the view's top.
    Vec2 position = _innerContainer->getPosition();
    const Vec2 anchor = _innerContainer->getAnchorPoint();
    if (_innerContainer->getLeftBoundary() != 0.f)
        position.x = anchor.x * inner.width;
    if (_innerContainer->getTopBoundary() != view.height)
        position.y = view.height - (1.f - anchor.y) * inner.height;
    setInnerContainerPosition(position);
    // The bars have to adapt to the new size even when the position did not change, and a zero
    // amount tells them that nothing is overscrolled.
    forEachBar([](ScrollViewBar* bar) { bar->onScrolled(Vec2::ZERO); });
}

const Size& ScrollView::getInnerContainerSize() const
{
    return _innerContainer->getContentSize();
}

// Each move of the container in this file ends here, which keeps the cached out-of-boundary amount
// and the events in step with the position. Setting the position on the container directly would
// leave both stale. An unchanged position returns early and sends nothing.
void ScrollView::setInnerContainerPosition(const Vec2& position)
{
    if (position == _innerContainer->getPosition())
        return;
    _innerContainer->setPosition(position);
    // Has to precede the measurement below, which would otherwise return the amount for the old
    // position.
    _outOfBoundaryAmountDirty = true;
    if (_bounceEnabled)
    {
        // The amount points back towards the view, so a positive y means that the content's top
        // edge has sunk below the view's top. Pulled past a corner, the container sends one event
        // for each axis.
        const Vec2 out = getHowMuchOutOfBoundary();
        if (out.y > 0.f)
            dispatchEvent(EventType::BOUNCE_TOP);
        if (out.y < 0.f)
            dispatchEvent(EventType::BOUNCE_BOTTOM);
        if (out.x < 0.f)
            dispatchEvent(EventType::BOUNCE_LEFT);
        if (out.x > 0.f)
            dispatchEvent(EventType::BOUNCE_RIGHT);
    }
    // Sent after the bounce events, and with bounce on or off.
    dispatchEvent(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const
{
    return _innerContainer->getPosition();
}

float ScrollView::getScrolledPercentVertical() const
{
    // The content is no smaller than the view, so the divisor is negative, or zero when there is
    // nothing to scroll.
    return verticalScrolledPercent(_innerContainer->getPosition().y,
                                   _contentSize.height - _innerContainer->getContentSize().height);
}

float ScrollView::getScrolledPercentHorizontal() const
{
    return horizontalScrolledPercent(_innerContainer->getPosition().x,
                                     _contentSize.width - _innerContainer->getContentSize().width);
}

// Moves the top and right edges with the view and grows the content where the view became larger;
// it does not shrink it. The scroll position is lost, since the container goes back to the top
// left. With a view height of 200 and a content height of 500, y becomes −300.
void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    _topBoundary = _contentSize.height;
    _rightBoundary = _contentSize.width;
    const Size inner = _innerContainer->getContentSize();
    _innerContainer->setContentSize(
        Size(std::max(inner.width, _contentSize.width), std::max(inner.height, _contentSize.height)));
    setInnerContainerPosition(Vec2(0.f, _contentSize.height - _innerContainer->getContentSize().height));
    const Vec2 out = getHowMuchOutOfBoundary();
    forEachBar([&out](ScrollViewBar* bar) { bar->onScrolled(out); });
}

// The zero addition is asked for several times per frame, so that answer alone is cached. Other
// additions are measured afresh and leave the cache as it is. The container's edges are turned
// into a box because its position depends on the anchor point.
Vec2 ScrollView::getHowMuchOutOfBoundary(const Vec2& addition)
{
    const bool zero = addition.x == 0.f && addition.y == 0.f;
    if (zero && !_outOfBoundaryAmountDirty)
        return _outOfBoundaryAmount;
    const float left = _innerContainer->getLeftBoundary();
    const float bottom = _innerContainer->getBottomBoundary();
    const Rect box(left, bottom, _innerContainer->getRightBoundary() - left,
                   _innerContainer->getTopBoundary() - bottom);
    const Vec2 amount = outOfBoundaryAmount(
        box, ScrollBounds{_leftBoundary, _rightBoundary, _topBoundary, _bottomBoundary}, addition);
    if (zero)
    {
        _outOfBoundaryAmount = amount;
        _outOfBoundaryAmountDirty = false;
    }
    return amount;
}

// ---- Moving -------------------------------------------------------------------------------------------

void ScrollView::moveInnerContainer(const Vec2& delta, bool canStartBounceBack)
{
    setInnerContainerPosition(_innerContainer->getPosition() + flattenVectorByDirection(delta));
    const Vec2 out = getHowMuchOutOfBoundary();
    forEachBar([&out](ScrollViewBar* bar) { bar->onScrolled(out); });
    // Callers pass false while a finger still drags; a bounce back started then would pull against
    // the finger.
    if (_bounceEnabled && canStartBounceBack)
        (void)startBounceBackIfNeeded(); // nothing to do when inside
}

// Applies one finger move: it adjusts the displacement at the edges, notes which edges it reaches,
// moves the container and then sends the events. A drag of 10 points becomes 5 once that axis is
// beyond its edge.
void ScrollView::scrollChildren(const Vec2& delta)
{
    Vec2 move = flattenVectorByDirection(delta);
    if (_bounceEnabled)
    {
        // Beyond an edge the content follows at half the finger's speed.
        const Vec2 out = getHowMuchOutOfBoundary();
        if (out.x != 0.f)
            move.x *= 0.5f;
        if (out.y != 0.f)
            move.y *= 0.5f;
    }
    else
        move = move + getHowMuchOutOfBoundary(move);

    // Worked out before the container moves, because the tests add the move to the old edges;
    // afterwards it would count twice. Moving up (positive y) uncovers the bottom, and moving left
    // (negative x) uncovers the right.
    bool toTop = false, toBottom = false, toLeft = false, toRight = false;
    if (move.y > 0.f && _innerContainer->getBottomBoundary() + move.y >= _bottomBoundary)
        toBottom = true;
    else if (move.y < 0.f && _innerContainer->getTopBoundary() + move.y <= _topBoundary)
        toTop = true;
    if (move.x < 0.f && _innerContainer->getRightBoundary() + move.x <= _rightBoundary)
        toRight = true;
    else if (move.x > 0.f && _innerContainer->getLeftBoundary() + move.x >= _leftBoundary)
        toLeft = true;

    moveInnerContainer(move, false);

    // A move cut down to zero sends no scrolling event. The first real move opens the drag, so a
    // plain tap sends neither the began nor the ended event.
    if (move.x != 0.f || move.y != 0.f)
    {
        if (!_scrolling)
        {
            _scrolling = true;
            dispatchEvent(EventType::SCROLLING_BEGAN);
        }
        dispatchEvent(EventType::SCROLLING);
    }
    // Sent for each move that lands on or beyond an edge, so a listener can receive the same one
    // repeatedly during an overscroll.
    if (toBottom)
        dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    if (toTop)
        dispatchEvent(EventType::SCROLL_TO_TOP);
    if (toLeft)
        dispatchEvent(EventType::SCROLL_TO_LEFT);
    if (toRight)
        dispatchEvent(EventType::SCROLL_TO_RIGHT);
}

// Replaces a scroll that is still running, without an ended event for it. The direction filter
// runs first because `AutoScroll` expects a flattened displacement. The lambda is used during the
// call and not stored, so capturing `this` is enough.
void ScrollView::startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated)
{
    _autoScroll.start(flattenVectorByDirection(deltaMove), timeInSec, attenuated,
                      _innerContainer->getPosition(),
                      [this](const Vec2& addition) { return getHowMuchOutOfBoundary(addition); });
}

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated)
{
    // The displacement is taken from the position at the start, so moving the container during the
    // scroll does not shift the destination.
    startAutoScroll(destination - _innerContainer->getPosition(), timeInSec, attenuated);
}

void ScrollView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity)
{
    startAutoScroll(deltaMove, attenuatingScrollDuration(initialVelocity), true);
}

// The out-of-boundary amount is itself the displacement back to the edge, so it serves directly as
// the scroll's delta, eased over one second. The result tells the release logic whether a bounce
// has taken the place of inertia.
bool ScrollView::startBounceBackIfNeeded()
{
    if (!_bounceEnabled)
        return false;
    const Vec2 out = getHowMuchOutOfBoundary();
    if (isOutOfBoundaryZero(out))
        return false;
    startAutoScroll(out, 1.0f, true);
    return true;
}

void ScrollView::jumpToDestination(const Vec2& destination)
{
    // A scroll left running would pull the container back onto its old path at the next update.
    // Cancelling sends no ended event.
    _autoScroll.cancel();
    // A destination beyond the edges bounces back when bounce is on. With bounce off nothing here
    // limits it, so callers have to pass a position inside the range.
    moveInnerContainer(destination - _innerContainer->getPosition(), true);
}

float ScrollView::getAutoScrollStopEpsilon() const
{
    // The tolerance within which a scroll's progress counts as complete. A larger value would end
    // scrolls sooner, with a visible jump to the target.
    return 1.1920928955078125e-07f; // FLT_EPSILON
}

// Runs once per frame while a scroll is active. `step` only computes; the container moves here,
// through `moveInnerContainer`, so events and bars follow.
void ScrollView::processAutoScrolling(float dt)
{
    const AutoScroll::Step step = _autoScroll.step(
        dt, _innerContainer->getPosition(),
        [this](const Vec2& addition) { return getHowMuchOutOfBoundary(addition); }, _bounceEnabled,
        getAutoScrollStopEpsilon());
    // Sent before the last move, so a listener still sees the previous position, while the scroll
    // already reports that it is not running.
    if (step.reachedEnd)
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
    // The difference is taken after the event, so the container lands on the computed position
    // even if a listener moved it. The last step may start a bounce back, for a scroll that ended
    // beyond an edge.
    moveInnerContainer(step.position - _innerContainer->getPosition(), step.reachedEnd);
}

// ---- Scrolls and jumps --------------------------------------------------------------------------------

void ScrollView::scrollToBottom(float time, bool attenuated)
{
    // With y at 0 the content's lower edge lies on the view's lower edge; x keeps its value.
    startAutoScrollToDestination(Vec2(_innerContainer->getPosition().x, 0.f), time, attenuated);
}

void ScrollView::scrollToTop(float time, bool attenuated)
{
    // The content is taller than the view, so this y is negative: a view of 200 and content of 500
    // give −300, which lines up the two top edges.
    startAutoScrollToDestination(Vec2(_innerContainer->getPosition().x,
                                      _contentSize.height - _innerContainer->getContentSize().height),
                                 time, attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated)
{
    startAutoScrollToDestination(Vec2(0.f, _innerContainer->getPosition().y), time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated)
{
    // The same on the other axis: a view width of 300 and a content width of 800 give x = −500.
    startAutoScrollToDestination(
        Vec2(_contentSize.width - _innerContainer->getContentSize().width, _innerContainer->getPosition().y),
        time, attenuated);
}

void ScrollView::scrollToTopLeft(float time, bool attenuated)
{
    // Corner targets need both axes free. In other directions the call does nothing and sends no
    // event, rather than scroll along one axis.
    if (_direction == Direction::BOTH)
        startAutoScrollToDestination(
            Vec2(0.f, _contentSize.height - _innerContainer->getContentSize().height), time, attenuated);
}

void ScrollView::scrollToTopRight(float time, bool attenuated)
{
    if (_direction == Direction::BOTH)
        startAutoScrollToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width,
                                          _contentSize.height - _innerContainer->getContentSize().height),
                                     time, attenuated);
}

void ScrollView::scrollToBottomLeft(float time, bool attenuated)
{
    if (_direction == Direction::BOTH)
        startAutoScrollToDestination(Vec2::ZERO, time, attenuated);
}

void ScrollView::scrollToBottomRight(float time, bool attenuated)
{
    if (_direction == Direction::BOTH)
        startAutoScrollToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width, 0.f),
                                     time, attenuated);
}

namespace
{
// (H − h) − (H − h) × p ÷ 100: percent 0 shows the top, 100 the bottom.
float verticalDestination(float view, float inner, float percent)
{
    // The inverse of `verticalScrolledPercent`. With a view of 200, content of 500 and 25 percent,
    // minY is −300 and the result is −300 + 75 = −225.
    const float minY = view - inner;
    return minY - minY * percent / 100.f;
}
// −(w − W) × p ÷ 100: percent 0 shows the left, 100 the right.
float horizontalDestination(float view, float inner, float percent)
{
    // A view of 300, content of 800 and 40 percent give −500 × 40 ÷ 100 = −200. The percent is not
    // clamped, so a value outside 0 to 100 leads beyond an edge.
    return -(inner - view) * percent / 100.f;
}
} // namespace

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated)
{
    startAutoScrollToDestination(
        Vec2(_innerContainer->getPosition().x,
             verticalDestination(_contentSize.height, _innerContainer->getContentSize().height, percent)),
        time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated)
{
    startAutoScrollToDestination(
        Vec2(horizontalDestination(_contentSize.width, _innerContainer->getContentSize().width, percent),
             _innerContainer->getPosition().y),
        time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated)
{
    // A percent for both axes has no meaning when one of them is locked, so the call is dropped.
    if (_direction != Direction::BOTH)
        return;
    startAutoScrollToDestination(
        Vec2(horizontalDestination(_contentSize.width, _innerContainer->getContentSize().width, percent.x),
             verticalDestination(_contentSize.height, _innerContainer->getContentSize().height, percent.y)),
        time, attenuated);
}

// The jumps use the same destinations as the scrolls above but arrive within the call, so their
// events are sent before it returns.
void ScrollView::jumpToBottom()
{
    jumpToDestination(Vec2(_innerContainer->getPosition().x, 0.f));
}

void ScrollView::jumpToTop()
{
    jumpToDestination(Vec2(_innerContainer->getPosition().x,
                           _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToLeft()
{
    jumpToDestination(Vec2(0.f, _innerContainer->getPosition().y));
}

void ScrollView::jumpToRight()
{
    jumpToDestination(
        Vec2(_contentSize.width - _innerContainer->getContentSize().width, _innerContainer->getPosition().y));
}

void ScrollView::jumpToTopLeft()
{
    if (_direction == Direction::BOTH)
        jumpToDestination(Vec2(0.f, _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToTopRight()
{
    if (_direction == Direction::BOTH)
        jumpToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width,
                               _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToBottomLeft()
{
    if (_direction == Direction::BOTH)
        jumpToDestination(Vec2::ZERO);
}

void ScrollView::jumpToBottomRight()
{
    if (_direction == Direction::BOTH)
        jumpToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width, 0.f));
}

void ScrollView::jumpToPercentVertical(float percent)
{
    jumpToDestination(
        Vec2(_innerContainer->getPosition().x,
             verticalDestination(_contentSize.height, _innerContainer->getContentSize().height, percent)));
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    jumpToDestination(
        Vec2(horizontalDestination(_contentSize.width, _innerContainer->getContentSize().width, percent),
             _innerContainer->getPosition().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent)
{
    // The same restriction as for the timed version.
    if (_direction != Direction::BOTH)
        return;
    jumpToDestination(
        Vec2(horizontalDestination(_contentSize.width, _innerContainer->getContentSize().width, percent.x),
             verticalDestination(_contentSize.height, _innerContainer->getContentSize().height, percent.y)));
}

// ---- Stopping -----------------------------------------------------------------------------------------

void ScrollView::stopScroll()
{
    if (!_scrolling)
        return;
    forEachBar([](ScrollViewBar* bar) { bar->onTouchEnded(); });
    _scrolling = false;
    _bePressed = false;
    (void)startBounceBackIfNeeded(); // inside the bounds nothing starts
    // Sent last, with the flags already cleared, so a listener that calls `stopScroll` again
    // returns at once.
    dispatchEvent(EventType::SCROLLING_ENDED);
}

void ScrollView::stopAutoScroll()
{
    // The test makes the ended event appear once per running scroll. Unlike the silent cancel on a
    // press or a jump, this stop is reported.
    if (!_autoScroll.isRunning())
        return;
    forEachBar([](ScrollViewBar* bar) { bar->onTouchEnded(); });
    _autoScroll.stop();
    dispatchEvent(EventType::AUTOSCROLL_ENDED);
}

void ScrollView::stopOverallScroll()
{
    // The order matters: `stopScroll` may start a bounce back, and `stopAutoScroll` then ends that
    // too. The other way round it would stay running.
    stopScroll();
    stopAutoScroll();
}

// ---- Touches ------------------------------------------------------------------------------------------

bool ScrollView::touchPoints(Touch* touch, Vec2& current, Vec2& previous) const
{
    if (_hittedByCamera == nullptr)
        return false;
    Vec3 currentHit, previousHit;
    if (!hitTest(touch->getLocation(), _hittedByCamera, &currentHit) ||
        !hitTest(touch->getPreviousLocation(), _hittedByCamera, &previousHit))
        return false;
    current = Vec2(currentHit.x, currentHit.y);
    previous = Vec2(previousHit.x, previousHit.y);
    return true;
}

void ScrollView::gatherTouchMove(const Vec2& delta)
{
    _touchHistory.gather(delta);
}

Vec2 ScrollView::calculateTouchMoveVelocity() const
{
    // A zero result, from a slow drag or an empty history, means that no inertia follows.
    return _touchHistory.releaseVelocity(_touchTotalTimeThreshold);
}

// Shared by touches on the view itself and those reported by child widgets. A press catches
// content that is still gliding. Restarting the history keeps moves of an earlier drag out of the
// new release speed.
void ScrollView::handlePressLogic(Touch*)
{
    _bePressed = true;
    _autoScroll.cancel(); // silently
    _touchHistory.start();
    forEachBar([](ScrollViewBar* bar) { bar->onTouchBegan(); });
}

void ScrollView::handleMoveLogic(Touch* touch)
{
    // Ignores moves of a touch that did not begin here or was ended by `stopScroll`.
    if (!_bePressed)
        return;
    Vec2 current, previous;
    if (!touchPoints(touch, current, previous))
        return;
    const Vec2 delta = current - previous;
    scrollChildren(delta);
    // Records the finger's own move, not the halved or cut one that the content made, so the
    // release speed reflects the finger.
    gatherTouchMove(delta);
}

// Ends a press in a fixed order: the last move, then bounce or inertia, then the bars, then the
// event. A touch that now misses the view loses its last move, but the release still takes place.
void ScrollView::handleReleaseLogic(Touch* touch)
{
    if (!_bePressed)
        return;
    Vec2 current, previous;
    if (touchPoints(touch, current, previous))
        gatherTouchMove(current - previous); // the last move counts for the speed
    _bePressed = false;

    // A bounce back has priority. Inertia started as well would replace it and carry the content
    // on from beyond the edge.
    const bool bounceBackStarted = startBounceBackIfNeeded();
    if (!bounceBackStarted && _inertiaScrollEnabled)
    {
        const Vec2 velocity = calculateTouchMoveVelocity();
        // The distance is 0.7 times the speed: 500 points per second give 350 points, over the
        // fourth root of 100, about 3.2 seconds.
        if (velocity.x != 0.f || velocity.y != 0.f)
            startAttenuatingAutoScroll(velocity * 0.7f, velocity);
    }
    forEachBar([](ScrollViewBar* bar) { bar->onTouchEnded(); });
    // Closes the drag only; a glide or bounce started above goes on and reports its own end later.
    if (_scrolling)
    {
        _scrolling = false;
        dispatchEvent(EventType::SCROLLING_ENDED);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    const bool pass = Layout::onTouchBegan(touch, event);
    // The base call comes first because `_hitted` is read here as its outcome. A touch already
    // reported by a child has been handled as a press and must not restart the history.
    if (!_isInterceptTouch && _hitted)
        handlePressLogic(touch);
    return pass;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    // While a child reports the touch, `interceptTouchEvent` does the moving; doing it here too
    // would scroll twice.
    if (!_isInterceptTouch)
        handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    if (!_isInterceptTouch)
        handleReleaseLogic(touch);
    // Reset after the test, so that the next touch starts out as the view's own.
    _isInterceptTouch = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    if (!_isInterceptTouch)
        handleReleaseLogic(touch);
    // A cancelled touch is released like a finished one, so it can also start a bounce back or
    // inertia.
    _isInterceptTouch = false;
}

// Receives the touches that land on a child widget and turns them into drags of the content once
// the finger has travelled far enough.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    // A disabled view does not scroll and hands the touch on to the base class, which gives an
    // enclosing container its chance.
    if (!_touchEnabled)
    {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    if (_direction == Direction::NONE)
        return;

    const Vec2 location = touch->getLocation();
    switch (event)
    {
    case TouchEventType::BEGAN:
        // Keeps the view's own touch handlers from processing the same finger a second time.
        _isInterceptTouch = true;
        _touchBeganPosition = location;
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED:
    {
        _touchMovePosition = location;
        // Only travel along the scroll direction counts, so a sideways slip on a button in a
        // vertical list does not take the touch from it.
        Vec2 travel = location - sender->getTouchBeganPosition();
        if (_direction == Direction::HORIZONTAL)
            travel = Vec2(std::fabs(travel.x), 0.f);
        else if (_direction == Direction::VERTICAL)
            travel = Vec2(0.f, std::fabs(travel.y));
        float scaleX = 1.f, scaleY = 1.f;
        // Without a GL view the scale stays 1 and points count as pixels.
        if (GLView* view = Director::getInstance()->getOpenGLView())
        {
            scaleX = view->getScaleX();
            scaleY = view->getScaleY();
        }
        const auto dpi = static_cast<float>(Device::getDPI());
        // Points times the view scale give pixels, and pixels divided by the DPI give inches: 20
        // points at scale 2 and 160 DPI are 0.25 inch. This makes the threshold the same finger
        // distance on any screen.
        const float inches = Vec2(travel.x * scaleX / dpi, travel.y * scaleY / dpi).length();
        // Up to the threshold the child keeps its highlight and the content stays still. The
        // distance runs from the touch's start each time, so a finger that comes back inside it
        // stops dragging until it leaves again.
        if (inches > _childFocusCancelOffsetInInch)
        {
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        }
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        _touchEndPosition = location;
        handleReleaseLogic(touch);
        // When the child does not swallow the touch, the view's own end handler can still receive
        // it. That handler has to find the flag set, to skip a second release, and clears it
        // itself.
        if (sender->isSwallowTouches())
            _isInterceptTouch = false;
        break;
    }
}

// ---- Events and bars ----------------------------------------------------------------------------------

void ScrollView::addEventListener(const ccScrollViewCallback& callback)
{
    _scrollViewEventCallback = callback;
}

// The listener for scroll events is called first, then the general one with the event as an
// integer. Either may be empty. Listeners run inside the call, so state has to be consistent
// before an event is sent.
void ScrollView::dispatchEvent(EventType event)
{
    RefPtr<ScrollView> keep(this); // a callback may remove the view from the scene
    if (_scrollViewEventCallback)
        _scrollViewEventCallback(this, event);
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(event));
}

// Covers the cases of no bar, one bar or two, so callers need no null tests of their own.
void ScrollView::forEachBar(const std::function<void(ScrollViewBar*)>& action) const
{
    if (_verticalScrollBar != nullptr)
        action(_verticalScrollBar);
    if (_horizontalScrollBar != nullptr)
        action(_horizontalScrollBar);
}

void ScrollView::initScrollBar()
{
    // The null tests make a repeated call harmless. A vertical bar is made for each direction but
    // HORIZONTAL, and a horizontal one for each but VERTICAL.
    if (_direction != Direction::HORIZONTAL && _verticalScrollBar == nullptr)
    {
        _verticalScrollBar = ScrollViewBar::create(this, Direction::VERTICAL);
        addProtectedChild(_verticalScrollBar, 2);
    }
    if (_direction != Direction::VERTICAL && _horizontalScrollBar == nullptr)
    {
        _horizontalScrollBar = ScrollViewBar::create(this, Direction::HORIZONTAL);
        addProtectedChild(_horizontalScrollBar, 2);
    }
}

void ScrollView::removeScrollBar()
{
    if (_verticalScrollBar != nullptr)
    {
        removeProtectedChild(_verticalScrollBar, true);
        // The tree may have held the last reference, so the pointer is cleared at once;
        // `forEachBar` and `initScrollBar` rely on null to mean that there is no bar.
        _verticalScrollBar = nullptr;
    }
    if (_horizontalScrollBar != nullptr)
    {
        removeProtectedChild(_horizontalScrollBar, true);
        _horizontalScrollBar = nullptr;
    }
}

void ScrollView::setScrollBarEnabled(bool enabled)
{
    if (_scrollBarEnabled == enabled)
        return;
    // Switching off destroys the bars and switching on makes new ones, so settings given to
    // earlier bars have to be applied again.
    if (_scrollBarEnabled)
        removeScrollBar();
    _scrollBarEnabled = enabled;
    if (_scrollBarEnabled)
        initScrollBar();
}

void ScrollView::setScrollBarPositionFromCorner(const Vec2& position)
{
    // This and the setters below reach the bars that exist at the moment. The view stores none of
    // these values, so a call made while the bars are disabled has no effect.
    forEachBar([&position](ScrollViewBar* bar) { bar->setPositionFromCorner(position); });
}

void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& position)
{
    if (_verticalScrollBar != nullptr)
        _verticalScrollBar->setPositionFromCorner(position);
}

void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& position)
{
    if (_horizontalScrollBar != nullptr)
        _horizontalScrollBar->setPositionFromCorner(position);
}

void ScrollView::setScrollBarWidth(float width)
{
    forEachBar([width](ScrollViewBar* bar) { bar->setWidth(width); });
}

void ScrollView::setScrollBarColor(const Color3B& color)
{
    forEachBar([&color](ScrollViewBar* bar) { bar->setColor(color); });
}

void ScrollView::setScrollBarAutoHideEnabled(bool enabled)
{
    forEachBar([enabled](ScrollViewBar* bar) { bar->setAutoHideEnabled(enabled); });
}

void ScrollView::setScrollBarAutoHideTime(float seconds)
{
    forEachBar([seconds](ScrollViewBar* bar) { bar->setAutoHideTime(seconds); });
}

// ---- Cloning ------------------------------------------------------------------------------------------

Widget* ScrollView::createCloneInstance()
{
    // Gives cloning an instance of the right type; `copySpecialProperties` fills it afterwards.
    return ScrollView::create();
}

void ScrollView::copyClonedWidgetChildren(Widget* model)
{
    Layout::copyClonedWidgetChildren(model);
}

void ScrollView::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<ScrollView*>(widget);
    // A widget of another type has none of the members read below, so nothing is copied.
    if (model == nullptr)
        return;
    Layout::copySpecialProperties(widget);
    // Set before the bars are dealt with, because the direction determines which of them are
    // created.
    setDirection(model->_direction);
    setInnerContainerPosition(model->getInnerContainerPosition());
    setInnerContainerSize(model->getInnerContainerSize());
    _topBoundary = model->_topBoundary;
    _bottomBoundary = model->_bottomBoundary;
    _leftBoundary = model->_leftBoundary;
    _rightBoundary = model->_rightBoundary;
    _bePressed = model->_bePressed;
    _childFocusCancelOffsetInInch = model->_childFocusCancelOffsetInInch;
    _touchHistory.copyFrom(model->_touchHistory);
    _touchTotalTimeThreshold = model->_touchTotalTimeThreshold;
    _scrolling = model->_scrolling;
    // Copies a scroll in progress with its start position and elapsed time, so the clone carries
    // on from the same point.
    _autoScroll = model->_autoScroll;
    _inertiaScrollEnabled = model->_inertiaScrollEnabled;
    _bounceEnabled = model->_bounceEnabled;
    _outOfBoundaryAmount = model->_outOfBoundaryAmount;
    _outOfBoundaryAmountDirty = model->_outOfBoundaryAmountDirty;
    // Assigned after the position and size, so the model's scroll listener is not called for the
    // moves made while copying.
    _scrollViewEventCallback = model->_scrollViewEventCallback;
    _eventCallback = model->_eventCallback;

    // Uses the setter rather than the field because bars have to be created or removed, not just
    // flagged.
    setScrollBarEnabled(model->_scrollBarEnabled);
    if (!_scrollBarEnabled)
        return;
    // The distance from the corner is copied for each bar, since the two can differ.
    if (_direction != Direction::HORIZONTAL && model->_verticalScrollBar != nullptr)
        setScrollBarPositionFromCornerForVertical(model->_verticalScrollBar->getPositionFromCorner());
    if (_direction != Direction::VERTICAL && model->_horizontalScrollBar != nullptr)
        setScrollBarPositionFromCornerForHorizontal(model->_horizontalScrollBar->getPositionFromCorner());
    // The remaining settings are read from one bar, the vertical one if it exists, and the setters
    // apply them to both.
    ScrollViewBar* source =
        model->_verticalScrollBar != nullptr ? model->_verticalScrollBar : model->_horizontalScrollBar;
    if (source != nullptr)
    {
        setScrollBarWidth(source->getWidth());
        setScrollBarColor(source->getColor());
        setScrollBarAutoHideEnabled(source->isAutoHideEnabled());
        setScrollBarAutoHideTime(source->getAutoHideTime());
    }
}

} // namespace kiln::ui
