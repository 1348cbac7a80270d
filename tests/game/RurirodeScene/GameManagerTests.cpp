// The money clicker's rules: coins per click by job tier, taps and holds against the energy bar, the
// refill and the video reward on the second ticks, banking, the refusal of missing tables; and its
// context's restore and save of the mini-game record.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/System/Calendar.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/Game/Job.h"
#include "game/RurirodeScene/Context.h"
#include "game/RurirodeScene/GameManager.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/RefusedService.h"

namespace
{

using Velmora::RurirodeScene::Constants;
using Velmora::RurirodeScene::GameManager;

// The built-in balance tables, whose catalogue orders the jobs.
std::shared_ptr<Velmora::SettingsContext> BuiltInSettings()
{
    auto settings = std::make_shared<Velmora::SettingsContext>();
    settings->balance = std::make_shared<Velmora::Settings::Balance>(Velmora::Settings::kBuiltIn);
    // The library is built from the balance table, so that has to be set first. The towers come
    // with the default settings.
    settings->library = std::make_shared<Velmora::Settings::Library>(*settings->balance, *settings->towers);
    return settings;
}

// An empty id yields a job list with nothing held, which is how the tests express a player without
// a job.
std::shared_ptr<Velmora::Game::Job> HeldJob(const std::string& id)
{
    std::vector<Velmora::Game::JobItem> held;
    if (!id.empty())
    {
        Velmora::Game::JobItem item;
        item.id = id;
        held.push_back(item);
    }
    return std::make_shared<Velmora::Game::Job>(nullptr, nullptr, std::vector<Velmora::Game::JobItem>{},
                                                held);
}

// Records every notification as one word, in order.
class Recorder : public Velmora::RurirodeScene::IGameHandler
{
public:
    // Registers itself for exactly its own lifetime. It must be declared after the manager so that
    // it is removed before the manager goes, and copying is deleted because a copy would never
    // have been registered.
    explicit Recorder(GameManager& manager) : manager_(manager) { manager_.AddHandler(this); }
    ~Recorder() override { manager_.RemoveHandler(this); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The sign keeps press and release apart, so a single list shows the order of all
    // notifications.
    void OnClick(bool pressed) override { calls.push_back(pressed ? "click+" : "click-"); }
    void OnPendingChanged(bool banked) override { calls.push_back(banked ? "banked" : "pending"); }
    void OnRewardChanged() override { calls.push_back("reward"); }
    void OnEmitTick() override { calls.push_back("emit"); }
    void OnEnergyChanged() override { calls.push_back("energy"); }

    std::vector<std::string> calls;

private:
    GameManager& manager_;
};

// A manager without a scheduler: seconds and frames pass only when a test calls the tick methods,
// so each count is exact.
struct Clicker
{
    // By default the bar is full, and -1 means that no refill and no reward is running.
    explicit Clicker(const std::string& job = "Job1.1", int energy = Constants::energyCapacity,
                     int restore = -1, double reward = -1.0)
        : manager(settings, balance, HeldJob(job), Constants::rewardMultiplier, energy, restore, reward,
                  nullptr)
    {
    }

    // The press alone earns nothing. The release credits the click, since no frame has passed in
    // between.
    void Tap()
    {
        manager.SetClick(true);
        manager.SetClick(false);
    }

