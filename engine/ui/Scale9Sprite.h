#pragma once

#include <cstdint>
#include <string_view>

#include "engine/2d/Sprite.h"
#include "engine/math/Rect.h"
#include "engine/renderer/backend/Program.h"

namespace kiln
{
class SpriteFrame;
class Texture2D;
} // namespace kiln

namespace kiln::ui
{

// The image renderer inside the widgets: a sprite drawn as one quad or as nine slices cut by cap insets
// measured in the untrimmed frame, with a grey look for disabled widgets and nine-patch images supplying
// their own insets. The sprite keeps the frame (texture, rectangle, rotation, trim offset, untrimmed size)
// and draws it, one quad or the nine-slice mesh; this class keeps the insets and moves them into the
// trimmed rectangle as the sprite's centre rectangle. Main thread only.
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
    static constexpr std::uint32_t PROGRAM_NORMAL = backend::ProgramType::POSITION_TEXTURE_COLOR;
    static constexpr std::uint32_t PROGRAM_GRAY = backend::ProgramType::GRAY_SCALE;

    // An autoreleased empty sprite (no image, zero rectangle, slice drawing); null when it fails.
    [[nodiscard]] static Scale9Sprite* create();

    // ---- Initialisers (each runs the slice set-up, even after a failed load) -----------------------------

    using Sprite::init;
    using Sprite::initWithFile;

    // No image, zero rectangle, zero insets.
    bool init() override;
    // The whole file (or a rectangle in points of it), keeping the current cap insets. False (and logged)
    // when the image cannot be loaded; the sprite then keeps what it showed.
    bool initWithFile(std::string_view file) override;
    bool initWithFile(std::string_view file, const Rect& rect) override;
    // A zero rectangle loads the whole file.
    virtual bool initWithFile(std::string_view file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const Rect& capInsets, std::string_view file);
    // A frame, or one of the sprite-frame cache, keeping the current cap insets; false for an unknown name.
    bool initWithSpriteFrame(SpriteFrame* frame) override;
    bool initWithSpriteFrameName(std::string_view name) override;
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(std::string_view name, const Rect& capInsets);
    // A rectangle (points) of the source sprite's texture; a zero rectangle means the whole texture.
    // Refused (false, logged) when the source sprite shows no image.
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                      const Size& originalSize, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    // The frame from the source sprite's texture, rectangle, offset and size in points; refused (false,
    // logged) when the source sprite shows no image.
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    using Sprite::setSpriteFrame;
    virtual void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // ---- Insets and drawing modes ---------------------------------------------------------------------

    // The centre slice in points of the untrimmed frame; a zero rectangle means thirds.
    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const;
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }
    // Polygon meshes ignore both.
    void setRenderingType(RenderingType type);
    RenderingType getRenderingType() const { return _renderingType; }
    // Slice drawing and stretching together.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _renderingType == RenderingType::SLICE; }
    void setState(State state);
    State getState() const { return _brightState; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    // Keeps what it showed; the widgets call it for an empty image name.
    void resetRender() {}
    Scale9Sprite* getSprite() { return this; }
    // Makes `other` a copy of this sprite.
    void copyTo(Scale9Sprite* other) const;
    bool isNinePatch() const { return _isPatch9; }
    // The untrimmed size of the frame.
    const Size& getOriginalSize() const { return _originalContentSize; }
    // Whether an image was loaded (the white stand-in texture of an empty sprite is none).
    bool hasImage() const;

    std::string getDescription() const override;
    // Nothing while no image is loaded.
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

protected:
    Scale9Sprite() = default;
    ~Scale9Sprite() override;

    // The nine-patch insets of the texture for this frame win over the requested ones.
    void setupSlice9(Texture2D* texture, const Rect& capInsets);

    bool _isPatch9 = false;
    float _insetLeft = 0.0f;
    float _insetRight = 0.0f;
    float _insetTop = 0.0f;
    float _insetBottom = 0.0f;
    State _brightState = State::NORMAL;
    RenderingType _renderingType = RenderingType::SLICE;
};

} // namespace kiln::ui
