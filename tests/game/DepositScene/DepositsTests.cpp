/*
 * Follows deposits from activation to collection against a server clock the tests set by hand, and
 * checks the coins that move on the way. Activation takes the amount from the balance and fixes an
 * end time; collection is allowed once the server's time has reached it, and pays the amount with
 * interest. The deposits live in a state shared with the context, so saving that state after a
 * change records it. Handlers hear of the coins first and of the deposit second.
 */
#include "game/DepositScene/Deposits.h"

#include "framework/System/Calendar.h"
#include "game/Game/Balance.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/Storage.h"
#include "platform/foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::DepositScene
{
namespace
{

constexpr double kStart = 1'700'000'000.0;

// Writes all three kinds of notice into one list, so the order between coins and deposits can be
// checked too.
struct Recorder : IDepositHandler
{
    void OnDepositActivated(int index) override { events.push_back("activated " + std::to_string(index)); }
    void OnDepositConsumed(int index) override { events.push_back("consumed " + std::to_string(index)); }
    void OnCoinsChanged() override { events.push_back("coins"); }
    std::vector<std::string> events;
};

struct DepositsTest : ::testing::Test
{
    void SetUp() override
    {
        // The time comes first: without it every activation would be refused.
        remote->OnTimeReceived(kStart);
        context->AddHandler(&recorder);
    }
    // The recorder is the last member and is destroyed first, so the context must let go of it
    // before that.
    void TearDown() override { context->RemoveHandler(&recorder); }

    // Seconds count from kStart, not from the previous call, so zero sets the clock back to the
    // start.
    void MoveServerTime(double seconds) { remote->OnTimeReceived(kStart + seconds); }

    // Three hours off UTC on purpose: the end times expected below are plain sums on the server's
    // time and must not shift with the zone.
    std::shared_ptr<QethGames::System::ICalendar> calendar =
        std::make_shared<QethGames::System::DefaultCalendar>(
            platform::foundation::fixedOffsetTimeZone(3 * 3600), platform::foundation::systemWallClock());
    std::shared_ptr<RemoteCalendar> remote = std::make_shared<RemoteCalendar>();
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(1000));
    std::shared_ptr<State> state = std::make_shared<State>();
    // Built from the members above it, so it has to stay declared after them.
    std::shared_ptr<Context> context = std::make_shared<Context>(calendar, remote, balance, nullptr, state);
    Recorder recorder;
};

TEST(DepositTables, PercentsTermsAndMultipliers)
{
    const int percents[] = {20, 50, 100, 200};
    const int terms[] = {1, 3, 5, 7};
    for (int index = 0; index < kDepositCount; ++index)
    {
        EXPECT_EQ(GetPercent(index), percents[index]);
        EXPECT_EQ(GetTermDays(index), terms[index]);
    }
    // Indexes outside the four deposits give zero from both tables.
    EXPECT_EQ(GetPercent(4), 0);
    EXPECT_EQ(GetTermDays(-1), 0);
}

TEST_F(DepositsTest, MaxDepositIsSevenTenthsTruncatedInSinglePrecision)
{
    // 12345 coins give 8641.5, cut to 8641. At a million million the expected value is not the
    // exact 700,000,000,000, because single precision cannot hold the numbers in between.
    const std::pair<long long, long long> cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {10, 7}, {12345, 8641}, {1'000'000'000'000LL, 699'999'977'472LL}};
    for (const auto& [coins, expected] : cases)
    {
        // Adds the difference to the present balance, which sets it to the number of coins in the
        // case.
        balance->Add(Coins(coins - RawCoins(balance->GetCoins())), false, false);
        EXPECT_EQ(RawCoins(context->GetMaxDeposit()), expected) << coins;
    }
}

TEST(DepositDialogAmount, ShareOfTheLargestAmountTruncated)
{
    EXPECT_EQ(GetAmountForPercent(0.0f, Coins(700)), Coins(0));
    // Half of 701 is 350.5, and the fraction is dropped.
    EXPECT_EQ(GetAmountForPercent(50.0f, Coins(701)), Coins(350));
    EXPECT_EQ(GetAmountForPercent(100.0f, Coins(701)), Coins(701));
    EXPECT_EQ(GetAmountForPercent(33.3f, Coins(0)), Coins(0));
    // A slider never reports more than its range, and a stray value stays within it.
    EXPECT_EQ(GetAmountForPercent(150.0f, Coins(10)), Coins(10));
    EXPECT_EQ(GetAmountForPercent(-5.0f, Coins(10)), Coins(0));
}

TEST_F(DepositsTest, ActivateRunDoneCollect)
{
    recorder.events.clear();
    // 700 is exactly the largest amount for 1000 coins, so the limit itself is allowed.
    ASSERT_EQ(context->ActivateDeposit(1, Coins(700)), Context::Refusal::None);
    EXPECT_EQ(RawCoins(balance->GetCoins()), 300);
    // This is the live record, not a snapshot: the same variable shows the cleared end time after
    // the collection.
    const auto deposit = context->GetDeposit(1);
    EXPECT_EQ(deposit->endTime, kStart + 3 * 86400.0);
    EXPECT_EQ(RawCoins(deposit->amount), 700);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"coins", "activated 1"}));
    EXPECT_EQ(context->GetStatus(1), Status::Running);
    EXPECT_EQ(context->GetRemainingSeconds(1), 3 * 86400.0);

    // Not yet done: the collection is refused and pays nothing.
    MoveServerTime(3 * 86400.0 - 1);
    EXPECT_EQ(context->ConsumeDeposit(1), Context::Refusal::NotDone);
    EXPECT_EQ(RawCoins(balance->GetCoins()), 300);
    EXPECT_FALSE(context->HasDoneDeposit());

    MoveServerTime(3 * 86400.0);
    // The deposit is done at the very second of its end time; one second earlier it was refused.
    EXPECT_EQ(context->GetStatus(1), Status::Done);
    EXPECT_TRUE(context->HasDoneDeposit());
    recorder.events.clear();
    ASSERT_EQ(context->ConsumeDeposit(1), Context::Refusal::None);
    // 300 coins left and 700 with fifty percent interest: 300 + 1050 = 1350.
    EXPECT_EQ(RawCoins(balance->GetCoins()), 1350);
    // An end time of zero is what makes the deposit empty again. The amount stays, so it cannot be
    // used to tell whether a deposit runs.
    EXPECT_EQ(deposit->endTime, 0.0);
    EXPECT_EQ(RawCoins(deposit->amount), 700);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"coins", "consumed 1"}));
    EXPECT_EQ(context->GetStatus(1), Status::Empty);
    // Collected once only.
    EXPECT_EQ(context->ConsumeDeposit(1), Context::Refusal::NotDone);
    EXPECT_EQ(RawCoins(balance->GetCoins()), 1350);
}

