// The slider: its bar, progress bar and ball, the percent from touches on ball or bar, the events, the
// fits of the bars and cloning.

#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/Touch.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Scale9Sprite.h"

namespace kiln::ui
{

namespace
{

// The ball's higher z puts it in front of both bars, which share one z.
constexpr int BAR_Z = -2;
constexpr int BALL_Z = -1;
constexpr int RENDERER_TAG = -1;

// Built during static initialisation. The creator hands out an autoreleased slider, so whoever
// asks for one must retain it to keep it.
const ObjectFactory::TypeRecord s_sliderType("Slider", [] { return static_cast<Ref*>(Slider::create()); });

// The rectangle is in the renderer's own space and the transform brings the point there, so
// scaling and position of the bar or ball count without extra arithmetic.
bool hitsRenderer(const Node* renderer, const Vec2& point, const Camera* camera)
{
    const Size& size = renderer->getContentSize();
    return isScreenPointInRect(point, camera, renderer->getWorldToNodeTransform(),
                               Rect(0.0f, 0.0f, size.width, size.height), nullptr);
}

} // namespace

Slider* Slider::create()
{
    auto* slider = new Slider();
    if (!slider->init())
    {
        // Not yet autoreleased at this point, so a failed slider is deleted directly.
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

Slider::Slider()
{
    setTouchEnabled(true);
}

std::string Slider::getDescription() const
{
    return "Slider";
}

bool Slider::init()
{
    return Widget::init();
}

void Slider::initRenderer()
{
    _barRenderer = Scale9Sprite::create();
    _progressBarRenderer = Scale9Sprite::create();
    _barRenderer->setScale9Enabled(false);
    _progressBarRenderer->setScale9Enabled(false);
    // Anchored at the middle of its left edge, so a change of width moves only the right end.
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(_barRenderer, BAR_Z, RENDERER_TAG);
    addProtectedChild(_progressBarRenderer, BAR_Z, RENDERER_TAG);

    _slidBallNormalRenderer = Scale9Sprite::create();
    _slidBallPressedRenderer = Scale9Sprite::create();
    _slidBallDisabledRenderer = Scale9Sprite::create();
    for (Scale9Sprite* ball : {_slidBallNormalRenderer, _slidBallPressedRenderer, _slidBallDisabledRenderer})
        ball->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    // One plain node carries the three ball faces. updateVisualSlider moves this node alone, and
    // the press states only switch which face is visible inside it.
    _slidBallRenderer = Node::create();
    _slidBallRenderer->addChild(_slidBallNormalRenderer);
    _slidBallRenderer->addChild(_slidBallPressedRenderer);
    _slidBallRenderer->addChild(_slidBallDisabledRenderer);
    _slidBallRenderer->setCascadeColorEnabled(true);
    _slidBallRenderer->setCascadeOpacityEnabled(true);
    addProtectedChild(_slidBallRenderer, BALL_Z, RENDERER_TAG);
}

// ---- Images ---------------------------------------------------------------------------------------------

void Slider::load(Scale9Sprite* renderer, const std::string& name, TextureResType texType)
{
    // An empty name is a request to clear the image, not a failed load.
    if (name.empty())
    {
        renderer->resetRender();
        return;
    }
    switch (texType)
    {
    case TextureResType::LOCAL:
        (void)renderer->initWithFile(name); // a failed load is logged and leaves the image empty
        break;
    case TextureResType::PLIST:
        (void)renderer->initWithSpriteFrameName(name); // likewise
        break;
    }
}

void Slider::loadBarTexture(const std::string& fileName, TextureResType texType)
{
    _textureFile = fileName;
    _barTexType = texType;
    load(_barRenderer, fileName, texType);
    // A slider with a fixed size that has not been given one yet takes the size of the bar image;
    // a size already set is kept.
    if (!_ignoreSize && _customSize.equals(Size::ZERO))
        _customSize = _barRenderer->getContentSize();
    setupBarTexture();
}

// Follows each change of the bar image. It raises both dirty flags because a new image can change
// the slider's size, to which the progress bar is fitted as well. The size and rectangle recorded
// at the end are the image's own: the fit divides by the size, and setScale9Enabled puts both
// back.
void Slider::setupBarTexture()
{
    updateChildrenDisplayedRGBA();
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
    updateContentSizeWithTextureSize(_barRenderer->getContentSize());
    _barTextureSize = _barRenderer->getContentSize();
    _originalBarRect = _barRenderer->getTextureRect();
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType texType)
{
    _progressBarTextureFile = fileName;
    _progressBarTexType = texType;
    load(_progressBarRenderer, fileName, texType);
    setupProgressBarTexture();
}

void Slider::setupProgressBarTexture()
{
    updateChildrenDisplayedRGBA();
    // Applied again after each load or copy, so the bar keeps growing from its left end whatever
    // the renderer's initialisation did to the anchor.
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    // The uncropped width has to be kept here, since updateVisualSlider narrows the renderer's
    // rectangle and later works out each new crop from this value.
    _progressBarTextureSize = _progressBarRenderer->getContentSize();
    _originalProgressBarRect = _progressBarRenderer->getTextureRect();
    _progressBarRendererDirty = true;
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType texType)
{
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

void Slider::loadSlidBallTextureNormal(const std::string& normal, TextureResType texType)
{
    _slidBallNormalTextureFile = normal;
    _ballNTexType = texType;
    if (normal.empty())
        (void)_slidBallNormalRenderer->init(); // an empty sprite always initialises
    else
        load(_slidBallNormalRenderer, normal, texType);
    updateChildrenDisplayedRGBA();
}

void Slider::loadSlidBallTexturePressed(const std::string& pressed, TextureResType texType)
{
    _slidBallPressedTextureFile = pressed;
    _ballPTexType = texType;
    // Tells onPressStateChangedToPressed whether to swap to this face or to enlarge the normal
    // one.
    _isSliderBallPressedTextureLoaded = !pressed.empty();
    if (pressed.empty())
        (void)_slidBallPressedRenderer->init(); // as above
    else
        load(_slidBallPressedRenderer, pressed, texType);
    updateChildrenDisplayedRGBA();
}

void Slider::loadSlidBallTextureDisabled(const std::string& disabled, TextureResType texType)
{
    _slidBallDisabledTextureFile = disabled;
    _ballDTexType = texType;
    // Tells onPressStateChangedToDisabled whether to swap to this face or to grey the normal one.
    _isSliderBallDisabledTexturedLoaded = !disabled.empty();
    if (disabled.empty())
        (void)_slidBallDisabledRenderer->init(); // as above
    else
        load(_slidBallDisabledRenderer, disabled, texType);
    updateChildrenDisplayedRGBA();
}

// ---- Value ----------------------------------------------------------------------------------------------

void Slider::setPercent(int percent)
{
    // With a maximum of 100, 150 becomes 100 and -5 becomes 0. The lower bound is applied second,
    // so the result is not negative even if the maximum were.
    percent = std::min(percent, _maxPercent);
    if (percent <= 0)
        percent = 0;
    // An unchanged value causes neither a redraw nor an event, so a drag within one percent step
    // stays silent.
    if (percent == _percent)
        return;
    // Stored before the event goes out: a listener reads the new value, and one that sets the same
    // value again ends at the check above instead of recursing.
    _percent = percent;
    updateVisualSlider();
    sendEvent(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::sendEvent(EventType type)
{
    // A listener may drop the last outside reference to the slider. This one keeps the object
    // alive until both callbacks have been tried.
    const RefPtr<Ref> alive(this);
    if (_sliderEventCallback)
        _sliderEventCallback(this, type);
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(EventType::ON_PERCENTAGE_CHANGED));
}

void Slider::updateVisualSlider()
{
    // A maximum below 1 counts as an empty slider, which avoids dividing by zero. At 25 of 100 on
    // a bar 200 long, the ball stands at 50.
    const float ratio =
        _maxPercent < 1 ? 0.0f : static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    const float distance = _barLength * ratio;
    _slidBallRenderer->setPosition(Vec2(distance, _contentSize.height * 0.5f));
    if (_scale9Enabled)
    {
        // A nine-slice bar is resized rather than cropped, so its end caps are not cut off.
        _progressBarRenderer->setPreferredSize(Size(distance, _contentSize.height));
        return;
    }
    // Shows only the left part of the image instead of squeezing all of it. At 25 % an image 80
    // wide is cropped to 20; fitted to a slider 200 wide it has scale 2.5, so 20 shows as 50,
    // right up to the ball's centre.
    Rect rect = _progressBarRenderer->getTextureRect();
    rect.size.width = _progressBarTextureSize.width * ratio;
    _progressBarRenderer->setTextureRect(rect, _progressBarRenderer->isTextureRectRotated(), rect.size);
}

int Slider::getPercentWithBallPos(const Vec2& point) const
{
    // Written as a negated comparison so that a NaN length is caught along with zero and negative
    // ones.
    if (!(_barLength > 0.0f))
        return 0;
    // The base version is called by name because the override in this class ignores its third
    // argument and would leave the hit point unset.
    Vec3 hit;
    (void)Widget::hitTest(point, _hittedByCamera != nullptr ? _hittedByCamera : Camera::getVisitingCamera(),
                          &hit); // the hit point is wanted wherever the touch lies
    const double percent = static_cast<double>(hit.x) / static_cast<double>(_barLength) * _maxPercent;
    // NaN, infinity and values too large for an int must be dealt with before the cast, whose
    // result would be undefined for them. On a bar 200 long, x 260 gives 130 and returns 100, a
    // negative x returns 0, and 75.9 gives 37.95, cut down to 37.
    if (!std::isfinite(percent))
        return 0;
    if (percent >= static_cast<double>(_maxPercent))
        return _maxPercent;
    if (percent <= 0.0)
        return 0;
    return static_cast<int>(percent);
}

// ---- Touches --------------------------------------------------------------------------------------------

bool Slider::hitTest(const Vec2& point, const Camera* camera, Vec3*) const
{
    // The ball can stick out past the bar, so it is tested on its own. The normal face is used
    // even while another one is showing, so the images of the other faces do not change the touch
    // area.
    return hitsRenderer(_slidBallNormalRenderer, point, camera) || hitsRenderer(_barRenderer, point, camera);
}

bool Slider::onTouchBegan(Touch* touch, Event* event)
{
    // The base call comes first: _hitted and _touchBeganPosition, read below, are its results.
    const bool accepted = Widget::onTouchBegan(touch, event);
    if (_hitted)
    {
        // The value jumps to the touched place before the press is reported, so a listener for
        // ON_SLIDEBALL_DOWN already reads the new percent.
        setPercent(getPercentWithBallPos(_touchBeganPosition));
        sendEvent(EventType::ON_SLIDEBALL_DOWN);
    }
    return accepted;
}

void Slider::onTouchMoved(Touch* touch, Event*)
{
    _touchMovePosition = touch->getLocation();
    // No hit test here: once a drag has begun it may leave the slider, and the percent keeps
    // following, held at the ends by the clamping.
    setPercent(getPercentWithBallPos(_touchMovePosition));
}

void Slider::onTouchEnded(Touch* touch, Event* event)
{
    Widget::onTouchEnded(touch, event);
    // The percent is not worked out again on release; the value from the last move stands when
    // this event is sent.
    sendEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event)
{
    Widget::onTouchCancelled(touch, event);
    sendEvent(EventType::ON_SLIDEBALL_CANCEL);
}

// ---- Sizes and fits -------------------------------------------------------------------------------------

void Slider::setScale9Enabled(bool enabled)
{
    if (enabled == _scale9Enabled)
        return;
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    _progressBarRenderer->setScale9Enabled(enabled);
    adaptIgnoreSizeToScale9(enabled, _prevIgnoreSize);
    _capInsetsBarRenderer =
        Helper::restrictCapInsetRect(_capInsetsBarRenderer, _barRenderer->getContentSize());
    if (_scale9Enabled)
    {
        // Nine-slice drawing starts from the image's own rectangle and size, as recorded by
        // setupBarTexture.
        _barRenderer->setTextureRect(_originalBarRect, _barRenderer->isTextureRectRotated(), _barTextureSize);
        _barRenderer->setCapInsets(_capInsetsBarRenderer);
    }
    _capInsetsProgressBarRenderer =
        Helper::restrictCapInsetRect(_capInsetsProgressBarRenderer, _progressBarRenderer->getContentSize());
    if (_scale9Enabled)
    {
        // Needed because the plain mode crops this rectangle to the current percent; without
        // restoring it, the nine slices would be cut from a partial image.
        _progressBarRenderer->setTextureRect(
            _originalProgressBarRect, _progressBarRenderer->isTextureRectRotated(), _progressBarTextureSize);
        _progressBarRenderer->setCapInsets(_capInsetsProgressBarRenderer);
    }
    // Switching the mode changes how both bars are fitted, so both fits are redone at the next
    // adaptRenderers.
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
}

void Slider::ignoreContentAdaptWithSize(bool ignore)
{
    // A nine-slice slider is stretched to its own size, so a request to follow the image size is
    // dropped, and _prevIgnoreSize keeps the last accepted choice.
    if (_scale9Enabled && ignore)
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

Node* Slider::getVirtualRenderer()
{
    return _barRenderer;
}

Size Slider::getVirtualRendererSize() const
{
    return _barRenderer->getContentSize();
}

void Slider::onSizeChanged()
{
    Widget::onSizeChanged();
    // Both fits depend on the content size. They are only marked here, so several changes in a row
    // cost one fit.
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
}

void Slider::adaptRenderers()
{
    // The bar goes first because its fit sets _barLength, which the progress bar's fit uses
    // through updateVisualSlider.
    if (_barRendererAdaptDirty)
    {
        barRendererScaleChangedWithSize();
        _barRendererAdaptDirty = false;
    }
    if (_progressBarRendererDirty)
    {
        progressBarRendererScaleChangedWithSize();
        _progressBarRendererDirty = false;
    }
}

// Fits the bar to the slider in one of three ways: resized when sizes are unified, unscaled when
// the slider follows its image, otherwise resized (nine-slice) or scaled. The bar length is the
// content width in each case, so touches and drawing share one measure.
void Slider::barRendererScaleChangedWithSize()
{
    if (_unifySize)
    {
        _barLength = _contentSize.width;
        _barRenderer->setPreferredSize(_contentSize);
    }
    else if (_ignoreSize)
    {
        _barRenderer->setScale(1.0f);
        _barLength = _contentSize.width;
    }
    else
    {
        _barLength = _contentSize.width;
        if (_scale9Enabled)
        {
            _barRenderer->setPreferredSize(_contentSize);
            _barRenderer->setScale(1.0f);
        }
        else
        {
            const Size texture = _barTextureSize;
            // An image without area would cause a division by zero. Otherwise an image 150 wide in
            // a slider 300 wide gets scale 2.
            if (texture.width <= 0.0f || texture.height <= 0.0f)
            {
                _barRenderer->setScale(1.0f);
            }
            else
            {
                _barRenderer->setScaleX(_contentSize.width / texture.width);
                _barRenderer->setScaleY(_contentSize.height / texture.height);
            }
        }
    }
    _barRenderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    updateVisualSlider();
}

// Fits the progress bar as if the slider were full; the closing updateVisualSlider then cuts it
// back to the current percent. The scale comes from the recorded image size, not the cropped one,
// so it does not drift as the value changes.
void Slider::progressBarRendererScaleChangedWithSize()
{
    const Size texture = _progressBarTextureSize;
    const bool empty = texture.width <= 0.0f || texture.height <= 0.0f;
    if (_unifySize)
    {
        _progressBarRenderer->setPreferredSize(_contentSize);
    }
    else if (_ignoreSize)
    {
        // An empty progress image has no finite scale: it keeps scale 1.
        if (!_scale9Enabled)
        {
            if (empty)
                _progressBarRenderer->setScale(1.0f);
            else
            {
                _progressBarRenderer->setScaleX(_contentSize.width / texture.width);
                _progressBarRenderer->setScaleY(_contentSize.height / texture.height);
            }
        }
    }
    else if (_scale9Enabled)
    {
        _progressBarRenderer->setPreferredSize(_contentSize);
        _progressBarRenderer->setScale(1.0f);
    }
    else
    {
        if (empty)
        {
            _progressBarRenderer->setScale(1.0f);
            // An empty image has nothing to place or crop, and the ball is placed by the bar's own
            // fit.
            return;
        }
        _progressBarRenderer->setScaleX(_contentSize.width / texture.width);
        _progressBarRenderer->setScaleY(_contentSize.height / texture.height);
    }
    _progressBarRenderer->setPosition(Vec2(0.0f, _contentSize.height * 0.5f));
    updateVisualSlider();
}

// ---- Press states ---------------------------------------------------------------------------------------

void Slider::onPressStateChangedToNormal()
{
    _slidBallNormalRenderer->setVisible(true);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    // Takes back the grey look and the zoom that the other two states may have left on this face.
    _slidBallNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX, _sliderBallNormalTextureScaleY);
}

void Slider::onPressStateChangedToPressed()
{
    _slidBallNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    if (!_isSliderBallPressedTextureLoaded)
    {
        // Without a pressed image the normal ball grows instead: a scale of 1 and a zoom of 0.1
        // give 1.1.
        _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX + _zoomScale,
                                          _sliderBallNormalTextureScaleY + _zoomScale);
        return;
    }
    _slidBallNormalRenderer->setVisible(false);
    _slidBallPressedRenderer->setVisible(true);
    _slidBallDisabledRenderer->setVisible(false);
}

void Slider::onPressStateChangedToDisabled()
{
    if (!_isSliderBallDisabledTexturedLoaded)
    {
        _slidBallNormalRenderer->setState(Scale9Sprite::State::GRAY);
        _slidBallNormalRenderer->setVisible(true);
    }
    else
    {
        _slidBallNormalRenderer->setVisible(false);
        _slidBallDisabledRenderer->setVisible(true);
    }
    // Ends a zoom still in effect if the slider is disabled while it is pressed.
    _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX, _sliderBallNormalTextureScaleY);
    _slidBallPressedRenderer->setVisible(false);
}

// ---- Cloning --------------------------------------------------------------------------------------------

Widget* Slider::createCloneInstance()
{
    return Slider::create();
}

void Slider::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<Slider*>(widget);
    // A model of another type has none of these properties, so nothing is copied.
    if (model == nullptr)
        return;
    _prevIgnoreSize = model->_prevIgnoreSize;
    // Switched before the images are copied, because switching re-applies this slider's own
    // recorded rectangles; the setup calls below then record those of the copied images.
    setScale9Enabled(model->_scale9Enabled);
    model->_barRenderer->copyTo(_barRenderer);
    setupBarTexture();
    model->_progressBarRenderer->copyTo(_progressBarRenderer);
    setupProgressBarTexture();
    const std::pair<Scale9Sprite*, Scale9Sprite*> balls[] = {
        {_slidBallNormalRenderer, model->_slidBallNormalRenderer},
        {_slidBallPressedRenderer, model->_slidBallPressedRenderer},
        {_slidBallDisabledRenderer, model->_slidBallDisabledRenderer},
    };
    for (const auto& [mine, theirs] : balls)
    {
        mine->setSpriteFrame(theirs->getSpriteFrame());
        updateChildrenDisplayedRGBA();
    }
    setPercent(model->_percent);
    _maxPercent = model->_maxPercent;
    // Copied by hand, since the faces above were set through sprite frames and not through the
    // load methods that maintain these flags.
    _isSliderBallPressedTextureLoaded = model->_isSliderBallPressedTextureLoaded;
    _isSliderBallDisabledTexturedLoaded = model->_isSliderBallDisabledTexturedLoaded;
    // Copied after setPercent, so giving the clone its value does not call the model's listeners.
    _sliderEventCallback = model->_sliderEventCallback;
    _eventCallback = model->_eventCallback;
}

} // namespace kiln::ui
