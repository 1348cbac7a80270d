/*
 * Builds, places and fades the scroll indicator of one scroll view. init assembles the caps and
 * the body and leaves the bar hidden; onScrolled then works out length and place from the view and
 * its inner container, shows the bar and refills the fade timer. update runs that timer down into
 * opacity, and a touch holds it still. _opacity is the strength at full show, while the opacity on
 * screen belongs to ProtectedNode; the code calls ProtectedNode::setOpacity by name because the
 * override here only stores the number.
 */
#include "engine/ui/ScrollViewBar.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/ui/EmbeddedImages.h"
#include "engine/ui/ScrollView.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{
constexpr const char* HALF_CIRCLE_IMAGE =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAGCAMAAADAMI+zAAAAJ1BMVEX/////////////////////////////////////////////////"
    "//"
    "9Ruv0SAAAADHRSTlMABgcbbW7Hz9Dz+PmlcJP5AAAAMElEQVR4AUXHwQ2AQAhFwYcLH1H6r1djzDK3ASxUpTBeK/"
    "uTCyz7dx54b44m4p5cD1Mw"
    "AooEJyk3AAAAAElFTkSuQmCC";
constexpr const char* BODY_IMAGE =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAABCAMAAADdNb8LAAAAA1BMVEX///+nxBvIAAAACklEQVR4AWNABgAADQ"
    "ABYc2cpAAAAABJRU5ErkJggg==";
const Color3B DEFAULT_COLOR(52, 65, 87);
} // namespace

