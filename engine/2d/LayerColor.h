#pragma once

#include <cstdint>

#include "engine/2d/Sprite.h"

namespace kiln
{

// A solid-colour rectangle: the sprite's white 2 x 2 texture stretched over the content size and tinted
// by the node's colour and opacity. Anchored at its centre, but its bottom-left corner sits at its
// position (the anchor is ignored for positioning).
class LayerColor : public Sprite
{
public:
    // Transparent black over the window size; autoreleased, null when initialisation fails.
    [[nodiscard]] static LayerColor* create();
    [[nodiscard]] static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

protected:
    LayerColor() = default;
    ~LayerColor() override = default;
};

// A rectangle whose colour runs linearly from the start colour (the node's colour) to the end colour
// along the vector; the range is compressed so that it fits the rectangle's corners.
class LayerGradient : public LayerColor
{
public:
    // Black to black, both opaque, vector (0, -1), over the window size; autoreleased, null on failure.
    [[nodiscard]] static LayerGradient* create();
    [[nodiscard]] static LayerGradient* create(const Color4B& start, const Color4B& end);

    bool init() override;

    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getStartColor() const { return getColor(); }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(std::uint8_t opacity);
    std::uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(std::uint8_t opacity);
    std::uint8_t getEndOpacity() const { return _endOpacity; }
    // A zero vector leaves the corner colours as they are.
    void setVector(const Vec2& vector);
    const Vec2& getVector() const { return _alongVector; }
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

    std::string getDescription() const override;
    void updateColor() override;

protected:
    LayerGradient() = default;
    ~LayerGradient() override = default;

    Color3B _endColor = Color3B::BLACK;
    std::uint8_t _startOpacity = 255;
    std::uint8_t _endOpacity = 255;
    Vec2 _alongVector{0.0f, -1.0f};
    bool _compressedInterpolation = true;
};

} // namespace kiln
