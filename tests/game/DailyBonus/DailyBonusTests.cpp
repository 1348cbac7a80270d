/*
 * Tests the daily reward ladder from its counter up to a saved and reopened game. A turn of the
 * day raises the counter and puts the next rung up as pending; Activate pays that rung through the
 * handlers and clears it. The context drives the turns with a timer, catches up on opening from
 * the stored fire time, and keeps its values in a State that is written to the save. Time is faked
 * in two parts: advancing the scheduler fires timers, while changing the offset moves the clock
 * without firing them, as if the game had been closed.
 */
#include "game/DailyBonus/Context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Storage/Storage.h"
#include "platform/foundation/TimeZone.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/TestApplication.h"
#include "tests/platform/foundation/ScopedTz.h"

namespace Velmora::DailyBonus
{
namespace
{

using QethGames::System::Testing::ManualScheduler;

constexpr double kDay = Context::kDaySeconds;
constexpr double kMarch5 = 1709596800.0; // 2024-03-05 00:00:00 UTC

// Identifiers count from 1 and pending days from 0: pending day 0 is "DailyBonus1" and pays 500,
// pending day 6 is "DailyBonus7" and pays 1000000.
std::vector<Reward> Ladder()
{
    const long long coins[] = {500, 1000, 10000, 50000, 100000, 150000, 1000000};
    std::vector<Reward> rungs;
    for (int i = 0; i < 7; ++i)
        rungs.push_back(Reward{"DailyBonus" + std::to_string(i + 1), coins[i], i});
    return rungs;
}

// The wall clock: a start plus the scheduler's clock plus jumps of the device clock.
class FakeTime : public QethGames::System::ITime
{
public:
    explicit FakeTime(const ManualScheduler& clock) : scheduler(clock) {}
    double ToSeconds(unsigned long long units) override { return static_cast<double>(units); }
    unsigned long long FromSeconds(double seconds) override
    {
        // Units are whole seconds and the fraction is dropped. Negative input becomes 0, because
        // converting a negative double to an unsigned type is undefined.
        return seconds > 0.0 ? static_cast<unsigned long long>(seconds) : 0;
    }
    double Now() override { return offset + scheduler.Now(); }
    const ManualScheduler& scheduler;
    double offset = kMarch5;
};

// Reads the same offset and scheduler as FakeTime, so the calendar and the timer agree on the
// present moment.
class FakeWallClock : public platform::foundation::WallClock
{
public:
    explicit FakeWallClock(const FakeTime& clock) : time(clock) {}
    // Adds the two parts itself because Now() is not const and the clock is held by const
    // reference.
    long long seconds() const override { return static_cast<long long>(time.offset + time.scheduler.Now()); }
    long long microseconds() const override { return seconds() * 1000000; }
    const FakeTime& time;
};

// Records what it hears and pays each activation into a purse.
class Recorder : public IBonusHandler
{
public:
    void OnDayChanged(const Bonus&, const Reward& reward) override { days.push_back(reward.identifier); }
    void OnActivated(const Bonus&, const Reward& reward) override
    {
        paid += reward.coins;
        ++activations;
    }
    std::vector<std::string> days;
    long long paid = 0;
    int activations = 0;
};

struct DailyBonusTest : ::testing::Test
{
    // Opens a game on the given record. The recorder is attached after the context is constructed,
    // so turns caught up during construction show in the pending day and the counter but not in
    // recorder.days.
    std::unique_ptr<Context> Open(std::shared_ptr<State> saved)
    {
        // A new calendar is built on each opening, so a test that replaces the zone beforehand
        // gets the new one.
        Context::Services services{application, scheduler, time,
                                   std::make_shared<QethGames::System::DefaultCalendar>(
                                       zone, std::make_shared<FakeWallClock>(*time))};
        auto context = std::make_unique<Context>(std::move(services), Ladder(), saved);
        // Kept so that Close can write the very record this context works on.
        record = saved;
        context->GetBonus()->AddHandler(&recorder);
        return context;
    }
    // Saves and closes the game, keeping its written record.
    std::shared_ptr<State> Close(std::unique_ptr<Context>& context)
    {
        // The document is made while the context is still alive, and the returned state is parsed
        // back from it, so the next opening knows only what was really written.
        context->GetBonus()->RemoveHandler(&recorder);
        kiln::ValueMap document = Storage::MakeDocument(*record);
        context.reset();
        return State::LoadOrFresh(kiln::Value(document));
    }

