/*
 * Drives the cooldown manager and the interstitial executor on a clock that moves only when a test
 * adds to it, so remaining times can be compared exactly. The manager holds one running cooldown,
 * made of a kind and an end. The executor asks it before each show and starts it again once the
 * wrapped ad reports its close. Building a manager already starts a launch cooldown of 60 seconds,
 * so tests that need an available ad first move the clock past it.
 */
#include "game/Ads/Cooldown.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/game/Ads/AdsFakes.h"

namespace Velmora::Ads
{
namespace
{

using namespace Velmora::Ads::Testing;

class CountingHandler : public ICooldownHandler
{
public:
    void OnCooldownStarted() override { ++started; }
    int started = 0;
};

TEST(CooldownManager, FreshStartRunsTheLaunchCooldown)
{
    auto time = std::make_shared<ManualTime>();
    CooldownManager manager(time, time->now, 60.0);
    EXPECT_TRUE(manager.IsActive());
    EXPECT_EQ(manager.GetKind(), CooldownManager::kDefaultKind);
    EXPECT_DOUBLE_EQ(manager.GetRemainingTime(), 60.0);
    // Lands exactly on the end: a cooldown whose end equals the current time already counts as
    // over.
    time->now += 60.0;
    EXPECT_FALSE(manager.IsActive());
    EXPECT_DOUBLE_EQ(manager.GetRemainingTime(), 0.0);
}

TEST(CooldownManager, SavedRewardedCooldownSurvivesLaunch)
{
    auto time = std::make_shared<ManualTime>();
    // Saved 180 seconds starting 30 seconds ago: 150 left, longer than the launch cooldown.
    CooldownManager manager(time, time->now - 30.0, 180.0);
    EXPECT_EQ(manager.GetKind(), CooldownManager::kRewardedKind);
    EXPECT_DOUBLE_EQ(manager.GetRemainingTime(), 150.0);
    // A saved 60-second cooldown is kind 0 and gives way to the launch cooldown.
    CooldownManager other(time, time->now - 30.0, 60.0);
    EXPECT_EQ(other.GetKind(), CooldownManager::kDefaultKind);
    EXPECT_DOUBLE_EQ(other.GetRemainingTime(), 60.0);
}

TEST(CooldownManager, NewCooldownOnlyExtendsTheRunningOne)
{
    auto time = std::make_shared<ManualTime>();
    CooldownManager manager(time, std::nullopt, std::nullopt);
    CountingHandler handler;
    manager.AddHandler(&handler);
    // This ends at 180 seconds, after the launch cooldown's 60, so it takes over. The handler was
    // added after construction and so counts only this start.
    manager.Start(CooldownManager::kRewardedKind, 180.0);
    EXPECT_EQ(handler.started, 1);

    time->now += 80.0; // 100 seconds left
    // Would end at 80 + 60 = 140, before the running end at 180, so it is dropped whole: the kind
    // stays and the handler is not called.
    manager.Start(CooldownManager::kDefaultKind, 60.0);
    EXPECT_EQ(manager.GetKind(), CooldownManager::kRewardedKind);
    EXPECT_EQ(handler.started, 1);

    time->now += 50.0; // 50 seconds left
    // Now 130 + 60 = 190 is later than 180, so the shorter default cooldown replaces the rewarded
    // one. Ends are compared, not lengths or kinds.
    manager.Start(CooldownManager::kDefaultKind, 60.0);
    EXPECT_EQ(manager.GetKind(), CooldownManager::kDefaultKind);
    EXPECT_DOUBLE_EQ(manager.GetRemainingTime(), 60.0);
    EXPECT_EQ(handler.started, 2);

    // The same end again is not later.
    manager.Start(CooldownManager::kRewardedKind, 60.0);
    EXPECT_EQ(manager.GetKind(), CooldownManager::kDefaultKind);
    EXPECT_EQ(handler.started, 2);
    manager.RemoveHandler(&handler);
}

TEST(InterstitialExecutor, RefusesDuringCooldownAndBlockAndStillCompletes)
{
    auto time = std::make_shared<ManualTime>();
    auto cooldown = std::make_shared<CooldownManager>(time, std::nullopt, std::nullopt);
    auto inner = std::make_shared<FakeInterstitial>();
    InterstitialExecutor executor(inner, cooldown);

    int completions = 0;
    EXPECT_FALSE(executor.IsAvailable());
    // A refused show still runs its callback, and does so before Show returns, so a caller waiting
    // on it cannot hang.
    executor.Show([&] { ++completions; });
    EXPECT_EQ(inner->shows, 0);
    EXPECT_EQ(completions, 1);

    time->now += 61.0;
    EXPECT_TRUE(executor.IsAvailable());
    // Blocks are counted: two blocks and one unblock leave one, which keeps the ad unavailable
    // although the cooldown is over.
    executor.Block();
    executor.Block();
    executor.Unblock();
    EXPECT_FALSE(executor.IsAvailable());
    executor.Show([&] { ++completions; });
    EXPECT_EQ(completions, 2);
    executor.Unblock();
    // One unblock too many. The count stops at 0; at -1 the next block would only bring it back to
    // 0 and block nothing.
    executor.Unblock();
    EXPECT_EQ(executor.GetBlockCount(), 0);
    inner->available = false;
    EXPECT_FALSE(executor.IsAvailable());
    inner->available = true;
    EXPECT_TRUE(executor.IsAvailable());
}

TEST(InterstitialExecutor, ClosedAdStartsCooldownBeforeTheCompletion)
{
    auto time = std::make_shared<ManualTime>();
    auto cooldown = std::make_shared<CooldownManager>(time, std::nullopt, std::nullopt);
    auto inner = std::make_shared<FakeInterstitial>();
    InterstitialExecutor executor(inner, cooldown);
    time->now += 100.0;

    bool activeInCompletion = false;
    executor.Show([&] { activeInCompletion = cooldown->IsActive(); });
    ASSERT_EQ(inner->shows, 1);
    // Showing alone starts nothing; the cooldown waits for the ad to close.
    EXPECT_FALSE(cooldown->IsActive());
    time->now += 5.0;
    // Runs the close callback that the fake kept. The ad closes at 105 seconds, so a full 60
    // remain, counted from the close and not from the show at 100.
    inner->pending();
    EXPECT_TRUE(activeInCompletion);
    EXPECT_DOUBLE_EQ(cooldown->GetRemainingTime(), 60.0);
    EXPECT_FALSE(executor.IsAvailable());
}

} // namespace
} // namespace Velmora::Ads
