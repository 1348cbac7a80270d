/*
 * Exercises the business rules from purchase to saved record. A manager built from a 25-row table,
 * a server clock and a saved state keeps the timers, levels and the shared ad deadline, and
 * reports changes to its handlers. An income component turns consumed rewards into coins on a
 * balance, and a time component turns game days into ticks of the manager. Both are simply
 * constructed and kept alive; the tests then drive the manager or the loop and look at the result.
 * The state tests take a manager's values through a document and back, including damaged ones.
 */
#include "game/Game/Balance.h"
#include "game/Game/BusinessIncomeComponent.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/BusinessState.h"
#include "game/Game/BusinessTimeComponent.h"
#include "game/Game/Calendar.h"
#include "game/Quantities/MakeValue.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/BusinessSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

// 25 rows like the game's: "Business_1" earns 50 a month with an upgrade base of 200.
Velmora::Settings::BusinessSettings MakeTable()
{
    // The names are built once and live until the program ends, so they outlast the rows made from
    // them whether or not a row copies its name.
    static const std::array<std::string, 25> kNames = []
    {
        std::array<std::string, 25> names;
        for (int i = 0; i < 25; ++i)
            names[static_cast<std::size_t>(i)] = "Business_" + std::to_string(i + 1);
        return names;
    }();
    std::vector<Velmora::Settings::BusinessItem> rows;
    // Income grows by 20 and the upgrade base by 80 per row, so row 2 is "Business_3" with an
    // income of 90 and an upgrade base of 360. The constant 1 is the cycle length in months, which
    // the manager counts as 30 ticks.
    for (int i = 0; i < 25; ++i)
    {
        rows.push_back(Velmora::Settings::BusinessItem{
            i, kNames[static_cast<std::size_t>(i)], i * 1000, static_cast<unsigned int>(50 + 20 * i), 1,
            static_cast<unsigned int>(200 + 80 * i), 5000 + 2000LL * i});
    }
    return Velmora::Settings::BusinessSettings(std::move(rows));
}

// Writes the different callbacks into one list of strings, so a test can compare their order as
// well as their number.
struct BusinessRecorder : IBusinessHandler
{
    std::vector<std::string> events;
    void OnBusinessChanged(IBusinessManager&, int index) override
    {
        events.push_back("changed " + std::to_string(index));
    }
    void OnBusinessActivated(IBusinessManager&, int index) override
    {
        events.push_back("activated " + std::to_string(index));
    }
    void OnManagerActivated(IBusinessManager&, int id) override
    {
        events.push_back("manager " + std::to_string(id));
    }
    void OnAdsTimeChanged(IBusinessManager&) override { events.push_back("ads"); }
    void OnRewardConsumed(IBusinessManager&, int index) override
    {
        events.push_back("reward " + std::to_string(index));
    }
};

struct BusinessFixture
{
    std::shared_ptr<RemoteCalendar> clock = std::make_shared<RemoteCalendar>();
    std::shared_ptr<BusinessManager> manager;
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(0));

    // The clock gets its time before the manager is built, so a deadline in these tests reads as
    // 1000000 plus the wait. The balance is not connected to the manager here; a test that needs
    // credits creates an income component between them.
    explicit BusinessFixture(std::shared_ptr<BusinessState> state = std::make_shared<BusinessState>())
    {
        clock->OnTimeReceived(1000000.0);
        manager = std::make_shared<BusinessManager>(MakeTable(), clock, std::move(state));
    }
};