    std::shared_ptr<Velmora::Testing::TestApplication> application =
        std::make_shared<Velmora::Testing::TestApplication>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>(*scheduler);
    std::shared_ptr<State> record = std::make_shared<State>();
    std::shared_ptr<const platform::foundation::TimeZone> zone = platform::foundation::fixedOffsetTimeZone(0);
    Recorder recorder;
};

TEST_F(DailyBonusTest, NewGameHasTheFirstRungPendingUntilMidnight)
{
    time->offset = kMarch5 + 3600.0;
    auto context = Open(record);
    const Bonus& bonus = *context->GetBonus();
    EXPECT_EQ(bonus.GetPendingDay(), 0);
    EXPECT_EQ(bonus.GetDayCounter(), 1);
    EXPECT_TRUE(bonus.HasPendingReward());
    // The turn grid is anchored at the stored fire time. Counted from 0.0, whole days land on UTC
    // midnights: kMarch5 is 19787 times 86400.
    EXPECT_DOUBLE_EQ(context->GetTimer()->GetDueTime(), kMarch5 + kDay);
    // Turned inside the constructor, before any handler was connected.
    EXPECT_TRUE(recorder.days.empty());
}

TEST_F(DailyBonusTest, RewardIsPaidOnceADayAcrossRestarts)
{
    time->offset = kMarch5 + 3600.0;
    auto context = Open(record);
    context->GetBonus()->Activate();
    context->GetBonus()->Activate();
    EXPECT_EQ(recorder.paid, 500);
    EXPECT_EQ(recorder.activations, 1);

    // Reopened the same day: nothing pending, nothing paid again.
    record = Close(context);
    // A taken reward is saved as an empty pending day, which is what keeps the reopened game from
    // paying again.
    EXPECT_FALSE(record->pendingDay);
    context = Open(record);
    context->GetBonus()->Activate();
    EXPECT_EQ(recorder.paid, 500);

    // The next day, while open: the second rung is announced and paid once.
    scheduler->Advance(kDay);
    EXPECT_EQ(recorder.days, (std::vector<std::string>{"DailyBonus2"}));
    context->GetBonus()->Activate();
    EXPECT_EQ(recorder.paid, 1500);
}

TEST_F(DailyBonusTest, ReopeningContinuesOrStartsOverByWholeDays)
{
    struct Case
    {
        double closedFor; // seconds after the stored fire time
        int pendingDay;
        int counter;
    };
    // Saved after three turns: the next fire time is at March 6.
    const Case cases[] = {{-10.0, 2, 3}, {0.0, 3, 4}, {kDay - 1.0, 3, 4}, {kDay, 0, 1}, {5 * kDay, 0, 1}};
    for (const Case& entry : cases)
    {
        auto saved = std::make_shared<State>();
        saved->fireTime = kMarch5 + kDay;
        saved->pendingDay = 2;
        saved->dayCounter = 3;
        // FakeTime adds the scheduler's clock to the offset, so it is subtracted here to make
        // Now() exactly the intended moment.
        time->offset = kMarch5 + kDay + entry.closedFor - scheduler->Now();
        auto context = Open(saved);
        EXPECT_EQ(context->GetBonus()->GetPendingDay(), entry.pendingDay) << entry.closedFor;
        EXPECT_EQ(context->GetBonus()->GetDayCounter(), entry.counter) << entry.closedFor;
        // Strictly later, also when the game opens at the very second of the stored fire time;
        // that turn is already made.
        EXPECT_GT(context->GetTimer()->GetDueTime(), time->Now());
        context->GetBonus()->RemoveHandler(&recorder);
    }
}

TEST_F(DailyBonusTest, LadderEndsWithARestDayAndStartsOver)
{
    Bonus bonus(Ladder(), std::nullopt, 0);
    bonus.AddHandler(&recorder);
    // Seven turns take the counter from 0 to 7 and the pending day to 6, the last rung.
    for (int turn = 0; turn < 7; ++turn)
        bonus.NextDay(false);
    EXPECT_EQ(recorder.days.back(), "DailyBonus7");
    bonus.Activate();
    EXPECT_EQ(recorder.paid, 1000000);

    // The eighth turn is the rest day: day 7 is pending but has no rung, so handlers hear nothing
    // of the new day. Activate clears it without a payment.
    bonus.NextDay(false);
    EXPECT_EQ(bonus.GetPendingDay(), 7);
    EXPECT_FALSE(bonus.HasPendingReward());
    EXPECT_EQ(recorder.days.size(), 7u);
    bonus.Activate();
    EXPECT_EQ(recorder.activations, 1);
    EXPECT_FALSE(bonus.GetPendingDay());

    // The cycle is eight turns long while the counter keeps rising: at 9, (9 - 1) % 8 gives day 0
    // again.
    bonus.NextDay(false);
    EXPECT_EQ(bonus.GetPendingDay(), 0);
    EXPECT_EQ(bonus.GetDayCounter(), 9);
    // Not taken before the next turn: dropped, the next rung waits.
    bonus.NextDay(false);
    bonus.Activate();
    // The first rung's 500 was dropped by the turn, so the last rung is followed by the second
    // rung's 1000.
    EXPECT_EQ(recorder.paid, 1000000 + 1000);
    bonus.RemoveHandler(&recorder);
}

TEST_F(DailyBonusTest, AHandlerActivatingAgainCannotPayTwice)
{
    class Greedy : public IBonusHandler
    {
    public:
        explicit Greedy(Bonus& owner) : bonus(owner) {}
        void OnActivated(const Bonus&, const Reward& reward) override
        {
            paid += reward.coins;
            // Activates again from inside the payment. This ends because the pending day is
            // cleared before the handlers are called; cleared afterwards, it would pay again and
            // recurse without end.
            bonus.Activate();
        }
        Bonus& bonus;
        long long paid = 0;
    };
    Bonus bonus(Ladder(), 0, 1);
    Greedy greedy(bonus);
    bonus.AddHandler(&greedy);
    bonus.Activate();
    EXPECT_EQ(greedy.paid, 500);
    bonus.RemoveHandler(&greedy);
}

// The paying handler writes the save in the step that pays: the record it writes already holds the
// taken mark, so the coins and the mark reach the disk together.
TEST_F(DailyBonusTest, TheWriteMadeWhilePayingHoldsTheTakenMark)
{
    class SavingPayer : public IBonusHandler
    {
    public:
        // Holds the record by reference, so the document made while paying shows the state of that
        // moment and not one copied earlier.
        explicit SavingPayer(State& saved) : record(saved) {}
        void OnActivated(const Bonus&, const Reward& reward) override
        {
            paid += reward.coins;
            written = Storage::MakeDocument(record);
        }
        State& record;
        long long paid = 0;
        kiln::ValueMap written;
    };
    time->offset = kMarch5 + 3600.0;
    auto context = Open(record);
    SavingPayer payer(*record);
    context->GetBonus()->AddHandler(&payer);
    context->GetBonus()->Activate();
    context->GetBonus()->RemoveHandler(&payer);
    EXPECT_EQ(payer.paid, 500);
    // A rung that waits is stored under "ActiveDay"; with nothing waiting the key is left out
    // altogether.
    EXPECT_EQ(payer.written.count("ActiveDay"), 0u) << "the write that pays still marks the rung waiting";
    ASSERT_EQ(payer.written.count("CurrentDay"), 1u);
    EXPECT_EQ(payer.written["CurrentDay"].asInt(), 1);
    ASSERT_EQ(payer.written.count("FireTime"), 1u);
    EXPECT_DOUBLE_EQ(payer.written["FireTime"].asDouble(), kMarch5 + kDay);
}

// Each game keeps its own record: a new game started on a day whose reward another game took starts its
// own ladder at the first rung, and the other game's record is left as it was.
TEST_F(DailyBonusTest, ANewGameOnTheSameDayStartsItsOwnLadder)
{
    time->offset = kMarch5 + 3600.0;
    auto first = Open(record);
    first->GetBonus()->Activate();
    std::shared_ptr<State> firstSaved = Close(first);
    ASSERT_FALSE(firstSaved->pendingDay);

    // Ten minutes later it is still the same day, so the fresh record alone explains the new
    // ladder.
    scheduler->Advance(600.0);
    auto second = Open(std::make_shared<State>());
    EXPECT_EQ(second->GetBonus()->GetPendingDay(), 0);
    EXPECT_EQ(second->GetBonus()->GetDayCounter(), 1);
    second->GetBonus()->Activate();
    // The recorder hears both games, so 1000 is 500 from each of them.
    EXPECT_EQ(recorder.paid, 1000) << "each game's first rung once";
    second->GetBonus()->Activate();
    EXPECT_EQ(recorder.paid, 1000);
    std::shared_ptr<State> secondSaved = Close(second);
    EXPECT_FALSE(secondSaved->pendingDay);

    // The first game, opened again the same day, still has nothing waiting.
    first = Open(firstSaved);
    first->GetBonus()->Activate();
    EXPECT_EQ(recorder.paid, 1000);
}

TEST_F(DailyBonusTest, RecordKeysAndFallbacks)
{
    State state;
    state.fireTime = 1709683200.0;
    state.pendingDay.reset();
    state.dayCounter = 4;
    kiln::ValueMap written;
    state.Save(written);
    // Two keys and not three: the empty pending day writes no entry.
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(written["CurrentDay"].getType(), kiln::Value::Int);
    EXPECT_EQ(written["FireTime"].asDouble(), 1709683200.0);

    struct Case
    {
        const char* name;
        kiln::Value entry;
        bool fresh;
    };
    // The counter decides whether a record is usable. Without a valid, non-negative one the whole
    // entry is replaced by a fresh state, even if other keys could be read.
    const Case cases[] = {
        {"not a dictionary", kiln::Value(7), true},
        {"no counter", kiln::Value(kiln::ValueMap{{"ActiveDay", kiln::Value(1)}}), true},
        {"counter a list", kiln::Value(kiln::ValueMap{{"CurrentDay", kiln::Value(kiln::ValueVector{})}}),
         true},
        {"negative counter", kiln::Value(kiln::ValueMap{{"CurrentDay", kiln::Value(-3)}}), true},
        {"counter only", kiln::Value(kiln::ValueMap{{"CurrentDay", kiln::Value(5)}}), false},
    };
    for (const Case& entry : cases)
    {
        const auto loaded = State::LoadOrFresh(entry.entry);
        if (entry.fresh)
        {
            EXPECT_EQ(loaded->fireTime, 0.0) << entry.name;
            // A fresh state has day 0 pending, whereas a valid record without "ActiveDay" has
            // nothing pending. Mixing up the two would hand out a reward that was already taken.
            EXPECT_EQ(loaded->pendingDay, 0) << entry.name;
            EXPECT_EQ(loaded->dayCounter, 0) << entry.name;
        }
        else
        {
            EXPECT_EQ(loaded->dayCounter, 5) << entry.name;
            EXPECT_FALSE(loaded->pendingDay) << entry.name;
            // An absent fire time stays empty instead of becoming 0.0; opening such a record picks
            // a first fire time and keeps the counter.
            EXPECT_FALSE(loaded->fireTime) << entry.name;
        }
    }
}

TEST_F(DailyBonusTest, OutOfRangePendingDayWaitsForNothing)
{
    // Day 7 is accepted as the rest day, but 99 lies outside the cycle and is emptied on
    // construction.
    Bonus bonus(Ladder(), 99, 3);
    bonus.AddHandler(&recorder);
    EXPECT_FALSE(bonus.GetPendingDay());
    bonus.Activate();
    EXPECT_EQ(recorder.activations, 0);
    bonus.RemoveHandler(&recorder);
}

TEST_F(DailyBonusTest, RecordWithoutFireTimeTurnsAtTheDaysSixteenthHour)
{
    // Before 16:00 UTC the turn comes that day; after it, the next day.
    EXPECT_DOUBLE_EQ(Context::FirstFireTime(*std::make_shared<QethGames::System::DefaultCalendar>(
                                                platform::foundation::fixedOffsetTimeZone(0),
                                                std::make_shared<FakeWallClock>(*time)),
                                            kMarch5 + 3600.0),
                     kMarch5 + 57600.0);
    auto saved = std::make_shared<State>();
    saved->fireTime.reset();
    saved->dayCounter = 2;
    saved->pendingDay.reset();
    // 60000 seconds is 16:40 and 57600 is 16:00, so today's turn has passed and the timer is due
    // at 16:00 tomorrow.
    time->offset = kMarch5 + 60000.0;
    auto context = Open(saved);
    EXPECT_DOUBLE_EQ(context->GetTimer()->GetDueTime(), kMarch5 + kDay + 57600.0);
    EXPECT_FALSE(context->GetBonus()->GetPendingDay());
    // Advances 84000 seconds, exactly up to the due time. Opening made no turn, so the counter
    // goes from 2 to 3 and the third rung is announced.
    scheduler->Advance(kDay + 57600.0 - 60000.0);
    EXPECT_EQ(recorder.days, (std::vector<std::string>{"DailyBonus3"}));
}

TEST_F(DailyBonusTest, StoreStateCopiesTheLiveValues)
{
    time->offset = kMarch5 + 10.0;
    auto context = Open(record);
    context->GetBonus()->Activate();
    // Nothing copies the values into the record by hand: the document made from it already shows
    // the reward as taken and the next fire time.
    const kiln::ValueMap document = Storage::MakeDocument(*record);
    EXPECT_EQ(document.count("ActiveDay"), 0u);
    EXPECT_EQ(Storage::Get(document, "CurrentDay").asInt(), 1);
    EXPECT_EQ(Storage::Get(document, "FireTime").asDouble(), kMarch5 + kDay);
    context->GetBonus()->RemoveHandler(&recorder);
}

TEST_F(DailyBonusTest, UnderADaylightSavingZoneTheFirstTurnIsAtSixteenUtcAndDaysStayWholeAcrossAChange)
{
    const platform::foundation::testing::ScopedTz berlin("Europe/Berlin");
    // Taken while the Berlin override is in force, and put in place of the fixture's UTC zone for
    // the openings below.
    zone = platform::foundation::systemTimeZone();
    // The first turn: 16:00 UTC of the local date, or of the next day once it has passed, on either side
    // of a change; the local offset never moves it by an hour.
    const struct
    {
        const char* when;
        double now;
        double fire;
    } firsts[] = {
        {"2024-03-31 01:30 CET, before the spring change", 1711845000.0, 1711900800.0},
        {"2024-03-30 17:00 CET, the present second", 1711814400.0, 1711814400.0},
        {"2024-03-30 17:30 CET", 1711816200.0, 1711900800.0},
        {"2024-03-31 19:00 CEST, after the change", 1711904400.0, 1711987200.0},
        {"2024-10-27 01:00 CEST, before the autumn change", 1729983600.0, 1730044800.0},
        {"2024-10-27 16:30 CET, after it", 1730043000.0, 1730044800.0},
    };
    // The boundary is inclusive: at exactly 16:00 UTC the present second is returned, and 1800
    // seconds later the answer is 86400 seconds further on.
    for (const auto& first : firsts)
        EXPECT_DOUBLE_EQ(Context::FirstFireTime(*std::make_shared<QethGames::System::DefaultCalendar>(
                                                    zone, std::make_shared<FakeWallClock>(*time)),
                                                first.now),
                         first.fire)
            << first.when;

    // Reopened after a change: a whole day is 86400 seconds, whatever the local clock shows.
    const struct
    {
        const char* when;
        double fireTime;
        double reopenedAt;
        int pendingDay;
    } reopenings[] = {
        // Saved at 2024-03-30 16:00 CET, reopened at 2024-03-31 16:30 CEST: 23.5 hours, continued.
        {"spring, a local day and a half hour later", 1711810800.0, 1711810800.0 + 23.5 * 3600.0, 3},
        {"spring, 86400 seconds later", 1711810800.0, 1711810800.0 + kDay, 0},
        // Saved at 2024-10-26 16:00 CEST, reopened at 2024-10-27 15:30 CET: 24.5 hours, started over.
        {"autumn, half an hour short of a local day", 1729951200.0, 1729951200.0 + 24.5 * 3600.0, 0},
        {"autumn, 86399 seconds later", 1729951200.0, 1729951200.0 + kDay - 1.0, 3},
    };
    // Elapsed seconds decide, not local dates: 23.5 hours is under 86400 seconds and continues to
    // day 3, while 24.5 hours starts over at day 0.
    for (const auto& reopening : reopenings)
    {
        auto saved = std::make_shared<State>();
        saved->fireTime = reopening.fireTime;
        saved->pendingDay = 2;
        saved->dayCounter = 3;
        time->offset = reopening.reopenedAt - scheduler->Now();
        auto context = Open(saved);
        EXPECT_EQ(context->GetBonus()->GetPendingDay(), reopening.pendingDay) << reopening.when;
        // The due time keeps the phase of the stored fire time even when the ladder starts over:
        // one day after it if less than a day has passed, otherwise two.
        EXPECT_DOUBLE_EQ(context->GetTimer()->GetDueTime(),
                         reopening.fireTime +
                             (reopening.reopenedAt - reopening.fireTime >= kDay ? 2 : 1) * kDay)
            << reopening.when;
        context->GetBonus()->RemoveHandler(&recorder);
    }

    // While open across the spring change: the next turn comes 86400 seconds after the last one, at 17:00
    // on the summer clock, and once.
    auto saved = std::make_shared<State>();
    saved->fireTime = 1711810800.0; // 2024-03-30 16:00 CET
    saved->pendingDay = 0;
    saved->dayCounter = 1;
    // Opens half an hour after the fire time, so construction makes one turn: day 0 becomes 1 and
    // the counter 2.
    time->offset = 1711810800.0 + 1800.0 - scheduler->Now();
    recorder.days.clear();
    auto context = Open(saved);
    ASSERT_EQ(context->GetBonus()->GetPendingDay(), 1);
    // Stops one second short of the whole day, so that the last second alone has to bring the
    // turn.
    scheduler->Advance(kDay - 1800.0 - 1.0);
    EXPECT_EQ(context->GetBonus()->GetPendingDay(), 1)
        << "16:59:59 CEST: past 16:00 locally, short of a whole day";
    scheduler->Advance(1.0);
    EXPECT_EQ(recorder.days, (std::vector<std::string>{"DailyBonus3"}));
    EXPECT_DOUBLE_EQ(context->GetTimer()->GetDueTime(), 1711810800.0 + 2 * kDay);
    context->GetBonus()->RemoveHandler(&recorder);
}

} // namespace
} // namespace Velmora::DailyBonus
