#pragma once

#include <array>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"

namespace kiln
{
class SpriteFrame;
class Texture2D;
} // namespace kiln

namespace kiln::ui
{

// The image renderer inside the widgets: a sprite drawn as one quad or as nine slices cut by cap insets
// measured in the untrimmed frame, with a grey look for disabled widgets and nine-patch images supplying
// their own insets. It keeps its frame (texture, rectangle, rotation, trim offset, untrimmed size) and
// works out the slice geometry for its content size. Main thread only.
class Scale9Sprite : public Sprite
{
public:
    enum class State
    {
        NORMAL = 0,
        GRAY = 1,
    };
    enum class RenderingType
    {
        SIMPLE = 0,
        SLICE = 1,
    };
    // Built-in programs: textured and coloured, and grey scale.
    static constexpr int PROGRAM_NORMAL = 5;
    static constexpr int PROGRAM_GRAY = 14;

    // An autoreleased empty sprite (no texture, zero rectangle, slice drawing); null when it fails.
    [[nodiscard]] static Scale9Sprite* create();

    // ---- Initialisers (each runs the slice set-up, even after a failed load) -----------------------------

    // No texture, zero rectangle, zero insets.
    bool init() override;
    // The whole file (or a rectangle in points of it), keeping the current cap insets. False (and logged)
    // when the image cannot be loaded.
    [[nodiscard]] bool initWithFile(const std::string& file);
    [[nodiscard]] bool initWithFile(const std::string& file, const Rect& rect);
    [[nodiscard]] bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    [[nodiscard]] bool initWithFile(const Rect& capInsets, const std::string& file);
    // A frame of the sprite-frame cache, keeping the current cap insets; false for an unknown name.
    [[nodiscard]] bool initWithSpriteFrameName(const std::string& name);
    [[nodiscard]] bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    [[nodiscard]] bool initWithSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    // A rectangle (points) of the source sprite's texture; a zero rectangle means the whole texture.
    // Refused (false, logged) when the source sprite has no texture.
    [[nodiscard]] bool init(Scale9Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                            const Size& originalSize, const Rect& capInsets);
    [[nodiscard]] bool init(Scale9Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    [[nodiscard]] bool init(Scale9Sprite* sprite, const Rect& rect, const Rect& capInsets);
    // The frame from the source sprite's texture, rectangle, offset and size in points; refused (false,
    // logged) when the source sprite has no texture.
    [[nodiscard]] bool updateWithSprite(Scale9Sprite* sprite, const Rect& rect, bool rotated,
                                        const Vec2& offset, const Size& originalSize, const Rect& capInsets);
    [[nodiscard]] bool updateWithSprite(Scale9Sprite* sprite, const Rect& rect, bool rotated,
                                        const Rect& capInsets);
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    // Borrowed; a frame built from the texture and rectangle when none is stored (null without texture).
    SpriteFrame* getSpriteFrame();

    // ---- Insets and drawing modes ---------------------------------------------------------------------

    // The centre slice in points of the untrimmed frame; a zero rectangle means thirds.
    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const;
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }
    void setRenderingType(RenderingType type);
    RenderingType getRenderingType() const { return _renderingType; }
    // Slice drawing and stretching together.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _renderingType == RenderingType::SLICE; }
    void setState(State state);
    State getState() const { return _brightState; }
    int getProgramType() const { return _programType; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    void setStretchEnabled(bool enabled) { _stretchEnabled = enabled; }
    bool isStretchEnabled() const { return _stretchEnabled; }
    // Polygon meshes ignore the slice settings.
    void setPolygonMode(bool polygon) { _polygonMode = polygon; }
    bool isPolygonMode() const { return _polygonMode; }
    // Keeps what it showed; the widgets call it for an empty image name.
    void resetRender() {}
    Scale9Sprite* getSprite() { return this; }
    // Makes `other` a copy of this sprite.
    void copyTo(Scale9Sprite* other) const;

    // ---- Frame ----------------------------------------------------------------------------------------

    // Borrowed.
    Texture2D* getTexture() const { return _texture.get(); }
    // The frame rectangle in points (the trimmed part of the image).
    const Rect& getTextureRect() const { return _rect; }
    // Replaces the frame rectangle (points), keeping the texture.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    bool isTextureRectRotated() const { return _rectRotated; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    const Vec2& getUnflippedOffset() const { return _unflippedOffset; }
    void setFlippedX(bool flipped) { _flippedX = flipped; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedY() const { return _flippedY; }
    // The centre slice in points of the frame rectangle, as handed to the slice drawing.
    Rect getCenterRect() const override { return _centerRect; }
    // Slice widths (left to right) and heights (bottom to top) for the content size, flipping applied.
    std::array<float, 3> getSliceWidths() const;
    std::array<float, 3> getSliceHeights() const;
    bool isNinePatch() const { return _isPatch9; }

    std::string getDescription() const override;

protected:
    Scale9Sprite() = default;
    ~Scale9Sprite() override;

    // The nine-patch insets of the texture for this frame, or the requested ones.
    void setupSlice9(Texture2D* texture, const Rect& capInsets);
    bool loadFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                   const Size& originalSize);
    void setCenterRect(const Rect& rect) { _centerRect = rect; }
    std::array<float, 3> slices(float content, float frame, float untrimmed, float start, float size,
                                bool flipped) const;

    bool _isPatch9 = false;
    float _insetLeft = 0.0f;
    float _insetRight = 0.0f;
    float _insetTop = 0.0f;
    float _insetBottom = 0.0f;
    State _brightState = State::NORMAL;
    RenderingType _renderingType = RenderingType::SLICE;
    int _programType = PROGRAM_NORMAL;

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _spriteFrame;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;
    Size _originalSize;
    Rect _centerRect;
    // The nine-patch insets the texture holds for the frame (textures carry none yet).
    Rect _patchInsets;
    bool _stretchEnabled = true;
    bool _polygonMode = false;
    bool _flippedX = false;
    bool _flippedY = false;
};

} // namespace kiln::ui
