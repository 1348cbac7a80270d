#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <tsl/robin_map.h>

#include "engine/2d/ProtectedNode.h"
#include "engine/base/EventListener.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec3.h"
#include "engine/ui/LayoutParameter.h"

namespace kiln
{
class Camera;
class Touch;
class Event;
} // namespace kiln

namespace kiln::ui
{

class LayoutComponent;

// What a layout manager asks of a child: its current layout parameter (borrowed, null when none).
class LayoutParameterProtocol
{
public:
    virtual ~LayoutParameterProtocol() = default;
    virtual LayoutParameter* getLayoutParameter() const = 0;
};

// The base of every UI control: a protected node whose protected children are its renderers, with touch
// handling through its own one-by-one listener (hit test through the visiting camera and every clipping
// layout above, press states, propagation to the parent widget, touch, click and event callbacks), size
// and position in points or as fractions of the parent, the ignore-size and unify-size rules, flipping by
// negative scale, layout parameters, process-wide focus and cloning. Main thread only.
class Widget : public ProtectedNode, public LayoutParameterProtocol
{
public:
    enum class FocusDirection
    {
        LEFT = 0,
        RIGHT = 1,
        UP = 2,
        DOWN = 3,
    };
    enum class PositionType
    {
        ABSOLUTE = 0,
        PERCENT = 1,
    };
    enum class SizeType
    {
        ABSOLUTE = 0,
        PERCENT = 1,
    };
    enum class TouchEventType
    {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELED = 3,
    };
    // How an image is named: a file path, or a frame name of the sprite-frame cache.
    enum class TextureResType
    {
        LOCAL = 0,
        PLIST = 1,
    };
    enum class BrightStyle
    {
        NONE = -1,
        NORMAL = 0,
        HIGHLIGHT = 1,
    };

    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;
    using EventCallback = std::function<void(Ref*, int)>;

    // An autoreleased widget; null when `init` fails.
    [[nodiscard]] static Widget* create();

    // ---- Node overrides -----------------------------------------------------------------------------------

    std::string getDescription() const override;
    void setScaleX(float scaleX) override;
    float getScaleX() const override;
    void setScaleY(float scaleY) override;
    float getScaleY() const override;
    void setScale(float scale) override;
    float getScale() const override;
    void setScale(float scaleX, float scaleY) override;
    using Node::setPosition;
    void setPosition(const Vec2& position) override;
    void setContentSize(const Size& contentSize) override;
    void onEnter() override;
    void onExit() override;
    // Nothing when invisible; otherwise `adaptRenderers`, then the protected node's visit.
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using ProtectedNode::visit;
    // The node's initialisation, `initRenderer`, the normal look, the focus handler, anchor (0.5, 0.5)
    // and ignoring the custom size.
    bool init() override;

    // ---- Widget operations, in their virtual order
    // ----------------------------------------------------------

