// The nine-slice sprite: frames from files, sprite frames and other sprites, cap insets measured in the
// untrimmed frame and moved into the trimmed rectangle, nine-patch insets, the plain and sliced drawing
// modes, the grey look and copying. The sprite underneath builds and queues the quad or the mesh.
//
// The sprite holds its texture and frame; the texture cache keeps the textures it loaded. Main thread.

#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{

bool isZeroRect(const Rect& rect)
{
    return rect.equals(Rect::ZERO);
}

float contentScaleFactor()
{
    return Director::getInstance()->getContentScaleFactor();
}

// A texture other than the white stand-in of an empty sprite, and a rectangle of it.
bool showsImage(const Sprite* sprite)
{
    if (sprite == nullptr || sprite->getTexture() == nullptr)
        return false;
    const Size& size = sprite->getTextureRect().size;
    return size.width > 0.0f && size.height > 0.0f &&
           sprite->getTexture() !=
               Director::getInstance()->getTextureCache()->getTextureForKey(Sprite::WHITE_TEXTURE_KEY);
}

// Points to pixels: at a scale of 2 the rectangle (10, 10, 50, 40) becomes (20, 20, 100, 80).
Rect toPixels(const Rect& rect, float scale)
{
    return Rect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                rect.size.height * scale);
}

} // namespace

Scale9Sprite* Scale9Sprite::create()
{
    auto* sprite = new Scale9Sprite();
    if (!sprite->init())
    {
        delete sprite;
        return nullptr;
    }
    // The autorelease pool takes over the creation reference, so a caller that keeps the sprite
    // beyond the current frame has to retain it or add it to a parent.
    sprite->autorelease();
    return sprite;
}

Scale9Sprite::~Scale9Sprite() = default;

std::string Scale9Sprite::getDescription() const
{
    return StringUtils::format("<Scale9Sprite | Tag = %d, TextureRect = (%g, %g, %g, %g)>", _tag,
                               static_cast<double>(_rect.origin.x), static_cast<double>(_rect.origin.y),
                               static_cast<double>(_rect.size.width), static_cast<double>(_rect.size.height));
}

bool Scale9Sprite::hasImage() const
{
    return showsImage(this);
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    // An empty sprite has a zero rectangle of the stand-in texture.
    if (_rect.size.width > 0.0f && _rect.size.height > 0.0f)
        Sprite::draw(renderer, transform, flags);
}

// ---- Initialisers ---------------------------------------------------------------------------------------

bool Scale9Sprite::init()
{
    const bool result = Sprite::init();
    // Cleared before setupSlice9, which ignores the insets it is given while this flag is set.
    _isPatch9 = false;
    setupSlice9(_texture.get(), Rect::ZERO);
    return result;
}

bool Scale9Sprite::initWithFile(std::string_view file)
{
    // getCapInsets is evaluated before the new image loads, so the insets carried over are those
    // measured in the previous frame. An all-zero result makes setCapInsets fall back to thirds.
    return initWithFile(file, Rect::ZERO, getCapInsets());
}

bool Scale9Sprite::initWithFile(std::string_view file, const Rect& rect)
{
    return initWithFile(file, rect, getCapInsets());
}

