/*
 * Builds sprite frames and keeps their geometry in pixels and points at once. Both factories end
 * in initWithTexture, which takes pixels and derives the points, so the two sets come from one
 * source. A NaN anchor marks a frame that has none.
 */
#include "engine/2d/SpriteFrame.h"

#include <cmath>
#include <limits>

#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"

namespace kiln
{

SpriteFrame::SpriteFrame()
    : _anchorPoint(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN())
{
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect)
{
    // With a scale factor of 2, a rectangle at (10, 20) sized 30 x 40 points becomes (20, 40)
    // sized 60 x 80 pixels; initWithTexture divides it back.
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect rectInPixels(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                            rect.size.height * scale);
    return createWithTexture(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                  const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    const float scale = Director::getInstance()->getContentScaleFactor();
    _texture.reset(texture);
    _rectInPixels = rectInPixels;
    _rect = Rect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale,
                 rectInPixels.size.width / scale, rectInPixels.size.height / scale);
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels / scale;
    _originalSizeInPixels = originalSizeInPixels;
    _originalSize = originalSizeInPixels / scale;
    _rotated = rotated;
    // Initialising a frame again also forgets an anchor set before.
    _anchorPoint.set(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
    return true;
}

SpriteFrame* SpriteFrame::clone() const
{
    SpriteFrame* copy =
        createWithTexture(_texture.get(), _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    // The factory takes no mesh, so the polygon is copied separately.
    copy->setPolygonInfo(_polygonInfo);
    return copy;
}

bool SpriteFrame::hasAnchorPoint() const
{
    // NaN compares unequal even to itself, so this needs isnan. Only x is tested.
    return !std::isnan(_anchorPoint.x);
}

} // namespace kiln
