#pragma once

#include "engine/2d/Clonable.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"

namespace kiln
{

class Texture2D;

// One image inside a texture: its rectangle, whether it is stored rotated by 90 degrees, how it was
// trimmed (offset and untrimmed size), and optionally an anchor point and a polygon mesh. Every value is
// kept in pixels of the texture and in points (pixels divided by the content scale factor at
// initialisation). The frame holds one reference to its texture. Main thread only.
class SpriteFrame : public Ref, public Clonable
{
public:
    // The rectangle in points; not rotated, no offset, untrimmed size = the pixel rectangle's size.
    [[nodiscard]] static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    // Everything in pixels, as sheets store it.
    [[nodiscard]] static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                                        bool rotated, const Vec2& offsetInPixels,
                                                        const Size& originalSizeInPixels);

    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                         const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    // A new frame with the same texture, geometry and polygon; without the anchor point.
    SpriteFrame* clone() const override;

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    // Both components NaN when the frame has none.
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const Vec2& anchorPoint) { _anchorPoint = anchorPoint; }
    bool hasAnchorPoint() const;

    const PolygonInfo& getPolygonInfo() const { return _polygonInfo; }
    // Copies the mesh.
    void setPolygonInfo(const PolygonInfo& polygonInfo) { _polygonInfo = polygonInfo; }
    bool hasPolygonInfo() const { return _polygonInfo.triangles.vertCount != 0; }

protected:
    SpriteFrame();

    Vec2 _offset;
    Vec2 _anchorPoint;
    Size _originalSize;
    Rect _rectInPixels;
    bool _rotated = false;
    Rect _rect;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    RefPtr<Texture2D> _texture;
    PolygonInfo _polygonInfo;
};

} // namespace kiln
