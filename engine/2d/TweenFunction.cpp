/*
 * Turns a time, normally 0 to 1, into the progress of an animation along a chosen curve. tweenTo
 * picks the curve by number and passes on its parameters; the curves can also be called directly
 * and keep no state. The polynomial and circular out curves are the in curves turned around, 1 -
 * f(1 - t). Their in-out forms double the time, run the in curve over the first half and the out
 * curve over the second, and meet at 0.5.
 */
#include "engine/2d/TweenFunction.h"

#include <cmath>

namespace kiln::tweenfunc
{

namespace
{

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float DEFAULT_PERIOD = 0.3f;
constexpr float IN_OUT_PERIOD = 0.45000002f;
constexpr float BACK = 1.70158f;
// Must stay BACK plus one, so that backEaseIn ends at 2.70158 - 1.70158 = 1.
constexpr float BACK_PLUS_ONE = 2.70158f;
// A larger overshoot than BACK, for the in-out curve whose halves are scaled by 0.5. The next
// constant must again be this one plus one.
constexpr float BACK_IN_OUT = 2.5949094f;
constexpr float BACK_IN_OUT_PLUS_ONE = 3.5949094f;

// Four pieces of the same parabola, with borders at 4/11, 8/11 and 10/11. The added constants make
// each piece reach 1 at its borders, so the curve has no jumps: at x = 8/11 the second piece gives
// 7.5625 * (2/11)² + 0.75 = 1. Changing one constant alone breaks this.
float bounceTime(float x)
{
    if (x < 0.36363637f)
    {
        return 7.5625f * x * x;
    }
    if (x < 0.72727275f)
    {
        const float y = x - 0.54545456f;
        return 7.5625f * y * y + 0.75f;
    }
    if (x < 0.90909094f)
    {
        const float y = x - 0.8181818f;
        return 7.5625f * y * y + 0.9375f;
    }
    const float y = x - 0.95454544f;
    return 7.5625f * y * y + 0.984375f;
}

// A sine shifted by a quarter period, so that it is -1 at u = 0; the elastic curves rely on this
// to meet their end values. The period is a divisor and must not be 0.
float elasticWave(float u, float period)
{
    return std::sin((u - period / 4.0f) * (PI * 2.0f) / period);
}

} // namespace

float linear(float time)
{
    return time;
}

float sineEaseIn(float time)
{
    return 1.0f - std::cos(time * HALF_PI);
}

float sineEaseOut(float time)
{
    return std::sin(time * HALF_PI);
}

float sineEaseInOut(float time)
{
    return -0.5f * (std::cos(PI * time) - 1.0f);
}

float quadEaseIn(float time)
{
    return time * time;
}

float quadEaseOut(float time)
{
    return -time * (time - 2.0f);
}

float quadEaseInOut(float time)
{
    const float u = time * 2.0f;
    if (u < 1.0f)
    {
        return 0.5f * u * u;
    }
    // v runs from 0 to 1 here: the curve starts at -0.5 * -1 = 0.5, where the first half stopped,
    // and ends at -0.5 * (-1 - 1) = 1.
    const float v = u - 1.0f;
    return -0.5f * (v * (v - 2.0f) - 1.0f);
}

float cubicEaseIn(float time)
{
    return time * time * time;
}

float cubicEaseOut(float time)
{
    const float u = time - 1.0f;
    return u * u * u + 1.0f;
}

float cubicEaseInOut(float time)
{
    const float u = time * 2.0f;
    if (u < 1.0f)
    {
        return 0.5f * u * u * u;
    }
    // v runs from -1 to 0, which takes the result from 0.5 * (-1 + 2) = 0.5 to 1.
    const float v = u - 2.0f;
    return 0.5f * (v * v * v + 2.0f);
}

float quartEaseIn(float time)
{
    return time * time * time * time;
}

float quartEaseOut(float time)
{
    const float u = time - 1.0f;
    // An even power loses the sign of u, so the term is subtracted here, where the cubic and
    // quintic curves add it.
    return 1.0f - u * u * u * u;
}

float quartEaseInOut(float time)
{
    const float u = time * 2.0f;
    if (u < 1.0f)
    {
        return 0.5f * u * u * u * u;
    }
    const float v = u - 2.0f;
    return -0.5f * (v * v * v * v - 2.0f);
}

float quintEaseIn(float time)
{
    return time * time * time * time * time;
}

float quintEaseOut(float time)
{
    const float u = time - 1.0f;
    return u * u * u * u * u + 1.0f;
}

float quintEaseInOut(float time)
{
    const float u = time * 2.0f;
    if (u < 1.0f)
    {
        return 0.5f * u * u * u * u * u;
    }
    const float v = u - 2.0f;
    return 0.5f * (v * v * v * v * v + 2.0f);
}

float expoEaseIn(float time)
{
    // The power is still about 0.00098 at time 0, so the start is answered directly as exactly 0.
    return time == 0.0f ? 0.0f : std::exp2(10.0f * (time - 1.0f)) - 0.001f;
}

float expoEaseOut(float time)
{
    // 1 - 2^-10 is only about 0.999, so the end is answered directly as exactly 1.
    return time == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * time);
}

