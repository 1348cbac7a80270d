// Property interval actions: rotation, position (straight and along a curve), content size, scale,
// blinking, opacity, colour and a free float. Each reads its node at start and writes it in update.

#include "engine/2d/PropertyActions.h"

#include <cmath>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace kiln
{

namespace
{

// Last step of the factories: sets the duration and returns the action autoreleased in its
// concrete type, so a caller that wants to keep it must retain it.
template <class T> T* started(T* action, float duration)
{
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// Both angles through one rotation when they move together, else the two rotation skews.
void applyRotation(Node* target, const Vec2& start, const Vec2& change, float time)
{
    const float x = start.x + change.x * time;
    const float y = start.y + change.y * time;
    // Both the start and the change have to match: axes that start equal but change differently
    // part as soon as time leaves 0.
    if (start.x == start.y && change.x == change.y)
    {
        target->setRotation(x);
    }
    else
    {
        target->setRotationSkewX(x);
        target->setRotationSkewY(y);
    }
}

// The start angle brought into (-360, 360) and the shortest turn to the destination.
void shortestTurn(float& start, float destination, float& diff)
{
    // Whole turns are dropped and the sign is kept: 450 becomes 90 and -450 becomes -90.
    start = start > 0.0f ? std::fmod(start, 360.0f) : std::fmod(start, -360.0f);
    diff = destination - start;
    // From 350 to 10 the difference is -340, which becomes 20, so the node ends at 370, the same
    // direction as 10. A difference of exactly 180 or -180 is kept, so its sign sets the way
    // round.
    if (diff > 180.0f)
    {
        diff -= 360.0f;
    }
    if (diff < -180.0f)
    {
        diff += 360.0f;
    }
}

} // namespace

// ---- Rotation -----------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle)
{
    return create(duration, angle, angle);
}

RotateTo* RotateTo::create(float duration, float angleX, float angleY)
{
    auto* action = new RotateTo();
    action->_dstAngle.set(angleX, angleY);
    return started(action, duration);
}

RotateTo* RotateTo::clone() const
{
    // Passes on the destination alone; start and difference belong to a run and are worked out
    // again when the clone starts.
    return create(_duration, _dstAngle.x, _dstAngle.y);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target == nullptr)
    {
        return;
    }
    // The start is stored in reduced form, so the first update may write 90 to a node that stood
    // at 450, which looks the same. The two axes are worked out separately and may turn in
    // opposite directions.
    _startAngle.set(target->getRotationSkewX(), target->getRotationSkewY());
    shortestTurn(_startAngle.x, _dstAngle.x, _diffAngle.x);
    shortestTurn(_startAngle.y, _dstAngle.y, _diffAngle.y);
}

void RotateTo::update(float time)
{
    if (_target != nullptr)
    {
        applyRotation(_target, _startAngle, _diffAngle, time);
    }
}

RotateBy* RotateBy::create(float duration, float deltaAngle)
{
    return create(duration, deltaAngle, deltaAngle);
}

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY)
{
    auto* action = new RotateBy();
    action->_deltaAngle.set(deltaAngleX, deltaAngleY);
    return started(action, duration);
}

RotateBy* RotateBy::clone() const
{
    return create(_duration, _deltaAngle.x, _deltaAngle.y);
}

RotateBy* RotateBy::reverse() const
{
    // Negating the delta makes the reverse relative too: run after this action, it leads back to
    // the angle this one began at.
    return create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr)
    {
        // Kept as read, without dropping whole turns, because the end is simply start plus delta.
        _startAngle.set(target->getRotationSkewX(), target->getRotationSkewY());
    }
}

void RotateBy::update(float time)
{
    if (_target != nullptr)
    {
        // Writes start plus a share of the delta without looking at the current angle, so a
        // rotation set by others during the run is overwritten, unlike a position under MoveBy.
        applyRotation(_target, _startAngle, _deltaAngle, time);
    }
}

