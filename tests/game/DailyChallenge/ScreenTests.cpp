#include "game/DailyChallenge/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Velmora::DailyChallenge
{
namespace
{

TEST(DailyChallengeScreenTest, LevelsBelowTheCompletedCountAreDoneWithTheirEndsMarked)
{
    struct Case
    {
        int completed;
        const char* levels[4];
    };
    const Case cases[] = {
        {0, {"Active", "Idle", "Idle", "Idle"}},
        {2, {"CompletedLeft", "Completed", "Active", "Idle"}},
        {4, {"CompletedLeft", "Completed", "Completed", "CompletedRigth"}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(LevelAnimation(i, c.completed), c.levels[i]) << c.completed << " done, level " << i;
}

TEST(DailyChallengeScreenTest, TheTimersPrintMinutesAndSecondsOrTheWholeWaitAndNothingBelowZero)
{
    // Without texts the patterns are the built-in ones.
    const ScreenContext context(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(context.time(947.9), "15:47");
    EXPECT_EQ(context.time(3700.0), "01:40") << "the challenge's time drops the hours";
    EXPECT_EQ(context.cooldown(86381.0), "23:59:41");
    EXPECT_EQ(context.cooldown(90061.0), "25:01:01");
    for (const double odd :
         {-5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        EXPECT_EQ(context.time(odd), "00:00") << odd;
        EXPECT_EQ(context.cooldown(odd), "00:00:00") << odd;
    }
    EXPECT_EQ(context.minutes(16), "DailyChallenge.Text3") << "a missing text prints its key";
}

} // namespace
} // namespace Velmora::DailyChallenge
