/*
 * Converts colours between byte and float channels and between RGB and HSV. Float channels become
 * bytes through colorByteOf(), so the constructors and the byte-side comparison round alike.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace kiln
{

std::uint8_t colorByteOf(float channel)
{
    const float scaled = channel * 255.0f;
    // Written as a negation so that NaN, for which every comparison is false, also gives 0 instead
    // of reaching the cast.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<std::uint8_t>(scaled);
}

Color3B::Color3B(const Color4F& color)
    : r(colorByteOf(color.r)), g(colorByteOf(color.g)), b(colorByteOf(color.b))
{
}

Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}

Color4B::Color4B(const Color4F& color)
    : r(colorByteOf(color.r)), g(colorByteOf(color.g)), b(colorByteOf(color.b)), a(colorByteOf(color.a))
{
}

bool Color4B::operator==(const Color4F& c) const
{
    // Compares after truncation to bytes, so 0.5 and 0.501 both match 127.
    return colorByteOf(c.r) == r && colorByteOf(c.g) == g && colorByteOf(c.b) == b && colorByteOf(c.a) == a;
}

Color4F::Color4F(const Color3B& color, float alpha)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(alpha)
{
}

Color4F::Color4F(const Color4B& color)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f)
{
}

bool Color4F::operator==(const Color4B& c) const
{
    return r == c.r / 255.0f && g == c.g / 255.0f && b == c.b / 255.0f && a == c.a / 255.0f;
}

void HSV::fromRgba(float red, float green, float blue, float alpha)
{
    const float maxValue = std::max({red, green, blue});
    const float minValue = std::min({red, green, blue});
    const float delta = maxValue - minValue;
    a = alpha;
    v = maxValue;
    // Greys have no hue, and dividing by a zero delta would produce NaN.
    if (!(delta > 0.0f))
    {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    if (maxValue == red)
        h = 60.0f * std::fmod((green - blue) / delta, 6.0f);
    else if (maxValue == green)
        h = 60.0f * ((blue - red) / delta + 2.0f);
    else
        h = 60.0f * ((red - green) / delta + 4.0f);
    // The red sector straddles 0 degrees, so its hue is negative when blue exceeds green: (1, 0,
    // 0.5) gives -30, stored as 330.
    if (h < 0.0f)
        h += 360.0f;
    // With a positive delta the maximum is zero only if another channel is negative.
    s = maxValue == 0.0f ? 0.0f : delta / maxValue;
}

Color4F HSV::toRgba() const
{
    float hue = std::fmod(h, 360.0f);
    if (hue < 0.0f)
        hue += 360.0f;
    // NaN hues and the rounding of a tiny negative hue to 360 land in the first sector.
    if (!(hue >= 0.0f && hue < 360.0f))
        hue = 0.0f;
    const float d = hue / 60.0f;
    const float chroma = v * s;
    // x is the middle channel, rising and falling between sector edges: hue 90 with s = v = 1 has
    // d = 1.5 and x = 0.5, giving (0.5, 1, 0).
    const float x = chroma * (1.0f - std::fabs(std::fmod(d, 2.0f) - 1.0f));
    // Added to all three channels so that the largest equals v: v = 0.8 and s = 0.5 give chroma
    // 0.4 and m 0.4, hence channels from 0.4 to 0.8.
    const float m = v - chroma;
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    if (d < 1.0f)
    {
        red = chroma;
        green = x;
    }
    else if (d < 2.0f)
    {
        red = x;
        green = chroma;
    }
    else if (d < 3.0f)
    {
        green = chroma;
        blue = x;
    }
    else if (d < 4.0f)
    {
        green = x;
        blue = chroma;
    }
    else if (d < 5.0f)
    {
        red = x;
        blue = chroma;
    }
    else
    {
        red = chroma;
        blue = x;
    }
    return {red + m, green + m, blue + m, a};
}

Color4B HSV::toColor4B() const
{
    return Color4B(toRgba());
}

} // namespace kiln