TEST(BusinessManagerTest, NewGameHasNothingBought)
{
    BusinessFixture fixture;
    const auto& manager = *fixture.manager;
    ASSERT_EQ(manager.GetCount(), 25);
    for (int i = 0; i < manager.GetCount(); ++i)
    {
        const Business* business = manager.Get(i);
        ASSERT_NE(business, nullptr);
        EXPECT_EQ(business->id, i);
        EXPECT_FALSE(business->isBought);
        EXPECT_FALSE(business->hasManager);
        EXPECT_EQ(business->timer, 0);
        EXPECT_EQ(business->level, 0);
    }
    EXPECT_EQ(manager.GetAdsTime(), 0u);
    // With nothing bought the id is -1, because 0 is a valid position.
    EXPECT_EQ(manager.GetLastBoughtId(), -1);
    EXPECT_FALSE(manager.HasReadyBusiness());
    EXPECT_EQ(manager.Get(-1), nullptr);
    EXPECT_EQ(manager.Get(25), nullptr);
    EXPECT_EQ(manager.Find("Business_3"), manager.Get(2));
    // Names are matched with their case, so the lower-case spelling finds nothing.
    EXPECT_EQ(manager.Find("business_3"), nullptr);
}

// The wait depends on the position bought: none for 0 and 1, 1800 seconds from 2 to 10, 3600 from
// 11 to 20 and 7200 from 21 on. The cases sit on both sides of each step. The stored value is a
// point in time, so buying position 11 at 1000000 gives 1003600.
TEST(BusinessManagerTest, BuyingSetsTheWaitByPositionAndNotifiesInOrder)
{
    const std::pair<int, unsigned long long> cases[] = {{0, 0},     {1, 0},     {2, 1800},  {10, 1800},
                                                        {11, 3600}, {20, 3600}, {21, 7200}, {24, 7200}};
    for (const auto& [index, wait] : cases)
    {
        // A new fixture per case keeps one purchase from affecting the deadline or last bought id
        // of the next.
        BusinessFixture fixture;
        BusinessRecorder recorder;
        fixture.manager->AddHandler(&recorder);
        fixture.manager->ActivateBusiness(index);
        EXPECT_TRUE(fixture.manager->Get(index)->isBought);
        EXPECT_EQ(fixture.manager->GetAdsTime(), 1000000u + wait) << index;
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed " + std::to_string(index),
                                                             "activated " + std::to_string(index), "ads"}));
        EXPECT_EQ(fixture.manager->GetLastBoughtId(), index);
        fixture.manager->RemoveHandler(&recorder);
    }
}

// Bad positions, null records and records whose id is not in the table must leave the manager
// untouched and raise no event.
TEST(BusinessManagerTest, InvalidPositionsAndRecordsAreIgnored)
{
    BusinessFixture fixture;
    BusinessRecorder recorder;
    fixture.manager->AddHandler(&recorder);
    Business foreign;
    // The table has ids 0 to 24, so 40 belongs to no row even though the pointer itself is valid.
    foreign.id = 40;
    for (int index : {-1, 25, std::numeric_limits<int>::max()})
    {
        fixture.manager->ActivateBusiness(index);
        fixture.manager->ActivateBusinessCooldown(index);
        fixture.manager->ManualSetBusinessTime(index, 30);
        fixture.manager->ConsumeReward(index);
    }
    fixture.manager->ActivateManager(nullptr);
    fixture.manager->ActivateManager(&foreign);
    fixture.manager->UpgradeBusiness(nullptr);
    fixture.manager->UpgradeBusiness(&foreign);
    EXPECT_TRUE(recorder.events.empty());
    fixture.manager->RemoveHandler(&recorder);
}

// Twenty-nine ticks pass in silence and the thirtieth reports every record. After that the timer
// stays at 30 and further ticks report nothing, so a full cycle waits to be collected without
// repeated events.
TEST(BusinessManagerTest, ACycleCompletesOnceAfterThirtyTicks)
{
    BusinessFixture fixture;
    BusinessRecorder recorder;
    fixture.manager->AddHandler(&recorder);
    for (int day = 1; day <= 29; ++day)
        fixture.manager->MakeTick();
    EXPECT_TRUE(recorder.events.empty());
    fixture.manager->MakeTick();
    // Every record advances, bought or not: 25 completions on the 30th day.
    EXPECT_EQ(recorder.events.size(), 25u);
    EXPECT_EQ(recorder.events.front(), "changed 0");
    recorder.events.clear();
    fixture.manager->MakeTick();
    fixture.manager->MakeTick();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(fixture.manager->Get(0)->timer, 30);
    // Position 0 has a full timer here but is not bought, and a business must be both to count as
    // ready.
    EXPECT_FALSE(fixture.manager->HasReadyBusiness());
    fixture.manager->ActivateBusiness(0);
    fixture.manager->ManualSetBusinessTime(0, 30);
    EXPECT_TRUE(fixture.manager->HasReadyBusiness());
    fixture.manager->RemoveHandler(&recorder);
}

