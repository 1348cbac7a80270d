// The play-through's side of the card game: happiness losses that run out step the calendar to the
// month's end, coins and findings land in the model and the record's score, the signed coins text, and
// which mini-game's education earns a bonus.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/Game/Calendar.h"
#include "game/Game/Education.h"
#include "game/Game/Findings.h"
#include "game/Game/Welfare.h"
#include "game/MiniGames/MiniGameContexts.h"

namespace Velmora::FullVersion
{
namespace
{

// A card game context over separately held model parts, so a test can call the context and then
// read what reached each part. Arguments these tests do not need are null.
struct Play
{
    // The default date is the eleventh day of the third month, as days and months count from zero;
    // that leaves days for a month-end step to cross.
    explicit Play(double happiness, Date today = {10, 2, 0})
        : balance(std::make_shared<Balance>(Coins(1000))),
          welfare(std::make_shared<Game::Welfare>(100, happiness)),
          findings(std::make_shared<Game::Findings>(3)),
          calendar(std::make_shared<Game::Calendar>(Date{}, today)), state(std::make_shared<MinigameState>()),
          context(nullptr, FindGirlSceneContext::Parts{balance, welfare, findings, calendar}, nullptr,
                  nullptr, state)
    {
    }

    double Happiness() const { return welfare->Get(Parameter::Type::Happiness).value; }

    std::shared_ptr<Balance> balance;
    std::shared_ptr<Game::Welfare> welfare;
    std::shared_ptr<Game::Findings> findings;
    std::shared_ptr<Game::Calendar> calendar;
    std::shared_ptr<MinigameState> state;
    // Declared last because members are initialised in this order and the context takes the ones
    // above.
    FindGirlSceneContext context;
};

TEST(CardGameContext, AHappinessLossLargerThanTheHappinessLeavesALittleAndEndsTheMonth)
{
    struct Case
    {
        double happiness;
        int change;
        double expected;
        bool monthEnds;
    };
    // Reaching exactly zero is still allowed: 10 - 10 leaves 0 and the date stays. Only a result
    // below zero, such as 4 - 10 = -6, is replaced by 0.17 and ends the month.
    const std::vector<Case> cases{
        {50, 5, 55, false},   {50, -10, 40, false}, {10, -10, 0, false},
        {4, -10, 0.17, true}, {0, -1, 0.17, true},
    };
    for (const Case& c : cases)
    {
        Play play(c.happiness);
        // Copied, because the date has to survive the call that may step the calendar.
        const Date before = play.calendar->GetCurrentDate();
        play.context.ChangeHappiness(c.change);
        EXPECT_NEAR(play.Happiness(), c.expected, 1e-9) << c.happiness << " " << c.change;
        const Date& after = play.calendar->GetCurrentDate();
        if (c.monthEnds)
        {
            EXPECT_EQ(after.monthIndex, before.monthIndex) << "never into the next month";
            // Day indexes start at zero, so a month of 31 days ends at index 30.
            EXPECT_EQ(after.dayIndex, Game::GetDaysInMonth(before) - 1);
        }
        else
        {
            EXPECT_EQ(after, before);
        }
    }
    // Already on the month's last day, the calendar stays.
    const Date last{Game::GetDaysInMonth(Date{0, 2, 0}) - 1, 2, 0};
    // 1 - 5 falls below zero, so the happiness does run out, but there is no day left to step to.
    Play play(1, last);
    play.context.ChangeHappiness(-5);
    EXPECT_EQ(play.calendar->GetCurrentDate(), last);
}

TEST(CardGameContext, CoinsAndFindingsLandInTheModelAndTheScoreFollowsTheFindings)
{
    Play play(50);
    // The score starts as the 3 findings that Play put in the model, before any card is played.
    EXPECT_EQ(play.state->findGirlScore, 3) << "taken when the game opens";
    play.context.AddCoins(250);
    play.context.AddCoins(-100);
    EXPECT_EQ(play.balance->GetCoins(), Coins(1150));
    play.context.AddFinding();
    EXPECT_EQ(play.findings->Get(), 4);
    // One AddFinding has to move both numbers; a score left at 3 would no longer agree with the
    // model.
    EXPECT_EQ(play.state->findGirlScore, 4);

    // Without a play-through's parts nothing is reached.
    FindGirlSceneContext empty(nullptr, {}, nullptr, nullptr, nullptr);
    // With the parts null these calls must return without touching them; the test passes by not
    // crashing.
    empty.AddCoins(5);
    empty.AddFinding();
    empty.ChangeHappiness(-5);
    EXPECT_EQ(empty.GetBalance(), nullptr);
}

TEST(CardGameContext, TheCoinsTextIsSignedOnlyAboveZero)
{
    Play play(50);
    const auto format = play.context.GetCoinsFormatter();
    // The plus is added for gains only; a loss already carries the minus of its number.
    EXPECT_EQ(format(Coins(250)), "+250");
    EXPECT_EQ(format(Coins(0)), "0");
    EXPECT_EQ(format(Coins(-40)), "-40");
}

TEST(CardGameContext, OnlyTheSlotMachineHasAnEducationThatEarnsItsBonus)
{
    // The bonus depends on this item being in the education handed to the buff; the same check
    // with an empty list fails below.
    Game::EducationItem premium;
    premium.id = "PremiumEducation1";
    premium.length = 3;
    auto education = std::make_shared<Game::Education>(nullptr, std::vector<Game::EducationItem>{premium});
    const MiniGameBuff buff(education);
    EXPECT_TRUE(buff.IsActive(MiniGame::Slots));
    // The value 9 names no mini-game and must simply be inactive.
    for (const MiniGame game : {MiniGame::Casino, MiniGame::StockMarket, MiniGame::SpinWheel,
                                MiniGame::FindGirl, MiniGame::Rurirode, static_cast<MiniGame>(9)})
        EXPECT_FALSE(buff.IsActive(game)) << static_cast<int>(game);
    EXPECT_FALSE(MiniGameBuff(std::make_shared<Game::Education>(nullptr, std::vector<Game::EducationItem>{}))
                     .IsActive(MiniGame::Slots));
    // A missing education means no bonus rather than a failure.
    EXPECT_FALSE(MiniGameBuff(nullptr).IsActive(MiniGame::Slots));
}

} // namespace
} // namespace Velmora::FullVersion
