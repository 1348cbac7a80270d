// The nine-slice sprite: frames from files, sprite frames and other sprites, cap insets measured in the
// untrimmed frame and moved into the trimmed rectangle, nine-patch insets, the plain and sliced drawing
// modes, the grey look and copying.
//
// The sprite holds its texture and frame; the texture cache keeps the textures it loaded. Main thread.

#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <cfloat>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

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

Size textureSizeInPoints(const Texture2D* texture)
{
    const float scale = contentScaleFactor();
    return Size(static_cast<float>(texture->getPixelWidth()) / scale,
                static_cast<float>(texture->getPixelHeight()) / scale);
}

// The texture of an image file through the director's texture cache; null (logged) when it cannot be
// read.
Texture2D* loadTexture(const std::string& file)
{
    KILN_CHECK_RETURN(!file.empty(), nullptr, "UI: image with an empty name refused");
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    KILN_CHECK_RETURN(!path.empty(), nullptr, "UI: image \"{}\" not found", file.c_str());
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (Texture2D* cached = cache->getTextureForKey(path))
        return cached;
    auto image = RefPtr<Image>::adopt(new Image());
    KILN_CHECK_RETURN(image->initWithImageFile(path), nullptr, "UI: image \"{}\" could not be decoded",
                      file.c_str());
    Texture2D* texture = cache->addImageForKey(image.get(), path);
    KILN_CHECK_RETURN(texture != nullptr, nullptr, "UI: no texture could be made from \"{}\"", file.c_str());
    return texture;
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

// ---- Frames ---------------------------------------------------------------------------------------------

bool Scale9Sprite::loadFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize)
{
    _texture.reset(texture);
    _spriteFrame = nullptr;
    _rect = rect;
    _rectRotated = rotated;
    _unflippedOffset = offset;
    _originalSize = originalSize;
    setContentSize(originalSize);
    return true;
}

bool Scale9Sprite::init()
{
    (void)loadFrame(nullptr, Rect::ZERO, false, Vec2::ZERO, Size::ZERO); // an empty frame always loads
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _isPatch9 = false;
    setupSlice9(nullptr, Rect::ZERO);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file)
{
    return initWithFile(file, Rect::ZERO, getCapInsets());
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect)
{
    return initWithFile(file, rect, getCapInsets());
}

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file)
{
    return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    Texture2D* texture = loadTexture(file);
    bool loaded = false;
    if (texture != nullptr)
    {
        const Rect frame = isZeroRect(rect) ? Rect(Vec2::ZERO, textureSizeInPoints(texture)) : rect;
        loaded = loadFrame(texture, frame, false, Vec2::ZERO, frame.size);
    }
    setupSlice9(_texture.get(), capInsets);
    return loaded;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name)
{
    return initWithSpriteFrameName(name, getCapInsets());
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    SpriteFrame* frame = name.empty() ? nullptr : SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr)
    {
        kiln::log("UI: sprite frame \"{}\" is not in the frame cache", name.c_str());
        setupSlice9(_texture.get(), capInsets);
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    return initWithSpriteFrame(frame, getCapInsets());
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    bool loaded = false;
    _patchInsets = Rect::ZERO;
    if (frame != nullptr)
    {
        RefPtr<SpriteFrame> keep(frame);
        loaded = loadFrame(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                           frame->getOriginalSize());
        _spriteFrame = keep;
    }
    setupSlice9(_texture.get(), capInsets);
    return loaded;
}

bool Scale9Sprite::init(Scale9Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                        const Size& originalSize, const Rect& capInsets)
{
    if (sprite == nullptr)
    {
        (void)loadFrame(nullptr, rect, rotated, Vec2::ZERO, rect.size); // the empty frame always loads
        if (!_isPatch9)
            setCapInsets(capInsets);
        return true;
    }
    Texture2D* texture = sprite->getTexture();
    KILN_CHECK_RETURN(texture != nullptr, false, "UI: nine-slice sprite from a sprite without a texture refused");
    const Rect frame = isZeroRect(rect) ? Rect(Vec2::ZERO, textureSizeInPoints(texture)) : rect;
    const Size untrimmed = isZeroRect(rect) ? frame.size : originalSize;
    const bool loaded = loadFrame(texture, frame, rotated, offset, untrimmed);
    setupSlice9(texture, capInsets);
    return loaded;
}

