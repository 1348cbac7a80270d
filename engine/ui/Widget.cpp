// The widget base: touch claiming through the visiting camera and the clipping layouts above, press
// states, propagation, callbacks, the size and position rules, flipping, layout parameters, focus and
// cloning.
//
// The widget holds its touch listener and one reference on each layout parameter; the focused widget is
// a process-wide pointer cleared by that widget's destructor. Main thread only.

#include "engine/ui/Widget.h"

#include <cfloat>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutParameter.h"

namespace kiln::ui
{

namespace
{

// Per axis, size / parent, 0 where the parent extent is not positive.
Vec2 fractionOf(const Size& size, const Size& parent)
{
    // A size of 50 x 20 in a parent of 200 x 0 gives (0.25, 0); the test avoids a division by zero
    // on either axis.
    return Vec2(parent.width > 0.0f ? size.width / parent.width : 0.0f,
                parent.height > 0.0f ? size.height / parent.height : 0.0f);
}

} // namespace

Widget* Widget::create()
{
    auto* widget = new Widget();
    if (!widget->init())
    {
        delete widget;
        return nullptr;
    }
    // The caller gets an autoreleased widget and must retain it or add it to a parent to keep it.
    widget->autorelease();
    return widget;
}

Widget::~Widget()
{
    // The listener's callbacks capture this, so it has to leave the dispatcher before the widget
    // is gone.
    setTouchEnabled(false);
    if (s_focusedWidget == this)
        s_focusedWidget = nullptr;
}

std::string Widget::getDescription() const
{
    return "Widget";
}

bool Widget::init()
{
    if (!ProtectedNode::init())
        return false;
    // Runs before the calls below, which ask for the press-state look and the renderer's size.
    initRenderer();
    setBright(true);
    onFocusChanged = [this](Widget* losing, Widget* getting) { onFocusChange(losing, getting); };
    onNextFocusedWidget = nullptr;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreContentAdaptWithSize(true);
    return true;
}

void Widget::onEnter()
{
    // Sizes and positions given as fractions are only recorded while the widget is not running;
    // this resolves them against the parent it now has. With a layout component, that component
    // does the work instead.
    if (!_usingLayoutComponent)
        updateSizeAndPosition();
    ProtectedNode::onEnter();
}

void Widget::onExit()
{
    unscheduleUpdate();
    ProtectedNode::onExit();
}

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!_visible)
        return;
    // Renderers are adapted just before drawing, so a hidden widget postpones this work until it
    // is visited while visible.
    adaptRenderers();
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
}

