/*
 * Checks conversions and comparisons between the byte and float colour types, and between RGBA and
 * HSV. Float channels are clamped and truncated on the way to bytes, while bytes become exact
 * quotients of 255, so the two directions are not inverses. The HSV cases cover colours without a
 * hue, every hue sector and hues outside one turn.
 */
#include "engine/base/Color.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kiln;

TEST(Colour, ConstantsAndConversions)
{
    // Truncation, not rounding: 0.5 * 255 is 127.5 and becomes 127.
    EXPECT_EQ(Color4B(Color4F(1, 0.5f, 0, 1)), Color4B(255, 127, 0, 255));
    EXPECT_EQ(Color4B(Color4F::ORANGE), Color4B::ORANGE);
    EXPECT_EQ(Color3B(Color4F::GRAY), Color3B(165, 165, 165));
    EXPECT_EQ(Color4B(Color3B::MAGENTA, 10), Color4B(255, 0, 255, 10));
    EXPECT_EQ(Color4F(Color3B(51, 102, 255), 0.5f), Color4F(0.2f, 0.4f, 1.0f, 0.5f));
    EXPECT_EQ(Color4F(Color4B(0, 0, 0, 255)), Color4F::BLACK);
    EXPECT_EQ(Color4B(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(Color4F(), Color4F(0, 0, 0, 0));

    // Mixed comparisons: truncated bytes one way, exact quotients the other.
    EXPECT_TRUE(Color4B(255, 127, 0, 255) == Color4F(1, 0.5f, 0, 1));
    // Here the bytes are widened instead: 127 / 255 is about 0.498, which differs from 0.5.
    EXPECT_FALSE(Color4F(1, 0.5f, 0, 1) == Color4B(255, 127, 0, 255));
    EXPECT_TRUE(Color4F(Color4B::GREEN) == Color4B::GREEN);
    EXPECT_TRUE(Color4B::RED != Color4F::BLUE);
}

TEST(Colour, OutOfRangeChannelsSaturate)
{
    // NaN becomes 0, and a huge value is clamped before the conversion to a byte, where it would
    // not fit.
    EXPECT_EQ(Color4B(Color4F(2.0f, -1.0f, std::nanf(""), 1e30f)), Color4B(255, 0, 0, 255));
    EXPECT_EQ(Color3B(Color4F(1.5f, 0.999f, -0.001f, 0)), Color3B(255, 254, 0));
}

TEST(Colour, HsvConversions)
{
    HSV green;
    green.fromRgba(0, 1, 0, 1);
    EXPECT_FLOAT_EQ(green.h, 120);
    EXPECT_FLOAT_EQ(green.s, 1);
    EXPECT_FLOAT_EQ(green.v, 1);
    EXPECT_EQ(green.toRgba(), Color4F::GREEN);

    HSV grey;
    grey.fromRgba(0.4f, 0.4f, 0.4f, 0.5f);
    EXPECT_EQ(grey.h, 0);
    EXPECT_EQ(grey.s, 0);
    EXPECT_FLOAT_EQ(grey.v, 0.4f);
    EXPECT_FLOAT_EQ(grey.a, 0.5f);

    HSV black;
    black.fromRgba(0, 0, 0, 1);
    // With a maximum channel of 0 the saturation has no divisor, so it is defined as 0.
    EXPECT_EQ(black.s, 0);

    HSV magentaish;
    magentaish.fromRgba(1, 0, 0.5f, 1);
    // Red is the maximum and the spread is 1, so the hue is 60 * (0 - 0.5) = -30, brought into
    // range as 330.
    EXPECT_FLOAT_EQ(magentaish.h, 330);

    // Round trips through every sector.
    const Color4F samples[] = {{0.9f, 0.3f, 0.1f, 1}, {0.5f, 0.8f, 0.2f, 1}, {0.1f, 0.7f, 0.6f, 0.3f},
                               {0.2f, 0.3f, 0.9f, 1}, {0.6f, 0.1f, 0.9f, 1}, {0.9f, 0.2f, 0.4f, 0}};
    // The samples' hues are roughly 15, 90, 170, 231, 278 and 343 degrees, one in each 60-degree
    // sector.
    for (const Color4F& c : samples)
    {
        HSV hsv;
        hsv.fromRgba(c);
        const Color4F back = hsv.toRgba();
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
        EXPECT_EQ(back.a, c.a);
    }

    // Hues wrap around.
    struct Wrap
    {
        float hue, same;
    };
    // The tiny negative hue is the delicate one: adding 360 to -1e-8 rounds to exactly 360 in a
    // float, which must still act as 0.
    for (const Wrap w : {Wrap{-60, 300}, Wrap{420, 60}, Wrap{720, 0}, Wrap{-1e-8f, 0}})
    {
        const Color4F a = HSV(w.hue, 0.8f, 0.9f, 1).toRgba();
        const Color4F b = HSV(w.same, 0.8f, 0.9f, 1).toRgba();
        EXPECT_NEAR(a.r, b.r, 1e-5f) << w.hue;
        EXPECT_NEAR(a.g, b.g, 1e-5f) << w.hue;
        EXPECT_NEAR(a.b, b.b, 1e-5f) << w.hue;
    }
    // A NaN hue is treated as 0, which is red at full saturation and value.
    EXPECT_EQ(HSV(std::nanf(""), 1, 1, 1).toRgba(), Color4F::RED);
    EXPECT_EQ(HSV(60, 1, 1, 1).toColor4B(), Color4B::YELLOW);
}
