// The slot machine's model: decks dealt from the win tables in their cycle, the losing, jackpot and boost
// lines, the jackpot's stages and growth, the boost allowance with its cooldown, the settlement of spins
// and the mini-game record that keeps it all over a restart.
#include "game/Slots/Game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "framework/System/Calendar.h"
#include "framework/Utils/Randomizer.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/Slots/Blocker.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/Jackpot.h"
#include "game/Storage/Storage.h"
#include "platform/foundation/TimeZone.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/TutorialV3/MainTutorialStub.h"

namespace Velmora::OLSlots
{
namespace
{

// Every calendar in these tests stands at a fixed second, so a cooldown's age is an exact
// difference from this value and not a reading of the real clock.
constexpr long long kNow = 1709632800;

// Hands out the given numbers in turn, then 0.
struct Sequence : QethGames::Utils::IRandomizer
{
    explicit Sequence(std::vector<double> values_) : values(std::move(values_)) {}
    double Next() override { return next < values.size() ? values[next++] : 0.0; }
    std::vector<double> values;
    std::size_t next = 0;
};

// Keeps what the game reports, in order, so that a test can check both the last win and how many
// results or boost changes have arrived so far.
struct Recorder : IGameHandler
{
    void OnBoostChanged(bool active) override { boosts.push_back(active); }
    void OnResult(const Line&) override { ++results; }
    void OnWin(long long amount) override { wins.push_back(amount); }
    std::vector<bool> boosts;
    std::vector<long long> wins;
    int results = 0;
};

// Stands in for a trigger that may claim a settled line. Trigger returns false when it takes the
// line, which holds the payment until a dialog action, and true when it lets the settlement go on.
struct Taker : ITriggerHandler
{
    bool Trigger(const Line& line) override
    {
        seen.push_back(line);
        return !take;
    }
    bool take = true;
    std::vector<Line> seen;
};

// A tutorial whose running stage is the slots one, which is what makes the game place the boost
// win on the first spin.
struct SlotsStage : TutorialV3::MainTutorialStub
{
    SlotsStage() { running = TutorialV3::Stage::Slots; }
};

// Builds a generator that deals the same lines on each run: the default randomizer and the table's
// random have fixed seeds. A randomizer passed in replaces only the first of these; the table's
// random keeps its seed.
std::shared_ptr<NewLineGenerator> Generator(std::shared_ptr<QethGames::Utils::IRandomizer> random = nullptr)
{
    // Pins rand() as well, for whatever code draws from the C library.
    std::srand(7);
    if (random == nullptr)
        random = std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0, 11u);
    return std::make_shared<NewLineGenerator>(random, std::make_shared<NewTableRandom>(GetWinTables(), 5u));
}

// A line wins with three equal cells, or with two wilds and one other symbol: (Wild, X, Wild)
// counts as {Wild: 2, X: 1} and passes, while (X, X, Wild) has a single wild and fails. The line
// must have three cells, which the caller asserts first.
bool IsWinningShape(const SlotLine& line)
{
    const std::vector<int>& c = line.GetCells();
    if (c[0] == c[1] && c[1] == c[2])
        return true;
    std::map<int, int> counts;
    for (int cell : c)
        ++counts[cell];
    // The size is compared before the lookup, because operator[] adds a zero entry for Wild when
    // the line holds none and would change the size.
    return counts.size() == 2 && counts[static_cast<int>(SlotSymbol::Wild)] == 2;
}

// Plays two whole cycles and checks each deck against its table. The position and table are
// asserted rather than expected, since one spin out of step would charge wins to the wrong table
// and make every later count meaningless.
TEST(SlotDecks, EachTableDealsItsWinsAndTheDecksCycleThroughTheTables)
{
    std::shared_ptr<NewLineGenerator> lines = Generator();
    const WinTables& tables = GetWinTables();
    long long paid = 0;
    int wins = 0;
    for (int cycle = 0; cycle < 2; ++cycle)
        for (std::size_t table = 0; table < tables.size(); ++table)
        {
            SCOPED_TRACE(testing::Message() << "cycle " << cycle << ", table " << table);
            ASSERT_EQ(lines->GetTableIndex(), static_cast<int>(table));
            std::map<int, int> multipliers;
            for (int i = 0; i < kDeckSize; ++i)
            {
                ASSERT_EQ(lines->GetDeckPosition(), i);
                const Line line = lines->NextLine(false);
                ASSERT_EQ(line->GetCells().size(), 3u);
                EXPECT_FALSE(line->IsAll(SlotSymbol::Jackpot));
                // Multiplier 0 marks a loss, and a loss shows three different symbols, so a pair
                // never appears without a win. Losses are left out of the tally because the tables
                // are compared by their wins.
                if (line->GetMultiplier() == 0)
                {
                    EXPECT_EQ(std::set<int>(line->GetCells().begin(), line->GetCells().end()).size(), 3u);
                    continue;
                }
                EXPECT_TRUE(IsWinningShape(*line));
                for (int cell : line->GetCells())
                    EXPECT_NE(cell, static_cast<int>(SlotSymbol::Jackpot));
                if (line->GetMultiplier() == 50)
                {
                    EXPECT_TRUE(line->IsAll(SlotSymbol::Wild));
                }
                ++multipliers[line->GetMultiplier()];
                paid += line->GetMultiplier();
                ++wins;
            }
            // Entries that share a multiplier are added together, since a dealt line tells only
            // its multiplier. Comparing whole maps also catches a multiplier that the table
            // doesn't list.
            std::map<int, int> expected;
            for (const TableEntry& entry : tables[table])
                expected[entry.multiplier] += entry.count;
            EXPECT_EQ(multipliers, expected);
        }
    // The deck after the last table wraps to the first one, so two full cycles end exactly where a
    // new generator begins.
    EXPECT_EQ(lines->GetTableIndex(), 0);
    EXPECT_EQ(lines->GetDeckPosition(), 0);
    // Over one cycle of 600 spins at bet 1, 97 wins pay back 570 coins.
    EXPECT_EQ(wins, 2 * 97);
    // 570 coins back from 600 spins at bet 1 is a return of 95 percent. A change to the win tables
    // that moves this return has to change these totals too.
    EXPECT_EQ(paid, 2 * 570);
}

// Checks which calls consume the deck: ordinary lines do, while forced losses and the jackpot line
// leave it where it was.
TEST(SlotDecks, ForcedLossesTheJackpotLineAndResetLeaveTheDeckOrRestartIt)
{
    std::shared_ptr<NewLineGenerator> lines = Generator();
    // With 100 lines to a deck, 150 draws use up table 0 and stop 50 lines into table 1, a spot
    // where a stray draw or a partial reset would show.
    for (int i = 0; i < 150; ++i)
        (void)lines->NextLine(false);
    ASSERT_EQ(lines->GetTableIndex(), 1);
    ASSERT_EQ(lines->GetDeckPosition(), 50);
    // Had these 500 lines come from the deck, they would be five whole decks and the position
    // would be 50 again. The table index is the check that tells: it would have moved from 1
    // through five tables and wrapped to 0.
    for (int i = 0; i < 500; ++i)
    {
        const Line loss = lines->NextLine(true);
        EXPECT_EQ(loss->GetMultiplier(), 0);
        EXPECT_EQ(std::set<int>(loss->GetCells().begin(), loss->GetCells().end()).size(), 3u);
    }
    const Line jackpot = NewLineGenerator::JackpotLine();
    EXPECT_TRUE(jackpot->IsAll(SlotSymbol::Jackpot));
    // The jackpot line carries no multiple of the bet; its prize is paid by CollectJackpot from
    // the jackpot's own amount.
    EXPECT_EQ(jackpot->GetMultiplier(), 0);
    EXPECT_EQ(lines->GetDeckPosition(), 50);
    EXPECT_EQ(lines->GetTableIndex(), 1);
    // Reset goes back to the first table, not merely to the start of the current one.
    lines->Reset();
    EXPECT_EQ(lines->GetDeckPosition(), 0);
    EXPECT_EQ(lines->GetTableIndex(), 0);
}

// The context takes the stages, then the saved amount, spins and stage index. Stage 0 falls after
// 30 counted spins, and the last stage has no end.
TEST(SlotJackpot, StagesFallOnTheirSpinCountAndGrowByOnePercentOfPayments)
{
    // A saved amount of 0 means nothing is stored yet, so the stage's starting amount of 2500 is
    // used.
    JackpotContext fresh(GetJackpotStages(), 0, 0, 0);
    EXPECT_EQ(fresh.GetAmount(), 2500);
    // Checking before each count covers 0 to 29 spins; the jackpot becomes due only once the
    // thirtieth has been counted.
    for (int i = 0; i < 30; ++i)
    {
        EXPECT_FALSE(fresh.IsDue()) << i;
        fresh.CountSpin();
    }
    EXPECT_TRUE(fresh.IsDue());

    // Saved spins go on counting toward the same limit: 12 + 18 = 30.
    JackpotContext saved(GetJackpotStages(), 2730, 12, 0);
    EXPECT_EQ(saved.GetAmount(), 2730);
    for (int i = 0; i < 18; ++i)
        saved.CountSpin();
    EXPECT_TRUE(saved.IsDue());

    auto jackpot = std::make_shared<JackpotContext>(GetJackpotStages(), 0, 0, 3);
    EXPECT_EQ(jackpot->GetAmount(), 100000000);
    auto balance = std::make_shared<Balance>(Coins(100000));
    {
        // The feeder raises the jackpot only while it lives, so this block's end is what stops the
        // growth.
        JackpotBalanceComponent feeder(balance, jackpot);
        // One percent of 250 is 2.5, and the fraction is dropped, so the amount grows by 2.
        balance->Add(Coins(-250), true, false);
        EXPECT_EQ(jackpot->GetAmount(), 100000002);
        // One percent of 99 rounds down to nothing, and the half coin lost above isn't carried
        // over: 2.5 + 0.99 would have given a third coin.
        balance->Add(Coins(-99), true, false);
        EXPECT_EQ(jackpot->GetAmount(), 100000002);
    }
    // With a feeder still listening, this payment would have added 10.
    balance->Add(Coins(-1000), true, false);
    EXPECT_EQ(jackpot->GetAmount(), 100000002) << "no growth once the feeder is gone";
    jackpot->NextStage();
    EXPECT_EQ(jackpot->GetStage(), 4);
    EXPECT_EQ(jackpot->GetAmount(), 100000000);
    // Far more spins than stage 0 needs, to show that the final stage ignores the count. A further
    // NextStage stays on index 4 and doesn't run past the table.
    for (int i = 0; i < 2000; ++i)
        jackpot->CountSpin();
    EXPECT_FALSE(jackpot->IsDue()) << "the last stage never falls";
    jackpot->NextStage();
    EXPECT_EQ(jackpot->GetStage(), 4);

    // A stage outside the table starts over.
    EXPECT_EQ(JackpotContext(GetJackpotStages(), 777, 5, 9).GetStage(), 0);
}

// A complete game on a fixed calendar, a new record and 10000 coins. Members are initialized in
// the order they are declared, so the calendar, record and balance must stay above the context,
// and the context above the game built from it.
struct SlotFixture
{
    explicit SlotFixture(std::shared_ptr<QethGames::Utils::IRandomizer> random = nullptr,
                         std::shared_ptr<TutorialV3::ITutorialContext> tutorial = nullptr)
        : context(std::make_shared<GameContext>(calendar, record, balance)),
          game(context, Generator(std::move(random)), MakeBoostLines(), std::move(tutorial))
    {
        game.AddHandler(&recorder);
    }
    // The recorder is declared last and therefore destroyed before the game, so it is unregistered
    // here while both still exist.
    ~SlotFixture() { game.RemoveHandler(&recorder); }

