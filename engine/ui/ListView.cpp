// The list view: items kept in display order with their linear layout parameters, the inner
// container sized to fit them, the nearest-item search, scrolls and jumps to items, magnetic snapping
// after drags and flings, and the item selection events.
//
// The list holds one reference per item (the inner container holds another as their parent); the
// layout pass runs lazily on the visit that finds it dirty, and before every jump. Main thread only.
#include "engine/ui/ListView.h"

#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/LayoutParameter.h"

namespace
{
// Keeps an ordered list of item widgets beside the scroll view's children and arranges them in a
// row or column. Changes to items or settings mostly just raise a dirty flag; `doLayout` then
// renews the items' z orders and parameters, resizes the inner container and has it place them.
// Scrolls, jumps and snapping work from the resulting item edges and answer with a position, or a
// movement, for the inner container. The magnet also widens the scroll bounds and redirects
// flings. Touches that bubble up from inside an item set the selected index and raise the start
// and end events.
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{
// Built during static initialisation, pairing the type name with a creator function. The cast to
// `Ref*` gives the lambda the common return type.
const ObjectFactory::TypeRecord s_listViewRecord("ListView",
                                                 [] { return static_cast<Ref*>(ListView::create()); });
} // namespace

ListView* ListView::create()
{
    auto* view = new ListView();
    if (!view->init())
    {
        // Deleted directly, since the object has not been autoreleased yet and nothing else owns
        // it.
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ListView::ListView() = default;

ListView::~ListView()
{
    _items.clear();
    _model.reset();
}

bool ListView::init()
{
    if (!ScrollView::init())
        return false;
    setTouchEnabled(true);
    // Goes through this class's own setter, so the vertical layout type is chosen along with the
    // direction.
    setDirection(Direction::VERTICAL);
    return true;
}

// ---- Items --------------------------------------------------------------------------------------------

void ListView::afterItemAdded(Node* child)
{
    // A node that is not a widget still becomes a child of the scroll view, but gets no index and
    // no part in the item layout.
    if (auto* widget = dynamic_cast<Widget*>(child))
    {
        _items.pushBack(widget);
        onItemListChanged();
    }
}

void ListView::addChild(Node* child)
{
    if (child == nullptr)
        return;
    // The child goes to the scroll view's version first and is appended to the items afterwards,
    // always at the end. The other overloads follow the same two steps and differ in the z order,
    // tag or name they pass.
    ScrollView::addChild(child, child->getLocalZOrder(), child->getName());
    afterItemAdded(child);
}

void ListView::addChild(Node* child, int localZOrder)
{
    if (child == nullptr)
        return;
    ScrollView::addChild(child, localZOrder, child->getName());
    afterItemAdded(child);
}

void ListView::addChild(Node* child, int localZOrder, int tag)
{
    if (child == nullptr)
        return;
    ScrollView::addChild(child, localZOrder, tag);
    afterItemAdded(child);
}

void ListView::addChild(Node* child, int localZOrder, std::string_view name)
{
    if (child == nullptr)
        return;
    ScrollView::addChild(child, localZOrder, name);
    afterItemAdded(child);
}

void ListView::pushBackCustomItem(Widget* item)
{
    if (item == nullptr)
        return;
    // The item is not in the list yet, so its index is -1 and the margins set here are
    // provisional. What counts is that it has a linear parameter; the requested layout sets the
    // margins again from its real index.
    remedyLayoutParameter(item);
    addChild(item);
    requestDoLayout();
}

void ListView::insertCustomItem(Widget* item, long long index)
{
    if (item == nullptr)
        return;
    const auto count = static_cast<long long>(_items.size());
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > count)
    {
        logger.warning("list item index {} refused: the list holds {} items", index, count);
        return;
    }
    // Keeps the selection on the same item: with item 2 selected, inserting at 2 or before moves
    // it to 3, while inserting at 3 leaves it.
    if (_curSelectedIndex != -1 && index <= _curSelectedIndex)
        ++_curSelectedIndex;
    _items.insert(static_cast<std::size_t>(index), item);
    onItemListChanged();
    ScrollView::addChild(item); // the scroll view's form: not appended to the items again
    // Runs after the insertion, because the margins depend on the item's index and on whether it
    // is the last.
    remedyLayoutParameter(item);
    requestDoLayout();
}

void ListView::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr)
        return;
    if (auto* widget = dynamic_cast<Widget*>(child))
    {
        // Must be read before the erase below, after which the widget has no index.
        const long long index = getIndex(widget);
        // A widget that is not an item leaves the selection alone.
        if (_curSelectedIndex != -1 && index != -1)
        {
            // Items behind the removed one move up by one: with 4 selected, removing 1 makes it 3.
            // Removing the selected item clears the selection.
            if (_curSelectedIndex > index)
                --_curSelectedIndex;
            else if (_curSelectedIndex == index)
                _curSelectedIndex = -1;
        }
        RefPtr<Node> keep(child); // the items may hold the last reference
        _items.eraseObject(widget);
        onItemListChanged();
        ScrollView::removeChild(child, cleanup);
    }
    else
        ScrollView::removeChild(child, cleanup);
    requestDoLayout();
}

