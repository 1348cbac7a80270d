// The page view and its indicator: pages sized to the view, the current page following the content,
// page turns on swipes, and the row of dots that shows the current page.
//
// The indicator is a protected child of the page view and its dots are protected children of the
// indicator (the dot list holds a second reference to each). Main thread only.
#include "engine/ui/PageView.h"

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/EmbeddedImages.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{
const ObjectFactory::TypeRecord s_pageViewRecord("PageView",
                                                 [] { return static_cast<Ref*>(PageView::create()); });

constexpr const char* CIRCLE_IMAGE = "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAQAAADZc7J/"
                                     "AAAA8ElEQVRIx62VyRGCQBBF+6gWRCEmYDIQkhiBCgHhSclC8YqWzOV5oVzKAYZp3r1/"
                                     "9fpbxAIBMTsKrjx5cqVgR0wgLhCRUWOjJiPqD56xoaGPhpRZV/iSEy6crHmw5oIrF9b/"
                                     "lVeMofrJgjlnxlIy/wik+JB+mme8BExbBhm+5CJC2LE2L"
                                     "tSEQoyGWDioBA5CoRIohJtK4CYDxzNEM4GAugR1E9VjVC+"
                                     "SZpXvhCJCrjomESLvc17pDGX7bWmlh6UtpjPVCWy9zaJ0TD7qfm3pwERMz2trRVZk3K3"
                                     "BD/L34AY+dEDCniMVBkPFkT2J/b2/AIV+dRpFLOYoAAAAAElFTkSuQmCC";

// A sprite's size in points: its content size, or its texture rectangle where it has none.
Size spriteSize(const Sprite* sprite)
{
    if (sprite->getContentSize().width > 0.f && sprite->getContentSize().height > 0.f)
        return sprite->getContentSize();
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Size pixels = sprite->getTextureRect().size;
    return scale > 0.f ? Size(pixels.width / scale, pixels.height / scale) : pixels;
}

const Vec2 PAGE_CENTER(0.5f, 0.5f);
} // namespace

// ---- Indicator ----------------------------------------------------------------------------------------

PageViewIndicator* PageViewIndicator::create()
{
    auto* indicator = new PageViewIndicator();
    if (!indicator->init())
    {
        delete indicator;
        return nullptr;
    }
    indicator->autorelease();
    return indicator;
}

bool PageViewIndicator::init()
{
    if (!ProtectedNode::init())
        return false;
    _currentIndexNode = spriteFromEmbeddedImage(CIRCLE_IMAGE);
    if (_currentIndexNode == nullptr)
    {
        logger.warning("page indicator image could not be decoded");
        return false;
    }
    _currentIndexNode->setVisible(false); // until there are dots
    addProtectedChild(_currentIndexNode, 1);
    _indexNodesOpacity = 76; // the other dots show at 30 %
    return true;
}

void PageViewIndicator::setDirection(ScrollDirection direction)
{
    _direction = direction;
    rearrange();
}

void PageViewIndicator::setSpaceBetweenIndexNodes(float space)
{
    _spaceBetweenIndexNodes = space;
    rearrange();
}

void PageViewIndicator::setIndexNodesScale(float scale)
{
    _indexNodesScale = scale;
    for (Sprite* dot : _indexNodes)
        dot->setScale(scale);
    _currentIndexNode->setScale(scale);
    rearrange();
}

void PageViewIndicator::showOverlappingDot()
{
    if (_currentOverlappingIndexNode != nullptr)
    {
        _currentOverlappingIndexNode->setVisible(true);
        _currentOverlappingIndexNode = nullptr;
    }
}

void PageViewIndicator::increaseNumberOfPages()
{
    showOverlappingDot();
    Sprite* dot = spriteFromEmbeddedImage(CIRCLE_IMAGE);
    if (dot == nullptr)
    {
        logger.warning("page indicator image could not be decoded");
        return;
    }
    dot->setColor(_indexNodesColor);
    dot->setScale(_indexNodesScale);
    dot->setOpacity(_indexNodesOpacity);
    addProtectedChild(dot);
    _indexNodes.pushBack(dot);
}