float expoEaseInOut(float time)
{
    if (time == 0.0f || time == 1.0f)
    {
        return time;
    }
    // u runs from -1 to 1 and both halves give 0.5 at u = 0, so they join without a jump.
    const float u = time * 2.0f - 1.0f;
    if (time < 0.5f)
    {
        return 0.5f * std::exp2(10.0f * u);
    }
    return 0.5f * (2.0f - std::exp2(-10.0f * u));
}

float circEaseIn(float time)
{
    // Needs a time from -1 to 1; beyond that the root is taken of a negative number and the result
    // is NaN.
    return -(std::sqrt(1.0f - time * time) - 1.0f);
}

float circEaseOut(float time)
{
    const float u = time - 1.0f;
    return std::sqrt(1.0f - u * u);
}

float circEaseInOut(float time)
{
    const float u = time * 2.0f;
    if (u < 1.0f)
    {
        return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
    }
    const float v = u - 2.0f;
    return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
}

float elasticEaseIn(float time, float period)
{
    if (time == 0.0f || time == 1.0f)
    {
        return time;
    }
    // v reaches 0 at the end, where the factor is 1 and the wave is -1, so the swings grow until
    // the curve arrives at 1.
    const float v = time - 1.0f;
    return -std::exp2(10.0f * v) * elasticWave(v, period);
}

float elasticEaseOut(float time, float period)
{
    if (time == 0.0f || time == 1.0f)
    {
        return time;
    }
    return std::exp2(-10.0f * time) * elasticWave(time, period) + 1.0f;
}

float elasticEaseInOut(float time, float period)
{
    if (time == 0.0f || time == 1.0f)
    {
        return time;
    }
    // Replaced before the wave is computed, since elasticWave divides by the period.
    const float q = period == 0.0f ? IN_OUT_PERIOD : period;
    const float u = time * 2.0f - 1.0f;
    if (u < 0.0f)
    {
        return -0.5f * std::exp2(10.0f * u) * elasticWave(u, q);
    }
    return 0.5f * std::exp2(-10.0f * u) * elasticWave(u, q) + 1.0f;
}

float backEaseIn(float time)
{
    // Dips below 0 until time is about 0.63: at 0.5 it gives 0.25 * (1.35079 - 1.70158), about
    // -0.088. Whatever is animated must cope with values outside 0 to 1.
    return time * time * (BACK_PLUS_ONE * time - BACK);
}

float backEaseOut(float time)
{
    const float v = time - 1.0f;
    // The mirrored overshoot goes above 1, to about 1.088 at time 0.5.
    return v * v * (BACK_PLUS_ONE * v + BACK) + 1.0f;
}

float backEaseInOut(float time)
{
    const float u = time * 2.0f;
    if (u < 1.0f)
    {
        return 0.5f * u * u * (BACK_IN_OUT_PLUS_ONE * u - BACK_IN_OUT);
    }
    const float v = u - 2.0f;
    return 0.5f * v * v * (BACK_IN_OUT_PLUS_ONE * v + BACK_IN_OUT) + 1.0f;
}