// The numbers fit a price of base + 0.675 * income * level. The first upgrade uses the income from
// before the raise: 200 + 0.675 * 50 * 1 = 233.75. The second uses the raised income of 51.35: 200
// + 0.675 * 51.35 * 2 = 269.32. A rebuild from a saved level has just the table's income of 50 to
// work with, so from level 2 on its price differs from the live one.
TEST(BusinessManagerTest, UpgradeUsesTheCurrentIncomeWhileARebuildUsesTheBaseIncome)
{
    BusinessFixture fixture;
    const Business* first = fixture.manager->Get(0);
    EXPECT_DOUBLE_EQ(first->upgradePrice, 200.0);
    EXPECT_DOUBLE_EQ(first->income, 50.0);
    fixture.manager->UpgradeBusiness(first);
    EXPECT_EQ(first->level, 1);
    EXPECT_DOUBLE_EQ(first->upgradePrice, 233.75);
    // The comparison is exact on purpose: a live upgrade works in double precision, unlike the
    // rebuild below.
    EXPECT_EQ(first->income, 50 * 1.027);
    fixture.manager->UpgradeBusiness(first);
    EXPECT_NEAR(first->upgradePrice, 269.32, 0.005);

    auto saved = std::make_shared<BusinessState>();
    saved->levels[0] = 1;
    BusinessFixture reloaded(saved);
    EXPECT_DOUBLE_EQ(reloaded.manager->Get(0)->upgradePrice, 233.75);
    // Rebuilt from a saved level, the income is figured in single precision.
    EXPECT_EQ(reloaded.manager->Get(0)->income, static_cast<double>(static_cast<float>(50 * 1.027f)));
    // The first reloaded manager is already built, so the record can be changed and used again.
    // Level 2 now gives 200 + 2 * 33.75 = 267.5, not the 269.32 reached by two live upgrades.
    saved->levels[0] = 2;
    BusinessFixture reloadedTwice(saved);
    EXPECT_DOUBLE_EQ(reloadedTwice.manager->Get(0)->upgradePrice, 267.5);
}

// The "ads" event marks the end of a wait, so a decrease that leaves some waiting time stays
// silent.
TEST(BusinessManagerTest, DecreaseAdsTimeEndsTheWaitOrShortensIt)
{
    {
        BusinessFixture fixture;
        fixture.manager->ActivateBusiness(2);
        // The deadline is 1001800. Once time has passed, taking 1800 off puts it at 1000000,
        // behind the clock, and the wait ends with one event.
        for (int second = 0; second < 100; ++second)
            fixture.clock->OnSecond();
        BusinessRecorder recorder;
        fixture.manager->AddHandler(&recorder);
        fixture.manager->DecreaseAdsTime(1800);
        EXPECT_EQ(recorder.events, std::vector<std::string>{"ads"});
        fixture.manager->RemoveHandler(&recorder);
    }
    {
        BusinessFixture fixture;
        // Position 11 sets the deadline to 1003600. Taking 1800 off leaves 1001800, still ahead of
        // the clock at 1000000.
        fixture.manager->ActivateBusiness(11);
        BusinessRecorder recorder;
        fixture.manager->AddHandler(&recorder);
        fixture.manager->DecreaseAdsTime(1800);
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_EQ(fixture.manager->GetAdsTime(), 1000000u + 1800u);
        fixture.manager->RemoveHandler(&recorder);
    }
    {
        // A decrease beyond the deadline stops at 0 instead of wrapping.
        BusinessFixture fixture;
        fixture.manager->DecreaseAdsTime(1800);
        EXPECT_EQ(fixture.manager->GetAdsTime(), 0u);
    }
}