TEST_F(DepositsTest, PayoutsTruncateByIndex)
{
    // One coin shows the rounding best: 1.2 and 1.5 both pay 1, while doubling and tripling pay 2
    // and 3.
    const std::pair<int, long long> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& [index, payout] : cases)
    {
        ASSERT_EQ(context->ActivateDeposit(index, Coins(1)), Context::Refusal::None);
        // Eight days is longer than the longest term of seven, so one step serves all four
        // deposits.
        MoveServerTime(8 * 86400.0);
        const long long before = RawCoins(balance->GetCoins());
        ASSERT_EQ(context->ConsumeDeposit(index), Context::Refusal::None);
        EXPECT_EQ(RawCoins(balance->GetCoins()) - before, payout) << index;
        // Set back for the next round: a deposit of three days or more started on day eight would
        // not be done on day eight.
        MoveServerTime(0);
    }
}

TEST_F(DepositsTest, RefusalsLeaveCoinsAndDepositsAlone)
{
    EXPECT_EQ(context->ActivateDeposit(4, Coins(10)), Context::Refusal::BadIndex);
    EXPECT_EQ(context->ActivateDeposit(0, Coins(0)), Context::Refusal::BadAmount);
    EXPECT_EQ(context->ActivateDeposit(0, Coins(-5)), Context::Refusal::BadAmount);
    // One coin above the limit of 700.
    EXPECT_EQ(context->ActivateDeposit(0, Coins(701)), Context::Refusal::BadAmount);
    ASSERT_EQ(context->ActivateDeposit(0, Coins(100)), Context::Refusal::None);
    // 100 is well within the limit for the remaining 900 coins, so the refusal can only come from
    // the deposit already running.
    EXPECT_EQ(context->ActivateDeposit(0, Coins(100)), Context::Refusal::NotEmpty);
    EXPECT_EQ(RawCoins(context->GetDeposit(0)->amount), 100);
    EXPECT_EQ(RawCoins(balance->GetCoins()), 900);

    remote->OnResumeApplication();
    EXPECT_EQ(context->GetStatus(0), Status::NoServerTime);
    EXPECT_EQ(context->ActivateDeposit(1, Coins(100)), Context::Refusal::NoServerTime);
    EXPECT_EQ(context->ConsumeDeposit(0), Context::Refusal::NoServerTime);
    EXPECT_EQ(RawCoins(balance->GetCoins()), 900);
    // There is still no server time here, so the answer shows that the index is checked before the
    // time.
    EXPECT_EQ(context->ConsumeDeposit(-1), Context::Refusal::BadIndex);
}