// ---- States ---------------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled)
{
    _enabled = enabled;
    // Enabling or disabling overwrites the bright flag as well, so a different brightness must be
    // set after this call.
    _bright = enabled;
    if (enabled)
    {
        _brightStyle = BrightStyle::NORMAL;
        onPressStateChangedToNormal();
    }
    else
    {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBright(bool bright)
{
    _bright = bright;
    if (bright)
    {
        _brightStyle = BrightStyle::NORMAL;
        onPressStateChangedToNormal();
    }
    else
    {
        onPressStateChangedToDisabled();
    }
}

void Widget::setHighlighted(bool highlighted)
{
    if (highlighted == _highlight)
        return;
    _highlight = highlighted;
    // The highlight flag is still recorded while the widget is not bright, but the look stays the
    // disabled one.
    if (!_bright)
    {
        onPressStateChangedToDisabled();
        return;
    }
    const BrightStyle style = highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL;
    // The flag and the style can differ: setBright(true) during a press resets the style to normal
    // but leaves _highlight set. Ending the press then finds the style already normal and does not
    // call the hook again.
    if (_brightStyle == style)
        return;
    _brightStyle = style;
    if (highlighted)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == _touchEnabled)
        return;
    _touchEnabled = enabled;
    if (enabled)
    {
        _touchListener.reset(EventListenerTouchOneByOne::create());
        // Each enabling makes a new listener that swallows touches, so another choice has to be
        // made again after touch was switched off and on.
        _touchListener->setSwallowTouches(true);
        _touchListener->onTouchBegan = [this](Touch* touch, Event* event)
        { return onTouchBegan(touch, event); };
        _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        _touchListener->onTouchCancelled = [this](Touch* touch, Event* event)
        { onTouchCancelled(touch, event); };
        // Scene graph priority ties the order of touch delivery to the drawing order of this node.
        if (EventDispatcher* dispatcher = getEventDispatcher())
            dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    }
    else
    {
        if (EventDispatcher* dispatcher = getEventDispatcher(); dispatcher != nullptr && _touchListener)
            dispatcher->removeEventListener(_touchListener.get());
        _touchListener = nullptr;
    }
}

bool Widget::isSwallowTouches() const
{
    return _touchListener && _touchListener->isSwallowTouches();
}

void Widget::setSwallowTouches(bool swallow)
{
    // Without a listener the value is dropped, so call this after setTouchEnabled(true).
    if (_touchListener)
        _touchListener->setSwallowTouches(swallow);
}

void Widget::addEventListener(const EventCallback& callback)
{
    _eventCallback = callback;
}

// ---- Touches --------------------------------------------------------------------------------------------

bool Widget::hitTest(const Vec2& point, const Camera* camera, Vec3* hit) const
{
    // The rectangle is in the widget's own space and the point is brought there by the inverse
    // world transform, so rotation and scale are taken into account. The hit output is optional;
    // the calls here pass null.
    const Rect rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    return isScreenPointInRect(point, camera, getWorldToNodeTransform(), rect, hit);
}

bool Widget::isClippingParentContainsPoint(const Vec2& point)
{
    // Ends up true if the walk met at least one clipping layout, even when that layout then
    // rejects the point.
    _affectByClipping = false;
    Widget* tested = this;
    Node* parent = getParent();
    while (parent != nullptr)
    {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout != nullptr && layout->isClippingEnabled())
        {
            _affectByClipping = true;
            const Camera* camera = Camera::getVisitingCamera();
            // Outside a camera's visit, the camera remembered by the last widget or layout tested
            // stands in.
            if (camera == nullptr)
                camera = tested->_hittedByCamera;
            // Every clipping layout up the tree has to contain the point, so the first miss
            // settles the answer. With no clipping layout the result is true.
            if (!layout->hitTest(point, camera, nullptr))
                return false;
            tested = layout;
        }
        parent = parent->getParent();
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    _hitted = false;
    bool considered = isVisible() && isEnabled();
    // One hidden ancestor, or one disabled widget among them, is enough to refuse the touch.
    // Ancestors that are not widgets are checked for visibility only.
    for (Node* ancestor = getParent(); considered && ancestor != nullptr; ancestor = ancestor->getParent())
    {
        if (!ancestor->isVisible())
            considered = false;
        else if (auto* widget = dynamic_cast<Widget*>(ancestor); widget != nullptr && !widget->isEnabled())
            considered = false;
    }
    if (considered)
    {
        _touchBeganPosition = touch->getLocation();
        const Camera* camera = Camera::getVisitingCamera();
        if (hitTest(_touchBeganPosition, camera, nullptr) &&
            isClippingParentContainsPoint(_touchBeganPosition))
        {
            // Kept for the moves that follow, which are tested with the camera that accepted the
            // touch.
            _hittedByCamera = camera;
            _hitted = true;
        }
    }
    // Returning false leaves the touch unclaimed, so this listener gets no move, end or cancel for
    // it.
    if (!_hitted)
        return false;
    setHighlighted(true);
    if (_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    callTouchCallback(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    _touchMovePosition = touch->getLocation();
    // The highlight follows the finger: sliding off clears it and sliding back sets it again.
    // onTouchEnded relies on this to tell a click from a cancelled press.
    setHighlighted(hitTest(_touchMovePosition, _hittedByCamera, nullptr));
    if (_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::MOVED, this, touch);
    callTouchCallback(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read before it is cleared, since it says whether the finger was last inside. A press that
    // ends outside reaches the widget's own callback as CANCELED, although its parents were sent
    // ENDED.
    const bool highlighted = _highlight;
    setHighlighted(false);
    if (highlighted)
        notifyRelease();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*)
{
    if (_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    if (Widget* parent = getWidgetParent())
    {
        // The parent borrows the camera for the length of the call, so that its own hit tests have
        // one, and is reset to null afterwards.
        parent->_hittedByCamera = _hittedByCamera;
        parent->interceptTouchEvent(event, sender, touch);
        parent->_hittedByCamera = nullptr;
    }
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    // By default the event moves on to the next widget parent with the original sender. The chain
    // ends at the first parent that is not a widget.
    propagateTouchEvent(event, sender, touch);
}

void Widget::callTouchCallback(TouchEventType type)
{
    // The callback may remove the widget from its parent; this reference keeps it alive until the
    // call returns. It may be destroyed right after, so callers touch no member from then on.
    const RefPtr<Ref> alive(this);
    if (_touchEventCallback)
        _touchEventCallback(this, type);
}

void Widget::notifyRelease()
{
    // One reference spans all three steps, because _clickEventListener is still read after the
    // touch callback, which may have dropped the widget.
    const RefPtr<Ref> alive(this);
    // Focus moves before the callbacks run, so they already see this widget as the focused one.
    if (_focusEnabled)
        requestFocus();
    if (_touchEventCallback)
        _touchEventCallback(this, TouchEventType::ENDED);
    if (_clickEventListener)
        _clickEventListener(this);
}

void Widget::cancelUpEvent()
{
    callTouchCallback(TouchEventType::CANCELED);
}

// ---- Size and position ----------------------------------------------------------------------------------

Widget* Widget::getWidgetParent() const
{
    return dynamic_cast<Widget*>(_parent);
}

Size Widget::parentContentSize() const
{
    return _parent != nullptr ? _parent->getContentSize() : Size::ZERO;
}

void Widget::setContentSize(const Size& contentSize)
{
    // This early return also ends the cascade through onSizeChanged. It leaves _customSize
    // untouched, so code that needs a particular custom size assigns it after the call.
    if (contentSize.equals(_contentSize))
        return;
    ProtectedNode::setContentSize(contentSize);
    _customSize = contentSize;
    // When the size is ignored, the request survives only in _customSize: asking for 100 x 50 with
    // a 64 x 32 renderer stores 100 x 50, while the node measures 64 x 32.
    if (!_unifySize && _ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    if (!_usingLayoutComponent && _running)
        _sizePercent = fractionOf(_customSize, parentContentSize());
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    // With a unified size the flag is not changed; the custom size is simply applied again.
    if (_unifySize)
    {
        setContentSize(_customSize);
        return;
    }
    if (_ignoreSize == ignore)
        return;
    _ignoreSize = ignore;
    setContentSize(ignore ? getVirtualRendererSize() : _customSize);
}

void Widget::updateContentSizeWithTextureSize(const Size& size)
{
    // The texture's size counts only when the size is unified or ignored; otherwise the custom
    // size is put back.
    setContentSize(_unifySize || _ignoreSize ? size : _customSize);
}

void Widget::adaptIgnoreSizeToScale9(bool scale9Enabled, bool& previousIgnoreSize)
{
    if (scale9Enabled)
    {
        // Saved before the call below clears the flag. If the size was ignored, previousIgnoreSize
        // becomes true, and switching scale 9 off later restores that.
        const bool ignoreBefore = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        previousIgnoreSize = ignoreBefore;
    }
    else
    {
        ignoreContentAdaptWithSize(previousIgnoreSize);
    }
}

void Widget::updateChildrenDisplayedRGBA()
{
    // The values do not change; setting them again makes the setters run for the children's sake.
    setColor(getColor());
    setOpacity(getOpacity());
}

void Widget::setSizeType(SizeType type)
{
    // Without a layout component only the type is recorded; the size changes at the next
    // updateSizeAndPosition.
    _sizeType = type;
    if (_usingLayoutComponent)
        getOrCreateLayoutComponent()->setUsingPercentContentSize(type == SizeType::PERCENT);
}

void Widget::setSizePercent(const Vec2& percent)
{
    // In this mode the component owns the percentages and does the layout, and _sizePercent is
    // left alone.
    if (_usingLayoutComponent)
    {
        LayoutComponent* component = getOrCreateLayoutComponent();
        component->setUsingPercentContentSize(true);
        component->setPercentContentSize(percent);
        component->refreshLayout();
        return;
    }
    _sizePercent = percent;
    // A widget that is not running keeps its custom size for now, and onEnter applies the
    // fraction. Once running, (0.5, 0.25) in a 200 x 100 parent gives 100 x 25.
    Size candidate = _customSize;
    if (_running)
    {
        const Size parent = parentContentSize();
        candidate = Size(parent.width * percent.x, parent.height * percent.y);
    }
    setContentSize(_ignoreSize ? getVirtualRendererSize() : candidate);
    // When the size is ignored, setContentSize may have stored the renderer's size here, so the
    // size worked out from the percentage is put back.
    _customSize = candidate;
}

void Widget::setPositionType(PositionType type)
{
    _positionType = type;
    if (_usingLayoutComponent)
    {
        LayoutComponent* component = getOrCreateLayoutComponent();
        component->setPositionPercentXEnabled(type != PositionType::ABSOLUTE);
        component->setPositionPercentYEnabled(type != PositionType::ABSOLUTE);
    }
}

void Widget::setPosition(const Vec2& position)
{
    if (!_usingLayoutComponent && _running)
    {
        if (Widget* parent = getWidgetParent())
        {
            const Size& size = parent->getContentSize();
            // If either extent is zero, both fractions become zero, unlike fractionOf, which
            // treats each axis by itself. Position (50, 25) in a 200 x 100 parent gives (0.25,
            // 0.25).
            _positionPercent = size.width > 0.0f && size.height > 0.0f
                                   ? Vec2(position.x / size.width, position.y / size.height)
                                   : Vec2::ZERO;
        }
    }
    ProtectedNode::setPosition(position);
}

void Widget::setPositionPercent(const Vec2& percent)
{
    if (_usingLayoutComponent)
    {
        LayoutComponent* component = getOrCreateLayoutComponent();
        component->setPositionPercentX(percent.x);
        component->setPositionPercentY(percent.y);
        component->refreshLayout();
        return;
    }
    // Without a running widget parent the fraction is only stored, and the position stays as it
    // is.
    _positionPercent = percent;
    if (_running)
    {
        if (Widget* parent = getWidgetParent())
        {
            const Size& size = parent->getContentSize();
            setPosition(Vec2(size.width * percent.x, size.height * percent.y));
        }
    }
}

const Vec2& Widget::getPositionPercent()
{
    if (_usingLayoutComponent)
    {
        LayoutComponent* component = getOrCreateLayoutComponent();
        // The stored copy is refreshed on each call so that a reference can be returned; a later
        // call overwrites what an earlier reference shows.
        _positionPercent = Vec2(component->getPositionPercentX(), component->getPositionPercentY());
    }
    return _positionPercent;
}

void Widget::updateSizeAndPosition()
{
    updateSizeAndPosition(parentContentSize());
}

void Widget::updateSizeAndPosition(const Size& parentSize)
{
    if (_sizeType == SizeType::ABSOLUTE)
    {
        setContentSize(_ignoreSize ? getVirtualRendererSize() : _customSize);
        // Computed here as well because setContentSize skips it when the size is unchanged or the
        // widget is not yet running.
        _sizePercent = fractionOf(_customSize, parentSize);
    }
    else
    {
        // The fraction leads and the size follows: with (0.5, 0.5), a parent growing from 200 x
        // 100 to 400 x 100 takes the widget from 100 x 50 to 200 x 50.
        const Size candidate(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
        setContentSize(_ignoreSize ? getVirtualRendererSize() : candidate);
        _customSize = candidate;
    }

    Vec2 position = getPosition();
    if (_positionType == PositionType::ABSOLUTE)
    {
        // For an absolute position the coordinates stay and the fraction is derived from them; the
        // other branch works the opposite way.
        _positionPercent = parentSize.width > 0.0f && parentSize.height > 0.0f
                               ? Vec2(position.x / parentSize.width, position.y / parentSize.height)
                               : Vec2::ZERO;
    }
    else
    {
        position = Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y);
    }
    setPosition(position);
}

void Widget::onSizeChanged()
{
    if (_usingLayoutComponent)
        return;
    // A size change travels down the tree: each child widget lays itself out against the new size
    // and, if its own size changes, does the same for its children.
    for (Node* child : _children)
    {
        if (auto* widget = dynamic_cast<Widget*>(child))
            widget->updateSizeAndPosition(_contentSize);
    }
}

float Widget::getLeftBoundary() const
{
    return getBoundingBox().origin.x;
}

float Widget::getBottomBoundary() const
{
    return getBoundingBox().origin.y;
}

float Widget::getRightBoundary() const
{
    const Rect box = getBoundingBox();
    return box.origin.x + box.size.width;
}

float Widget::getTopBoundary() const
{
    const Rect box = getBoundingBox();
    return box.origin.y + box.size.height;
}

LayoutComponent* Widget::getOrCreateLayoutComponent()
{
    return LayoutComponent::findOrCreate(this);
}

// ---- Flipping and scale ---------------------------------------------------------------------------------

void Widget::setFlippedX(bool flippedX)
{
    // Read before the flag changes, then written back under the new flag, so callers see the same
    // scale. A scale of 2 still reads 2 after flipping, while the node underneath holds -2.
    const float scale = getScaleX();
    _flippedX = flippedX;
    setScaleX(scale);
}

void Widget::setFlippedY(bool flippedY)
{
    const float scale = getScaleY();
    _flippedY = flippedY;
    setScaleY(scale);
}

void Widget::setScaleX(float scaleX)
{
    // The sign is put in here and taken out in getScaleX. Code that goes straight to ProtectedNode
    // sees the mirrored value.
    ProtectedNode::setScaleX(_flippedX ? -scaleX : scaleX);
}

float Widget::getScaleX() const
{
    const float scale = ProtectedNode::getScaleX();
    return _flippedX ? -scale : scale;
}

void Widget::setScaleY(float scaleY)
{
    ProtectedNode::setScaleY(_flippedY ? -scaleY : scaleY);
}

float Widget::getScaleY() const
{
    const float scale = ProtectedNode::getScaleY();
    return _flippedY ? -scale : scale;
}

void Widget::setScale(float scale)
{
    setScaleX(scale);
    setScaleY(scale);
    setScaleZ(scale);
}

void Widget::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

float Widget::getScale() const
{
    // Only the horizontal scale is reported, even when the two axes differ.
    return getScaleX();
}

// ---- Layout parameters ----------------------------------------------------------------------------------

void Widget::setLayoutParameter(LayoutParameter* parameter)
{
    if (parameter == nullptr)
        return;
    const int type = static_cast<int>(parameter->getLayoutType());
    // One parameter is kept per type: a new one replaces its own kind, leaves the others in place
    // and becomes the current one.
    _layoutParameterDictionary[type] = RefPtr<LayoutParameter>(parameter);
    _layoutParameterType = type;
}

LayoutParameter* Widget::getLayoutParameterByType(int type) const
{
    const auto found = _layoutParameterDictionary.find(type);
    return found != _layoutParameterDictionary.end() ? found->second.get() : nullptr;
}

LayoutParameter* Widget::getLayoutParameter() const
{
    return getLayoutParameterByType(_layoutParameterType);
}

// ---- Focus ----------------------------------------------------------------------------------------------

void Widget::setFocused(bool focused)
{
    _focused = focused;
    // Another widget's flag is not cleared here; onFocusChange handles both sides. On losing
    // focus, the shared pointer is reset only if it still names this widget, so a newer holder is
    // not wiped out.
    if (focused)
        s_focusedWidget = this;
    else if (s_focusedWidget == this)
        s_focusedWidget = nullptr;
}

void Widget::onFocusChange(Widget* losing, Widget* getting)
{
    // The loser goes first, as its setFocused(false) may reset the shared pointer that the winner
    // then sets.
    if (losing != nullptr)
        losing->setFocused(false);
    if (getting != nullptr)
        getting->setFocused(true);
}

void Widget::requestFocus()
{
    if (this == s_focusedWidget)
        return;
    dispatchFocusEvent(s_focusedWidget, this);
}

void Widget::dispatchFocusEvent(Widget* losing, Widget* getting)
{
    // A caller may name a widget that no longer has focus; the one that really holds it takes its
    // place.
    if (losing != nullptr && !losing->isFocused())
        losing = s_focusedWidget;
    if (getting == losing)
        return;
    if (getting != nullptr && getting->onFocusChanged)
        getting->onFocusChanged(losing, getting);
    // By default both callbacks reach onFocusChange with the same pair. The second run changes
    // nothing, because the shared pointer already names the new widget.
    if (losing != nullptr && losing->onFocusChanged)
        losing->onFocusChanged(losing, getting);
    EventFocus event(losing, getting);
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher())
        dispatcher->dispatchEvent(&event);
}

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    // A non-null answer from this handler takes precedence over the layouts, and focus moves at
    // once.
    if (onNextFocusedWidget && onNextFocusedWidget(direction) != nullptr)
    {
        Widget* next = onNextFocusedWidget(direction);
        dispatchFocusEvent(this, next);
        return next;
    }
    auto* currentLayout = dynamic_cast<Layout*>(current);
    // A plain widget without focus has nowhere to search from, so the current one is handed back.
    if (!_focused && currentLayout == nullptr)
        return current;
    // A parent layout chooses among its children, so it is asked first; a layout with no layout
    // above it searches by itself.
    if (auto* parent = dynamic_cast<Layout*>(_parent))
        return parent->findNextFocusedWidget(direction, current);
    if (currentLayout != nullptr)
        return currentLayout->findNextFocusedWidget(direction, current);
    return current;
}

// ---- Cloning --------------------------------------------------------------------------------------------

Widget* Widget::clone()
{
    Widget* clone = createCloneInstance();
    if (clone == nullptr)
        return nullptr;
    // Properties are copied before the children, so the children are added to a clone that already
    // has its size and settings.
    clone->copyProperties(this);
    clone->copyClonedWidgetChildren(this);
    return clone;
}

Widget* Widget::createCloneInstance()
{
    return Widget::create();
}

void Widget::copyClonedWidgetChildren(Widget* model)
{
    for (Node* child : model->getChildren())
    {
        // Only children that are widgets are cloned, each with its own subtree; other nodes are
        // left out.
        if (auto* widget = dynamic_cast<Widget*>(child))
        {
            if (Widget* copy = widget->clone())
                addChild(copy);
        }
    }
}

void Widget::copyProperties(Widget* model)
{
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    // Must follow setEnabled, which overwrites the bright flag.
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setLocalZOrder(model->getLocalZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    // Assigned directly, since ignoreContentAdaptWithSize would also resize the clone.
    _ignoreSize = model->_ignoreSize;
    setContentSize(model->_contentSize);
    // Comes after setContentSize, which writes the size it was given into _customSize.
    _customSize = model->_customSize;
    _sizeType = model->_sizeType;
    _sizePercent = model->_sizePercent;
    _positionType = model->_positionType;
    _positionPercent = model->_positionPercent;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    // The scale copied above is the one without the mirror sign, and setFlippedX adds the sign
    // while keeping that value.
    setFlippedX(model->isFlippedX());
    setFlippedY(model->isFlippedY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    _touchEventCallback = model->_touchEventCallback;
    _clickEventListener = model->_clickEventListener;
    _focused = model->_focused;
    _focusEnabled = model->_focusEnabled;
    _propagateTouchEvents = model->_propagateTouchEvents;
    copySpecialProperties(model);
    // In type order, so that relative wins over linear as the current type.
    for (int type = 0; type <= static_cast<int>(LayoutParameter::Type::RELATIVE); ++type)
    {
        if (LayoutParameter* parameter = model->getLayoutParameterByType(type))
            setLayoutParameter(parameter->clone());
    }
}

} // namespace kiln::ui