// ---- Position -----------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition)
{
    // Zero depth in a delta leaves the node's z as it is.
    return create(duration, Vec3(deltaPosition.x, deltaPosition.y, 0.0f));
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition)
{
    auto* action = new MoveBy();
    action->_positionDelta = deltaPosition;
    return started(action, duration);
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _positionDelta);
}

MoveBy* MoveBy::reverse() const
{
    return create(_duration, -_positionDelta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr)
    {
        // Both begin equal, so the first update finds no outside movement unless something has
        // moved the node since.
        _previousPosition = _startPosition = target->getPosition3D();
    }
}

void MoveBy::update(float time)
{
    if (_target == nullptr)
    {
        return;
    }
    const Vec3 current = _target->getPosition3D();
    // Whatever moved the node since the last update is added to the start. With a delta of 100,
    // time 0.5 puts a node from 0 at 50; if something then adds 10, the start becomes 10 and time
    // 0.6 gives 70.
    _startPosition += current - _previousPosition;
    const Vec3 position = _startPosition + _positionDelta * time;
    _target->setPosition3D(position);
    // Must hold what this action wrote, or its own movement would count as an outside one in the
    // next update.
    _previousPosition = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    // Here zero is a destination: a node at z 5 is brought to z 0, whereas the two-dimensional
    // MoveBy keeps its depth.
    return create(duration, Vec3(position.x, position.y, 0.0f));
}

MoveTo* MoveTo::create(float duration, const Vec3& position)
{
    auto* action = new MoveTo();
    action->_endPosition = position;
    return started(action, duration);
}

MoveTo* MoveTo::clone() const
{
    return create(_duration, _endPosition);
}

void MoveTo::startWithTarget(Node* target)
{
    // The base records the start position; the delta below then lets the inherited update do the
    // moving. Since that update adds outside movement, a node pushed by 10 on the way ends 10
    // beyond _endPosition.
    MoveBy::startWithTarget(target);
    if (target != nullptr)
    {
        _positionDelta = _endPosition - target->getPosition3D();
    }
}

// ---- Size and scale -----------------------------------------------------------------------------------

ResizeTo* ResizeTo::create(float duration, const Size& finalSize)
{
    auto* action = new ResizeTo();
    action->_finalSize = finalSize;
    return started(action, duration);
}

ResizeTo* ResizeTo::clone() const
{
    return create(_duration, _finalSize);
}

void ResizeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr)
    {
        // Measured at each start, so the same action can take nodes of different sizes to one
        // final size.
        _initialSize = target->getContentSize();
        _sizeDelta = _finalSize - _initialSize;
    }
}

void ResizeTo::update(float time)
{
    if (_target != nullptr)
    {
        // Computed from the stored start size, so a size set by others during the run is
        // overwritten at the next update.
        _target->setContentSize(Size(_initialSize.width + _sizeDelta.width * time,
                                     _initialSize.height + _sizeDelta.height * time));
    }
}

ScaleTo* ScaleTo::create(float duration, float scale)
{
    auto* action = new ScaleTo();
    action->_endScaleX = action->_endScaleY = action->_endScaleZ = scale;
    return started(action, duration);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new ScaleTo();
    action->_endScaleX = scaleX;
    action->_endScaleY = scaleY;
    // The Z factor is a target like the others: a node with a Z scale of 2 is brought back to 1.
    action->_endScaleZ = 1.0f;
    return started(action, duration);
}

ScaleTo* ScaleTo::clone() const
{
    // Built field by field because neither factory takes three factors; the two-factor one would
    // reset Z to 1.
    auto* action = new ScaleTo();
    action->_endScaleX = _endScaleX;
    action->_endScaleY = _endScaleY;
    action->_endScaleZ = _endScaleZ;
    return started(action, _duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target == nullptr)
    {
        return;
    }
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    // The deltas are taken from the scales just read, so starting again after the end is reached
    // gives deltas of 0 and the node stays put.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float time)
{
    if (_target == nullptr)
    {
        return;
    }
    // Each axis runs from its own start, so uneven scales reach their end factors together at time
    // 1.
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
    _target->setScaleZ(_startScaleZ + _deltaZ * time);
}

// ---- Curves -------------------------------------------------------------------------------------------

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr)
    {
        _previousPosition = _startPosition = target->getPosition();
    }
}