void ListView::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup)
{
    // `_items` still holds its references while the scroll view detaches the children, so the
    // items live until the clear below.
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    _curSelectedIndex = -1;
    _items.clear();
    onItemListChanged();
}

Widget* ListView::getItem(long long index) const
{
    if (index < 0 || index >= static_cast<long long>(_items.size()))
        return nullptr;
    return _items.at(static_cast<std::size_t>(index));
}

long long ListView::getIndex(const Widget* item) const
{
    return item == nullptr ? -1 : _items.getIndex(item);
}

void ListView::onItemListChanged()
{
    // The out-of-boundary amount can depend on the sizes of the first and last items, so a cached
    // one is no longer valid after a change to the list.
    markOutOfBoundaryDirty();
}

// ---- Settings -----------------------------------------------------------------------------------------

void ListView::setGravity(Gravity gravity)
{
    if (_gravity == gravity)
        return;
    _gravity = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin)
{
    if (_itemsMargin == margin)
        return;
    _itemsMargin = margin;
    requestDoLayout();
}

void ListView::setPadding(float left, float top, float right, float bottom)
{
    _leftPadding = left;
    _topPadding = top;
    _rightPadding = right;
    _bottomPadding = bottom;
    requestDoLayout();
}

void ListView::setMagneticType(MagneticType type)
{
    _magneticType = type;
    // The widened bounds in `getHowMuchOutOfBoundary` depend on the type, so the cached amount has
    // to go before the snap starts.
    markOutOfBoundaryDirty();
    startMagneticScroll();
}

void ListView::setDirection(Direction direction)
{
    switch (direction)
    {
    case Direction::VERTICAL:
        setLayoutType(Type::VERTICAL);
        break;
    case Direction::HORIZONTAL:
        setLayoutType(Type::HORIZONTAL);
        break;
    case Direction::NONE:
    // These two pass on to the scroll view but leave the layout type as it was.
    case Direction::BOTH:
        break;
    default:
        return; // not a direction
    }
    ScrollView::setDirection(direction);
}

void ListView::requestDoLayout()
{
    // Just raises the flag, so many changes in a row cost one layout pass.
    _innerContainerDoLayoutDirty = true;
}

void ListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    // The inner container takes its cross size from the view, so a resize calls for a new layout.
    requestDoLayout();
}

// ---- Layout -------------------------------------------------------------------------------------------