    // A spin whose line is settled.
    Line Play()
    {
        // The order matters: FinishSpin settles the line that Spin has just dealt, and
        // ClearSpinning then ends the presentation, without which a win would keep the bet locked
        // for the next SetBet.
        const Line line = game.Spin();
        game.FinishSpin();
        game.ClearSpinning();
        return line;
    }

    std::shared_ptr<QethGames::System::ICalendar> calendar = Testing::CalendarAt(kNow);
    std::shared_ptr<FullVersion::MinigameState> record = std::make_shared<FullVersion::MinigameState>();
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(10000));
    std::shared_ptr<GameContext> context;
    Game game;
    Recorder recorder;
};

TEST(SlotGame, ABoostGivesOneBoostLineOnItsWinStepAndForcedLossesOtherwise)
{
    // The boost's win step int(0.4 * 3) + 1 = 2; the boost line's pick 0.4 * 2 gives (0, 0, 0).
    SlotFixture slots(std::make_shared<Sequence>(std::vector<double>{0.4, 0.4}));
    ASSERT_EQ(slots.context->GetAdsCount(), kBoostsPerCooldown);
    slots.game.SetBet(10);
    slots.game.SetBoost(3);
    EXPECT_EQ(slots.recorder.boosts, std::vector<bool>{true});
    EXPECT_EQ(slots.context->GetWinStep(), 2);
    EXPECT_EQ(slots.context->GetAdsCount(), kBoostsPerCooldown - 1);
    // The first boosted spin isn't the win step, so it is a forced loss whatever the deck holds.
    EXPECT_EQ(slots.Play()->GetMultiplier(), 0);
    const Line boosted = slots.Play();
    EXPECT_TRUE(boosted->IsAll(SlotSymbol::Item1));
    // The boost line pays three times the bet: 10 * 3 = 30.
    EXPECT_EQ(slots.recorder.wins.back(), 30);
    // The boost is still active after its winning spin; the change to false arrives only with the
    // third and last spin.
    EXPECT_EQ(slots.recorder.boosts.size(), 1u);
    EXPECT_EQ(slots.Play()->GetMultiplier(), 0);
    EXPECT_EQ(slots.recorder.boosts, (std::vector<bool>{true, false}));
    EXPECT_EQ(slots.context->GetX2Count(), 3);
    // The starting 10000 plus the win of 30: in this model the spins themselves take nothing from
    // the balance.
    EXPECT_EQ(slots.balance->GetCoins(), Coins(10030));

    // In the tutorial's slots stage the first boosted spin wins.
    SlotFixture tutorial(std::make_shared<Sequence>(std::vector<double>{0.0, 0.9}),
                         std::make_shared<SlotsStage>());
    tutorial.game.SetBoost(3);
    // The usual rule would turn the first draw, 0.0, into int(0.0 * 3) + 1 = 1. The step is 3 here
    // and the first of three spins wins, which fits a step matched against the boost spins left
    // (3, 2, 1). In the case above, step 2 is the middle spin either way.
    EXPECT_EQ(tutorial.context->GetWinStep(), 3);
    EXPECT_GT(tutorial.Play()->GetMultiplier(), 0);
}

