/*
 * Computes how a scrolling container moves, touching no node and sending no event.
 * `outOfBoundaryAmount` gives the signed way back to an edge, which `AutoScroll` asks for through
 * a callback in `start` and `step`. `TouchMoveHistory` turns recent moves into a release speed,
 * and `attenuatingScrollDuration` turns such a speed into a time. `AutoScroll` holds the state of
 * one scroll: `start` fills it, and `step` advances it and clears the running flag at the end. The
 * caller applies each returned position itself and passes the container's current one to the next
 * step.
 */
#include "engine/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/TweenFunction.h"
#include "engine/base/BaseUtils.h"

namespace kiln::ui
{

namespace
{
constexpr float OUT_OF_BOUNDARY_EPSILON = 0.0001f;
constexpr float BRAKING_FACTOR = 0.05f;
} // namespace

Vec2 flattenByDirection(ScrollDirection direction, const Vec2& v)
{
    switch (direction)
    {
    case ScrollDirection::VERTICAL:
        return Vec2(0.f, v.y);
    case ScrollDirection::HORIZONTAL:
        return Vec2(v.x, 0.f);
    default:
        return v;
    }
}

bool isOutOfBoundaryZero(const Vec2& amount)
{
    return std::fabs(amount.x) < OUT_OF_BOUNDARY_EPSILON && std::fabs(amount.y) < OUT_OF_BOUNDARY_EPSILON;
}

// With a view from 0 to 100 and a box from 10 to 210, x is 0 − 10 = −10. The else branches give
// each axis one correction at most, so a box narrower than the view is not pulled by both edges.
Vec2 outOfBoundaryAmount(const Rect& containerBox, const ScrollBounds& bounds, const Vec2& addition)
{
    Vec2 result;
    const float left = containerBox.getMinX() + addition.x;
    const float right = containerBox.getMaxX() + addition.x;
    if (left > bounds.left)
        result.x = bounds.left - left;
    else if (right < bounds.right)
        result.x = bounds.right - right;

    const float top = containerBox.getMaxY() + addition.y;
    const float bottom = containerBox.getMinY() + addition.y;
    if (top < bounds.top)
        result.y = bounds.top - top;
    else if (bottom > bounds.bottom)
        result.y = bounds.bottom - bottom;
    return result;
}

// ---- Touch history ------------------------------------------------------------------------------------

void TouchMoveHistory::start()
{
    _displacements.clear();
    _timeDeltas.clear();
    _previousTimestamp = utils::millisecondsNow();
}

void TouchMoveHistory::gather(const Vec2& delta)
{
    while (_displacements.size() >= CAPACITY)
    {
        _displacements.pop_front();
        _timeDeltas.pop_front();
    }
    _displacements.push_back(delta);
    const long long now = utils::millisecondsNow();
    _timeDeltas.push_back(static_cast<float>(now - _previousTimestamp) / 1000.f);
    _previousTimestamp = now;
}

Vec2 TouchMoveHistory::releaseVelocity(float threshold) const
{
    float totalTime = 0.f;
    for (float t : _timeDeltas)
        totalTime += t;
    // A zero sum, as with an empty history, would divide by zero below. Five moves of 10 points at
    // 0.02 s each give 50 ÷ 0.1 = 500 points per second.
    if (totalTime == 0.f || totalTime >= threshold)
        return Vec2::ZERO;
    Vec2 total;
    for (const Vec2& d : _displacements)
        total = total + d;
    return total / totalTime;
}

// A speed of 80 gives 80 ÷ 5 = 16, then 4, then 2 seconds.
float attenuatingScrollDuration(const Vec2& initialVelocity)
{
    return std::sqrt(std::sqrt(initialVelocity.length() / 5.f));
}

// ---- Automatic scroll ---------------------------------------------------------------------------------

void AutoScroll::start(const Vec2& delta, float time, bool attenuated, const Vec2& containerPosition,
                       const OutOfBoundary& outOf)
{
    _running = true;
    _targetDelta = delta;
    _attenuate = attenuated;
    _startPosition = containerPosition;
    _totalTime = time;
    _accumulatedTime = 0.f;
    _braking = false;
    _brakingStartPosition = Vec2::ZERO;

    const Vec2 current = outOf(Vec2::ZERO);
    if (isOutOfBoundaryZero(current))
        return;
    _currentlyOutOfBoundary = true;
    // A bounce back ends on the edge, so `after` is zero and it runs unbraked. Being 30 out and
    // going 10 further gives 30 and 40, the same sign, and brakes.
    const Vec2 after = outOf(delta);
    if (current.x * after.x > 0.f || current.y * after.y > 0.f)
    {
        _braking = true;
        _brakingStartPosition = containerPosition;
    }
}

AutoScroll::Step AutoScroll::step(float dt, const Vec2& containerPosition, const OutOfBoundary& outOf,
                                  bool bounceEnabled, float stopEpsilon)
{
    float brakingFactor = 1.f;
    if (_braking)
        brakingFactor = BRAKING_FACTOR;
    else
    {
        // The flag set in `start` keeps a bounce back from braking here; it takes a crossing from
        // inside to outside.
        const bool out = !isOutOfBoundaryZero(outOf(Vec2::ZERO));
        if (out && !_currentlyOutOfBoundary)
        {
            _currentlyOutOfBoundary = true;
            _braking = true;
            _brakingStartPosition = containerPosition;
            brakingFactor = BRAKING_FACTOR;
        }
        else if (!out)
            _currentlyOutOfBoundary = false;
    }

    _accumulatedTime += dt * (1.f / brakingFactor);
    // A scroll without duration is complete at once (and 0 / 0 never becomes a progress).
    float progress = _totalTime > 0.f ? std::min(_accumulatedTime / _totalTime, 1.f) : 1.f;
    if (_attenuate)
        progress = tweenfunc::quintEaseOut(progress);

    Step result;
    // Easing can bring the progress within the tolerance before the time is up. The exact target
    // is then used, so no rounding offset remains.
    result.reachedEnd = std::fabs(progress - 1.f) <= stopEpsilon;
    result.position =
        result.reachedEnd ? _startPosition + _targetDelta : _startPosition + _targetDelta * progress;

    // Without braking the factor is 1 and the braking start position cancels out.
    if (bounceEnabled)
        result.position = _brakingStartPosition + (result.position - _brakingStartPosition) * brakingFactor;
    else
    {
        const Vec2 out = outOf(result.position - containerPosition);
        if (!isOutOfBoundaryZero(out))
        {
            result.position = result.position + out;
            result.reachedEnd = true;
        }
    }

    if (result.reachedEnd)
        _running = false;
    return result;
}

void AutoScroll::stop()
{
    _running = false;
    _attenuate = true;
    _totalTime = 0.f;
    _accumulatedTime = 0.f;
}

// A view of 200 with content of 500 has the divisor −300: y = −300 reads 0 (top) and y = 0 reads
// 100 (bottom).
float verticalScrolledPercent(float containerY, float divisor)
{
    return divisor == 0.f ? 0.f : (1.f - containerY / divisor) * 100.f;
}

float horizontalScrolledPercent(float containerX, float divisor)
{
    return divisor == 0.f ? 0.f : containerX / divisor * 100.f;
}

} // namespace kiln::ui
