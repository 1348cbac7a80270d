/*
 * Drives health, happiness and remaining life down to zero and checks how the game ends. GameOver
 * reacts by marking the loop as pending and asking the dialog factory for a dialog with a cause
 * number: 0 for health, 1 for happiness, 2 for life. The two functions handed to the factory then
 * decide whether the loop finishes or goes on.
 */
#include "game/Game/Calendar.h"
#include "game/Game/GameOver.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Loop.h"
#include "game/Game/Welfare.h"
#include "game/Insurance/DialogFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Velmora::Game
{
namespace
{

// Keeps the cause and both functions instead of showing anything, so a test can play the player's
// choice by calling one of them.
class RecordingDialogFactory : public Insurance::DialogFactory
{
public:
    kiln::Node* Create(int cause, std::function<void()> finish, std::function<void()> resume) override
    {
        causes.push_back(cause);
        lastFinish = std::move(finish);
        lastResume = std::move(resume);
        return nullptr;
    }
    std::vector<int> causes;
    std::function<void()> lastFinish;
    std::function<void()> lastResume;
};

class FinishCounter : public ILoopHandler
{
public:
    void OnFinished() override { ++finished; }
    int finished = 0;
};

class GameOverTest : public ::testing::Test
{
protected:
    GameOverTest()
    {
        gameOver->SetInsurance(dialogs);
        loop->AddHandler(&counter, 1);
    }
    // The counter is the last member and is destroyed first, so it must leave the loop here,
    // before the members go.
    ~GameOverTest() override { loop->RemoveHandler(&counter); }

    std::shared_ptr<Calendar> calendar = std::make_shared<Calendar>(Date{0, 0, 2022}, Date{0, 0, 2022});
    std::shared_ptr<Loop> loop =
        std::make_shared<Loop>(std::vector<std::shared_ptr<ILoopComponent>>{}, calendar);
    std::shared_ptr<Welfare> welfare = std::make_shared<Welfare>(10.0, 50.0);
    std::shared_ptr<LifeTime> lifeTime = std::make_shared<LifeTime>(calendar, 17, LifeMonths(12.0));
    std::shared_ptr<GameOver> gameOver = std::make_shared<GameOver>(loop, welfare, lifeTime);
    std::shared_ptr<RecordingDialogFactory> dialogs = std::make_shared<RecordingDialogFactory>();
    FinishCounter counter;
};

TEST_F(GameOverTest, HealthAtZeroOpensTheDialogAgainOnEveryChange)
{
    welfare->Add(Parameter{Parameter::Type::Health, 10.0});
    EXPECT_TRUE(dialogs->causes.empty());
    // Health went from 10 to 20 before, so this brings it to exactly 0, which already counts as
    // the end.
    welfare->Add(Parameter{Parameter::Type::Health, -20.0});
    EXPECT_TRUE(loop->IsPendingGameOver());
    EXPECT_EQ(dialogs->causes, (std::vector<int>{0}));
    welfare->Add(Parameter{Parameter::Type::Health, -5.0});
    EXPECT_EQ(dialogs->causes, (std::vector<int>{0, 0}));
    EXPECT_FALSE(loop->IsFinished());

    // Ending: the first function finishes the loop once.
    dialogs->lastFinish();
    dialogs->lastFinish();
    EXPECT_TRUE(loop->IsFinished());
    EXPECT_EQ(counter.finished, 1);
}

TEST_F(GameOverTest, HappinessAndLifeHaveTheirCauses)
{
    welfare->Add(Parameter{Parameter::Type::Happiness, -50.0});
    // Leaves half a month of the 12, so life has not run out; the next half month uses it up.
    lifeTime->Update(LifeMonths(11.5));
    EXPECT_EQ(dialogs->causes, (std::vector<int>{1}));
    lifeTime->Update(LifeMonths(0.5));
    EXPECT_EQ(dialogs->causes, (std::vector<int>{1, 2}));
}

TEST_F(GameOverTest, ContinuingClearsThePendingMark)
{
    lifeTime->Update(LifeMonths(12.0));
    ASSERT_EQ(dialogs->causes, (std::vector<int>{2}));
    EXPECT_TRUE(loop->IsPendingGameOver());
    dialogs->lastResume();
    EXPECT_FALSE(loop->IsPendingGameOver());
    EXPECT_FALSE(loop->IsFinished());
}

TEST_F(GameOverTest, WithoutADialogFactoryTheGameEndsAtOnce)
{
    // With no factory there is nobody to ask, so the loop finishes without a pending choice.
    gameOver->SetInsurance(nullptr);
    welfare->Add(Parameter{Parameter::Type::Health, -10.0});
    EXPECT_TRUE(loop->IsFinished());
    EXPECT_EQ(counter.finished, 1);
}

TEST_F(GameOverTest, DestructionLeavesWelfareAndLifeTime)
{
    // Destroying GameOver detaches it from welfare and lifeTime, which live on; otherwise the
    // changes below would call into a dead object.
    gameOver.reset();
    welfare->Add(Parameter{Parameter::Type::Health, -10.0});
    lifeTime->Update(LifeMonths(12.0));
    EXPECT_TRUE(dialogs->causes.empty());
    EXPECT_FALSE(loop->IsPendingGameOver());
}

} // namespace
} // namespace Velmora::Game