bool Scale9Sprite::init(Scale9Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::init(Scale9Sprite* sprite, const Rect& rect, const Rect& capInsets)
{
    return init(sprite, rect, false, capInsets);
}

bool Scale9Sprite::updateWithSprite(Scale9Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets)
{
    KILN_CHECK_RETURN(sprite != nullptr && sprite->getTexture() != nullptr, false,
                      "UI: nine-slice update from a sprite without a texture refused");
    (void)loadFrame(sprite->getTexture(), rect, rotated, offset, originalSize); // a textured frame loads
    setCapInsets(capInsets);
    return true;
}

bool Scale9Sprite::updateWithSprite(Scale9Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (frame == nullptr)
        return;
    RefPtr<SpriteFrame> keep(frame);
    (void)loadFrame(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                    frame->getOriginalSize()); // a frame always loads
    _spriteFrame = keep;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    setSpriteFrame(frame);
    setCapInsets(capInsets);
}

SpriteFrame* Scale9Sprite::getSpriteFrame()
{
    if (!_spriteFrame && _texture)
    {
        const float scale = contentScaleFactor();
        _spriteFrame.reset(SpriteFrame::createWithTexture(
            _texture.get(),
            Rect(_rect.origin.x * scale, _rect.origin.y * scale, _rect.size.width * scale,
                 _rect.size.height * scale),
            _rectRotated, _unflippedOffset * scale, _originalSize * scale));
    }
    return _spriteFrame.get();
}

void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rect = rect;
    _rectRotated = rotated;
    _originalSize = untrimmedSize;
    _spriteFrame = nullptr;
}

// ---- Insets ---------------------------------------------------------------------------------------------

void Scale9Sprite::setupSlice9(Texture2D* texture, const Rect& capInsets)
{
    if (texture != nullptr && !isZeroRect(_patchInsets))
    {
        const Rect inner(_rect.origin.x + 1.3f, _rect.origin.y + 1.3f, _rect.size.width - 2.0f,
                         _rect.size.height - 2.0f);
        setTextureRect(inner, false, inner.size);
        setContentSize(inner.size);
        _isPatch9 = true;
        setCapInsets(_patchInsets);
    }
    if (!_isPatch9)
        setCapInsets(capInsets);
}

void Scale9Sprite::setCapInsets(const Rect& insets)
{
    const float width = _originalSize.width;
    const float height = _originalSize.height;
    Rect rect = isZeroRect(insets) ? Rect(width / 3.0f, height / 3.0f, width / 3.0f, height / 3.0f) : insets;
    if (rect.origin.x > width)
        rect.origin.x = 0.0f;
    if (rect.origin.y > height)
        rect.origin.y = 0.0f;
    if (rect.size.width > width)
        rect.size.width = 1.0f;
    if (rect.size.height > height)
        rect.size.height = 1.0f;

    _insetLeft = rect.origin.x;
    _insetTop = rect.origin.y;
    _insetRight = width - rect.origin.x - rect.size.width;
    _insetBottom = height - rect.origin.y - rect.size.height;

    const float w = _rect.size.width;
    const float h = _rect.size.height;
    const float x = rect.origin.x - (_unflippedOffset.x + (width - w) / 2.0f);
    const float y = rect.origin.y - ((height - h) / 2.0f - _unflippedOffset.y);
    const float x1 = std::max(x, 0.0f);
    const float y1 = std::max(y, 0.0f);
    const float x2 = std::min(w, x + rect.size.width);
    const float y2 = std::min(h, y + rect.size.height);
    if (_renderingType == RenderingType::SLICE && !_polygonMode)
        setCenterRect(Rect(x1, y1, x2 - x1, y2 - y1));
}

