/*
 * Tests the executor that turns frames into game days, together with the components that pause it
 * and speed it up. The fixture joins a loop without components, a day counter as its handler and a
 * scheduler; Make creates the executor and Run feeds it frames of a fixed step. The step of an
 * eighth of a second is exact in binary, so the sums meet the day boundaries without drift. A new
 * or restarted timer first needs one frame that yields no day, which is why single frames stand
 * before the measured runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/2d/Node.h"
#include "engine/ui/Button.h"
#include "framework/Kiln/Scheduler.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GamePauseComponent.h"
#include "game/FullVersion/SpeedUpComponent.h"
#include "game/Game/Calendar.h"
#include "game/Game/Loop.h"
#include "tests/engine/ui/UITestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

// Counts the days of a loop and finishes the game after a given number of them.
struct DayCounter : Game::ILoopHandler
{
    void OnNextDay() override
    {
        ++days;
        if (days == finishAfter)
            loop->Finish();
    }
    Game::Loop* loop = nullptr;
    int days = 0;
    // The count only rises from zero, so -1 is never reached and the game goes on without an end.
    int finishAfter = -1;
};

// An executor on the director's scheduler of a running scene; frames of a fixed step move time.
class GameLoopExecutorTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Start and current date are the same, so the day index begins at 0 and can be compared
        // directly with the counted days.
        loop = std::make_shared<Game::Loop>(
            std::vector<std::shared_ptr<Game::ILoopComponent>>{},
            std::make_shared<Game::Calendar>(Date{0, 0, 2024}, Date{0, 0, 2024}));
        counter.loop = loop.get();
        loop->AddHandler(&counter, 0);
        scheduler = std::make_shared<QethGames::Kiln::Scheduler>();
    }
    void TearDown() override
    {
        // The executor goes first, while the loop and the scene still stand; then the counter is
        // taken off the loop, which was given its plain address.
        executor.reset();
        loop->RemoveHandler(&counter);
        UITest::TearDown();
    }

    void Make(float secondsPerDay = GameLoopExecutor::NormalDayLength)
    {
        executor = std::make_shared<GameLoopExecutor>(loop, scheduler, secondsPerDay);
        frame(0.25f); // the engine starts new timers on the next update
    }
    void Run(float seconds, float step = 0.125f)
    {
        // Half is added so that the cast rounds to the nearest frame count: 3 seconds at 0.125
        // give 24 frames.
        for (int i = 0, n = static_cast<int>(seconds / step + 0.5f); i < n; ++i)
            frame(step);
    }

    std::shared_ptr<Game::Loop> loop;
    DayCounter counter;
    std::shared_ptr<QethGames::Kiln::Scheduler> scheduler;
    std::shared_ptr<GameLoopExecutor> executor;
};

TEST_F(GameLoopExecutorTest, OneDayPerIntervalAndPlayTimeWhileRunning)
{
    Make();
    Run(3.0f);
    EXPECT_EQ(counter.days, 3);
    EXPECT_EQ(loop->GetCalendar()->GetCurrentDate().dayIndex, 3);
    EXPECT_NEAR(executor->GetPlayTime(), 3.0, 1e-3);
}

TEST_F(GameLoopExecutorTest, NestedPausesStopTimeUntilTheLastResume)
{
    Make();
    Run(1.5f); // half a day has passed when the pause comes
    ASSERT_EQ(counter.days, 1);
    const double playTime = executor->GetPlayTime();

    executor->Pause();
    executor->Pause();
    executor->Resume();
    // Two pauses less one resume leave a count of one, so time still stands.
    EXPECT_TRUE(executor->IsPaused());
    Run(5.0f);
    EXPECT_EQ(counter.days, 1);
    EXPECT_DOUBLE_EQ(executor->GetPlayTime(), playTime) << "paused time never enters the play time";

    executor->Resume();
    EXPECT_FALSE(executor->IsPaused());
    frame(0.25f); // the restart
    // Seven frames, one short of a full day. Had the half day survived the pause, a day would have
    // come after only 0.5 seconds.
    Run(0.875f);
    EXPECT_EQ(counter.days, 1) << "the half day before the pause is dropped";
    Run(0.125f);
    EXPECT_EQ(counter.days, 2);
}

TEST_F(GameLoopExecutorTest, AResumeWithoutAPauseKeepsTheCountAtZero)
{
    Make();
    // If the count fell to -1 here, the next pause would only bring it back to 0 and time would
    // run on.
    executor->Resume();
    EXPECT_EQ(executor->GetPauseCount(), 0);
    executor->Pause();
    EXPECT_TRUE(executor->IsPaused()) << "one pause still stops time";
    Run(2.0f);
    EXPECT_EQ(counter.days, 0);
}

TEST_F(GameLoopExecutorTest, AnIntervalSetWhilePausedTakesEffectAtTheLastResume)
{
    Make();
    executor->Pause();
    executor->SetInterval(GameLoopExecutor::FastDayLength);
    Run(2.0f);
    EXPECT_EQ(counter.days, 0);
    EXPECT_FLOAT_EQ(executor->GetInterval(), 0.1f);

    executor->Resume();
    frame(0.25f);
    Run(1.25f);
    // 1.25 seconds hold twelve whole intervals of 0.1. They pass in ten frames, so a frame longer
    // than the interval has to yield more than one day.
    EXPECT_EQ(counter.days, 12);

    executor->SetInterval(GameLoopExecutor::NormalDayLength); // while running: restarts at the new length
    frame(0.25f);
    Run(2.0f);
    EXPECT_EQ(counter.days, 14);
}

TEST_F(GameLoopExecutorTest, TheTickThatEndsTheGameIsTheLast)
{
    counter.finishAfter = 2;
    Make(GameLoopExecutor::FastDayLength);
    // Twenty fast days would fit into two seconds, but the loop takes no more after the second.
    Run(2.0f);
    EXPECT_TRUE(loop->IsFinished());
    EXPECT_EQ(counter.days, 2);
    EXPECT_EQ(loop->GetCalendar()->GetCurrentDate().dayIndex, 2);
    EXPECT_GT(executor->GetPlayTime(), 1.9) << "the timers keep running";
}

TEST_F(GameLoopExecutorTest, NoTimersFromTheSchedulerMeansNoTimeAndNoFault)
{
    // Built without Make, which would pass the fixture's scheduler.
    executor = std::make_shared<GameLoopExecutor>(loop, nullptr, 1.0f);
    executor->Pause();
    executor->SetInterval(0.5f);
    executor->Resume();
    Run(3.0f);
    EXPECT_EQ(counter.days, 0);
    EXPECT_EQ(executor->GetPlayTime(), 0.0);
}

TEST_F(GameLoopExecutorTest, APauseNodeTakesBackOnlyItsOwnPause)
{
    Make();
    auto* dialog = kiln::Node::create();
    auto* screen = kiln::Node::create();
    ASSERT_TRUE(dialog->addComponent(GamePauseComponent::Create(executor)));
    ASSERT_TRUE(screen->addComponent(GamePauseComponent::Create(executor)));
    EXPECT_EQ(GamePauseComponent::Create(nullptr), nullptr);

    scene->addChild(screen);
    scene->addChild(dialog);
    // Each node in the scene holds one pause. Removing the dialog gives back its own, and the
    // screen's still stops time.
    EXPECT_EQ(executor->GetPauseCount(), 2);
    dialog->removeFromParent();
    EXPECT_EQ(executor->GetPauseCount(), 1);
    Run(2.0f);
    EXPECT_EQ(counter.days, 0);

    screen->removeFromParent();
    EXPECT_FALSE(executor->IsPaused());
    frame(0.25f);
    Run(1.0f);
    EXPECT_EQ(counter.days, 1);
}

TEST_F(GameLoopExecutorTest, TheSpeedUpModeOutlivesItsGame)
{
    Make();
    auto* button = kiln::ui::Button::create();
    // Hidden and disabled at first, so the checks after adding show that the component turned both
    // on.
    button->setVisible(false);
    button->setEnabled(false);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kiln::Size(100, 100));
    button->setPosition(kiln::Vec2(300, 300));
    ASSERT_TRUE(button->addComponent(SpeedUpComponent::Create(executor)));
    scene->addChild(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FLOAT_EQ(executor->GetInterval(), 1.0f);

    frame();
    tap(kiln::Vec2(300, 300));
    ASSERT_TRUE(SpeedUpComponent::IsSpeedUp());
    EXPECT_FLOAT_EQ(executor->GetInterval(), 0.1f);

    // The next game of the same run starts fast as soon as its button is added.
    button->removeFromParent();
    // The new executor starts at the normal length. The mode is shared by all speed-up components
    // and not kept in the executor, so adding the next button makes this one fast too.
    executor = std::make_shared<GameLoopExecutor>(loop, scheduler, GameLoopExecutor::NormalDayLength);
    auto* next = kiln::ui::Button::create();
    ASSERT_TRUE(next->addComponent(SpeedUpComponent::Create(executor)));
    EXPECT_FLOAT_EQ(executor->GetInterval(), 0.1f);
    next->setContentSize(kiln::Size(100, 100));
    next->ignoreContentAdaptWithSize(false);
    next->setPosition(kiln::Vec2(300, 300));
    scene->addChild(next);
    frame();
    // The second tap switches the mode off, which also keeps it from reaching tests that run later
    // in the same process.
    tap(kiln::Vec2(300, 300));
    EXPECT_FALSE(SpeedUpComponent::IsSpeedUp());
    EXPECT_FLOAT_EQ(executor->GetInterval(), 1.0f);
}

} // namespace
} // namespace Velmora::FullVersion