void BezierBy::update(float time)
{
    if (_target == nullptr)
    {
        return;
    }
    // Cubic Bezier weights; the start point is the zero offset, so its term drops out. At time 0.5
    // the end weighs 0.125 and each control point 0.375, and at time 1 the end alone remains.
    const float u = 1.0f - time;
    const Vec2 offset = _config.endPosition * (time * time * time) +
                        _config.controlPoint_1 * (3.0f * time * u * u) +
                        _config.controlPoint_2 * (3.0f * time * time * u);
    const Vec2 current = _target->getPosition();
    // Outside movement shifts the whole curve, by the same bookkeeping as in MoveBy.
    _startPosition += current - _previousPosition;
    const Vec2 position = _startPosition + offset;
    _target->setPosition(position);
    _previousPosition = position;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    auto* action = new BezierTo();
    action->_toConfig = config;
    return started(action, duration);
}

BezierTo* BezierTo::clone() const
{
    // Hands over the absolute points from _toConfig; _config holds offsets that fit one particular
    // start.
    return create(_duration, _toConfig);
}

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    if (target == nullptr)
    {
        return;
    }
    const Vec2 start = target->getPosition();
    // The inherited update expects offsets, so the start is subtracted: from (10, 0), an end at
    // (110, 0) becomes (100, 0). _toConfig stays untouched, which lets the action start again from
    // elsewhere.
    _config.controlPoint_1 = _toConfig.controlPoint_1 - start;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - start;
    _config.endPosition = _toConfig.endPosition - start;
}

// ---- Visibility, opacity and colour -------------------------------------------------------------------

Blink* Blink::create(float duration, int blinks)
{
    // The check runs before the allocation, so a refused count leaves nothing to free.
    KILN_CHECK_RETURN(blinks >= 0, nullptr, "Blink::initWithDuration error:blinks should be >= 0");
    auto* action = new Blink();
    action->_times = blinks;
    return started(action, duration);
}

Blink* Blink::clone() const
{
    return create(_duration, _times);
}

Blink* Blink::reverse() const
{
    // Blinking has no direction, so the reverse is an equal new action.
    return create(_duration, _times);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr)
    {
        _originalState = target->isVisible();
    }
}

void Blink::update(float time)
{
    // A finished blink must not write here: at time 1 the remainder can be 0, which would hide the
    // node at the end.
    if (_target == nullptr || isDone())
    {
        return;
    }
    // Each blink takes one slice, hidden in its first half and shown in its second. With 2 blinks
    // the slice is 0.5: time 0.1 hides, 0.3 shows, and 0.6 leaves a remainder of 0.1 and hides
    // again.
    const float slice = 1.0f / static_cast<float>(_times);
    const float m = std::fmod(time, slice);
    _target->setVisible(m > slice * 0.5f);
}

void Blink::stop()
{
    if (_target != nullptr)
    {
        // Runs before the base stop, while _target is still at hand. It does not ask whether the
        // blink had finished, so stopping one early restores the visibility too.
        _target->setVisible(_originalState);
    }
    ActionInterval::stop();
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    auto* action = new FadeTo();
    action->_toOpacity = opacity;
    return started(action, duration);
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _toOpacity);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr)
    {
        // Besides giving this fade its start, this value is where a reversed FadeIn or FadeOut
        // returns to.
        _fromOpacity = target->getOpacity();
    }
}

