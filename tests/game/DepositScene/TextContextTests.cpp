/*
 * Checks the deposit scene's finished strings against small JSON tables. Each test calls Load
 * first, because the scene's context is built on the application context that Load returns; one
 * test works with filled-in formats, the other with an empty table.
 */
#include "game/DepositScene/TextContext.h"

#include "tests/game/Text/LocalizedTexts.h"

#include <gtest/gtest.h>

namespace Velmora::DepositScene
{
namespace
{

class DepositTextsTest : public ::testing::Test
{
protected:
    void Load(const char* table) { application = texts_.Load(table); }

    Testing::LocalizedTexts texts_;
    std::shared_ptr<Velmora::TextContext> application;
};

TEST_F(DepositTextsTest, FormatsTitlesPercentsDaysTimersAndDescriptions)
{
    Load(R"json({"Days": ["day", "days"], "PluralNounFormat": "$0 $1", "PerDayShort": "d",
  "CooldownFormat": "$(0:%02d):$(1:%02d):$(2:%02d)", "DepositDescriptionFormat": "$0 days at $1%",
  "Deposit.DayNameFormat": ["Day", "Three", "Five", "Week"]})json");
    const TextContext texts(application);
    EXPECT_EQ(texts.dayName(3), "Week");
    EXPECT_EQ(texts.dayName(4), "");
    EXPECT_EQ(texts.dayName(-1), "");
    EXPECT_EQ(texts.percent(200), "200%");
    EXPECT_EQ(texts.dayCount(1), "1 day");
    EXPECT_EQ(texts.dayCount(5), "5 days");
    EXPECT_EQ(texts.description(7, 200), "7 days at 200%");
    EXPECT_EQ(texts.coins(Coins(1200)), application->ResolveCoinsFormatter()(Coins(1200)));

    // Whole days are split off first: 93784 = 86400 + 7384, and 7384 seconds are 02:03:04. Under
    // one day the day part is empty but its space stays, fractions are cut off and negative times
    // count as zero.
    const std::pair<double, const char*> timers[] = {{0.0, " 00:00:00"},       {93784.0, "1d 02:03:04"},
                                                     {86400.0, "1d 00:00:00"}, {604799.0, "6d 23:59:59"},
                                                     {59.9, " 00:00:59"},      {-5.0, " 00:00:00"}};
    for (const auto& [seconds, expected] : timers)
        EXPECT_EQ(texts.timer(seconds), expected) << seconds;
}

TEST_F(DepositTextsTest, MissingKeysShowTheirNames)
{
    Load("{}");
    const TextContext texts(application);
    // A missing list gives an empty name, while a missing format shows its own key; in the timer
    // the day number 1 still stands before it.
    EXPECT_EQ(texts.dayName(0), "");
    EXPECT_EQ(texts.timer(93784.0), "1PerDayShort CooldownFormat");
    EXPECT_EQ(texts.description(1, 20), "DepositDescriptionFormat");
}

} // namespace
} // namespace Velmora::DepositScene