// A trigger that lets each line through is registered, so the spins settle in FinishSpin as they
// do without one.
TEST(SlotGame, LosingSpinsGiveCashbackAndWinsPayTheirMultipleOnce)
{
    SlotFixture slots;
    Taker taker;
    taker.take = false;
    slots.game.AddTrigger(&taker);
    // Cashback is a tenth of the bet with the fraction dropped: 25 gives 2, 9 gives 0 and 100
    // gives 10.
    const struct
    {
        long long bet;
        long long cashback;
    } cases[] = {{25, 2}, {9, 0}, {100, 10}};
    for (const auto& c : cases)
    {
        // Cashback adds up over losing spins, so it is cleared first and the loop stops at the
        // first loss. The amount checked then belongs to one spin, however many wins came before
        // it.
        slots.game.ResetCashback();
        slots.game.SetBet(c.bet);
        Line line;
        do
            line = slots.Play();
        while (line->GetMultiplier() != 0);
        EXPECT_EQ(slots.game.GetCashback(), c.cashback) << c.bet;
    }
    // Only the last case's 10 coins remain, as each case began by clearing the sum. Collecting
    // pays them and empties the sum, so they can't be paid twice.
    const Coins before = slots.balance->GetCoins();
    slots.game.CollectCashback();
    EXPECT_EQ(slots.balance->GetCoins(), before + Coins(10));
    EXPECT_EQ(slots.game.GetCashback(), 0);

    // A winning spin keeps the bet until its presentation is over; a doubled 5 at bet 100 pays 1000.
    slots.game.SetBet(100);
    Line line;
    // Spins until a 5 turns up. Losses are cleared on the way, but the loop leaves the winning
    // spin uncleared, so the bet is still locked when SetBet is tried next.
    do
    {
        line = slots.game.Spin();
        slots.game.FinishSpin();
        if (line->GetMultiplier() == 0)
            slots.game.ClearSpinning();
    } while (line->GetMultiplier() != 5);
    slots.game.SetBet(7);
    EXPECT_EQ(slots.game.GetBet(), 100);
    // Read after FinishSpin, so the difference is what the dialog action alone pays: 5 * 100,
    // doubled to 1000.
    const Coins beforeDouble = slots.balance->GetCoins();
    slots.game.OnDialogAction(true);
    EXPECT_EQ(slots.recorder.wins.back(), 1000);
    EXPECT_EQ(slots.balance->GetCoins(), beforeDouble + Coins(1000));
    // Ending the presentation releases the bet, and the same SetBet(7) that was ignored above now
    // takes effect.
    slots.game.ClearSpinning();
    slots.game.SetBet(7);
    EXPECT_EQ(slots.game.GetBet(), 7);
}

