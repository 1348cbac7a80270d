#pragma once

#include <cstdint>
#include <functional>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace kiln
{

// Interval actions that change one property of their target over their duration. Each reads the node
// at start and writes it in update (nothing without a target), so one action can run on several nodes
// one after the other. Reverses are null where the class has none.

// Turns to an angle by the shortest way, per axis (rotation skew X and Y).
class RotateTo : public ActionInterval
{
public:
    [[nodiscard]] static RotateTo* create(float duration, float angle);
    [[nodiscard]] static RotateTo* create(float duration, float angleX, float angleY);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    RotateTo() = default;

    Vec2 _dstAngle;
    Vec2 _startAngle;
    Vec2 _diffAngle;
};

// Turns by an angle, per axis.
class RotateBy : public ActionInterval
{
public:
    [[nodiscard]] static RotateBy* create(float duration, float deltaAngle);
    [[nodiscard]] static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    RotateBy() = default;

    Vec2 _deltaAngle;
    Vec2 _startAngle;
};

// Moves by a delta. Moves stack: several at once add up, and positions set meanwhile stay as offsets.
class MoveBy : public ActionInterval
{
public:
    [[nodiscard]] static MoveBy* create(float duration, const Vec2& deltaPosition);
    [[nodiscard]] static MoveBy* create(float duration, const Vec3& deltaPosition);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    MoveBy() = default;

    Vec3 _positionDelta;
    Vec3 _startPosition;
    Vec3 _previousPosition;
};

// Moves to a position (stacking like MoveBy).
class MoveTo : public MoveBy
{
public:
    [[nodiscard]] static MoveTo* create(float duration, const Vec2& position);
    [[nodiscard]] static MoveTo* create(float duration, const Vec3& position);
    MoveTo* clone() const override;
    MoveBy* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;

    Vec3 _endPosition;
};

// Changes the content size to a final size.
class ResizeTo : public ActionInterval
{
public:
    [[nodiscard]] static ResizeTo* create(float duration, const Size& finalSize);
    ResizeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ResizeTo() = default;

    Size _initialSize;
    Size _finalSize;
    Size _sizeDelta;
};

// End position, first control point, second control point.
struct BezierConfig
{
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Moves along a cubic curve relative to the start (stacking like MoveBy); the base of BezierTo.
class BezierBy : public ActionInterval
{
public:
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    BezierBy() = default;

    BezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves along a cubic curve to the end position.
class BezierTo : public BezierBy
{
public:
    [[nodiscard]] static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    BezierTo() = default;

    BezierConfig _toConfig;
};

// Scales to end factors (Z 1 in the two-factor form).
class ScaleTo : public ActionInterval
{
public:
    [[nodiscard]] static ScaleTo* create(float duration, float scale);
    [[nodiscard]] static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ScaleTo() = default;

    float _startScaleX = 1.0f, _startScaleY = 1.0f, _startScaleZ = 1.0f;
    float _endScaleX = 1.0f, _endScaleY = 1.0f, _endScaleZ = 1.0f;
    float _deltaX = 0.0f, _deltaY = 0.0f, _deltaZ = 0.0f;
};

// Hides and shows the target a number of times; a completed blink restores the visibility at start.
class Blink : public ActionInterval
{
public:
    // Null (and a log line) for a negative count.
    [[nodiscard]] static Blink* create(float duration, int blinks);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

protected:
    Blink() = default;

    int _times = 0;
    bool _originalState = false;
};

// Fades the opacity to a value.
class FadeTo : public ActionInterval
{
public:
    [[nodiscard]] static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    FadeTo() = default;

    std::uint8_t _toOpacity = 0;
    std::uint8_t _fromOpacity = 0;
    friend class FadeIn;
    friend class FadeOut;
};

// Fades to 255, or, when made by reversing a fade-out, back to the opacity that one started from.
class FadeIn : public FadeTo
{
public:
    [[nodiscard]] static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // A fade-out that holds this fade-in.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void setReverseAction(FadeTo* action) { _reverseAction.reset(action); }

protected:
    FadeIn() = default;

    RefPtr<FadeTo> _reverseAction;
};

// Fades to 0, or, when made by reversing a fade-in, back to the opacity that one started from.
class FadeOut : public FadeTo
{
public:
    [[nodiscard]] static FadeOut* create(float duration);
    FadeOut* clone() const override;
    // A fade-in that holds this fade-out.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void setReverseAction(FadeTo* action) { _reverseAction.reset(action); }

protected:
    FadeOut() = default;

    RefPtr<FadeTo> _reverseAction;
};

// Tints the colour to a value.
class TintTo : public ActionInterval
{
public:
    [[nodiscard]] static TintTo* create(float duration, std::uint8_t red, std::uint8_t green,
                                        std::uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintTo() = default;

    Color3B _to;
    Color3B _from;
};

// Hands a float running from `from` to `to` (exactly `to` at the end) to a callback.
class ActionFloat : public ActionInterval
{
public:
    using ActionFloatCallback = std::function<void(float value)>;

    [[nodiscard]] static ActionFloat* create(float duration, float from, float to,
                                             ActionFloatCallback callback);
    ActionFloat* clone() const override;
    ActionFloat* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ActionFloat() = default;

    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
    ActionFloatCallback _callback;
};

} // namespace kiln