TEST_F(DepositsTest, EveryCoinChangeReachesHandlersAfterTheChange)
{
    // Reads the balance inside the notice itself. Had the notice come before the change, it would
    // see 1000 and not 750.
    struct Reader : IDepositHandler
    {
        void OnDepositActivated(int) override {}
        void OnDepositConsumed(int) override {}
        void OnCoinsChanged() override { seen = RawCoins(balance->GetCoins()); }
        Balance* balance = nullptr;
        long long seen = -1;
    } reader;
    reader.balance = balance.get();
    context->AddHandler(&reader);
    balance->Add(Coins(-250), true, false);
    EXPECT_EQ(reader.seen, 750);
    // The reader is local to this test, so it must be removed before it goes out of scope.
    context->RemoveHandler(&reader);
}

TEST_F(DepositsTest, PayoutSaturatesAtTheLargestCount)
{
    // Index 3 pays three times the amount, which no longer fits the type. The payout has to stop
    // at the largest value, and so does its sum with the 1000 coins already there.
    state->coins[3] = std::numeric_limits<long long>::max();
    // One second in the past, so the deposit is done at once.
    state->timers[3] = kStart - 1;
    const auto restored = std::make_shared<Context>(calendar, remote, balance, nullptr, state);
    ASSERT_EQ(restored->ConsumeDeposit(3), Context::Refusal::None);
    EXPECT_EQ(RawCoins(balance->GetCoins()), std::numeric_limits<long long>::max());
}

TEST_F(DepositsTest, SavedRecordRoundTripsThroughTheDocument)
{
    const kiln::ValueMap fresh = Storage::MakeDocument(*state);
    // Both lists are saved as four doubles, the coins included, even when nothing was ever
    // deposited.
    for (const char* key : {"DepositCoinsKey", "DepositTimerKey"})
    {
        const kiln::Value& saved = Storage::Get(fresh, key);
        ASSERT_EQ(saved.getType() & kiln::Value::KindMask, kiln::Value::Vector) << key;
        ASSERT_EQ(saved.asValueVector().size(), 4u);
        for (const kiln::Value& element : saved.asValueVector())
        {
            EXPECT_EQ(element.getType() & kiln::Value::KindMask, kiln::Value::Double);
            EXPECT_EQ(element.asDouble(), 0.0);
        }
    }

    ASSERT_EQ(context->ActivateDeposit(2, Coins(500)), Context::Refusal::None);
    const kiln::ValueMap document = Storage::MakeDocument(*state);
    // Goes through the saved document and not the state in memory, so a key written one way and
    // read another would show here.
    const auto loaded = State::FromValue(kiln::Value(document));
    EXPECT_EQ(loaded->coins, (std::vector<long long>{0, 0, 500, 0}));
    EXPECT_EQ(loaded->timers, (std::vector<double>{0, 0, kStart + 5 * 86400.0, 0}));
    const Context reopened(calendar, remote, balance, nullptr, loaded);
    EXPECT_EQ(reopened.GetStatus(2), Status::Running);
}

TEST(DepositState, DamagedRecordsLoadWhatReads)
{
    // A number in a string is read, 1.9 is cut to 1, true counts as 1 and the fifth element is
    // dropped. Among the timers a map reads as zero, and the places not filled become zero.
    const kiln::ValueMap mixed{
        {"DepositCoinsKey", kiln::ValueVector{kiln::Value(500), kiln::Value("250"), kiln::Value(1.9),
                                              kiln::Value(true), kiln::Value(7)}},
        {"DepositTimerKey", kiln::ValueVector{kiln::Value(kiln::ValueMap{}), kiln::Value(12.5)}}};
    const auto state = State::Load(mixed);
    EXPECT_EQ(state->coins, (std::vector<long long>{500, 250, 1, 1}));
    EXPECT_EQ(state->timers, (std::vector<double>{0.0, 12.5, 0.0, 0.0}));

    // A single number where a list belongs is ignored, which leaves four zeros.
    const auto noTimers = State::Load(kiln::ValueMap{{"DepositTimerKey", kiln::Value(3)}});
    EXPECT_EQ(noTimers->timers, std::vector<double>(4, 0.0));
    // A value that is no map at all still gives a usable state with four empty deposits.
    EXPECT_EQ(State::FromValue(kiln::Value("broken"))->coins, std::vector<long long>(4, 0));
}

} // namespace
} // namespace Velmora::DepositScene