void ListView::remedyLayoutParameter(Widget* item)
{
    using ParameterGravity = LinearLayoutParameter::LinearGravity;
    // An existing linear parameter is changed in place; a missing one, or one of another kind, is
    // replaced by a new one at the end.
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    // Holds a reference to a newly made parameter until the item has been given it.
    RefPtr<LinearLayoutParameter> made;
    if (parameter == nullptr)
    {
        made = RefPtr<LinearLayoutParameter>(LinearLayoutParameter::create());
        parameter = made.get();
    }
    const long long index = getIndex(item);
    const auto count = static_cast<long long>(_items.size());
    const bool last = index + 1 == count;

    if (_direction == Direction::VERTICAL)
    {
        // A gravity that belongs to the other axis matches none of these branches and leaves the
        // parameter's gravity unchanged.
        if (_gravity == ListView::Gravity::LEFT)
            parameter->setGravity(ParameterGravity::LEFT);
        else if (_gravity == ListView::Gravity::RIGHT)
            parameter->setGravity(ParameterGravity::RIGHT);
        else if (_gravity == ListView::Gravity::CENTER_HORIZONTAL)
            parameter->setGravity(ParameterGravity::CENTER_HORIZONTAL);
        // The gap between two items is carried by the later one as its top margin. With a top
        // padding of 8 and an items margin of 10, the first item gets 8 above it and the following
        // ones 10.
        if (index == 0)
            parameter->setMargin(Margin(_leftPadding, _topPadding, _rightPadding, 0.f));
        else
            parameter->setMargin(
                Margin(_leftPadding, _itemsMargin, _rightPadding, last ? _bottomPadding : 0.f));
    }
    else if (_direction == Direction::HORIZONTAL)
    {
        if (_gravity == ListView::Gravity::TOP)
            parameter->setGravity(ParameterGravity::TOP);
        else if (_gravity == ListView::Gravity::BOTTOM)
            parameter->setGravity(ParameterGravity::BOTTOM);
        else if (_gravity == ListView::Gravity::CENTER_VERTICAL)
            parameter->setGravity(ParameterGravity::CENTER_VERTICAL);
        // The same scheme turned sideways: the gap is the left margin of the later item, and the
        // top and bottom paddings go to every item.
        if (index == 0)
            parameter->setMargin(Margin(_leftPadding, _topPadding, 0.f, _bottomPadding));
        else
            parameter->setMargin(
                Margin(_itemsMargin, _topPadding, last ? _rightPadding : 0.f, _bottomPadding));
    }
    if (made)
        item->setLayoutParameter(parameter);
}

void ListView::updateInnerContainerSize()
{
    const std::size_t count = _items.size();
    if (_direction == Direction::VERTICAL)
    {
        float height = 0.f;
        // `count` is unsigned, so `count - 1` would wrap to a huge number for an empty list; that
        // case keeps a length of 0.
        if (count > 0)
        {
            // Three items 40 high with a margin of 10 and paddings of 5 give 2 * 10 + 5 + 5 + 120
            // = 150. Scale counts, so an item 40 high at scale 1.5 adds 60.
            height = static_cast<float>(count - 1) * _itemsMargin + _topPadding + _bottomPadding;
            for (Widget* item : _items)
                height += item->getContentSize().height * item->getScaleY();
        }
        setInnerContainerSize(Size(_contentSize.width, height));
    }
    else if (_direction == Direction::HORIZONTAL)
    {
        float width = 0.f;
        if (count > 0)
        {
            width = static_cast<float>(count - 1) * _itemsMargin + _leftPadding + _rightPadding;
            for (Widget* item : _items)
                width += item->getContentSize().width * item->getScaleX();
        }
        setInnerContainerSize(Size(width, _contentSize.height));
    }
}

void ListView::doLayout()
{
    if (!_innerContainerDoLayoutDirty)
        return;
    int order = 0;
    for (Widget* item : _items)
    {
        // The z order follows the index, so the child order of the inner container can match the
        // order of the items.
        item->setLocalZOrder(order++);
        remedyLayoutParameter(item);
    }
    // The size has to be set before the container is laid out, because the vertical layout starts
    // from the container's top edge and would otherwise place the items from the old height.
    updateInnerContainerSize();
    _innerContainer->forceDoLayout();
    // Cleared last, so a request raised by the steps above is dropped with it and does not cause a
    // second pass.
    _innerContainerDoLayoutDirty = false;
}

// ---- Positions ----------------------------------------------------------------------------------------

Vec2 ListView::getAnchorPointByMagneticType(MagneticType type)
{
    switch (type)
    {
    case MagneticType::CENTER:
        return Vec2(0.5f, 0.5f);
    case MagneticType::BOTH_END:
        // The top left corner serves both directions: x 0 is the start of a row and y 1 the start
        // of a column.
        return Vec2(0.f, 1.f);
    case MagneticType::LEFT:
        return Vec2(0.f, 0.5f);
    case MagneticType::RIGHT:
        return Vec2(1.f, 0.5f);
    case MagneticType::TOP:
        return Vec2(0.5f, 1.f);
    case MagneticType::BOTTOM:
        return Vec2(0.5f, 0.f);
    default:
        return Vec2::ZERO;
    }
}

Vec2 ListView::calculateItemPositionWithAnchor(const Widget* item, const Vec2& itemAnchorPoint)
{
    const Size& size = item->getContentSize();
    // The point lies in the inner container's coordinates. Anchor (0.5, 1) on an item 40 high with
    // its bottom at 100 gives y = 140.
    return Vec2(item->getLeftBoundary() + size.width * itemAnchorPoint.x,
                item->getBottomBoundary() + size.height * itemAnchorPoint.y);
}

