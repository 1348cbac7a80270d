/*
 * Drives the death-years trigger by moving a life's remaining months and reading back the
 * threshold indexes its handler receives. Index 0 stands at 120 months and index 1 at 60, and each
 * stays quiet after its report until life is back at or above it. What has been reported lives in
 * flags handed in from outside, so triggers that share them also share their silence. The last
 * tests turn to the context: the reward for a video and the description texts.
 */
#include "game/DeathYearsDialog/MessageTrigger.h"

#include "game/Game/ActionFactory.h"
#include "game/Game/Calendar.h"
#include "game/Game/LifeTime.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/Text/LocalizedTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velmora::DeathYearsDialog
{
namespace
{

// Keeps the indexes in the order of arrival, so the tests check order and repeats as well as
// presence.
struct Reports : IDeathYearsMessageTrigger
{
    void OnReport(int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

struct MessageTriggerTest : ::testing::Test
{
    std::shared_ptr<Game::LifeTime> MakeLife(double months)
    {
        return std::make_shared<Game::LifeTime>(fixture.game->calendar, 30, LifeMonths(months));
    }
    // Update takes months away from the remaining life.
    void SetLife(Game::LifeTime& life, double months)
    {
        // Update takes a difference, so a target above the present life becomes a negative amount
        // and raises it: from 59 to 65 it passes -6.
        life.Update(LifeMonths(Raw(life.GetLife()) - months));
    }
    Events::Testing::GameFixture fixture;
};

TEST_F(MessageTriggerTest, ReportsEachThresholdOnceAndRearmsAboveIt)
{
    const auto life = MakeLife(121.0);
    auto flags = std::make_shared<FiredFlags>();
    MessageTrigger trigger(life, flags);
    Reports reports;
    trigger.AddHandler(&reports);

    SetLife(*life, 119.5);
    EXPECT_EQ(reports.indexes, std::vector<int>{0});
    SetLife(*life, 100.0);
    SetLife(*life, 61.0);
    EXPECT_EQ(reports.indexes, std::vector<int>{0});
    SetLife(*life, 59.0);
    EXPECT_EQ(reports.indexes, (std::vector<int>{0, 1}));
    // Six months from a video re-arm the five-year warning.
    SetLife(*life, 65.0);
    // Landing exactly on 60 counts as reached, so index 1 comes a second time.
    SetLife(*life, 60.0);
    EXPECT_EQ(reports.indexes, (std::vector<int>{0, 1, 1}));
    // Back at 120 re-arms the ten-year warning; exactly on the threshold it is reported and re-armed at once.
    SetLife(*life, 120.0);
    EXPECT_EQ(reports.indexes, (std::vector<int>{0, 1, 1}));
    // These two updates take away zero months and still report: what counts is where life stands,
    // not whether it moved.
    SetLife(*life, 120.0);
    SetLife(*life, 120.0);
    EXPECT_EQ(reports.indexes, (std::vector<int>{0, 1, 1, 0, 0}));
    trigger.RemoveHandler(&reports);
}

TEST_F(MessageTriggerTest, AFallPastSeveralThresholdsReportsThemInOrder)
{
    const auto life = MakeLife(130.0);
    // Without shared flags the trigger still remembers its own reports: the fall to 11 below adds
    // index 2 and repeats neither 0 nor 1.
    MessageTrigger trigger(life, nullptr);
    Reports reports;
    trigger.AddHandler(&reports);
    SetLife(*life, 50.0);
    EXPECT_EQ(reports.indexes, (std::vector<int>{0, 1}));
    SetLife(*life, 11.0);
    EXPECT_EQ(reports.indexes, (std::vector<int>{0, 1, 2}));
    trigger.RemoveHandler(&reports);
}

TEST_F(MessageTriggerTest, FlagsBelongToThePlayThrough)
{
    // A main screen rebuilt within one play-through keeps its flags...
    const auto life = MakeLife(130.0);
    const auto flags = std::make_shared<FiredFlags>();
    {
        // No handler listens here, yet passing 120 still marks the threshold as reported in the
        // shared flags.
        MessageTrigger first(life, flags);
        SetLife(*life, 110.0);
    }
    MessageTrigger rebuilt(life, flags);
    Reports reports;
    rebuilt.AddHandler(&reports);
    SetLife(*life, 100.0);
    EXPECT_TRUE(reports.indexes.empty());
    rebuilt.RemoveHandler(&reports);

    // ...while a second play-through in the same run is warned afresh.
    const auto other = MakeLife(100.0);
    // This life is already below 120 when its trigger is made. That alone does not count as
    // reported, so the first update warns.
    MessageTrigger second(other, std::make_shared<FiredFlags>());
    Reports fresh;
    second.AddHandler(&fresh);
    SetLife(*other, 99.0);
    EXPECT_EQ(fresh.indexes, std::vector<int>{0});
    second.RemoveHandler(&fresh);
}

TEST(DeathYearsContext, VideoRewardAddsSixMonthsOnce)
{
    Events::Testing::GameFixture fixture;
    auto& game = *fixture.game;
    auto context = std::make_unique<Context>(nullptr, game.lifeTime, nullptr, game.actionFactory, nullptr);
    const double before = Raw(game.lifeTime->GetLife());
    int closed = 0;
    const auto reward = context->CreateVideoReward([&closed] { ++closed; });
    // The reward must outlive its context: it runs after the context is gone, so it may not reach
    // back into it.
    context.reset();
    reward();
    // The second call neither adds months nor closes again.
    reward();
    EXPECT_DOUBLE_EQ(Raw(game.lifeTime->GetLife()), before + 6.0);
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace Velmora::DeathYearsDialog

namespace Velmora::DeathYearsDialog
{
namespace
{

TEST(DeathYearsContext, DescriptionsByThresholdAndAShortArrayGuarded)
{
    // Only two descriptions for three thresholds: index 2 falls past the end and must give an
    // empty text, as must a negative index.
    kiln::testing::TempFolder bundle;
    bundle.write("Localization/en/texts.json",
                 R"({"DeathYearsDescription": ["Ten years left", "Five years left"]})");
    platform::filesystem::setResourceRoot(bundle.path());
    kiln::FileUtils::destroyInstance();
    const auto text = std::make_shared<TextContext>(
        std::make_shared<SettingsContext>(),
        std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"en"}));
    const Context context(nullptr, nullptr, text, nullptr, nullptr);
    EXPECT_EQ(context.GetDescription(0), "Ten years left");
    EXPECT_EQ(context.GetDescription(1), "Five years left");
    EXPECT_EQ(context.GetDescription(2), "");
    EXPECT_EQ(context.GetDescription(-1), "");
}

} // namespace
} // namespace Velmora::DeathYearsDialog