// The trigger takes each line, so FinishSpin reports no result and the dialog action has to settle
// it. The spins still count toward the jackpot, which falls on the spin after the thirtieth.
TEST(SlotGame, ATriggerThatTakesTheLineHoldsThePaymentAndTheJackpotFallsOnItsSpin)
{
    SlotFixture slots;
    Taker taker;
    slots.game.AddTrigger(&taker);
    slots.game.SetBet(20);
    for (int i = 0; i < 30; ++i)
    {
        ASSERT_FALSE(slots.game.Spin()->IsAll(SlotSymbol::Jackpot)) << i;
        // Taken just before FinishSpin, because the dialog action of earlier rounds may already
        // have added results.
        const int results = slots.recorder.results;
        slots.game.FinishSpin();
        EXPECT_EQ(slots.recorder.results, results) << "the trigger settles the line";
        slots.game.OnDialogAction(false);
        slots.game.ClearSpinning();
    }
    // The jackpot line has multiplier 0 and so earns the ordinary cashback of a loss, a tenth of
    // 20. It is credited by FinishSpin without a dialog action, although the trigger is still
    // registered.
    const long long cashback = slots.game.GetCashback();
    const Line jackpot = slots.game.Spin();
    ASSERT_TRUE(jackpot->IsAll(SlotSymbol::Jackpot));
    slots.game.FinishSpin();
    EXPECT_EQ(slots.game.GetCashback(), cashback + 2) << "the jackpot line pays nothing itself";
    const Coins before = slots.balance->GetCoins();
    // Collecting pays the stage's amount and moves on at once: the next jackpot shown is stage 1's
    // starting 100000.
    slots.game.CollectJackpot();
    EXPECT_EQ(slots.balance->GetCoins(), before + Coins(2500));
    EXPECT_EQ(slots.recorder.wins.back(), 2500);
    EXPECT_EQ(slots.context->GetJackpotContext()->GetStage(), 1);
    EXPECT_EQ(slots.game.GetJackpot(), 100000);
    slots.game.RemoveTrigger(&taker);
}