Widget* ListView::getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const
{
    // Needed before the search, since `size() - 1` would wrap for an empty list.
    if (_items.empty())
        return nullptr;
    auto distance = [&](std::size_t index) {
        return (targetPosition - calculateItemPositionWithAnchor(_items.at(index), itemAnchorPoint)).length();
    };
    // Bisection: the distance falls and then rises along the list.
    std::size_t first = 0;
    std::size_t last = _items.size() - 1;
    float firstDistance = distance(first);
    float lastDistance = distance(last);
    while (true)
    {
        // `first` and `last` bound the candidates, and each turn drops the half beside the farther
        // end. With centres at 0, 10, 20, 30 and 40 and a target of 12, the distances 12 and 28
        // move `last` to 20, then 12 and 8 move `first` to 10, and 2 against 8 picks the item at
        // 10.
        if (first == last)
            return _items.at(first);
        // Two neighbours have no middle between them, so the loop has to end here; a tie goes to
        // the earlier item.
        if (last - first == 1)
            return _items.at(firstDistance <= lastDistance ? first : last);
        const std::size_t middle = (first + last) / 2;
        const float middleDistance = distance(middle);
        if (firstDistance <= lastDistance)
        {
            last = middle;
            lastDistance = middleDistance;
        }
        else
        {
            first = middle;
            firstDistance = middleDistance;
        }
    }
}

Widget* ListView::getCenterItemInCurrentView() const
{
    // Negating the container's position turns a point of the view into container coordinates: at y
    // = -100 in a view 200 high, the view's centre lies at 100 + 100 = 200.
    const Vec2 target =
        -_innerContainer->getPosition() + Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
    return getClosestItemToPosition(target, Vec2(0.5f, 0.5f));
}

Vec2 ListView::destinationOfItem(Widget* item, const Vec2& positionRatioInView,
                                 const Vec2& itemAnchorPoint) const
{
    const Vec2 itemPosition = calculateItemPositionWithAnchor(item, itemAnchorPoint);
    // Gives the container position that brings the item's point to the wanted place in the view.
    // For a point at y = 300 and ratio 0.5 in a view 200 high, it is -(300 - 100) = -200, and 300
    // - 200 = 100 is the middle.
    return -(itemPosition -
             Vec2(_contentSize.width * positionRatioInView.x, _contentSize.height * positionRatioInView.y));
}

void ListView::jumpToItem(long long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint)
{
    Widget* item = getItem(itemIndex);
    if (item == nullptr)
        return;
    // The destination is computed from the item's edges, which are out of date while a layout is
    // pending.
    doLayout();
    Vec2 destination = destinationOfItem(item, positionRatioInView, itemAnchorPoint);
    // Without bounce nothing would pull the container back later, so the overshoot of the planned
    // move is added as a correction first.
    if (!_bounceEnabled)
        destination = destination + getHowMuchOutOfBoundary(destination - _innerContainer->getPosition());
    jumpToDestination(destination);
}

void ListView::scrollToItem(long long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint)
{
    // Uses the scroll view's default scroll time.
    scrollToItem(itemIndex, positionRatioInView, itemAnchorPoint, _scrollTime);
}

void ListView::scrollToItem(long long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float timeInSec)
{
    Widget* item = getItem(itemIndex);
    if (item == nullptr)
        return;
    startAutoScrollToDestination(destinationOfItem(item, positionRatioInView, itemAnchorPoint), timeInSec,
                                 true);
}

void ListView::jumpToBottom()
{
    // The pass resizes the inner container, so the jump works with the current extent of the
    // items. The other jumps below do the same.
    doLayout();
    ScrollView::jumpToBottom();
}

void ListView::jumpToTop()
{
    doLayout();
    ScrollView::jumpToTop();
}

void ListView::jumpToLeft()
{
    doLayout();
    ScrollView::jumpToLeft();
}

void ListView::jumpToRight()
{
    doLayout();
    ScrollView::jumpToRight();
}

void ListView::jumpToTopLeft()
{
    doLayout();
    ScrollView::jumpToTopLeft();
}

void ListView::jumpToTopRight()
{
    doLayout();
    ScrollView::jumpToTopRight();
}