    std::shared_ptr<Velmora::SettingsContext> settings = BuiltInSettings();
    std::shared_ptr<Velmora::Balance> balance = std::make_shared<Velmora::Balance>(Velmora::Coins(0));
    // Declared last because its initializer uses the settings and the balance above.
    GameManager manager;
};

TEST(RurirodeGameManager, CoinsPerClickFollowTheTierOfTheCurrentJob)
{
    // Job7.1 and Job7.9 earn the same, so the value follows the tier and not the place within it.
    const struct
    {
        const char* job;
        long long coins;
    } cases[] = {{"", 0},       {"Job1.1", 1}, {"Job2.1", 1}, {"Job3.1", 2}, {"Job4.1", 2},
                 {"Job5.1", 3}, {"Job6.1", 4}, {"Job7.1", 5}, {"Job7.9", 5}};
    for (const auto& c : cases)
    {
        Clicker clicker(c.job);
        EXPECT_EQ(clicker.manager.GetClickValue(), c.coins) << c.job;
        clicker.Tap();
        EXPECT_EQ(clicker.manager.GetPendingCoins(), c.coins) << c.job;
        // Without a job a click earns nothing and still costs energy.
        EXPECT_EQ(clicker.manager.GetEnergy(), Constants::energyCapacity - 1) << c.job;
    }
}

TEST(RurirodeGameManager, MissingTablesOrLibraryAreRefusedByName)
{
    auto withoutLibrary = std::make_shared<Velmora::SettingsContext>(*BuiltInSettings());
    // Clearing the library in a copy leaves the other tables in place, so the refusal has to name
    // the library.
    withoutLibrary->library = nullptr;
    const struct
    {
        std::shared_ptr<Velmora::SettingsContext> tables;
        const char* service;
    } cases[] = {{nullptr, "tables"}, {withoutLibrary, "item library"}};
    for (const auto& c : cases)
        Velmora::Testing::ExpectRefused(
            [&c] { (void)GameManager(c.tables, nullptr, HeldJob("Job1.1"), 5, 0, 0, -1.0, nullptr); },
            "RurirodeScene", c.service);
}

TEST(RurirodeGameManager, TheLastUnitOfEnergyEmptiesTheBarWhichRefillsOnTheThirtyFirstSecond)
{
    Clicker clicker("Job1.1", 1);
    Recorder recorder(clicker.manager);
    clicker.Tap();
    // Energy and coins are announced before the end of the click, so a handler told of the release
    // already sees the new values.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"click+", "energy", "pending", "click-"}));
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 1);
    EXPECT_EQ(clicker.manager.GetEnergy(), 0);
    EXPECT_EQ(clicker.manager.GetEnergyRestoreSecondsLeft(), 30);

    // Refused without a word while the counter runs.
    recorder.calls.clear();
    clicker.Tap();
    clicker.manager.ApplyFrameTimeTick(2.0f);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 1);

    // Thirty ticks bring the counter from 30 to 0 with the bar still empty. The next tick, the
    // 31st, finds it at 0, fills the bar and sets the counter to -1.
    for (int second = 1; second <= 30; ++second)
        clicker.manager.ApplySecondTick();
    EXPECT_EQ(clicker.manager.GetEnergy(), 0);
    EXPECT_EQ(clicker.manager.GetEnergyRestoreSecondsLeft(), 0);
    clicker.manager.ApplySecondTick();
    EXPECT_EQ(clicker.manager.GetEnergy(), Constants::energyCapacity);
    EXPECT_EQ(clicker.manager.GetEnergyRestoreSecondsLeft(), -1);
    // The countdown itself is silent, and only the refill is announced.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"energy"});
}

TEST(RurirodeGameManager, AHeldButtonCreditsThreeClicksASecondAndStopsAtAnEmptyBar)
{
    Clicker clicker("Job1.1", 2);
    Recorder recorder(clicker.manager);
    clicker.manager.SetClick(true);
    // Half a second is not enough for a batch. The next frame brings the hold to 1.1 seconds and
    // credits three clicks at once.
    clicker.manager.ApplyFrameTimeTick(0.5f);
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 0);
    clicker.manager.ApplyFrameTimeTick(0.6f);
    // The batch is paid in full although only two units of energy were left: three coins are
    // earned and the bar stops at 0.
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 3);
    EXPECT_EQ(clicker.manager.GetEnergy(), 0) << "never below an empty bar";
    // The next frame cuts the held press off once.
    clicker.manager.ApplyFrameTimeTick(0.1f);
    clicker.manager.ApplyFrameTimeTick(0.1f);
    EXPECT_FALSE(clicker.manager.IsPressed());
    // Two frames follow the empty bar, but the forced release is announced only once.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"click+", "energy", "pending", "click-"}));
}