TEST(SlotContext, TheBoostAllowanceRefillsTwelveHoursAfterTheLastBoost)
{
    // How long ago the last boost was, then the allowance and seconds left expected. At 11 hours
    // one hour remains and nothing is refilled; at exactly 12 hours the allowance is already back,
    // so the limit is inclusive.
    const struct
    {
        long long ago;
        int ads;
        double left;
    } cases[] = {{13 * 3600, 3, 0.0}, {11 * 3600, 0, 3600.0}, {12 * 3600, 3, 0.0}};
    for (const auto& c : cases)
    {
        auto record = std::make_shared<FullVersion::MinigameState>();
        record->slotCooldownTime = static_cast<double>(kNow - c.ago);
        GameContext context(Testing::CalendarAt(kNow), record, nullptr);
        EXPECT_EQ(context.GetAdsCount(), c.ads) << c.ago;
        EXPECT_DOUBLE_EQ(context.GetCooldownLeft(), c.left) << c.ago;
    }
    auto record = std::make_shared<FullVersion::MinigameState>();
    GameContext context(Testing::CalendarAt(kNow), record, nullptr);
    // Three boost spins with win step 2. Starting a boost uses one of the three allowed and starts
    // the full twelve hours from now.
    context.StartBoost(3, 2);
    EXPECT_EQ(context.GetBoostCount(), 3);
    EXPECT_EQ(context.GetAdsCount(), 2);
    // One call more than there are boost spins: the count stops at 0, and the extra call adds
    // nothing to the x2 count, which stays at 3.
    for (int i = 0; i < 4; ++i)
        context.ConsumeBoostSpin();
    EXPECT_EQ(context.GetBoostCount(), 0);
    EXPECT_EQ(context.GetX2Count(), 3);
    EXPECT_DOUBLE_EQ(context.GetCooldownLeft(), 12.0 * 3600.0);
}

