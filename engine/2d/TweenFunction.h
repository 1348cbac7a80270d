#pragma once

namespace kiln::tweenfunc
{

// Easing kinds by number, as layout files and timelines store them.
enum TweenType : int
{
    Custom = -1,
    Linear = 0,
    SineIn = 1,
    SineOut = 2,
    SineInOut = 3,
    QuadIn = 4,
    QuadOut = 5,
    QuadInOut = 6,
    CubicIn = 7,
    CubicOut = 8,
    CubicInOut = 9,
    QuartIn = 10,
    QuartOut = 11,
    QuartInOut = 12,
    QuintIn = 13,
    QuintOut = 14,
    QuintInOut = 15,
    ExpoIn = 16,
    ExpoOut = 17,
    ExpoInOut = 18,
    CircIn = 19,
    CircOut = 20,
    CircInOut = 21,
    ElasticIn = 22,
    ElasticOut = 23,
    ElasticInOut = 24,
    BackIn = 25,
    BackOut = 26,
    BackInOut = 27,
    BounceIn = 28,
    BounceOut = 29,
    BounceInOut = 30,
};

// The curve of the kind at time t (single precision, t not clamped). `params` may be null: kind -1
// then gives t, the elastic kinds use the period 0.3; other kinds ignore it. Unknown kinds use the sine
// in-out curve.
float tweenTo(float time, int type, const float* params);

float linear(float time);

float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);

float quadEaseIn(float time);
float quadEaseOut(float time);
float quadEaseInOut(float time);
// The same curves under the names the ease actions use.
inline float quadraticIn(float time)
{
    return quadEaseIn(time);
}
inline float quadraticOut(float time)
{
    return quadEaseOut(time);
}
inline float quadraticInOut(float time)
{
    return quadEaseInOut(time);
}

float cubicEaseIn(float time);
float cubicEaseOut(float time);
float cubicEaseInOut(float time);

float quartEaseIn(float time);
float quartEaseOut(float time);
float quartEaseInOut(float time);

float quintEaseIn(float time);
float quintEaseOut(float time);
float quintEaseInOut(float time);

float expoEaseIn(float time);
float expoEaseOut(float time);
float expoEaseInOut(float time);

float circEaseIn(float time);
float circEaseOut(float time);
float circEaseInOut(float time);

float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
// A period of 0 stands for 0.45.
float elasticEaseInOut(float time, float period);

float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);

float bounceEaseIn(float time);
float bounceEaseOut(float time);
float bounceEaseInOut(float time);

// p[1]·(1−t)³ + 3·p[3]·t·(1−t)² + 3·p[5]·t²·(1−t) + p[7]·t³; t when p is null.
float customEase(float time, const float* easingParam);

// t^rate and t^(1/rate).
float easeIn(float time, float rate);
float easeOut(float time, float rate);

// (1−t)³·a + 3·t·(1−t)²·b + 3·t²·(1−t)·c + t³·d.
float bezierAt(float a, float b, float c, float d, float t);
inline float bezieratFunction(float a, float b, float c, float d, float t)
{
    return bezierAt(a, b, c, d, t);
}

} // namespace kiln::tweenfunc