void ListView::jumpToBottomLeft()
{
    doLayout();
    ScrollView::jumpToBottomLeft();
}

void ListView::jumpToBottomRight()
{
    doLayout();
    ScrollView::jumpToBottomRight();
}

void ListView::jumpToPercentVertical(float percent)
{
    doLayout();
    ScrollView::jumpToPercentVertical(percent);
}

void ListView::jumpToPercentHorizontal(float percent)
{
    doLayout();
    ScrollView::jumpToPercentHorizontal(percent);
}

void ListView::jumpToPercentBothDirection(const Vec2& percent)
{
    doLayout();
    ScrollView::jumpToPercentBothDirection(percent);
}

// ---- Magnets ------------------------------------------------------------------------------------------

void ListView::startMagneticScroll()
{
    // An empty list has no closest item, and the search would return null.
    if (_items.empty() || _magneticType == MagneticType::NONE)
        return;
    const Vec2 anchor = getAnchorPointByMagneticType(_magneticType);
    // The view's magnet point in container coordinates. The same anchor is then used on the items,
    // so that, for example, the top of an item is matched with the top of the view.
    const Vec2 magneticPosition =
        -_innerContainer->getPosition() + Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    Widget* item = getClosestItemToPosition(magneticPosition, anchor);
    scrollToItem(getIndex(item), anchor, anchor);
}

void ListView::handleReleaseLogic(Touch* touch)
{
    ScrollView::handleReleaseLogic(touch);
    // The base call may have started a fling or a bounce back, which a snap would cut short, so
    // the magnet acts only when nothing is moving.
    if (!_autoScroll.isRunning())
        startMagneticScroll();
}

Vec2 ListView::getHowMuchOutOfBoundary(const Vec2& addition)
{
    // In these cases the first and last items need no extra room, so the scroll view's plain
    // bounds apply.
    if (!_magneticAllowedOutOfBoundary || _items.empty() || _magneticType == MagneticType::NONE ||
        _magneticType == MagneticType::BOTH_END)
        return ScrollView::getHowMuchOutOfBoundary(addition);

    // The amount is cached only for a zero addition, which asks about the present position; any
    // other addition is computed afresh.
    const bool zero = addition.x == 0.f && addition.y == 0.f;
    if (zero && !_outOfBoundaryAmountDirty)
        return _outOfBoundaryAmount;

    // Widened bounds, so that the first and the last item may be snapped to the anchor.
    const Size view = _contentSize;
    const Size firstSize = _items.front()->getContentSize();
    const Size lastSize = _items.back()->getContentSize();
    Vec2 firstAdjustment, lastAdjustment;
    switch (_magneticType)
    {
    case MagneticType::CENTER:
        // For a view 200 high and end items 40 high the bounds widen by 80 at both ends, so the
        // end items can sit at 80 to 120, the middle of the view.
        firstAdjustment =
            Vec2((view.width - firstSize.width) * 0.5f, (view.height - firstSize.height) * 0.5f);
        lastAdjustment = Vec2((view.width - lastSize.width) * 0.5f, (view.height - lastSize.height) * 0.5f);
        break;
    case MagneticType::LEFT:
    case MagneticType::TOP:
        // The last item must be able to reach the leading edge: in a view 200 high, an item 40
        // high lets the container's bottom rise by a further 160. The first item reaches that edge
        // without help.
        lastAdjustment = Vec2(view.width - lastSize.width, view.height - lastSize.height);
        break;
    case MagneticType::RIGHT:
    case MagneticType::BOTTOM:
        // The mirror case: the first item must be able to reach the trailing edge, so the bound on
        // its side is moved instead.
        firstAdjustment = Vec2(view.width - firstSize.width, view.height - firstSize.height);
        break;
    default:
        break;
    }
    const ScrollBounds bounds{_leftBoundary + firstAdjustment.x, _rightBoundary - lastAdjustment.x,
                              _topBoundary - firstAdjustment.y, _bottomBoundary + lastAdjustment.y};
    const float left = _innerContainer->getLeftBoundary();
    const float bottom = _innerContainer->getBottomBoundary();
    const Rect box(left, bottom, _innerContainer->getRightBoundary() - left,
                   _innerContainer->getTopBoundary() - bottom);
    const Vec2 amount = outOfBoundaryAmount(box, bounds, addition);
    if (zero)
    {
        _outOfBoundaryAmount = amount;
        _outOfBoundaryAmountDirty = false;
    }
    return amount;
}