void FadeTo::update(float time)
{
    if (_target == nullptr)
    {
        return;
    }
    const float value = static_cast<float>(_fromOpacity) +
                        (static_cast<float>(_toOpacity) - static_cast<float>(_fromOpacity)) * time;
    // Eases may overshoot: the opacity saturates at its byte range.
    const float clamped = value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value);
    // The cast drops the fraction: halfway from 0 to 255 is 127.5 and gives 127.
    _target->setOpacity(static_cast<std::uint8_t>(clamped));
}

FadeIn* FadeIn::create(float duration)
{
    auto* action = new FadeIn();
    action->_toOpacity = 255;
    return started(action, duration);
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

FadeTo* FadeIn::reverse() const
{
    FadeOut* action = FadeOut::create(_duration);
    // The new action holds a reference to this one, so the opacity remembered here stays readable
    // until the reverse starts. The const_cast is needed because the holder takes a non-const
    // pointer.
    action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

void FadeIn::startWithTarget(Node* target)
{
    // Chosen at start and not at creation, because the held action learns its _fromOpacity when it
    // starts itself. If a fade-out began at 200, this fade-in goes back to 200; without a held
    // action it goes to 255.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : 255;
    FadeTo::startWithTarget(target);
}

FadeOut* FadeOut::create(float duration)
{
    auto* action = new FadeOut();
    action->_toOpacity = 0;
    return started(action, duration);
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

FadeTo* FadeOut::reverse() const
{
    FadeIn* action = FadeIn::create(_duration);
    // Mirrors FadeIn::reverse: a fade-out that began at 200 yields a fade-in that ends at 200,
    // provided this action has started by then.
    action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

void FadeOut::startWithTarget(Node* target)
{
    // This replaces the 0 set by create whenever an action is held: the reverse of a fade-in that
    // began at 40 stops at 40.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : 0;
    FadeTo::startWithTarget(target);
}

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    auto* action = new TintTo();
    action->_to = Color3B(red, green, blue);
    return started(action, duration);
}

TintTo* TintTo::clone() const
{
    return create(_duration, _to.r, _to.g, _to.b);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr)
    {
        // Read at each start, so a second run tints from whatever colour the node has by then.
        _from = target->getColor();
    }
}

void TintTo::update(float time)
{
    if (_target == nullptr)
    {
        return;
    }
    // Each channel is clamped on its own, since converting a float outside the byte range is
    // undefined. From 200 to 255 at an eased time of 1.2 the value is 266, which becomes 255.
    auto channel = [time](std::uint8_t from, std::uint8_t to)
    {
        const float value =
            static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * time;
        return static_cast<std::uint8_t>(value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value));
    };
    _target->setColor(Color3B(channel(_from.r, _to.r), channel(_from.g, _to.g), channel(_from.b, _to.b)));
}

// ---- Values -------------------------------------------------------------------------------------------

ActionFloat* ActionFloat::create(float duration, float from, float to, ActionFloatCallback callback)
{
    auto* action = new ActionFloat();
    action->_from = from;
    action->_to = to;
    action->_callback = std::move(callback);
    return started(action, duration);
}

ActionFloat* ActionFloat::clone() const
{
    // The clone gets a copy of the callback, so state captured by reference or pointer is shared
    // by both actions.
    return create(_duration, _from, _to, _callback);
}

ActionFloat* ActionFloat::reverse() const
{
    // Swapping the ends is enough; the same callback then receives the values in falling instead
    // of rising order, or the other way round.
    return create(_duration, _to, _from, _callback);
}

void ActionFloat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Depends on no node, so a null target still works.
    _delta = _to - _from;
}

void ActionFloat::update(float time)
{
    if (_callback)
    {
        // Counts back from _to so that at time 1 the delta is multiplied by 0 and no rounding
        // reaches the last value. From 10 to 20 at time 0.25 it gives 20 - 10 * 0.75 = 12.5.
        _callback(_to - _delta * (1.0f - time));
    }
}

} // namespace kiln