TEST(RurirodeGameManager, ALongFrameCreditsOneBatchAndKeepsTheRestForTheNext)
{
    Clicker clicker;
    clicker.manager.SetClick(true);
    // 2.5 seconds would be worth two batches, but a frame credits at most one and takes one second
    // off the hold time. The remaining 1.5 lets even a frame of zero length credit the second
    // batch, and 0.5 is then left for the release.
    clicker.manager.ApplyFrameTimeTick(2.5f);
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 3);
    // Compared with a tolerance because the hold time is a float.
    EXPECT_NEAR(clicker.manager.GetHoldTime(), 1.5f, 1e-3f);
    clicker.manager.ApplyFrameTimeTick(0.0f);
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 6);
    // The release after a credited batch still credits the held remainder as one click.
    clicker.manager.SetClick(false);
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 7);
    // Three, three and one click cost seven units, the same as the number of coins earned at one
    // coin per click.
    EXPECT_EQ(clicker.manager.GetEnergy(), Constants::energyCapacity - 7);
}

TEST(RurirodeGameManager, PressesBeforeTheReleaseCreditOneClickAndAReleaseAloneNone)
{
    Clicker clicker;
    Recorder recorder(clicker.manager);
    // Handlers hear of the release even without a press before it, but nothing is credited.
    clicker.manager.SetClick(false);
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 0);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"click-"});
    // Touch moves come as more presses.
    clicker.manager.SetClick(true);
    clicker.manager.SetClick(true);
    clicker.manager.SetClick(true);
    clicker.manager.SetClick(false);
    // Repeated presses do not add up: the three presses and one release make a single click.
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 1);
    EXPECT_EQ(clicker.manager.GetEnergy(), Constants::energyCapacity - 1);
}

TEST(RurirodeGameManager, TheVideoRewardMultipliesByFiveForSixtySecondsAndEndsOnTheSixtyFirstTick)
{
    Clicker clicker("Job7.1");
    Recorder recorder(clicker.manager);
    clicker.manager.SetReward(true);
    EXPECT_EQ(clicker.manager.GetRewardSecondsLeft(), 60);
    clicker.Tap();
    // Tier 7 earns 5 per click, and five times that is 25. The held batch below adds three such
    // clicks, 75, for 100 in all.
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 25);
    clicker.manager.SetClick(true);
    // Just over a second, enough for exactly one batch.
    clicker.manager.ApplyFrameTimeTick(1.01f);
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 25 + 75);
    // Sixty ticks take the time from 60 to 0 and the reward still holds at 0. Only the tick after
    // that ends it and sets the time to -1.
    for (int second = 1; second <= 60; ++second)
        clicker.manager.ApplySecondTick();
    EXPECT_TRUE(clicker.manager.IsRewardActive());
    clicker.manager.ApplySecondTick();
    EXPECT_FALSE(clicker.manager.IsRewardActive());
    EXPECT_EQ(clicker.manager.GetRewardSecondsLeft(), -1);
    EXPECT_EQ(clicker.manager.GetClickValue(), 5);
    // One notification for the start and one for the end. The ticks between them announce nothing.
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "reward"), 2);

    // A reward restored with 40 seconds runs 41 more ticks.
    Clicker restored("Job7.1", Constants::energyCapacity, -1, 40.0);
    EXPECT_TRUE(restored.manager.IsRewardActive());
    for (int second = 1; second <= 40; ++second)
        restored.manager.ApplySecondTick();
    EXPECT_TRUE(restored.manager.IsRewardActive());
    restored.manager.ApplySecondTick();
    EXPECT_FALSE(restored.manager.IsRewardActive());
}

TEST(RurirodeGameManager, BankingMovesThePendingCoinsIntoTheBalanceOnce)
{
    Clicker clicker("Job3.1");
    Recorder recorder(clicker.manager);
    clicker.manager.ConsumeReward();
    EXPECT_TRUE(recorder.calls.empty()) << "nothing pending, nobody told";
    clicker.Tap();
    clicker.Tap();
    recorder.calls.clear();
    clicker.manager.ConsumeReward();
    // The second call finds nothing pending, so the balance stays at two taps of 2 coins and no
    // second notification is sent.
    clicker.manager.ConsumeReward();
    EXPECT_EQ(clicker.balance->GetCoins().Get(), 4);
    EXPECT_EQ(clicker.manager.GetPendingCoins(), 0);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"banked"});
}