void PageViewIndicator::decreaseNumberOfPages()
{
    if (_indexNodes.empty())
        return;
    showOverlappingDot();
    removeProtectedChild(_indexNodes.front(), true);
    _indexNodes.erase(0);
}

void PageViewIndicator::reset(long long numberOfTotalPages)
{
    const std::size_t target = numberOfTotalPages > 0 ? static_cast<std::size_t>(numberOfTotalPages) : 0;
    while (_indexNodes.size() < target)
    {
        const std::size_t before = _indexNodes.size();
        increaseNumberOfPages();
        if (_indexNodes.size() == before)
            break; // no dot could be made
    }
    while (_indexNodes.size() > target)
        decreaseNumberOfPages();
    rearrange();
    _currentIndexNode->setVisible(!_indexNodes.empty());
}

void PageViewIndicator::rearrange()
{
    if (_indexNodes.empty())
        return;
    const bool horizontal = _direction == ScrollDirection::HORIZONTAL;
    const Size first = spriteSize(_indexNodes.front()) * _indexNodesScale;
    const float size = horizontal ? first.width : first.height;
    const auto count = static_cast<float>(_indexNodes.size());
    const float total = size * count + _spaceBetweenIndexNodes * (count - 1.f);
    float along = size / 2.f - total / 2.f;
    for (Sprite* dot : _indexNodes)
    {
        dot->setPosition(horizontal ? Vec2(along, first.height / 2.f) : Vec2(first.width / 2.f, -along));
        along += size + _spaceBetweenIndexNodes;
    }
    if (_currentOverlappingIndexNode != nullptr)
        _currentIndexNode->setPosition(_currentOverlappingIndexNode->getPosition());
}

void PageViewIndicator::indicate(long long index)
{
    if (index < 0 || index >= static_cast<long long>(_indexNodes.size()))
        return;
    Sprite* dot = _indexNodes.at(static_cast<std::size_t>(index));
    if (dot == _currentOverlappingIndexNode)
        return;
    if (_currentOverlappingIndexNode != nullptr)
        _currentOverlappingIndexNode->setVisible(true);
    dot->setVisible(false);
    _currentOverlappingIndexNode = dot;
    _currentIndexNode->setPosition(dot->getPosition());
}

// ---- Page view ----------------------------------------------------------------------------------------