// Sets TZ for its lifetime and puts the previous value back.
class ZoneOverride
{
public:
    explicit ZoneOverride(const char* zone)
    {
        // The old value is copied into a string, since the pointer from getenv may no longer be
        // valid once setenv has run.
        const char* current = std::getenv("TZ");
        // Kept apart from the text so that a variable that was unset is removed again and not left
        // behind as an empty one.
        had_ = current != nullptr;
        if (had_)
            previous_ = current;
        ::setenv("TZ", zone, 1);
    }
    ~ZoneOverride()
    {
        if (had_)
            ::setenv("TZ", previous_.c_str(), 1);
        else
            ::unsetenv("TZ");
    }
    // A copy would restore the variable a second time, possibly after another override had begun.
    ZoneOverride(const ZoneOverride&) = delete;
    ZoneOverride& operator=(const ZoneOverride&) = delete;

private:
    bool had_ = false;
    std::string previous_;
};

TEST(SlotContext, TheTwelveHoursAreOnTheLocalClockAcrossADaylightSavingChange)
{
    // Must come before the calendars are made, since they take the system's time zone, and must
    // last until the test ends.
    const ZoneOverride zone("Europe/Berlin");
    const struct
    {
        const char* name;
        long long lastBoost;
        long long realSeconds;
    } cases[] = {
        // 2024-03-30 20:00 CET; the clocks skip 02:00-03:00, so 08:00 CEST is 11 hours on.
        {"spring", 1711825200, 11 * 3600},
        // 2024-10-26 20:00 CEST; the clocks repeat 02:00-03:00, so 08:00 CET is 13 hours on.
        {"autumn", 1729965600, 13 * 3600},
    };
    // Builds the real calendar over a stopped clock, so the local time goes through the zone's
    // actual rules for the clock change.
    const auto calendarAt = [](long long seconds)
    {
        return std::make_shared<QethGames::System::DefaultCalendar>(
            platform::foundation::systemTimeZone(), std::make_shared<Testing::FixedClock>(seconds));
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto record = std::make_shared<FullVersion::MinigameState>();
        {
            // The cooldown left is given in real seconds: twelve hours on the local clock last
            // 39600 seconds in spring and 46800 in autumn.
            GameContext boosting(calendarAt(c.lastBoost), record, nullptr);
            boosting.StartBoost(3, 2);
            EXPECT_DOUBLE_EQ(boosting.GetCooldownLeft(), static_cast<double>(c.realSeconds));
        }
        // StartBoost left 2 in the record. Setting it to 0 makes the refill plain: still 0 one
        // second before the limit, and the full allowance on the second itself.
        record->slotAdsCount = 0;
        const GameContext early(calendarAt(c.lastBoost + c.realSeconds - 1), record, nullptr);
        EXPECT_EQ(early.GetAdsCount(), 0);
        EXPECT_DOUBLE_EQ(early.GetCooldownLeft(), 1.0);
        const GameContext due(calendarAt(c.lastBoost + c.realSeconds), record, nullptr);
        EXPECT_EQ(due.GetAdsCount(), kBoostsPerCooldown);
        EXPECT_DOUBLE_EQ(due.GetCooldownLeft(), 0.0);
    }
}

// Drives a context, turns its record into a document, and builds a second context from nothing but
// that document.
TEST(MinigameRecord, ARestartKeepsTheSlotCountersAndTheJackpotsStageAndSpins)
{
    kiln::ValueMap saved;
    {
        auto record = std::make_shared<FullVersion::MinigameState>();
        GameContext context(Testing::CalendarAt(kNow), record, nullptr);
        context.StartBoost(3, 1);
        context.ConsumeBoostSpin();
        for (int i = 0; i < 30; ++i)
            context.CountJackpotSpin();
        // Collecting moves the jackpot to stage 1 and starts its spins again, so the next 17 are
        // saved as 17 and not as 47.
        context.OnJackpotCollected();
        for (int i = 0; i < 17; ++i)
            context.CountJackpotSpin();
        // Saved while the context is still alive, so its counters must already have been written
        // to the record and can't wait for its destructor.
        saved = Storage::MakeDocument(*record);
    }
    EXPECT_EQ(saved.at("RurirodeAdsTimeKey").asInt(), -1);
    EXPECT_EQ(saved.at("Jackpot3IdxKey").asInt(), 1);
    const std::shared_ptr<FullVersion::MinigameState> loaded = FullVersion::MinigameState::Load(saved);
    // One minute later is well inside the twelve hours, so the allowance reads as the saved 2 and
    // isn't refilled to 3.
    GameContext context(Testing::CalendarAt(kNow + 60), loaded, nullptr);
    EXPECT_EQ(context.GetBoostCount(), 2);
    EXPECT_EQ(context.GetWinStep(), 1);
    EXPECT_EQ(context.GetAdsCount(), 2);
    EXPECT_EQ(context.GetX2Count(), 1);
    EXPECT_EQ(context.GetJackpotContext()->GetStage(), 1);
    EXPECT_EQ(context.GetJackpotContext()->GetSpins(), 17);
    EXPECT_EQ(context.GetJackpot(), 100000);
}

