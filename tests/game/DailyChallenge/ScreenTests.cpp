/*
 * Checks the challenge screen's two plain calculations without building a screen. LevelAnimation
 * picks a level's state from its index and the number completed, and ScreenContext turns seconds
 * into timer text through localized patterns. The context is built with null services, and only
 * its text service differs between the two halves of the timer test.
 */
#include "game/DailyChallenge/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "game/Settings/SettingsContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tests/game/TestApplication.h"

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
    // With 2 completed, levels 0 and 1 are done, level 2 is active and level 3 idle; with 4
    // completed no level is active.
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
    auto text = std::make_shared<TextContext>(std::make_shared<SettingsContext>(),
                                              std::make_shared<Velmora::Testing::TestApplication>());
    text->GetLocalization()->Clear();
    text->GetLocalization()->LoadText(R"json({"DailyChallenge.TimeFormat": "$(0:%02d):$(1:%02d)",
        "DailyChallenge.CooldownFormat": "$(0:%02d):$(1:%02d):$(2:%02d)"})json");
    const ScreenContext context(nullptr, nullptr, nullptr, text);
    // 947.9 is cut to 947 seconds, 15 * 60 + 47, so the fraction is dropped and not rounded to 48.
    EXPECT_EQ(context.time(947.9), "15:47");
    EXPECT_EQ(context.time(3700.0), "01:40") << "the challenge's time drops the hours";
    EXPECT_EQ(context.cooldown(86381.0), "23:59:41");
    // Hours do not wrap at a day: 90061 = 25 * 3600 + 61.
    EXPECT_EQ(context.cooldown(90061.0), "25:01:01");
    for (const double odd :
         {-5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        EXPECT_EQ(context.time(odd), "00:00") << odd;
        EXPECT_EQ(context.cooldown(odd), "00:00:00") << odd;
    }

    // Without their texts the patterns are their keys.
    const ScreenContext bare(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(bare.time(947.9), "DailyChallenge.TimeFormat");
    EXPECT_EQ(bare.cooldown(86381.0), "DailyChallenge.CooldownFormat");
    EXPECT_EQ(bare.minutes(16), "DailyChallenge.Text3");
}

} // namespace
} // namespace Velmora::DailyChallenge