// The component is never called directly; it credits the balance when the manager's reward is
// consumed. The amount is the share of the cycle that has passed times the income: 30 of 30 days
// gives 50, and 15 of 30 gives another 25, which makes 75.
TEST(BusinessIncomeComponentTest, CollectingCreditsTheAccumulatedIncome)
{
    BusinessFixture fixture;
    BusinessIncomeComponent income(fixture.balance, fixture.manager);
    fixture.manager->ActivateBusiness(0);
    for (int day = 0; day < 30; ++day)
        fixture.manager->MakeTick();
    // Completing a cycle pays nothing by itself while no manager is hired; the reward waits for
    // ConsumeReward.
    EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), 0);
    fixture.manager->ConsumeReward(0);
    EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), 50);
    EXPECT_EQ(fixture.manager->Get(0)->timer, 0);

    // Half a cycle credits half the income.
    fixture.manager->ManualSetBusinessTime(0, 15);
    fixture.manager->ConsumeReward(0);
    EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), 75);
}

// With a manager hired, the thirtieth tick both credits the 50 and sets the timer back to 0,
// without a call to ConsumeReward from the test.
TEST(BusinessIncomeComponentTest, AManagerCollectsOnTheDayTheCycleCompletes)
{
    BusinessFixture fixture;
    BusinessIncomeComponent income(fixture.balance, fixture.manager);
    fixture.manager->ActivateBusiness(0);
    fixture.manager->ActivateManager(fixture.manager->Get(0));
    EXPECT_TRUE(fixture.manager->Get(0)->hasManager);
    for (int day = 0; day < 29; ++day)
        fixture.manager->MakeTick();
    EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), 0);
    fixture.manager->MakeTick();
    EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), 50);
    EXPECT_EQ(fixture.manager->Get(0)->timer, 0);
}

TEST(BusinessIncomeComponentTest, BuffsMultiplyEachCredit)
{
    BusinessFixture fixture;
    BusinessIncomeComponent income(fixture.balance, fixture.manager);
    // This buff reads a shared number, which shows that buffs are evaluated at each credit and not
    // when they are added. The first credit is 50 * 1.5 * 2 = 150. After the number drops to 1 the
    // next is 50 * 1.5 * 1 = 75, for a total of 225.
    auto second = std::make_shared<double>(2.0);
    income.AddBuff(QethGames::Utils::Value<double>(1.5));
    income.AddBuff(MakeValue<double>([second]() { return *second; }));
    fixture.manager->ActivateBusiness(0);
    fixture.manager->ManualSetBusinessTime(0, 30);
    fixture.manager->ConsumeReward(0);
    EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), 150);
    *second = 1.0;
    fixture.manager->ManualSetBusinessTime(0, 30);
    fixture.manager->ConsumeReward(0);
    EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), 225);
}

// Saved timers are brought into the range 0 to 30 and saved levels to at least 0 when the manager
// is built. Taken as it stands, a timer of -3000 would count as -100 cycles and turn an income of
// 50 into a charge of 5000.
TEST(BusinessIncomeComponentTest, DamagedTimersNeverTurnIncomeIntoPayments)
{
    auto saved = std::make_shared<BusinessState>();
    saved->bought[0] = true;
    saved->timers[0] = -3000;
    saved->timers[1] = 1000000;
    saved->levels[2] = -4;
    BusinessFixture fixture(saved);
    EXPECT_EQ(fixture.manager->Get(0)->timer, 0);
    EXPECT_EQ(fixture.manager->Get(1)->timer, 30);
    EXPECT_EQ(fixture.manager->Get(2)->level, 0);
    // The balance starts above zero so that a wrong charge would show; at 0 it would be hidden,
    // because a balance never goes below zero.
    fixture.balance->Add(Coins(500), false, false);
    BusinessIncomeComponent income(fixture.balance, fixture.manager);
    fixture.manager->ManualSetBusinessTime(0, -30);
    EXPECT_EQ(fixture.manager->Get(0)->timer, 0);
    fixture.manager->ConsumeReward(0);
    // A buff of -1 would turn the credit of 50 into -50, and the NaN added later makes the whole
    // product NaN. In both cases nothing may be credited or taken.
    income.AddBuff(QethGames::Utils::Value<double>(-1.0));
    fixture.manager->ManualSetBusinessTime(0, 30);
    fixture.manager->ConsumeReward(0);
    income.AddBuff(QethGames::Utils::Value<double>(std::numeric_limits<double>::quiet_NaN()));
    fixture.manager->ManualSetBusinessTime(0, 30);
    fixture.manager->ConsumeReward(0);
    EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), 500);
}

