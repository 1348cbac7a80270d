#pragma once

// Points, rectangles, 2D affine matrices, decomposed transforms and colour transforms. The runtime's own
// space is y-down (as the data files are): a positive rotation turns the x axis towards +y.

namespace dragonBones
{

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

struct Rectangle
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // This matrix applied after `first`: the result maps a point through `first`, then this.
    Matrix concat(const Matrix& first) const;
    Point transformPoint(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
};

// Position, rotation (degrees), skew (degrees, added to the y axis's rotation) and scale.
struct Transform
{
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float skew = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    Matrix toMatrix() const;
};

// Multipliers (0..1, 1 leaves a channel) and offsets (-255..255) per channel.
struct ColorTransform
{
    float alphaMultiplier = 1.0f;
    float redMultiplier = 1.0f;
    float greenMultiplier = 1.0f;
    float blueMultiplier = 1.0f;
    int alphaOffset = 0;
    int redOffset = 0;
    int greenOffset = 0;
    int blueOffset = 0;

    bool operator==(const ColorTransform&) const = default;
};

} // namespace dragonBones