TEST(MinigameRecord, DamagedOrMissingValuesLoadAsANewGamesValues)
{
    const std::shared_ptr<FullVersion::MinigameState> fresh = FullVersion::MinigameState::Load({});
    EXPECT_EQ(fresh->rurirodeAdsTime, -1);
    EXPECT_EQ(fresh->jackpot3Balance, 0);
    // One value of an unexpected kind for each key. Text made of digits still counts as a number,
    // whereas words, null, a dictionary and NaN fall back to 0 and don't make the load fail.
    const std::shared_ptr<FullVersion::MinigameState> odd = FullVersion::MinigameState::Load({
        {"SlotBoostCount", kiln::Value("many")},
        {"RurirodeEnergyKey", kiln::Value()},
        {"Jackpot3SpinsKey", kiln::Value("15")},
        {"Jackpot3BalanceKey", kiln::Value(123456789.0)},
        {"X2CountKey", kiln::Value(kiln::ValueMap())},
        {"FindGirlScore", kiln::Value(12)},
        {"SlotCooldownTime", kiln::Value(std::numeric_limits<double>::quiet_NaN())},
    });
    EXPECT_EQ(odd->slotBoostCount, 0);
    EXPECT_EQ(odd->rurirodeEnergy, 0);
    EXPECT_EQ(odd->jackpot3Spins, 15);
    EXPECT_EQ(odd->jackpot3Balance, 123456789);
    EXPECT_EQ(odd->x2Count, 0);
    // The integer 12 isn't a kind this score accepts, so it loads as 0 like the other odd values.
    EXPECT_EQ(odd->findGirlScore, 0);
    EXPECT_EQ(odd->slotCooldownTime, 0.0);
    EXPECT_EQ(FullVersion::MinigameState::Load({{"Jackpot3SpinsKey", kiln::Value(7.9)}})->jackpot3Spins, 7);
}

// 9007199254740993, the first positive integer that a double can't hold, so any detour through a
// real shows up as a difference of one.
constexpr long long kPast2To53 = (1LL << 53) + 1;
constexpr long long kLargestCount = std::numeric_limits<long long>::max();
constexpr long long kLowestCount = std::numeric_limits<long long>::min();

// The spin count is saved as an integer and comes back whole; the amount is saved as a real, so one past
// 2^53 comes back as the nearest real (2^53) and the largest saturates back to itself.
TEST(MinigameRecord, TheJackpotsSpinCountComesBackWholeAndItsAmountAsTheNearestReal)
{
    // The same number goes into both fields, so each row sets the exact integer path beside the
    // path through a real.
    const struct
    {
        long long saved;
        long long spins;
        long long amount;
    } cases[] = {
        {kPast2To53, kPast2To53, kPast2To53 - 1},              // the amount ties to the even real, 2^53
        {-kPast2To53, -kPast2To53, -(kPast2To53 - 1)},         // likewise -2^53
        {kLargestCount, kLargestCount, kLargestCount},         // the amount is 2^63, which saturates
        {kLargestCount - 1, kLargestCount - 1, kLargestCount}, // the amount rounds up to 2^63
        {kLowestCount, kLowestCount, kLowestCount},            // -2^63 is a real
        {123456789, 123456789, 123456789},                     // well within a real's integers
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        FullVersion::MinigameState record;
        record.jackpot3Spins = c.saved;
        record.jackpot3Balance = c.saved;
        const std::shared_ptr<FullVersion::MinigameState> loaded =
            FullVersion::MinigameState::Load(Storage::MakeDocument(record));
        EXPECT_EQ(loaded->jackpot3Spins, c.spins);
        EXPECT_EQ(loaded->jackpot3Balance, c.amount);
    }
}