bool Scale9Sprite::initWithFile(const Rect& capInsets, std::string_view file)
{
    return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(std::string_view file, const Rect& rect, const Rect& capInsets)
{
    const bool loaded = isZeroRect(rect) ? Sprite::initWithFile(file) : Sprite::initWithFile(file, rect);
    if (!loaded)
        logger.warning("image \"{}\" could not be loaded", std::string(file));
    // Has to follow the base initialiser, because the insets are worked out from the texture,
    // frame and sizes it leaves behind. It runs after a failed load too; the caller learns of that
    // through the return value.
    setupSlice9(_texture.get(), capInsets);
    return loaded;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    return initWithSpriteFrame(frame, getCapInsets());
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    const bool loaded = Sprite::initWithSpriteFrame(frame);
    setupSlice9(_texture.get(), capInsets);
    return loaded;
}

bool Scale9Sprite::initWithSpriteFrameName(std::string_view name)
{
    return initWithSpriteFrameName(name, getCapInsets());
}

bool Scale9Sprite::initWithSpriteFrameName(std::string_view name, const Rect& capInsets)
{
    // An empty name skips the lookup. A frame that was not found is passed on as null after the
    // warning, so the base initialiser decides the result.
    SpriteFrame* frame = name.empty() ? nullptr : SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr)
        logger.warning("sprite frame \"{}\" is not in the frame cache", std::string(name));
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                        const Size& originalSize, const Rect& capInsets)
{
    if (sprite == nullptr)
    {
        // A null sprite is accepted and sets this one up without a texture, unlike a sprite that
        // exists but shows no image, which is refused below.
        const bool result = Sprite::initWithTexture(nullptr, rect, rotated);
        if (!_isPatch9)
            setCapInsets(capInsets);
        return result;
    }
    KILN_CHECK_RETURN(showsImage(sprite), false, logger,
                      "nine-slice sprite from a sprite without a texture refused");
    Texture2D* texture = sprite->getTexture();
    // A zero rectangle selects the whole texture, and originalSize is then replaced by the
    // texture's size. For any other rectangle originalSize is the untrimmed size that the cap
    // insets are measured in.
    const bool whole = isZeroRect(rect);
    const Rect frameRect = whole ? Rect(Vec2::ZERO, texture->getContentSize()) : rect;
    const Size untrimmed = whole ? frameRect.size : originalSize;
    const float scale = contentScaleFactor();
    // The frame is built from pixel values, while the arguments are in points, so the rectangle,
    // offset and size are all scaled by the same factor.
    RefPtr<SpriteFrame> frame(SpriteFrame::createWithTexture(texture, toPixels(frameRect, scale), rotated,
                                                             offset * scale, untrimmed * scale));
    const bool result = Sprite::initWithSpriteFrame(frame.get());
    setupSlice9(texture, capInsets);
    return result;
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    // Passing the rectangle's own size with a zero offset describes a frame from which nothing was
    // trimmed.
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets)
{
    return init(sprite, rect, false, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets)
{
    KILN_CHECK_RETURN(showsImage(sprite), false, logger,
                      "nine-slice update from a sprite without a texture refused");
    const float scale = contentScaleFactor();
    // Here the rectangle is used as given: a zero one is not widened to the whole texture as in
    // init, and a null sprite has already been refused.
    Sprite::setSpriteFrame(SpriteFrame::createWithTexture(sprite->getTexture(), toPixels(rect, scale),
                                                          rotated, offset * scale, originalSize * scale));
    // Comes after the frame change because setCapInsets reads the frame's untrimmed size and
    // trimmed rectangle.
    setCapInsets(capInsets);
    return true;
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    Sprite::setSpriteFrame(frame);
    setCapInsets(capInsets);
}

// ---- Insets ---------------------------------------------------------------------------------------------

void Scale9Sprite::setupSlice9(Texture2D* texture, const Rect& capInsets)
{
    if (texture != nullptr && texture->hasNinePatchInfo())
    {
        // The patch insets are looked up for the current sprite frame. A zero rectangle means
        // there are none for it, and the caller's insets are then used unless the patch flag is
        // already set.
        const Rect patch = texture->getCapInsets(_spriteFrame.get());
        if (!isZeroRect(patch))
        {
            // The image keeps its one-pixel border of marks: draw what lies inside it.
            const Rect inner(_rect.origin.x + 1.3f, _rect.origin.y + 1.3f, _rect.size.width - 2.0f,
                             _rect.size.height - 2.0f);
            // Passing inner.size as the untrimmed size too keeps the removed border from counting
            // as trimming: a 50 by 50 rectangle becomes a 48 by 48 frame. It must precede
            // setCapInsets, which measures against these sizes.
            Sprite::setTextureRect(inner, false, inner.size);
            _isPatch9 = true;
            setCapInsets(patch);
        }
    }
    if (!_isPatch9)
        setCapInsets(capInsets);
    // A new texture may have brought the plain program back.
    if (_brightState == State::GRAY)
        (void)setProgramStateByType(PROGRAM_GRAY); // built-in programs always exist
}

void Scale9Sprite::setCapInsets(const Rect& insets)
{
    // Insets are given in the untrimmed frame. A zero rectangle means equal thirds: a 90 by 60
    // frame gets (30, 20, 30, 20). An origin beyond the frame falls back to 0 and an oversized
    // extent to 1, each axis on its own.
    const float width = _originalContentSize.width;
    const float height = _originalContentSize.height;
    Rect rect = isZeroRect(insets) ? Rect(width / 3.0f, height / 3.0f, width / 3.0f, height / 3.0f) : insets;
    if (rect.origin.x > width)
        rect.origin.x = 0.0f;
    if (rect.origin.y > height)
        rect.origin.y = 0.0f;
    if (rect.size.width > width)
        rect.size.width = 1.0f;
    if (rect.size.height > height)
        rect.size.height = 1.0f;

    // Stored unclipped and in untrimmed coordinates, so getCapInsets gives back the same rectangle
    // and it can be applied again later.
    _insetLeft = rect.origin.x;
    _insetTop = rect.origin.y;
    _insetRight = width - rect.origin.x - rect.size.width;
    _insetBottom = height - rect.origin.y - rect.size.height;

    // From the untrimmed frame into the trimmed rectangle (y down from its top), clipped to it.
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    const Vec2& offset = _unflippedOffsetPositionFromCenter;
    // The subtracted terms are what was trimmed from the left and from the top. For an untrimmed
    // width of 100, a trimmed width of 80 and an offset of 5, the left trim is 5 + 10 = 15, so an
    // inset at 30 lands at 15. The vertical offset points up while y runs down, hence its opposite
    // sign.
    const float x = rect.origin.x - (offset.x + (width - w) / 2.0f);
    const float y = rect.origin.y - ((height - h) / 2.0f - offset.y);
    const float x1 = std::max(x, 0.0f);
    const float y1 = std::max(y, 0.0f);
    const float x2 = std::min(w, x + rect.size.width);
    const float y2 = std::min(h, y + rect.size.height);
    // In the plain or polygon mode only the stored insets change and the centre rectangle is left
    // alone; setRenderingType applies them on switching to slices.
    if (_renderingType == RenderingType::SLICE && _renderMode != RenderMode::POLYGON)
        Sprite::setCenterRect(Rect(x1, y1, x2 - x1, y2 - y1));
}

Rect Scale9Sprite::getCapInsets() const
{
    // Rebuilds the centre rectangle from the four stored borders: a width of 90 with 30 on the
    // left and 20 on the right gives 40.
    return Rect(_insetLeft, _insetTop, _originalContentSize.width - _insetLeft - _insetRight,
                _originalContentSize.height - _insetTop - _insetBottom);
}

void Scale9Sprite::setRenderingType(RenderingType type)
{
    if (_renderMode == RenderMode::POLYGON || type == _renderingType)
        return;
    // Assigned first because setCapInsets checks it before setting the centre rectangle. Going
    // back to the plain mode makes the centre cover the whole frame, which leaves no borders,
    // while the stored insets survive.
    _renderingType = type;
    if (type == RenderingType::SLICE)
        setCapInsets(getCapInsets());
    else
        Sprite::setCenterRectNormalized(Rect(0.0f, 0.0f, 1.0f, 1.0f));
}

void Scale9Sprite::setScale9Enabled(bool enabled)
{
    if (_renderMode == RenderMode::POLYGON)
        return;
    // Slicing and stretching are switched together. A polygon sprite returns above with both
    // unchanged.
    setRenderingType(enabled ? RenderingType::SLICE : RenderingType::SIMPLE);
    Sprite::setStretchEnabled(enabled);
}

void Scale9Sprite::setState(State state)
{
    if (state == _brightState)
        return;
    _brightState = state;
    (void)setProgramStateByType(state == State::NORMAL ? PROGRAM_NORMAL : PROGRAM_GRAY); // built-in programs
}

// ---- Copying --------------------------------------------------------------------------------------------

void Scale9Sprite::copyTo(Scale9Sprite* other) const
{
    if (other == nullptr || other == this)
        return;
    (void)other->initWithSpriteFrame(getSpriteFrame(), getCapInsets()); // a frame of a loaded sprite loads
    other->setRenderingType(_renderingType);
    if (other->_renderMode != RenderMode::POLYGON)
        other->setScale9Enabled(_renderingType == RenderingType::SLICE);
    // setScale9Enabled has just tied stretching to the slice mode, so the source's own setting is
    // put back afterwards.
    other->Sprite::setStretchEnabled(_stretchEnabled);
    other->_isPatch9 = _isPatch9;
    other->_brightState = _brightState;
    other->setContentSize(_contentSize);
    other->setPosition(getPosition());
    other->setScaleX(getScaleX());
    other->setScaleY(getScaleY());
    other->setRotation(getRotation());
    other->setRotationSkewX(getRotationSkewX());
    other->setRotationSkewY(getRotationSkewY());
    other->setColor(getColor());
    other->setOpacity(getOpacity());
    // The initialiser and setters above may have set their own untrimmed size, so the source's is
    // written last. The stretch factor and the polygon are then recomputed from the final sizes,
    // in that order.
    other->_originalContentSize = _originalContentSize;
    other->updateStretchFactor();
    other->updatePoly();
}

} // namespace kiln::ui