void ListView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity)
{
    Vec2 adjusted = deltaMove;
    if (!_items.empty() && _magneticType != MagneticType::NONE)
    {
        // Drops the part of the movement across the scroll direction before it is tested and used
        // to pick an item.
        adjusted = flattenVectorByDirection(adjusted);
        const Vec2 out = getHowMuchOutOfBoundary(adjusted);
        // Only a fling that ends inside the bounds is steered onto an item; the bounce back handles others.
        if (out.x == 0.f && out.y == 0.f)
        {
            MagneticType type = _magneticType;
            // The fling decides which edge snaps. Content moving right or down brings in earlier
            // items and snaps to the left or top; moving left or up brings in later ones and snaps
            // to the right or bottom.
            if (type == MagneticType::BOTH_END)
            {
                if (_direction == Direction::HORIZONTAL)
                    type = adjusted.x > 0.f ? MagneticType::LEFT : MagneticType::RIGHT;
                else if (_direction == Direction::VERTICAL)
                    type = adjusted.y > 0.f ? MagneticType::BOTTOM : MagneticType::TOP;
            }
            const Vec2 anchor = getAnchorPointByMagneticType(type);
            const Vec2 magneticPosition = -_innerContainer->getPosition() +
                                          Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
            // Moving the container by `adjusted` shifts the point under the magnet by the opposite
            // amount. With a top magnet, the container at y = -300 and a view 200 high, the magnet
            // is at 500, and a fling of +90 aims at 410.
            Widget* item = getClosestItemToPosition(magneticPosition - adjusted, anchor);
            // Replaces the fling's length with the one that lands exactly: if the chosen item's
            // top is at 420, the move becomes 500 - 420 = 80.
            adjusted = magneticPosition - calculateItemPositionWithAnchor(item, anchor);
        }
    }
    ScrollView::startAttenuatingAutoScroll(adjusted, initialVelocity);
}

// ---- Selection ----------------------------------------------------------------------------------------

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    ScrollView::interceptTouchEvent(event, sender, touch);
    // The base has already handled the event by now. Moves do not change the selection or raise
    // item events.
    if (!_touchEnabled || event == TouchEventType::MOVED)
        return;
    // `sender` may be nested deep inside an item, so the loop climbs until it finds the widget
    // directly under the inner container. If it meets a parent that is not a widget, or none, it
    // ends and the selection stays as it was.
    for (Widget* widget = sender; widget != nullptr;)
    {
        Node* parent = widget->getParent();
        if (parent == _innerContainer)
        {
            _curSelectedIndex = getIndex(widget);
            break;
        }
        widget = dynamic_cast<Widget*>(parent);
    }
    // The index is updated first, so a callback can read the new selection.
    if (sender->isHighlighted())
        selectedItemEvent(event);
}

void ListView::selectedItemEvent(TouchEventType event)
{
    // Every event other than BEGAN is reported as the end of the selection.
    const EventType type =
        event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START : EventType::ON_SELECTED_ITEM_END;
    RefPtr<ListView> keep(this); // a callback may remove the list from the scene
    if (_listViewEventCallback)
        _listViewEventCallback(this, type);
    // The general callback gets the same event as a plain integer, after the list's own callback.
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(type));
}

// ---- Cloning ------------------------------------------------------------------------------------------

Widget* ListView::createCloneInstance()
{
    return ListView::create();
}

void ListView::copyClonedWidgetChildren(Widget* model)
{
    auto* list = dynamic_cast<ListView*>(model);
    if (list == nullptr)
        return;
    // Goes through `pushBackCustomItem`, so the clones become items in the same order and a layout
    // is requested.
    for (Widget* item : list->_items)
        pushBackCustomItem(item->clone());
}

void ListView::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<ListView*>(widget);
    if (model == nullptr)
        return;
    ScrollView::copySpecialProperties(widget);
    // The template item is shared with the source list, not cloned; a source without one leaves
    // this list's own in place.
    if (model->_model)
        _model = model->_model;
    // The setters are used so that a changed value also requests a layout.
    setItemsMargin(model->_itemsMargin);
    setGravity(model->_gravity);
    _listViewEventCallback = model->_listViewEventCallback;
}

} // namespace kiln::ui