TEST(RurirodeGameManager, TheSchedulerDrivesTheThreeTimersUntilTheManagerGoes)
{
    QethGames::System::Testing::ManualScheduler scheduler;
    // The scheduler lives on the stack, so the shared pointer gets a deleter that does nothing. It
    // is declared outside the inner block and so outlives the manager that uses it.
    auto shared = std::shared_ptr<QethGames::System::IScheduler>(&scheduler, [](auto*) {});
    auto settings = BuiltInSettings();
    {
        // The 5 is the reward multiplier. Energy and refill counter are both 0, so the first
        // second tick already fills the bar.
        GameManager manager(settings, nullptr, HeldJob("Job1.1"), 5, 0, 0, -1.0, shared);
        Recorder recorder(manager);
        EXPECT_EQ(scheduler.CountScheduled(), 3u);
        manager.SetClick(true);
        scheduler.Advance(1.0);
        EXPECT_EQ(manager.GetEnergy(), Constants::energyCapacity)
            << "a new game's bar fills on the first second";
        EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "emit"), 6);
    }
    // Destroying the manager must cancel its timers, or the scheduler would go on calling into an
    // object that is gone.
    EXPECT_EQ(scheduler.CountTimers(), 0u);
}

// ---- Context ----------------------------------------------------------------------------------------------

constexpr long long kNow = Velmora::Testing::k2024March5;

// A context opened on a given record at a given time. Nothing is scheduled, so the calendar stands
// still and seconds pass only through the manager's ticks.
struct Restored
{
    // The context takes the member, not the parameter, which has already been moved from. This
    // relies on state being declared before context, as are the settings and balance it also uses.
    explicit Restored(std::shared_ptr<Velmora::FullVersion::MinigameState> state_, long long now = kNow)
        : state(std::move(state_)), context(settings, Velmora::Testing::CalendarAt(now), balance, nullptr,
                                            HeldJob("Job1.1"), state, nullptr)
    {
    }

    GameManager& Manager() { return *context.GetManager(); }

    std::shared_ptr<Velmora::SettingsContext> settings = BuiltInSettings();
    std::shared_ptr<Velmora::Balance> balance = std::make_shared<Velmora::Balance>(Velmora::Coins(100));
    std::shared_ptr<Velmora::FullVersion::MinigameState> state;
    Velmora::RurirodeScene::Context context;
};

// The refill is stored as an absolute calendar time, while the reward is stored as the seconds
// left.
std::shared_ptr<Velmora::FullVersion::MinigameState> Record(int energy, double refillAt, int reward)
{
    auto state = std::make_shared<Velmora::FullVersion::MinigameState>();
    state->rurirodeEnergy = energy;
    state->rurirodeEnergyTime = refillAt;
    state->rurirodeAdsTime = reward;
    return state;
}

TEST(RurirodeContext, RestoresTheBarTheRefillAndTheRewardWithinTheirLimits)
{
    // The refill counter is the stored time minus now, cut to whole seconds: 12.9 ahead gives 12,
    // and a time in the past gives 0. Damaged values are brought to the limits of 150 energy, 30
    // seconds of refill and 60 of reward. A reward of 0 is kept as 0 but is not active, and
    // anything below -1 becomes -1.
    const struct
    {
        int energy;
        double refillAt;
        int reward;
        int energyRead;
        int restoreRead;
        bool rewardRead;
        int rewardSecondsRead;
    } cases[] = {
        {0, 0.0, -1, 0, 0, false, -1},              // a new game
        {80, kNow - 1.0, -1, 80, 0, false, -1},     // no refill pending
        {0, kNow + 12.0, 40, 0, 12, true, 40},      // refill and reward running
        {0, kNow + 12.9, -1, 0, 12, false, -1},     // truncated
        {999999, 1e300, 100000, 150, 30, true, 60}, // damaged: capped
        {-5, -1e300, 0, 0, 0, false, 0},            // damaged the other way
        {0, 0.0, -7, 0, 0, false, -1},              // damaged: a time below -1 is no reward
        {0, 0.0, std::numeric_limits<int>::min(), 0, 0, false, -1},
    };
    for (const auto& c : cases)
    {
        Restored restored(Record(c.energy, c.refillAt, c.reward));
        EXPECT_EQ(restored.Manager().GetEnergy(), c.energyRead) << c.energy;
        EXPECT_EQ(restored.Manager().GetEnergyRestoreSecondsLeft(), c.restoreRead) << c.refillAt;
        EXPECT_EQ(restored.Manager().IsRewardActive(), c.rewardRead) << c.reward;
        EXPECT_EQ(restored.Manager().GetRewardSecondsLeft(), c.rewardSecondsRead) << c.reward;
    }
}

