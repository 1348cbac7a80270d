#include <gtest/gtest.h>

#include "engine/base/BaseUtils.h"
#include "engine/ui/ScrollMotion.h"

namespace kiln::ui
{
namespace
{

// A wall clock the test moves by hand, in milliseconds.
class ScrollMotionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        utils::setWallClock([this] { return utils::WallClockTime{_ms / 1000, (_ms % 1000) * 1000}; });
    }
    void TearDown() override { utils::resetWallClock(); }

    void advance(long long ms) { _ms += ms; }
    // Moves of `delta` each, `ms` apart, after a press.
    TouchMoveHistory drag(int moves, const Vec2& delta, long long ms)
    {
        TouchMoveHistory history;
        history.start();
        for (int i = 0; i < moves; ++i)
        {
            advance(ms);
            history.gather(delta);
        }
        return history;
    }

    long long _ms = 1'000'000;
};

// A 100-point-high view over a content of 300 points whose top starts at the view's top.
struct VerticalContent
{
    ScrollBounds bounds{0.f, 100.f, 100.f, 0.f};
    Vec2 position{0.f, -200.f};

    AutoScroll::OutOfBoundary measure() const
    {
        return [this](const Vec2& addition)
        { return outOfBoundaryAmount(Rect(position.x, position.y, 100.f, 300.f), bounds, addition); };
    }
    // Runs frames of dt until the scroll ends or `limit` seconds passed; answers the time taken.
    float run(AutoScroll& scroll, float dt, bool bounce, float limit = 10.f)
    {
        float time = 0.f;
        while (scroll.isRunning() && time < limit)
        {
            position = scroll.step(dt, position, measure(), bounce, 1.1920929e-7f).position;
            time += dt;
        }
        return time;
    }
};

TEST_F(ScrollMotionTest, FlatteningKeepsTheScrollingAxes)
{
    const Vec2 v(3.f, 4.f);
    EXPECT_EQ(flattenByDirection(ScrollDirection::VERTICAL, v), Vec2(0.f, 4.f));
    EXPECT_EQ(flattenByDirection(ScrollDirection::HORIZONTAL, v), Vec2(3.f, 0.f));
    EXPECT_EQ(flattenByDirection(ScrollDirection::BOTH, v), v);
    EXPECT_EQ(flattenByDirection(ScrollDirection::NONE, v), v);
}

TEST_F(ScrollMotionTest, OutOfBoundaryPointsBackInside)
{
    const ScrollBounds bounds{0.f, 100.f, 100.f, 0.f};
    struct Case
    {
        Rect box;
        Vec2 addition;
        Vec2 expected;
    } cases[] = {
        {Rect(0, -200, 100, 300), Vec2::ZERO, Vec2::ZERO},     // top-left shown: inside
        {Rect(0, -200, 100, 300), Vec2(0, -10), Vec2(0, 10)},  // top pulled below the view's top
        {Rect(0, 0, 100, 300), Vec2(0, 5), Vec2(0, -5)},       // bottom pushed above the view's bottom
        {Rect(10, -200, 200, 300), Vec2::ZERO, Vec2(-10, 0)},  // left edge right of the view's left
        {Rect(-120, -200, 200, 300), Vec2::ZERO, Vec2(20, 0)}, // right edge left of the view's right
        {Rect(10, 5, 50, 50), Vec2::ZERO, Vec2(-10, 45)},      // small content: left and top first
    };
    for (const Case& c : cases)
        EXPECT_EQ(outOfBoundaryAmount(c.box, bounds, c.addition), c.expected)
            << c.box.origin.x << "," << c.box.origin.y << " + " << c.addition.y;
    EXPECT_TRUE(isOutOfBoundaryZero(Vec2(0.00009f, -0.00009f)));
    EXPECT_FALSE(isOutOfBoundaryZero(Vec2(0.f, 0.0002f)));
}

TEST_F(ScrollMotionTest, ReleaseSpeedIsTheMeanOfTheLastFiveMoves)
{
    TouchMoveHistory history;
    history.start();
    advance(10);
    history.gather(Vec2(0, 5000)); // dropped: more than five moves follow
    advance(10);
    history.gather(Vec2(0, 5000));
    for (int i = 0; i < 5; ++i)
    {
        advance(10);
        history.gather(Vec2(0, 20));
    }
    ASSERT_EQ(history.displacements().size(), 5u);
    ASSERT_EQ(history.timeDeltas().size(), 5u);
    EXPECT_FLOAT_EQ(history.releaseVelocity(0.5f).y, 2000.f); // 100 points in 0.05 s
}

TEST_F(ScrollMotionTest, SlowDragsAndTimelessMovesGiveNoSpeed)
{
    EXPECT_EQ(drag(5, Vec2(0, 20), 100).releaseVelocity(0.5f), Vec2::ZERO) << "five moves over exactly 0.5 s";
    EXPECT_EQ(drag(5, Vec2(0, 20), 120).releaseVelocity(0.5f), Vec2::ZERO);
    EXPECT_EQ(drag(3, Vec2(0, 20), 0).releaseVelocity(0.5f), Vec2::ZERO) << "no time passed";
    EXPECT_GT(drag(5, Vec2(0, 20), 99).releaseVelocity(0.5f).y, 0.f);
}

