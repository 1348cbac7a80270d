/*
 * Checks what each reward performer does when a placement is rewarded: pay coins by the held job,
 * advance an education by a month, add experience, or call a function. GetAmount tells the coins a
 * reward is worth and Perform carries it out with the placement's name. The cooldown decorator
 * wraps another performer, passes the call on and also starts the interstitial cooldown.
 */
#include "game/Ads/RewardPerformers.h"

#include <gtest/gtest.h>

#include "tests/game/HeldJobs.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Game/Balance.h"
#include "game/Game/Education.h"
#include "game/Game/JobItem.h"
#include "tests/game/Ads/AdsFakes.h"

namespace Velmora::FullVersion
{
namespace
{

using HeldJob = Velmora::Testing::HeldJobs;

TEST(CoinsRewardPerformer, PaysByTheCurrentJob)
{
    const Settings::Balance tables(Settings::BuiltIn{});
    auto library = std::make_shared<Settings::Library>(tables, Settings::TowerSettings{});
    auto jobs = std::make_shared<HeldJob>();
    auto balance = std::make_shared<Balance>(Coins{0});
    CoinsRewardPerformer performer(jobs, balance, Settings::BuiltInAdsRewards(), library);
    // Without a held job the performer falls back to 500, the same amount as for the first jobs.
    EXPECT_EQ(performer.GetAmount(), 500);
    // The number before the dot decides the amount and the one after it does not: Job7.1 and
    // Job7.9 both pay 5000. The performer reads the held job at each call, so one performer serves
    // all the cases.
    const std::pair<const char*, int> cases[] = {
        {"Job1.1", 500},  {"Job2.9", 500},  {"Job3.1", 1000},
        {"Job6.4", 2500}, {"Job7.1", 5000}, {"Job7.9", 5000},
    };
    for (const auto& [id, coins] : cases)
    {
        Game::JobItem job;
        job.id = id;
        jobs->held = job;
        EXPECT_EQ(performer.GetAmount(), coins) << id;
    }
    const Coins before = balance->GetCoins();
    // The placement name plays no part in the coins. The loop left Job7.9 held, so two calls pay 2
    // x 5000 = 10000.
    performer.Perform("any");
    performer.Perform("other");
    EXPECT_EQ(balance->GetCoins().Get() - before.Get(), 10000);
}

TEST(SpeedUpRewardPerformer, AdvancesOnlyTheStartedEducationNamedByThePlacementByOneMonth)
{
    auto experience = std::make_shared<Game::Experience>();
    auto education = std::make_shared<Game::Education>(experience, std::vector<Game::EducationItem>{});
    // Edu1 lasts 3 months and Edu2 lasts 2, so the steps below can take Edu1 to its end while Edu2
    // still has a month left.
    education->Start(Game::EducationItem{nullptr, "Edu1", 3, 1, Coins{100}});
    education->Start(Game::EducationItem{nullptr, "Edu2", 2, 1, Coins{100}});
    SpeedUpRewardPerformer performer(education);
    EXPECT_EQ(performer.GetAmount(), 0) << "a speed-up is worth no coins";

    // The steps share one education, so each row gives the progress after all rows up to it, not
    // the effect of its own call.
    const struct
    {
        const char* placement;
        int edu1;
        int edu2;
    } steps[] = {
        {"Edu1", 1, 0}, {"Edu2", 1, 1}, {"Edu1", 2, 1},
        {"Edu1", 3, 1}, {"Edu1", 3, 1}, // finished: no month past its length
        {"Edu3", 3, 1},                 // not started: nothing
        {"", 3, 1},
    };
    for (const auto& step : steps)
    {
        performer.Perform(step.placement);
        EXPECT_EQ(Game::GetEducationItemProgress(*education->Find("Edu1")), step.edu1) << step.placement;
        EXPECT_EQ(Game::GetEducationItemProgress(*education->Find("Edu2")), step.edu2) << step.placement;
    }
    // The unknown name must leave no trace either: no experience under it and no education started
    // by the reward.
    EXPECT_EQ(experience->Get("Edu3"), 0);
    EXPECT_EQ(education->Find("Edu3"), nullptr);

    SpeedUpRewardPerformer empty(nullptr);
    empty.Perform("Edu1");
    EXPECT_EQ(empty.GetAmount(), 0);
}

TEST(RewardPerformers, ExperienceDecoratorStartsTheCooldownAfterTheReward)
{
    auto time = std::make_shared<Ads::Testing::ManualTime>();
    auto cooldown = std::make_shared<Ads::CooldownManager>(time, std::nullopt, std::nullopt);
    // Moves past the 60-second launch cooldown, so an active cooldown later can only come from the
    // decorator.
    time->now += 100.0;
    auto experience = std::make_shared<Game::Experience>();
    RewardedVideoIntestitialCooldownDecorator decorator(
        std::make_shared<ExperienceUpRewardPerformer>(experience), cooldown);
    EXPECT_FALSE(cooldown->IsActive());
    decorator.Perform("Job1.1");
    EXPECT_EQ(experience->Get("Job1.1"), 1);
    EXPECT_TRUE(cooldown->IsActive());
    EXPECT_EQ(decorator.GetAmount(), 0);

    // Both the wrapped performer and the cooldown may be null, and so may the function of an
    // action performer; Perform then returns without effect.
    RewardedVideoIntestitialCooldownDecorator empty(nullptr, nullptr);
    empty.Perform("x");
    ActionRewardPerformer silent(nullptr);
    silent.Perform("x");
    std::string got;
    ActionRewardPerformer action([&](std::string placement) { got = std::move(placement); });
    action.Perform("Video");
    EXPECT_EQ(got, "Video");
}

} // namespace
} // namespace Velmora::FullVersion
