#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace kiln::ui
{

// The motion model of the scrolling containers, free of nodes: the scroll directions, the measure of
// how far a container lies outside its view, the finger's recent moves with the release speed they
// give, and the automatic scroll (ease-out, braking beyond an edge). The scroll view drives it with its
// container's geometry; tests drive it with a deterministic clock (`kiln::utils::setWallClock`) and
// synthetic moves. Main thread only.

enum class ScrollDirection : int
{
    NONE = 0,
    VERTICAL = 1,
    HORIZONTAL = 2,
    BOTH = 3,
};

// x becomes 0 for a vertical direction, y for a horizontal one; none and both keep the vector.
Vec2 flattenByDirection(ScrollDirection direction, const Vec2& v);

// "Zero" for an out-of-boundary amount: both components within 0.0001 of 0.
bool isOutOfBoundaryZero(const Vec2& amount);

// The view's edges in its own space.
struct ScrollBounds
{
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

// The vector that, added to the container after `addition`, brings it back inside the bounds; the
// container's box is given in the view's space. Left is tested before right, top before bottom.
Vec2 outOfBoundaryAmount(const Rect& containerBox, const ScrollBounds& bounds, const Vec2& addition);

// The last moves of a finger, oldest first, with the time before each. The clock is the engine's wall
// clock in milliseconds (`kiln::utils::millisecondsNow`).
class TouchMoveHistory
{
public:
    static constexpr std::size_t CAPACITY = 5;

    // Empties the history; the next move's time counts from now.
    void start();
    // Appends the move (dropping the oldest beyond five) with the time since the previous one.
    void gather(const Vec2& delta);
    // The mean speed of the moves in points per second; (0, 0) when they took no time or `threshold`
    // seconds or longer.
    Vec2 releaseVelocity(float threshold) const;

    const std::deque<Vec2>& displacements() const { return _displacements; }
    const std::deque<float>& timeDeltas() const { return _timeDeltas; }
    long long previousTimestamp() const { return _previousTimestamp; }
    // Cloning copies the whole history.
    void copyFrom(const TouchMoveHistory& other) { *this = other; }

private:
    std::deque<Vec2> _displacements;
    std::deque<float> _timeDeltas;
    long long _previousTimestamp = 0;
};

// The duration of an inertia scroll for a release speed: the fourth root of (speed / 5) seconds.
float attenuatingScrollDuration(const Vec2& initialVelocity);

// An automatic scroll of a container: a displacement over a time, eased out (quintic) when attenuated.
// Past an edge it brakes: time runs 20 times faster and only 5 % of the further motion is shown when
// bounce is on; without bounce it stops at the edge.
class AutoScroll
{
public:
    // Tells how far the container is out of bounds after an addition to its position.
    using OutOfBoundary = std::function<Vec2(const Vec2& addition)>;

    struct Step
    {
        Vec2 position; // the container's new position
        bool reachedEnd = false;
    };

    // Starts a scroll of the (already flattened) delta from the container position. A container already
    // out of bounds that the delta takes further out on the same side brakes from the start.
    void start(const Vec2& delta, float time, bool attenuated, const Vec2& containerPosition,
               const OutOfBoundary& outOf);
    // Advances by dt and answers the new container position. `outOf` measures the container at its
    // current position `containerPosition`. The scroll ends itself when it reaches its end.
    Step step(float dt, const Vec2& containerPosition, const OutOfBoundary& outOf, bool bounceEnabled,
              float stopEpsilon);
    // Cancels without resetting the timing fields.
    void cancel() { _running = false; }
    // Stops: not running, attenuated, total and elapsed time 0.
    void stop();

    bool isRunning() const { return _running; }
    bool isAttenuated() const { return _attenuate; }
    bool isBraking() const { return _braking; }
    bool isCurrentlyOutOfBoundary() const { return _currentlyOutOfBoundary; }
    const Vec2& getStartPosition() const { return _startPosition; }
    const Vec2& getTargetDelta() const { return _targetDelta; }
    const Vec2& getBrakingStartPosition() const { return _brakingStartPosition; }
    float getTotalTime() const { return _totalTime; }
    float getAccumulatedTime() const { return _accumulatedTime; }

private:
    bool _running = false;
    bool _attenuate = true;
    Vec2 _startPosition;
    Vec2 _targetDelta;
    float _totalTime = 0.f;
    float _accumulatedTime = 0.f;
    bool _currentlyOutOfBoundary = false;
    bool _braking = false;
    Vec2 _brakingStartPosition;
};

// How far the content is scrolled, from the container position and the divisor (view size − inner size):
// vertically (1 − y ÷ divisor) × 100, horizontally x ÷ divisor × 100; 0 for a zero divisor (an inner
// container no larger than its view).
float verticalScrolledPercent(float containerY, float divisor);
float horizontalScrolledPercent(float containerX, float divisor);

} // namespace kiln::ui