Rect Scale9Sprite::getCapInsets() const
{
    return Rect(_insetLeft, _insetTop, _originalSize.width - _insetLeft - _insetRight,
                _originalSize.height - _insetTop - _insetBottom);
}

void Scale9Sprite::setRenderingType(RenderingType type)
{
    if (_polygonMode || type == _renderingType)
        return;
    _renderingType = type;
    if (type == RenderingType::SLICE)
        setCapInsets(getCapInsets());
    else
        setCenterRect(Rect(0.0f, 0.0f, _rect.size.width, _rect.size.height));
}

void Scale9Sprite::setScale9Enabled(bool enabled)
{
    if (_polygonMode)
        return;
    setRenderingType(enabled ? RenderingType::SLICE : RenderingType::SIMPLE);
    setStretchEnabled(enabled);
}

void Scale9Sprite::setState(State state)
{
    if (state == _brightState)
        return;
    _brightState = state;
    _programType = state == State::NORMAL ? PROGRAM_NORMAL : PROGRAM_GRAY;
}

// ---- Slice geometry -------------------------------------------------------------------------------------

std::array<float, 3> Scale9Sprite::slices(float content, float frame, float untrimmed, float start, float size,
                                          bool flipped) const
{
    if (frame <= 0.0f)
        return {0.0f, 0.0f, 0.0f};
    const float x = start / frame;
    const float w = size / frame;
    float first = frame * x;
    float last = frame * (1.0f - x - w);
    float middle = 0.0f;
    if (frame * w > 0.0f)
    {
        const float stretch = std::max(0.0f, (content - (untrimmed - frame) - first - last) / (frame * w));
        middle = stretch * frame * w;
    }
    if (content < first + last)
    {
        first = content / 2.0f;
        last = content / 2.0f;
        middle = 0.0f;
    }
    if (flipped)
        std::swap(first, last);
    return {first, middle, last};
}

std::array<float, 3> Scale9Sprite::getSliceWidths() const
{
    if (_renderingType == RenderingType::SIMPLE || _polygonMode)
    {
        const float width = _stretchEnabled ? _contentSize.width : _rect.size.width;
        return {0.0f, width, 0.0f};
    }
    return slices(_contentSize.width, _rect.size.width, _originalSize.width, _centerRect.origin.x,
                  _centerRect.size.width, _flippedX);
}

std::array<float, 3> Scale9Sprite::getSliceHeights() const
{
    if (_renderingType == RenderingType::SIMPLE || _polygonMode)
    {
        const float height = _stretchEnabled ? _contentSize.height : _rect.size.height;
        return {0.0f, height, 0.0f};
    }
    // The centre rectangle's y runs down from the top; rows are listed from the bottom.
    std::array<float, 3> rows = slices(_contentSize.height, _rect.size.height, _originalSize.height,
                                       _centerRect.origin.y, _centerRect.size.height, _flippedY);
    std::swap(rows[0], rows[2]);
    return rows;
}

// ---- Copying --------------------------------------------------------------------------------------------

void Scale9Sprite::copyTo(Scale9Sprite* other) const
{
    if (other == nullptr || other == this)
        return;
    other->_texture = _texture;
    other->_spriteFrame = _spriteFrame;
    other->_rect = _rect;
    other->_rectRotated = _rectRotated;
    other->_unflippedOffset = _unflippedOffset;
    other->_originalSize = _originalSize;
    other->_patchInsets = _patchInsets;
    other->setCapInsets(getCapInsets());
    other->setRenderingType(_renderingType);
    if (!other->_polygonMode)
        other->setScale9Enabled(_renderingType == RenderingType::SLICE);
    other->_stretchEnabled = _stretchEnabled;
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
    other->_originalSize = _originalSize;
}

} // namespace kiln::ui