    virtual void setEnabled(bool enabled);
    virtual void setTouchEnabled(bool enabled);
    // The generic event callback (sender, event code) fired by subclasses.
    virtual void addEventListener(const EventCallback& callback);
    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return _flippedY; }
    virtual void setSizePercent(const Vec2& percent);
    virtual Size getLayoutSize() { return _contentSize; }
    // The point (scene coordinates) against the content rectangle through the camera; `hit` receives the
    // point in node coordinates when given.
    virtual bool hitTest(const Vec2& point, const Camera* camera, Vec3* hit) const;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    LayoutParameter* getLayoutParameter() const override;
    // Ignoring: the content size follows `getVirtualRendererSize`; otherwise it is the custom size. With
    // unify size on, only the custom size is applied again.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    // Borrowed: the node that draws the widget (the widget itself here).
    virtual Node* getVirtualRenderer() { return this; }
    // The renderer's natural size; the widget's content size here.
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    // The widget that takes the focus for a move in the direction (borrowed); may move the focus.
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    // Passes a touch event up the chain of parent widgets; scroll views handle it.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    // ---- States -----------------------------------------------------------------------------------------

    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlight; }
    BrightStyle getBrightStyle() const { return _brightStyle; }
    bool isTouchEnabled() const { return _touchEnabled; }
    // The listener's swallow flag; false without a listener.
    bool isSwallowTouches() const;
    void setSwallowTouches(bool swallow);
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setLayoutComponentEnabled(bool enabled) { _usingLayoutComponent = enabled; }
    bool isLayoutComponentEnabled() const { return _usingLayoutComponent; }
    void setUnifySizeEnabled(bool enabled) { _unifySize = enabled; }
    bool isUnifySizeEnabled() const { return _unifySize; }
    bool isAffectedByClipping() const { return _affectByClipping; }

    // ---- Callbacks --------------------------------------------------------------------------------------

    void addTouchEventListener(const TouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickEventListener = callback; }

    // ---- Size and position ------------------------------------------------------------------------------

    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    const Size& getCustomSize() const { return _customSize; }
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return _sizeType; }
    const Vec2& getSizePercent() const { return _sizePercent; }
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent();
    // Resolves the size and position rules against the parent's size (see the widget notes).
    void updateSizeAndPosition(const Size& parentSize);
    void updateSizeAndPosition();
    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    // Applies the widget's own colour and opacity again, so that new renderers take them.
    void updateChildrenDisplayedRGBA();
    // Borrowed: the node's layout component, made and added when missing.
    LayoutComponent* getOrCreateLayoutComponent();

    // ---- Layout parameters ------------------------------------------------------------------------------

    // Replaces the parameter of the same type (null is ignored) and makes its type the current one.
    void setLayoutParameter(LayoutParameter* parameter);
    // Borrowed: the stored parameter of that type, or null.
    LayoutParameter* getLayoutParameterByType(int type) const;

    // ---- Focus ------------------------------------------------------------------------------------------

    bool isFocused() const { return _focused; }
    void setFocused(bool focused);
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enabled) { _focusEnabled = enabled; }
    void requestFocus();
    void dispatchFocusEvent(Widget* losing, Widget* getting);
    // Borrowed: the focused widget of the process, or null.
    static Widget* getCurrentFocusedWidget() { return s_focusedWidget; }

    // Called on both widgets when the focus moves (losing, getting); `init` binds the default handler.
    std::function<void(Widget*, Widget*)> onFocusChanged;
    // The user's focus navigation; returns a borrowed widget or null.
    std::function<Widget*(FocusDirection)> onNextFocusedWidget;

    // ---- Cloning ----------------------------------------------------------------------------------------

    // An autoreleased copy of the widget and its widget children.
    [[nodiscard]] Widget* clone();
    void copyProperties(Widget* model);

    // The camera through which the current touch hit (borrowed), null between touches.
    const Camera* getHittedByCamera() const { return _hittedByCamera; }
    void setHittedByCamera(const Camera* camera) { _hittedByCamera = camera; }

protected:
    Widget() = default;
    ~Widget() override;

    // ---- Hooks, in their virtual order --------------------------------------------------------------------

    virtual void onSizeChanged();
    virtual void initRenderer() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // A release inside the widget: focus, then the touch callback (ended), then the click callback.
    virtual void notifyRelease();
    virtual void cancelUpEvent();
    virtual void adaptRenderers() {}
    // A fresh autoreleased widget of the same class.
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* /*model*/) {}
    virtual void copyClonedWidgetChildren(Widget* model);

    // Ends a renderer change: with unify size or ignore size on the size is applied, else the custom size.
    void updateContentSizeWithTextureSize(const Size& size);
    // Nine-slice scaling switched on: the custom size applies and `previousIgnoreSize` keeps the ignore-size
    // flag that was in force; switched off: that flag is restored.
    void adaptIgnoreSizeToScale9(bool scale9Enabled, bool& previousIgnoreSize);
    // The parent's content size: the parent widget's or the plain parent's; zero without a parent.
    Size parentContentSize() const;
    // Borrowed: the parent when it is a widget.
    Widget* getWidgetParent() const;
    // The default focus handler: clears the losing widget's flag, sets the getting one's.
    void onFocusChange(Widget* losing, Widget* getting);
    // Whether the point lies in every clipping layout above the widget.
    bool isClippingParentContainsPoint(const Vec2& point);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void callTouchCallback(TouchEventType type);

    bool _usingLayoutComponent = false;
    bool _unifySize = false;
    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _highlight = false;
    bool _affectByClipping = false;
    bool _ignoreSize = false;
    bool _propagateTouchEvents = true;
    BrightStyle _brightStyle = BrightStyle::NONE;
    SizeType _sizeType = SizeType::ABSOLUTE;
    PositionType _positionType = PositionType::ABSOLUTE;
    int _actionTag = 0;
    Size _customSize;
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    bool _hitted = false;
    const Camera* _hittedByCamera = nullptr;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    tsl::robin_map<int, RefPtr<LayoutParameter>> _layoutParameterDictionary;
    int _layoutParameterType = 0;
    bool _focused = false;
    bool _focusEnabled = true;
    TouchCallback _touchEventCallback;
    ClickCallback _clickEventListener;
    EventCallback _eventCallback;
    std::string _callbackType;
    std::string _callbackName;

private:
    inline static Widget* s_focusedWidget = nullptr;
};

} // namespace kiln::ui