float bounceEaseIn(float time)
{
    return 1.0f - bounceTime(1.0f - time);
}

float bounceEaseOut(float time)
{
    return bounceTime(time);
}

float bounceEaseInOut(float time)
{
    if (time < 0.5f)
    {
        // The first half is bounceEaseIn and the second bounceEaseOut, each at double speed and
        // half height.
        return 0.5f * (1.0f - bounceTime(1.0f - time * 2.0f));
    }
    return 0.5f * bounceTime(time * 2.0f - 1.0f) + 0.5f;
}

// Reads only the odd indexes up to 7, so a non-null array needs at least eight values. With 0, 0,
// 1, 1 at those places, time 0.5 gives 0.375 + 0.125 = 0.5.
float customEase(float time, const float* easingParam)
{
    if (easingParam == nullptr)
    {
        return time;
    }
    const float u = 1.0f - time;
    return easingParam[1] * u * u * u + 3.0f * easingParam[3] * time * u * u +
           3.0f * easingParam[5] * time * time * u + easingParam[7] * time * time * time;
}

float easeIn(float time, float rate)
{
    return std::pow(time, rate);
}

float easeOut(float time, float rate)
{
    return std::pow(time, 1.0f / rate);
}

// The four weights add up to 1, so the result is a at t = 0 and d at t = 1; at t = 0.5 they are
// 0.125, 0.375, 0.375 and 0.125.
float bezierAt(float a, float b, float c, float d, float t)
{
    return std::pow(1.0f - t, 3.0f) * a + 3.0f * t * std::pow(1.0f - t, 2.0f) * b +
           3.0f * std::pow(t, 2.0f) * (1.0f - t) * c + std::pow(t, 3.0f) * d;
}

// What params must hold depends on the type: eight values for Custom, one for the elastic kinds.
// The type is a plain int, so a stored number outside the enum still compiles and lands in the
// default case.
float tweenTo(float time, int type, const float* params)
{
    switch (type)
    {
    case Custom:
        return customEase(time, params);
    case Linear:
        return linear(time);
    case SineIn:
        return sineEaseIn(time);
    case SineOut:
        return sineEaseOut(time);
    case SineInOut:
        return sineEaseInOut(time);
    case QuadIn:
        return quadEaseIn(time);
    case QuadOut:
        return quadEaseOut(time);
    case QuadInOut:
        return quadEaseInOut(time);
    case CubicIn:
        return cubicEaseIn(time);
    case CubicOut:
        return cubicEaseOut(time);
    case CubicInOut:
        return cubicEaseInOut(time);
    case QuartIn:
        return quartEaseIn(time);
    case QuartOut:
        return quartEaseOut(time);
    case QuartInOut:
        return quartEaseInOut(time);
    case QuintIn:
        return quintEaseIn(time);
    case QuintOut:
        return quintEaseOut(time);
    case QuintInOut:
        return quintEaseInOut(time);
    case ExpoIn:
        return expoEaseIn(time);
    case ExpoOut:
        return expoEaseOut(time);
    case ExpoInOut:
        return expoEaseInOut(time);
    case CircIn:
        return circEaseIn(time);
    case CircOut:
        return circEaseOut(time);
    case CircInOut:
        return circEaseInOut(time);
    case ElasticIn:
        return elasticEaseIn(time, params != nullptr ? params[0] : DEFAULT_PERIOD);
    case ElasticOut:
        return elasticEaseOut(time, params != nullptr ? params[0] : DEFAULT_PERIOD);
    case ElasticInOut:
        return elasticEaseInOut(time, params != nullptr ? params[0] : DEFAULT_PERIOD);
    case BackIn:
        return backEaseIn(time);
    case BackOut:
        return backEaseOut(time);
    case BackInOut:
        return backEaseInOut(time);
    case BounceIn:
        return bounceEaseIn(time);
    case BounceOut:
        return bounceEaseOut(time);
    case BounceInOut:
        return bounceEaseInOut(time);
    default:
        return sineEaseInOut(time);
    }
}

} // namespace kiln::tweenfunc