// With a length of 0 months a cycle is complete as soon as it starts, so a hired manager that
// collects on completion could start and collect again without end. One tick must return, with the
// timer at 0 and no coins credited.
TEST(BusinessIncomeComponentTest, ACycleWithoutDaysDoesNotCollectForEver)
{
    static const std::string kName = "Business_0";
    auto manager = std::make_shared<BusinessManager>(
        Velmora::Settings::BusinessSettings({Velmora::Settings::BusinessItem{0, kName, 0, 50, 0, 200, 5000}}),
        std::make_shared<RemoteCalendar>(), std::make_shared<BusinessState>());
    auto balance = std::make_shared<Balance>(Coins(0));
    BusinessIncomeComponent income(balance, manager);
    manager->ActivateBusiness(0);
    manager->ActivateManager(manager->Get(0));
    manager->MakeTick();
    EXPECT_EQ(manager->Get(0)->timer, 0);
    EXPECT_EQ(RawCoins(balance->GetCoins()), 0);
}

// The time component links the loop to the manager, so five loop ticks advance the timers by 5.
// Position 3 was never bought, which does not matter because timers run for every record.
// Finishing the loop must not count as another day.
TEST(BusinessTimeComponentTest, EachGameDayAdvancesTheCycles)
{
    auto calendar = std::make_shared<Calendar>(Date{0, 0, 2024}, Date{0, 0, 2024});
    auto loop = std::make_shared<Loop>(std::vector<std::shared_ptr<ILoopComponent>>{}, calendar);
    BusinessFixture fixture;
    BusinessTimeComponent time(loop, fixture.manager);
    for (int day = 0; day < 5; ++day)
        loop->Tick();
    EXPECT_EQ(fixture.manager->Get(3)->timer, 5);
    loop->Finish();
    EXPECT_EQ(fixture.manager->Get(3)->timer, 5);
}

TEST(BusinessStateTest, SaveAndLoadRoundTrip)
{
    BusinessFixture fixture;
    fixture.manager->ActivateBusiness(0);
    // Buying position 3 after position 0 replaces the deadline with 1000000 + 1800, the value
    // expected after loading.
    fixture.manager->ActivateBusiness(3);
    fixture.manager->ActivateManager(fixture.manager->Get(3));
    fixture.manager->UpgradeBusiness(fixture.manager->Get(3));
    fixture.manager->MakeTick();
    auto state = std::make_shared<BusinessState>();
    // Update copies the manager's values into the state, and Save then writes the state to the
    // document, so the order of the two calls matters.
    state->Update(*fixture.manager);
    kiln::ValueMap document;
    state->Save(document);
    for (const char* key : {BusinessState::kBuyKey, BusinessState::kUpgradedKey, BusinessState::kCooldownKey,
                            BusinessState::kManagerUsedKey, BusinessState::kAdsTimeKey})
        EXPECT_TRUE(document.find(key) != document.end()) << key;
    // This key is read on loading, as the lenient test shows, but it is not written any more.
    EXPECT_TRUE(document.find(BusinessState::kManagersBuyKey) == document.end());

    const auto loaded = BusinessState::Load(document);
    EXPECT_EQ(loaded->bought, state->bought);
    EXPECT_EQ(loaded->levels, state->levels);
    EXPECT_EQ(loaded->timers, state->timers);
    EXPECT_EQ(loaded->managers, state->managers);
    EXPECT_DOUBLE_EQ(loaded->adsTime, 1000000.0 + 1800.0);

    // The loaded state must also be enough to build a working manager, not just equal the saved
    // vectors.
    BusinessFixture restored(loaded);
    EXPECT_TRUE(restored.manager->Get(3)->isBought);
    EXPECT_TRUE(restored.manager->Get(3)->hasManager);
    EXPECT_EQ(restored.manager->Get(3)->level, 1);
    EXPECT_EQ(restored.manager->Get(3)->timer, 1);
    EXPECT_EQ(restored.manager->GetAdsTime(), 1000000u + 1800u);
}