ScrollViewBar* ScrollViewBar::create(ScrollView* parent, ScrollDirection direction)
{
    auto* bar = new ScrollViewBar(parent, direction);
    if (!bar->init())
    {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

ScrollViewBar::ScrollViewBar(ScrollView* parent, ScrollDirection direction)
    : _parent(parent), _direction(direction)
{
    // The fade and the tint are set on the bar itself; cascading carries them to the cap and body
    // sprites.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

bool ScrollViewBar::init()
{
    if (!ProtectedNode::init())
        return false;
    _upperHalfCircle = cachedSpriteFromEmbeddedImage(HALF_CIRCLE_IMAGE, "/__halfCircleImage");
    _body = cachedSpriteFromEmbeddedImage(BODY_IMAGE, "/__bodyImage");
    if (_upperHalfCircle == nullptr || _body == nullptr)
    {
        logger.warning("scroll bar images could not be decoded");
        return false;
    }
    _upperHalfCircle->setAnchorPoint(Vec2(0.5f, 0.f));
    addProtectedChild(_upperHalfCircle);

    // The lower cap reuses the upper one's texture. It is mirrored about its anchor edge, so it
    // points away from the body without moving from its position.
    _lowerHalfCircle = Sprite::createWithTexture(_upperHalfCircle->getTexture());
    _lowerHalfCircle->setScaleY(-1.f);
    _lowerHalfCircle->setAnchorPoint(Vec2(0.5f, 0.f));
    addProtectedChild(_lowerHalfCircle);

    _body->setAnchorPoint(Vec2(0.5f, 0.f));
    addProtectedChild(_body);

    setColor(DEFAULT_COLOR);
    // Sizes and places the bar before any scrolling. With auto-hide on, onScrolled also shows the
    // bar and starts the timer, so hiding it and zeroing the timer must come afterwards.
    onScrolled(Vec2::ZERO);
    ProtectedNode::setOpacity(0); // hidden until the content moves
    _autoHideRemainingTime = 0.f;
    if (_direction == ScrollDirection::HORIZONTAL)
        setRotation(90.f);
    return true;
}

void ScrollViewBar::onEnter()
{
    ProtectedNode::onEnter();
    // Without this update would not be called, and a bar shown by onScrolled would stay visible.
    scheduleUpdate();
}

Size ScrollViewBar::bodyImageSize() const
{
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Size pixels = _body->getTextureRect().size;
    return scale > 0.f ? Size(pixels.width / scale, pixels.height / scale) : pixels;
}

// ---- Placement ----------------------------------------------------------------------------------------

void ScrollViewBar::onScrolled(const Vec2& outOfBoundary)
{
    if (_autoHideEnabled)
    {
        _autoHideRemainingTime = _autoHideTime;
        ProtectedNode::setOpacity(_opacity);
    }

    Layout* inner = _parent->getInnerContainer();
    const bool vertical = _direction == ScrollDirection::VERTICAL;
    const float innerSize = vertical ? inner->getContentSize().height : inner->getContentSize().width;
    const float viewSize = vertical ? _parent->getContentSize().height : _parent->getContentSize().width;
    const float out = std::fabs(vertical ? outOfBoundary.y : outOfBoundary.x);
    const float position = vertical ? -inner->getPositionY() : -inner->getPositionX();

    // The bar shortens 20 times faster than the overscroll grows.
    const float lengthDenominator = innerSize + (out != 0.f ? out * 20.f : 0.f);
    // The visible share of the content times the track, which is the view less both end margins.
    // View 200, content 800 and margins of 20 give 200 / 800 * 160 = 40; an overscroll of 10 gives
    // 200 / 1000 * 160 = 32.
    _length = lengthDenominator > 0.f
                  ? viewSize / lengthDenominator * std::fabs(viewSize - 2.f * _marginForLength)
                  : 0.f;

    const float positionDenominator = innerSize - viewSize + (out != 0.f ? out : 0.f);
    // The clamp keeps the bar on its track during overscroll, and content exactly as large as the
    // view avoids a division by zero. With the sizes above and position 300, the ratio is 300 /
    // 600 = 0.5 and along is 120 * 0.5 + 20 = 80.
    const float ratio =
        positionDenominator == 0.f ? 0.f : std::clamp(position / positionDenominator, 0.f, 1.f);
    const float along = (viewSize - _length - 2.f * _marginForLength) * ratio + _marginForLength;

    const float bodyHeight = bodyImageSize().height;
    _body->setScaleY(bodyHeight > 0.f ? _length / bodyHeight : 0.f);
    // The body stretches away from its anchored end, so the upper cap has to follow the far end;
    // the lower cap stays at the near one.
    _upperHalfCircle->setPositionY(_body->getPositionY() + _length);

    if (vertical)
        setPosition(Vec2(_parent->getContentSize().width - _marginFromBoundary, along));
    else
        setPosition(Vec2(along, _marginFromBoundary));
}

// ---- Fading -------------------------------------------------------------------------------------------

void ScrollViewBar::update(float dt)
{
    if (!_autoHideEnabled || _autoHideRemainingTime <= 0.f || _touching)
        return;
    _autoHideRemainingTime -= dt;
    // The remaining time can exceed _autoHideTime when that was lowered after the last scroll; the
    // opacity then holds until the timer drops to the new value. With 0.15 s of 0.2 s left, an
    // _opacity of 102 shows as 76.
    if (_autoHideRemainingTime <= _autoHideTime)
    {
        _autoHideRemainingTime = std::max(0.f, _autoHideRemainingTime);
        const float fraction = _autoHideTime > 0.f ? _autoHideRemainingTime / _autoHideTime : 0.f;
        ProtectedNode::setOpacity(static_cast<std::uint8_t>(fraction * static_cast<float>(_opacity)));
    }
}

void ScrollViewBar::onTouchBegan()
{
    if (_autoHideEnabled)
        _touching = true;
}

void ScrollViewBar::onTouchEnded()
{
    if (!_autoHideEnabled)
        return;
    _touching = false;
    if (_autoHideRemainingTime > 0.f)
        _autoHideRemainingTime = _autoHideTime; // the fade waits the full time again
}

void ScrollViewBar::setAutoHideEnabled(bool enabled)
{
    if (_autoHideEnabled == enabled)
        return;
    _autoHideEnabled = enabled;
    if (!enabled)
        ProtectedNode::setOpacity(255);
    else if (!_touching && _autoHideRemainingTime <= 0.f)
        ProtectedNode::setOpacity(0);
}

// ---- Geometry -----------------------------------------------------------------------------------------

void ScrollViewBar::setPositionFromCorner(const Vec2& position)
{
    if (_direction == ScrollDirection::VERTICAL)
    {
        // Stored only: the bar moves at the next onScrolled, which reads both margins.
        _marginForLength = position.y;
        _marginFromBoundary = position.x;
    }
    else
    {
        _marginForLength = position.x;
        _marginFromBoundary = position.y;
    }
}

Vec2 ScrollViewBar::getPositionFromCorner() const
{
    if (_direction == ScrollDirection::VERTICAL)
        return Vec2(_marginFromBoundary, _marginForLength);
    return Vec2(_marginForLength, _marginFromBoundary);
}

void ScrollViewBar::setWidth(float width)
{
    const float imageWidth = bodyImageSize().width;
    if (imageWidth <= 0.f)
        return;
    const float scale = width / imageWidth;
    _body->setScaleX(scale);
    _upperHalfCircle->setScale(scale);
    // A negative scale keeps this cap turned over, which a plain setScale(scale) would undo.
    _lowerHalfCircle->setScale(-scale);
}

float ScrollViewBar::getWidth() const
{
    return bodyImageSize().width * std::fabs(_body->getScaleX());
}

} // namespace kiln::ui