// Under the jackpot's keys an integer reads whole and a real truncated toward zero; a text is the spin
// count's 32-bit integer but no amount, a boolean a count of 0 or 1 but no amount; anything else gives 0.
TEST(MinigameRecord, EachStoredKindUnderTheJackpotsKeysLoadsAsItsNumberOrZero)
{
    // Each value is stored under both keys, which shows where the two readers part: text and
    // booleans give a spin count but no amount.
    const struct
    {
        const char* name;
        kiln::Value stored;
        long long spins;
        long long amount;
    } cases[] = {
        {"integer past 2^53", kiln::Value(kPast2To53), kPast2To53, kPast2To53},
        {"integer below the largest", kiln::Value(kLargestCount - 1), kLargestCount - 1, kLargestCount - 1},
        {"32-bit integer", kiln::Value(-42), -42, -42},
        {"real", kiln::Value(7.9), 7, 7},
        {"negative real", kiln::Value(-7.9), -7, -7},
        {"real past the range", kiln::Value(1e300), kLargestCount, kLargestCount},
        {"NaN", kiln::Value(std::numeric_limits<double>::quiet_NaN()), 0, 0},
        {"float", kiln::Value(2.5f), 2, 2},
        {"digits", kiln::Value("15"), 15, 0},
        {"negative digits", kiln::Value("-3"), -3, 0},
        {"words", kiln::Value("lots"), 0, 0},
        {"boolean", kiln::Value(true), 1, 0},
        {"dictionary", kiln::Value(kiln::ValueMap()), 0, 0},
        {"null", kiln::Value(), 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<FullVersion::MinigameState> loaded = FullVersion::MinigameState::Load(
            {{"Jackpot3SpinsKey", c.stored}, {"Jackpot3BalanceKey", c.stored}});
        EXPECT_EQ(loaded->jackpot3Spins, c.spins);
        EXPECT_EQ(loaded->jackpot3Balance, c.amount);
    }

    // A saved game's property list keeps integers past 32 bits as 64-bit integers.
    const std::string saved =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist><dict>"
        "<key>Jackpot3SpinsKey</key><integer>9223372036854775806</integer>"
        "<key>Jackpot3BalanceKey</key><integer>9007199254740993</integer></dict></plist>";
    // These integers are 2^63 - 2 and 2^53 + 1. If the parser or the loader passed them through a
    // double, they would come back as 2^63 - 1 and 2^53, so matching values prove the whole path
    // stays in 64-bit integers.
    kiln::ValueMap dictionary;
    ASSERT_EQ(
        kiln::FileUtils::getInstance()->readValueMapFromDataChecked(saved.data(), saved.size(), dictionary),
        kiln::PlistReadStatus::Ok);
    const std::shared_ptr<FullVersion::MinigameState> loaded = FullVersion::MinigameState::Load(dictionary);
    EXPECT_EQ(loaded->jackpot3Spins, kLargestCount - 1);
    EXPECT_EQ(loaded->jackpot3Balance, kPast2To53);
}

} // namespace
} // namespace Velmora::OLSlots

namespace Velmora::OLSlots
{
namespace
{

// A blocker starts inactive, so the first true is already a change. Repeating the current state
// tells the handlers nothing.
TEST(SlotBlocker, EachChangeOfTheLockIsToldOnce)
{
    struct Counter : IBlockHandler
    {
        void OnBlockChanged(const Blocker& blocker) override { states.push_back(blocker.IsActive()); }
        std::vector<bool> states;
    } counter;
    Blocker blocker;
    blocker.AddHandler(&counter);
    // Five calls with three changes: the second true and the second false are dropped, leaving
    // true, false, true.
    for (const bool active : {true, true, false, false, true})
        blocker.Activate(active);
    EXPECT_EQ(counter.states, (std::vector<bool>{true, false, true}));
    // The blocker is active at this point, so the next call is a real change, and the unchanged
    // size shows that a removed handler hears no more.
    blocker.RemoveHandler(&counter);
    blocker.Activate(false);
    EXPECT_EQ(counter.states.size(), 3u);
}

} // namespace
} // namespace Velmora::OLSlots