// A key that can't be read falls back to its default without spoiling the others. One map among
// the bought flags drops that whole vector to 25 times false, while levels given as a number, a
// string or a fraction are converted: 2, "3" and 1.9 become 2, 3 and 1.
TEST(BusinessStateTest, LoadIsLenientPerKey)
{
    kiln::ValueMap document;
    document[BusinessState::kBuyKey] = kiln::ValueVector{kiln::Value(true), kiln::Value(kiln::ValueMap{})};
    document[BusinessState::kUpgradedKey] =
        kiln::ValueVector{kiln::Value(2), kiln::Value("3"), kiln::Value(1.9)};
    document[BusinessState::kCooldownKey] = kiln::Value("not an array");
    document[BusinessState::kManagerUsedKey] =
        kiln::ValueVector{kiln::Value(true), kiln::Value(true), kiln::Value(true)};
    // Both manager keys are present with different values, and the result must be true, false,
    // true: this key wins over kManagerUsedKey.
    document[BusinessState::kManagersBuyKey] =
        kiln::ValueVector{kiln::Value(1), kiln::Value(0), kiln::Value(1)};
    document[BusinessState::kAdsTimeKey] = kiln::Value("soon");
    const auto state = BusinessState::Load(document);
    EXPECT_EQ(state->bought, std::vector<bool>(25, false));
    EXPECT_EQ(state->levels, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(state->timers, std::vector<int>(25, 0));
    EXPECT_EQ(state->managers, (std::vector<bool>{true, false, true}));
    EXPECT_DOUBLE_EQ(state->adsTime, 0.0);

    // Entries missing from the shorter vectors count as 0 or false.
    BusinessFixture fixture(state);
    EXPECT_EQ(fixture.manager->Get(0)->level, 2);
    EXPECT_EQ(fixture.manager->Get(5)->level, 0);
    EXPECT_TRUE(fixture.manager->Get(2)->hasManager);
    EXPECT_FALSE(fixture.manager->Get(1)->hasManager);
    EXPECT_FALSE(fixture.manager->Get(5)->hasManager);

    // Positions beyond the saved bought flags start fresh.
    auto shortState = std::make_shared<BusinessState>();
    shortState->bought = {true};
    // Position 1 has a saved level of 4 but no bought flag, so it still starts at level 0.
    shortState->levels = std::vector<int>(25, 4);
    BusinessFixture partial(shortState);
    EXPECT_EQ(partial.manager->Get(0)->level, 4);
    EXPECT_EQ(partial.manager->Get(1)->level, 0);
}

// Converting a negative, NaN or too large double to an unsigned integer is undefined in C++, so
// these are settled before the conversion: the first two become 0 and the last the largest value.
// In range, the fraction is cut off, so 1234.9 gives 1234.
TEST(BusinessStateTest, SavedDeadlinesConvertSafely)
{
    EXPECT_EQ(BusinessManager::ToAdsTime(-5.0), 0u);
    EXPECT_EQ(BusinessManager::ToAdsTime(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(BusinessManager::ToAdsTime(1e30), std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(BusinessManager::ToAdsTime(1234.9), 1234u);
}

} // namespace
} // namespace Velmora::Game
