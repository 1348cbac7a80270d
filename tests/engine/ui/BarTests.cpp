/*
 * Checks how a loading bar and a slider turn a percentage into what is drawn, and how the slider
 * turns touches back into percentages and events. A helper in each fixture builds the widget from
 * small pictures, gives it a size and runs a frame, so that tests measure a widget that has been
 * laid out. The slider's helper also adds a listener that writes the events by name into a list,
 * which the tests compare in order. Percentages show either as a cut of the picture or, with nine
 * slices, as a preferred size, and clones are held against their originals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The expected numbers rest on this size: a cut of 35 % is 35 pixels wide, and a bar of 200 points
// scales the picture by 2.
const std::string BAR = std::string(VELMORA_FIXTURES_DIR) + "/bar.png";   // 100 x 20
const std::string BALL = std::string(VELMORA_FIXTURES_DIR) + "/ball.png"; // 16 x 16

class LoadingBarTest : public testing::UiTest
{
protected:
    // A bar of the width, 20 high, not ignoring its size.
    LoadingBar* addBar(float width)
    {
        LoadingBar* bar = LoadingBar::create();
        // Has to be off for the width to hold. While a bar ignores its size it takes the picture's
        // 100 x 20 instead.
        bar->ignoreContentAdaptWithSize(false);
        bar->loadTexture(BAR);
        bar->setContentSize(Size(width, 20));
        scene->addChild(bar);
        director->mainLoop(0.0f);
        return bar;
    }
};

TEST_F(LoadingBarTest, PercentagesAreClamped)
{
    LoadingBar* bar = LoadingBar::create();
    EXPECT_EQ(bar->getPercent(), 100.0f);
    bar->setPercent(150);
    EXPECT_EQ(bar->getPercent(), 100.0f);
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0.0f);
    // Not a number compares false with everything, so a clamp that just asks "below 0" or "above
    // 100" would let it through.
    bar->setPercent(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar->getPercent(), 0.0f) << "not a number counts as not above 0";
}

TEST_F(LoadingBarTest, WithoutSlicesTheImageIsScaledAndCut)
{
    LoadingBar* bar = addBar(200);
    bar->setPercent(50);
    Scale9Sprite* sprite = bar->getBarRenderer();
    // The 100-pixel picture is stretched to 200 points; half of it, 50 pixels, then covers 100
    // points.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_EQ(sprite->getTextureRect().size.width, 50.0f) << "100 points visible";
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 10));

    bar->setScale9Enabled(true);
    EXPECT_EQ(sprite->getTextureRect().size.width, 100.0f) << "the full rectangle is restored first";
    bar->setPercent(30);
    // 30 % of the 200 points. With slices the size carries the percentage and the picture is no
    // longer cut.
    EXPECT_EQ(sprite->getPreferredSize(), Size(60, 20));
}

TEST_F(LoadingBarTest, RightBarsGrowFromTheRightEnd)
{
    LoadingBar* bar = addBar(200);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    Scale9Sprite* sprite = bar->getBarRenderer();
    // Anchor and position move to the right end together, so the visible part keeps that end fixed
    // while its length changes. Going back to LEFT must undo the position and the flip.
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(1.0f, 0.5f));
    EXPECT_EQ(sprite->getPosition(), Vec2(200, 10));
    EXPECT_TRUE(sprite->isFlippedX());
    bar->setDirection(LoadingBar::Direction::LEFT);
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 10));
    EXPECT_FALSE(sprite->isFlippedX());
}

TEST_F(LoadingBarTest, IgnoringTheSizeTheLengthIsTheImageWidth)
{
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture(BAR);
    // Has no lasting effect, as a new bar ignores its size: the checks find 100 x 20 and not 300 x
    // 50.
    bar->setContentSize(Size(300, 50));
    scene->addChild(bar);
    director->mainLoop(0.0f);
    EXPECT_EQ(bar->getTotalLength(), 100.0f);
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));

    // Holds the clone for the length of the test, since it is not added to a scene here.
    RefPtr<Widget> copy(bar->clone());
    auto* cloned = dynamic_cast<LoadingBar*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getBarRenderer()->getTexture(), bar->getBarRenderer()->getTexture());
    EXPECT_EQ(cloned->getTotalLength(), 100.0f);
}

TEST_F(LoadingBarTest, AClonedBarShowsWhatTheOriginalShows)
{
    // Both ways of showing a percentage run through the same steps, as a clone has to carry over a
    // cut in one and a preferred size in the other.
    for (const bool slices : {false, true})
    {
        SCOPED_TRACE(slices ? "nine-slice" : "cut");
        LoadingBar* bar = addBar(200);
        bar->setScale9Enabled(slices);
        bar->setPercent(35);
        director->mainLoop(0.0f);
        RefPtr<Widget> copy(bar->clone());
        auto* cloned = dynamic_cast<LoadingBar*>(copy.get());
        ASSERT_NE(cloned, nullptr);
        scene->addChild(cloned);
        // The clone gets a frame of its own before the two are compared, so both have been laid
        // out.
        director->mainLoop(0.0f);
        const Scale9Sprite* original = bar->getBarRenderer();
        const Scale9Sprite* clone = cloned->getBarRenderer();
        EXPECT_EQ(cloned->getPercent(), 35.0f);
        EXPECT_EQ(clone->getTextureRect(), original->getTextureRect());
        EXPECT_EQ(clone->getContentSize(), original->getContentSize());
        EXPECT_EQ(clone->getScaleX(), original->getScaleX());
        if (slices)
            EXPECT_EQ(clone->getPreferredSize(), Size(70, 20)) << "35 % of 200";
        else
            EXPECT_FLOAT_EQ(clone->getTextureRect().size.width, 35.0f) << "35 % of the 100-pixel image";

        // And it goes on like the original.
        bar->setPercent(80);
        cloned->setPercent(80);
        // No frame is run after the change: the new percentage must show at once, in the clone as
        // in the original.
        EXPECT_EQ(clone->getTextureRect(), original->getTextureRect());
        EXPECT_EQ(clone->getContentSize(), original->getContentSize());
    }
}

class SliderTest : public testing::UiTest
{
protected:
    // A 300 x 20 slider with its left edge at x 100, centred on y 100.
    Slider* addSlider(bool withBall = true)
    {
        Slider* slider = Slider::create();
        slider->loadBarTexture(BAR);
        slider->loadProgressBarTexture(BAR);
        if (withBall)
            slider->loadSlidBallTextures(BALL);
        slider->ignoreContentAdaptWithSize(false);
        slider->setContentSize(Size(300, 20));
        slider->setAnchorPoint(Vec2(0.0f, 0.5f));
        slider->setPosition(Vec2(100, 100));
        scene->addChild(slider);
        director->mainLoop(0.0f);
        // Added last, so events from the set-up are not recorded. It writes to the list of the
        // test, and a clone that copies it writes to the same list.
        slider->addEventListener(
            [this](Ref*, Slider::EventType type)
            {
                // Indexed by the value of the event type, so the names must keep the order of
                // Slider::EventType, and a new type needs a name here.
                static const char* const names[] = {"changed", "down", "up", "cancel"};
                events.push_back(names[static_cast<int>(type)]);
            });
        return slider;
    }
};

TEST_F(SliderTest, PercentagesAreClampedAndReportedOnce)
{
    Slider* slider = addSlider();
    slider->setPercent(250);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(100);
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
    // Three calls but two events: 250 is cut to 100 and reported, the second 100 changes nothing,
    // and -3 becomes 0 and is reported.
    EXPECT_THAT(events, ElementsAre("changed", "changed"));
    slider->setPercent(50);
    // Half of the 300 points, measured from the slider's own left edge and not the scene's.
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(150, 10));
    EXPECT_EQ(slider->getProgressBarRenderer()->getTextureRect().size.width, 50.0f);
}

TEST_F(SliderTest, TouchesOnTheBarSetThePercentByTruncation)
{
    Slider* slider = addSlider(false);
    struct Case
    {
        float x;
        int percent;
    };
    // The percentage is (x - 100) / 300. At 174 that is 24.67 and at 399 it is 99.67, so rounding
    // would give 25 and 100 where 24 and 99 are expected.
    const Case cases[] = {{175.5f, 25}, {174.0f, 24}, {100.5f, 0}, {399.0f, 99}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        press(c.x, 100);
        EXPECT_EQ(slider->getPercent(), c.percent);
        release(c.x, 100);
    }
    events.clear();
    press(250, 100);
    move(50, 100);
    EXPECT_EQ(slider->getPercent(), 0) << "left of the bar";
    move(900, 100);
    EXPECT_EQ(slider->getPercent(), 100) << "right of the bar";
    release(900, 100);
    // The press reports the new percentage before "down". Each move past an end changes it once,
    // to 0 and then to 100, and the release at 100 adds just "up".
    EXPECT_THAT(events, ElementsAre("changed", "down", "changed", "changed", "up"));
    events.clear();
    // The bar is 20 high around y 100 and so ends at 110.
    press(250, 130);
    EXPECT_THAT(events, IsEmpty()) << "off the bar and the ball";
}

TEST_F(SliderTest, APressedBallWithoutItsImageGrows)
{
    Slider* slider = addSlider();
    slider->setPercent(50);
    // At 50 % the ball's centre is at 100 + 150 = 250. Its normal picture is the one loaded, so
    // the press is shown by scaling that one.
    press(250, 100);
    EXPECT_FLOAT_EQ(slider->getSlidBallNormalRenderer()->getScaleX(), 1.1f);
    cancel(250, 100);
    EXPECT_FLOAT_EQ(slider->getSlidBallNormalRenderer()->getScaleX(), 1.0f);
    EXPECT_EQ(events.back(), "cancel");
}

TEST_F(SliderTest, ABarOfZeroLengthGivesZero)
{
    Slider* slider = addSlider();
    slider->setContentSize(Size(0, 20));
    director->mainLoop(0.0f);
    EXPECT_EQ(slider->getBarLength(), 0.0f);
    // Set to 40 first, so that the 0 below shows the touch was handled. With a length of 0 there
    // is nothing to divide by, and the result must still be a number.
    slider->setPercent(40);
    press(100, 100); // on the ball, which sits at the bar's start
    EXPECT_EQ(slider->getPercent(), 0);
    release(100, 100);
}

TEST_F(SliderTest, ClonesTakeThePercentBeforeTheCallbacks)
{
    Slider* model = addSlider();
    model->setPercent(70);
    // Drops the event of the model's own change, so an event found after the cloning would come
    // from the clone.
    events.clear();
    RefPtr<Widget> copy(model->clone());
    auto* slider = dynamic_cast<Slider*>(copy.get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 70);
    EXPECT_THAT(events, IsEmpty());
    slider->setPercent(10);
    EXPECT_THAT(events, ElementsAre("changed")) << "the callback is copied";
}

} // namespace
} // namespace kiln::ui
