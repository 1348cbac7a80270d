/*
 * Defines small value types for colours as bytes, as floats and as hue, saturation and value, with
 * conversions and named constants. Single-argument conversions between the types are explicit, so
 * a change of representation shows at the call. Fields start at zero, which makes a default
 * four-channel colour transparent black.
 */
#pragma once

#include <cstdint>

namespace kiln
{

// Color3B names both types in its constructors before they are defined; references need no more
// than a declaration.
struct Color4B;
struct Color4F;

struct Color3B
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t rr, std::uint8_t gg, std::uint8_t bb) : r(rr), g(gg), b(bb) {}
    // Each channel × 255, truncated toward zero.
    explicit Color3B(const Color4F& color);
    // Copies the bytes unscaled and drops alpha.
    explicit Color3B(const Color4B& color);

    constexpr bool operator==(const Color3B& c) const { return r == c.r && g == c.g && b == c.b; }
    constexpr bool operator!=(const Color3B& c) const { return !(*this == c); }

    // Declared const here and defined after the structs, because a struct cannot hold an
    // initialised constexpr member of its own type while it is still incomplete.
    static const Color3B WHITE, YELLOW, GREEN, BLUE, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4B
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    // Zero by default, so a default-made Color4B differs from BLACK, whose alpha is 255.
    std::uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t rr, std::uint8_t gg, std::uint8_t bb, std::uint8_t aa)
        : r(rr), g(gg), b(bb), a(aa)
    {
    }
    constexpr Color4B(const Color3B& color, std::uint8_t alpha) : r(color.r), g(color.g), b(color.b), a(alpha)
    {
    }
    // All four channels × 255, truncated toward zero.
    explicit Color4B(const Color4F& color);

    constexpr bool operator==(const Color4B& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const Color4B& c) const { return !(*this == c); }
    // Truncates the float colour to bytes first, so a range of float values equals one byte
    // colour.
    bool operator==(const Color4F& c) const;
    bool operator!=(const Color4F& c) const { return !(*this == c); }

    static const Color4B WHITE, YELLOW, GREEN, BLUE, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// Channels are stored unclamped; values outside 0 to 1 survive until a conversion to bytes
// saturates them.
struct Color4F
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // r, g, b each / 255.
    Color4F(const Color3B& color, float alpha);
    // All four channels / 255.
    explicit Color4F(const Color4B& color);

    // Exact comparison without tolerance. A colour with a NaN channel is unequal even to itself.
    constexpr bool operator==(const Color4F& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const Color4F& c) const { return !(*this == c); }
    // Divides the bytes by 255 and compares exactly, which is stricter than the comparison in
    // Color4B: 0.5 does not equal 127 / 255.
    bool operator==(const Color4B& c) const;
    bool operator!=(const Color4B& c) const { return !(*this == c); }

    static const Color4F WHITE, YELLOW, GREEN, BLUE, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// Hue in degrees, saturation, value and alpha 0..1.
struct HSV
{
    // toRgba() wraps the hue into one turn, so -30 and 330 give the same colour.
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    float a = 0.0f;

    constexpr HSV() = default;
    constexpr HSV(float hh, float ss, float vv, float aa) : h(hh), s(ss), v(vv), a(aa) {}

    // Overwrites all four fields. A grey input sets hue and saturation to 0, so an earlier hue
    // does not survive a pass through grey.
    void fromRgba(float r, float g, float b, float alpha);
    void fromRgba(const Color4F& color) { fromRgba(color.r, color.g, color.b, color.a); }
    Color4F toRgba() const;
    Color4B toColor4B() const;
};

} // namespace kiln

namespace kiln
{

// Being inline, these definitions can sit in a header that many source files include and still
// name one object each.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::YELLOW{255, 255, 0, 255};
inline constexpr Color4B Color4B::GREEN{0, 255, 0, 255};
inline constexpr Color4B Color4B::BLUE{0, 0, 255, 255};
inline constexpr Color4B Color4B::RED{255, 0, 0, 255};
inline constexpr Color4B Color4B::MAGENTA{255, 0, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::ORANGE{255, 127, 0, 255};
inline constexpr Color4B Color4B::GRAY{166, 166, 166, 255};

inline constexpr Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::YELLOW{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
// 0.5 × 255 is 127.5, which truncates to the 127 used by the byte constants.
inline constexpr Color4F Color4F::ORANGE{1.0f, 0.5f, 0.0f, 1.0f};
// 0.65 × 255 is 165.75, which truncates to 165, so converting this constant does not give the byte
// GRAY of 166.
inline constexpr Color4F Color4F::GRAY{0.65f, 0.65f, 0.65f, 1.0f};

// A float channel × 255, truncated toward zero and saturated to a byte (NaN gives 0).
std::uint8_t colorByteOf(float channel);

} // namespace kiln