TEST(RurirodeContext, ASaveBanksThePendingCoinsUnlessTheButtonIsHeldAndWritesTheValues)
{
    Restored restored(Record(150, 0.0, -1));
    // The record's past refill time is read as a counter of 0. One tick takes it to -1, the
    // resting state with a full bar.
    restored.Manager().ApplySecondTick();
    ASSERT_EQ(restored.Manager().GetEnergyRestoreSecondsLeft(), -1);
    restored.Manager().SetClick(true);
    restored.Manager().SetClick(false);
    restored.Manager().SetClick(true);
    restored.Manager().ApplyFrameTimeTick(1.5f);
    // One coin from the tap and three from the held second. Half a second of hold is left over.
    ASSERT_EQ(restored.Manager().GetPendingCoins(), 4);

    kiln::ValueMap document;
    Velmora::Storage::WriteState(*restored.state, document);
    // Only the banking waits for the release. The energy already spent is written at once: 150
    // less 4 clicks.
    EXPECT_EQ(restored.balance->GetCoins().Get(), 100) << "held: not banked";
    EXPECT_EQ(document.at("RurirodeEnergyKey").asInt(), 146);
    EXPECT_EQ(document.at("RurirodeAdsTimeKey").asInt(), -1);
    // The stored time is now plus the counter, so a resting counter of -1 is written as one second
    // ago.
    EXPECT_DOUBLE_EQ(document.at("RurirodeEnergyTimeKey").asDouble(), kNow - 1.0);

    // The release credits the leftover half second as one more coin, making 5 pending. It comes
    // before the reward is switched on, so the coin is not multiplied, and the next save brings
    // the balance from 100 to 105.
    restored.Manager().SetClick(false);
    restored.Manager().SetReward(true);
    // Counting from 0 to 60 gives 61 ticks, one more than the reward's 60 seconds, which is what
    // it takes to end it.
    for (int second = 0; second <= 60; ++second)
        restored.Manager().ApplySecondTick();
    Velmora::Storage::WriteState(*restored.state, document);
    EXPECT_EQ(restored.balance->GetCoins().Get(), 105);
    EXPECT_EQ(document.at("RurirodeAdsTimeKey").asInt(), -1) << "a reward at 0 seconds is gone";
}

TEST(RurirodeContext, TheRefillKeepsCountingInCalendarTimeWhileTheGameIsClosed)
{
    // One unit of energy, so the first tap empties the bar and starts the refill at 30 seconds.
    auto state = Record(1, 0.0, -1);
    {
        Restored first(state);
        first.Manager().SetClick(true);
        first.Manager().SetClick(false);
        for (int second = 0; second < 18; ++second)
            first.Manager().ApplySecondTick();
        // 30 less 18 ticks.
        ASSERT_EQ(first.Manager().GetEnergyRestoreSecondsLeft(), 12);
        kiln::ValueMap document;
        // The save carries the manager's values into the shared state, so it has to happen while
        // the first context still exists. The document itself is not used again.
        Velmora::Storage::WriteState(*state, document);
    }
    // The refill was stored as 12 seconds after kNow. Opening 5 seconds later leaves 7, although
    // no tick ran in between.
    Restored reopened(state, kNow + 5);
    EXPECT_EQ(reopened.Manager().GetEnergyRestoreSecondsLeft(), 7);
    EXPECT_EQ(reopened.Manager().GetEnergy(), 0);
}

} // namespace
