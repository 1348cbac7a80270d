/*
 * Checks the easing curves against values worked out by hand. One table drives tweenTo, which
 * picks a curve by number, with null parameters; the other tests hand it a period or control
 * points, call single curve functions and pass times outside 0 to 1. The tests share nothing but
 * that constant table, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "engine/2d/TweenFunction.h"

namespace kiln::testing
{
namespace
{

using namespace tweenfunc;

struct Sample
{
    // A plain int, so the table can also hold numbers that name no curve, such as 31, 10000 and
    // -2.
    int kind;
    float time;
    float expected;
};

// Every kind by number at points where the curve's value follows from its formula by hand.
const Sample kSamples[] = {
    {Linear, 0.3f, 0.3f},
    {SineIn, 0.5f, 0.29289322f},     // 1 − cos(π/4)
    {SineOut, 0.5f, 0.70710678f},    // sin(π/4)
    {SineInOut, 0.25f, 0.14644661f}, // −½(cos(π/4) − 1)
    {QuadIn, 0.5f, 0.25f},
    {QuadOut, 0.5f, 0.75f},
    {QuadInOut, 0.25f, 0.125f},
    {QuadInOut, 0.75f, 0.875f},
    {CubicIn, 0.5f, 0.125f},
    {CubicOut, 0.5f, 0.875f},
    {CubicInOut, 0.25f, 0.0625f},
    {CubicInOut, 0.75f, 0.9375f},
    {QuartIn, 0.5f, 0.0625f},
    {QuartOut, 0.5f, 0.9375f},
    {QuartInOut, 0.25f, 0.03125f},
    {QuartInOut, 0.75f, 0.96875f},
    {QuintIn, 0.5f, 0.03125f},
    {QuintOut, 0.5f, 0.96875f},
    {QuintInOut, 0.25f, 0.015625f},
    {QuintInOut, 0.75f, 0.984375f},
    {ExpoIn, 0.0f, 0.0f},
    {ExpoIn, 0.5f, 0.03025f}, // 2^−5 − 0.001
    {ExpoIn, 1.0f, 0.999f},
    {ExpoOut, 0.5f, 0.96875f}, // 1 − 2^−5
    {ExpoOut, 1.0f, 1.0f},
    {ExpoInOut, 0.25f, 0.015625f}, // ½ · 2^−5
    {ExpoInOut, 0.75f, 0.984375f},
    {ExpoInOut, 0.0f, 0.0f},
    {CircIn, 0.5f, 0.13397460f},     // 1 − √0.75
    {CircOut, 0.5f, 0.86602540f},    // √0.75
    {CircInOut, 0.25f, 0.06698730f}, // −½(√0.75 − 1)
    {ElasticIn, 0.5f, -0.015625f},   // −2^−5 · sin(−0.575 · 2π / 0.3)
    {ElasticIn, 1.0f, 1.0f},
    {ElasticOut, 0.5f, 1.015625f},
    {ElasticOut, 0.0f, 0.0f},
    {ElasticInOut, 0.25f, -0.0078125f},
    {ElasticInOut, 0.75f, 1.0078125f},
    {BackIn, 0.5f, -0.0876975f}, // 0.25 × (1.35079 − 1.70158)
    {BackOut, 0.5f, 1.0876975f},
    {BackInOut, 0.25f, -0.09968184f}, // ½ · 0.25 · (1.7974547 − 2.5949094)
    {BounceIn, 0.5f, 0.234375f},      // 1 − (7.5625 · 0.0454546² + 0.75)
    {BounceOut, 0.2f, 0.3025f},       // 7.5625 · 0.04
    {BounceOut, 1.0f, 1.0f},
    {BounceInOut, 0.25f, 0.1171875f},
    {BounceInOut, 0.75f, 0.8828125f},
    {31, 0.5f, 0.5f}, // unknown kinds: sine in-out
    {10000, 0.25f, 0.14644661f},
    {-2, 0.5f, 0.5f},
};

TEST(TweenFunction, EveryKindByNumber)
{
    for (const Sample& sample : kSamples)
    {
        EXPECT_NEAR(tweenTo(sample.time, sample.kind, nullptr), sample.expected, 2e-6f)
            << "kind " << sample.kind << " at " << sample.time;
    }
}

TEST(TweenFunction, ParametersOfElasticAndCustomKinds)
{
    const float zero = 0.0f;
    // A period of 0 and a null pointer differ: the table's ElasticInOut value at 0.25, half of
    // ElasticIn's at 0.5, fits a period of 0.3.
    EXPECT_FLOAT_EQ(tweenTo(0.25f, ElasticInOut, &zero), elasticEaseInOut(0.25f, 0.45000002f))
        << "a period of 0 stands for 0.45 in the in-out curve";
    const float period = 0.6f;
    EXPECT_FLOAT_EQ(tweenTo(0.4f, ElasticOut, &period), elasticEaseOut(0.4f, 0.6f));

    const float control[] = {0, 0, 0.25f, 0.1f, 0.25f, 1, 1, 1};
    // Four x,y pairs, of which the result uses y alone, with the time as curve parameter: 0.375 ×
    // 0.1 + 0.375 × 1 + 0.125 × 1 = 0.5375.
    EXPECT_NEAR(tweenTo(0.5f, Custom, control), 0.5375f, 1e-6f);
    EXPECT_EQ(tweenTo(0.3f, Custom, nullptr), 0.3f);
    EXPECT_EQ(tweenTo(0.3f, Linear, control), 0.3f) << "other kinds ignore the parameters";
}

TEST(TweenFunction, RateAndBezierCurves)
{
    EXPECT_FLOAT_EQ(easeIn(0.5f, 2), 0.25f);
    // The inverse rate: 0.25 to the power 1/2 is 0.5, where easeIn squares its input.
    EXPECT_FLOAT_EQ(easeOut(0.25f, 2), 0.5f);
    EXPECT_FLOAT_EQ(bezierAt(0, 0.5f, 0.5f, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(bezierAt(1, 2, 3, 4, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(bezierAt(1, 2, 3, 4, 1.0f), 4.0f);
}

TEST(TweenFunction, TimesOutsideTheUnitRangeAreNotClamped)
{
    // The formula simply runs on, 2² = 4, so a caller that needs an end stop must limit the time
    // itself.
    EXPECT_FLOAT_EQ(tweenTo(2.0f, QuadIn, nullptr), 4.0f);
    EXPECT_FLOAT_EQ(tweenTo(-1.0f, Linear, nullptr), -1.0f);
}

} // namespace
} // namespace kiln::testing