PageView* PageView::create()
{
    auto* view = new PageView();
    if (!view->init())
    {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool PageView::init()
{
    if (!ListView::init())
        return false;
    setDirection(Direction::HORIZONTAL);
    setMagneticType(MagneticType::CENTER);
    setScrollBarEnabled(false);
    return true;
}

void PageView::addPage(Widget* page)
{
    pushBackCustomItem(page);
}

void PageView::insertPage(Widget* page, long long index)
{
    insertCustomItem(page, index);
}

void PageView::remedyLayoutParameter(Widget* item)
{
    item->setContentSize(_contentSize);
    ListView::remedyLayoutParameter(item);
}

long long PageView::centerPageIndex() const
{
    return getIndex(getCenterItemInCurrentView());
}

long long PageView::getCurrentPageIndex()
{
    if (_innerContainerDoLayoutDirty)
    {
        ListView::doLayout(); // the pages' places first: the answer is the page nearest the centre
        _currentPageIndex = centerPageIndex();
    }
    return _currentPageIndex;
}

void PageView::setCurrentPageIndex(long long index)
{
    jumpToItem(index, PAGE_CENTER, PAGE_CENTER);
}

void PageView::scrollToItem(long long index)
{
    scrollToItem(index, _scrollTime);
}

void PageView::scrollToItem(long long index, float time)
{
    if (_innerContainerDoLayoutDirty)
    {
        requestDoLayout();
        doLayout();
    }
    ListView::scrollToItem(index, PAGE_CENTER, PAGE_CENTER, time < 0.f ? _scrollTime : time);
}

void PageView::setDirection(Direction direction)
{
    ListView::setDirection(direction);
    if (direction == Direction::HORIZONTAL)
        _indicatorPositionAsAnchorPoint = Vec2(0.5f, 0.1f);
    else if (direction == Direction::VERTICAL)
        _indicatorPositionAsAnchorPoint = Vec2(0.1f, 0.5f);
    if (_indicator != nullptr)
    {
        _indicator->setDirection(direction);
        refreshIndicatorPosition();
    }
}

void PageView::onSizeChanged()
{
    ListView::onSizeChanged();
    refreshIndicatorPosition();
}

void PageView::refreshIndicatorPosition()
{
    if (_indicator != nullptr)
        _indicator->setPosition(Vec2(_contentSize.width * _indicatorPositionAsAnchorPoint.x,
                                     _contentSize.height * _indicatorPositionAsAnchorPoint.y));
}

void PageView::setIndicatorEnabled(bool enabled)
{
    if (enabled == (_indicator != nullptr))
        return;
    if (!enabled)
    {
        removeProtectedChild(_indicator, true);
        _indicator = nullptr;
        return;
    }
    _indicator = PageViewIndicator::create();
    if (_indicator == nullptr)
        return;
    _indicator->setDirection(_direction);
    addProtectedChild(_indicator, 10000);
    _indicator->reset(static_cast<long long>(_items.size()));
    refreshIndicatorPosition();
    _indicator->indicate(_currentPageIndex);
}

void PageView::doLayout()
{
    if (!_innerContainerDoLayoutDirty)
        return;
    ListView::doLayout();
    if (_indicator != nullptr)
    {
        _currentPageIndex = centerPageIndex();
        _indicator->indicate(_currentPageIndex);
    }
    _innerContainerDoLayoutDirty = false;
}

void PageView::onItemListChanged()
{
    ListView::onItemListChanged();
    if (_indicator != nullptr)
        _indicator->reset(static_cast<long long>(_items.size()));
}

void PageView::moveInnerContainer(const Vec2& delta, bool canStartBounceBack)
{
    ListView::moveInnerContainer(delta, canStartBounceBack);
    _currentPageIndex = centerPageIndex();
    if (_indicator != nullptr)
        _indicator->indicate(_currentPageIndex);
}

void PageView::handlePressLogic(Touch* touch)
{
    ListView::handlePressLogic(touch);
    if (!_isTouchBegin)
    {
        _currentPageIndex = centerPageIndex();
        _isTouchBegin = true;
    }
}

void PageView::handleReleaseLogic(Touch* touch)
{
    // The scroll view's release: the list view's own snap is replaced by the page turn below.
    ScrollView::handleReleaseLogic(touch);
    if (_items.empty())
        return;

    const Vec2 velocity = flattenVectorByDirection(calculateTouchMoveVelocity());
    constexpr float SWIPE_SPEED = 500.f; // points per second
    Widget* current = getItem(_currentPageIndex);
    if (velocity.length() < SWIPE_SPEED || current == nullptr)
    {
        startMagneticScroll();
        return;
    }
    const Vec2 toCurrent = flattenVectorByDirection(destinationOfItem(current, PAGE_CENTER, PAGE_CENTER) -
                                                    _innerContainer->getPosition());
    if (velocity.x * toCurrent.x > 0.f || velocity.y * toCurrent.y > 0.f)
    {
        // The swipe goes back towards the page nearest the centre.
        startMagneticScroll();
        return;
    }
    long long index = _currentPageIndex + (velocity.x < 0.f || velocity.y > 0.f ? 1 : -1);
    index = std::clamp(index, 0LL, static_cast<long long>(_items.size()) - 1);
    _currentPageIndex = index;
    if (_innerContainerDoLayoutDirty)
    {
        requestDoLayout();
        doLayout();
    }
    ListView::scrollToItem(index, PAGE_CENTER, PAGE_CENTER, _scrollTime);
}

Widget* PageView::createCloneInstance()
{
    return PageView::create();
}

void PageView::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<PageView*>(widget);
    if (model == nullptr)
        return;
    ListView::copySpecialProperties(widget);
    _eventCallback = model->_eventCallback;
    _currentPageIndex = model->_currentPageIndex;
    _autoScrollStopEpsilon = model->_autoScrollStopEpsilon;
    _indicatorPositionAsAnchorPoint = model->_indicatorPositionAsAnchorPoint;
    _isTouchBegin = model->_isTouchBegin;
}

} // namespace kiln::ui