TEST_F(ScrollMotionTest, AFlingOf2000PointsPerSecondTravels1400PointsInAbout4Point47Seconds)
{
    const Vec2 velocity = drag(5, Vec2(0, 20), 10).releaseVelocity(0.5f);
    const float duration = attenuatingScrollDuration(velocity);
    EXPECT_NEAR(duration, 4.472f, 0.001f);

    Vec2 position(0.f, -200.f);
    auto measure = [](const Vec2&) { return Vec2::ZERO; }; // a content far larger than the fling
    AutoScroll scroll;
    scroll.start(velocity * 0.7f, duration, true, position, measure);
    float time = 0.f;
    float halfway = 0.f;
    while (scroll.isRunning() && time < 10.f)
    {
        position = scroll.step(1.f / 60.f, position, measure, false, 1.1920929e-7f).position;
        time += 1.f / 60.f;
        if (halfway == 0.f && position.y + 200.f >= 700.f)
            halfway = time;
    }
    EXPECT_FLOAT_EQ(position.y, -200.f + 1400.f);
    // In single precision the eased progress is within FLT_EPSILON of 1 once (1 − t)^5 < 2^-23, at
    // about 95.9 % of the duration.
    EXPECT_GT(time, 0.95f * duration);
    EXPECT_LE(time, duration + 1.f / 60.f);
    // The quintic ease-out covers half the way in 1 − 0.5^(1/5) ≈ 12.9 % of the time.
    EXPECT_NEAR(halfway, 0.129f * duration, 0.03f);
}

TEST_F(ScrollMotionTest, PastAnEdgeWithBounceTheScrollBrakes)
{
    VerticalContent content;
    AutoScroll scroll;
    scroll.start(Vec2(0, -100), 1.f, false, content.position, content.measure());
    EXPECT_FALSE(scroll.isBraking());

    content.position = scroll.step(0.1f, content.position, content.measure(), true, 1e-7f).position;
    EXPECT_FLOAT_EQ(content.position.y, -210.f);
    EXPECT_FALSE(scroll.isBraking());

    // Now out at the top: braking starts here; 0.1 s counts as 2 s, so the scroll ends, showing 5 % of
    // the remaining 90 points.
    const AutoScroll::Step step = scroll.step(0.1f, content.position, content.measure(), true, 1e-7f);
    EXPECT_TRUE(scroll.isBraking());
    EXPECT_EQ(scroll.getBrakingStartPosition(), Vec2(0, -210));
    EXPECT_FLOAT_EQ(scroll.getAccumulatedTime(), 2.1f);
    EXPECT_TRUE(step.reachedEnd);
    EXPECT_FLOAT_EQ(step.position.y, -210.f - 90.f * 0.05f);
    EXPECT_FALSE(scroll.isRunning());
}

TEST_F(ScrollMotionTest, WithoutBounceTheScrollStopsAtTheEdge)
{
    VerticalContent content;
    AutoScroll scroll;
    scroll.start(Vec2(0, -100), 1.f, true, content.position, content.measure());
    const AutoScroll::Step step = scroll.step(0.1f, content.position, content.measure(), false, 1e-7f);
    EXPECT_TRUE(step.reachedEnd);
    EXPECT_FLOAT_EQ(step.position.y, -200.f) << "the top stays at the view's top";
    EXPECT_FALSE(scroll.isRunning());
}

TEST_F(ScrollMotionTest, AScrollThatStartsOutsideAndGoesFurtherBrakesAtOnce)
{
    VerticalContent content;
    content.position = Vec2(0, -210); // top 10 points below the view's top
    AutoScroll scroll;
    scroll.start(Vec2(0, -20), 1.f, true, content.position, content.measure());
    EXPECT_TRUE(scroll.isCurrentlyOutOfBoundary());
    EXPECT_TRUE(scroll.isBraking());
    EXPECT_EQ(scroll.getBrakingStartPosition(), Vec2(0, -210));

    AutoScroll back;
    back.start(Vec2(0, 10), 1.f, true, content.position, content.measure());
    EXPECT_TRUE(back.isCurrentlyOutOfBoundary());
    EXPECT_FALSE(back.isBraking()) << "a bounce back moves towards the inside";
    EXPECT_LT(content.run(back, 1.f / 60.f, true), 1.05f);
    EXPECT_FLOAT_EQ(content.position.y, -200.f);
}

TEST_F(ScrollMotionTest, AScrollWithoutDurationCompletesOnTheFirstFrame)
{
    VerticalContent content;
    content.position = Vec2(0, -100);
    AutoScroll scroll;
    scroll.start(Vec2(0, 50), 0.f, true, content.position, content.measure());
    const AutoScroll::Step first = scroll.step(0.f, content.position, content.measure(), false, 1e-7f);
    EXPECT_TRUE(first.reachedEnd);
    EXPECT_FLOAT_EQ(first.position.y, -50.f);
}

TEST_F(ScrollMotionTest, StoppingResetsTheTiming)
{
    VerticalContent content;
    AutoScroll scroll;
    scroll.start(Vec2(0, 50), 2.f, false, content.position, content.measure());
    (void)scroll.step(0.5f, content.position, content.measure(), false, 1e-7f);
    scroll.stop();
    EXPECT_FALSE(scroll.isRunning());
    EXPECT_TRUE(scroll.isAttenuated());
    EXPECT_EQ(scroll.getTotalTime(), 0.f);
    EXPECT_EQ(scroll.getAccumulatedTime(), 0.f);
}

TEST_F(ScrollMotionTest, PercentagesOfAZeroDivisorAreZero)
{
    EXPECT_EQ(verticalScrolledPercent(0.f, 0.f), 0.f);
    EXPECT_EQ(horizontalScrolledPercent(-30.f, 0.f), 0.f);
    EXPECT_FLOAT_EQ(verticalScrolledPercent(-200.f, -200.f), 0.f); // top shown
    EXPECT_FLOAT_EQ(verticalScrolledPercent(0.f, -200.f), 100.f);  // bottom shown
    EXPECT_FLOAT_EQ(horizontalScrolledPercent(-50.f, -200.f), 25.f);
}

} // namespace
} // namespace kiln::ui
