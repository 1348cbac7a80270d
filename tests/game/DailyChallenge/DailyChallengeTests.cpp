#include "game/DailyChallenge/Challenge.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Balance.h"
#include "game/Storage/Storage.h"
#include "platform/foundation/TimeZone.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/DailyChallenge/ChallengeTestSupport.h"
#include "tests/game/HeldJobs.h"
#include "tests/game/TestApplication.h"

namespace Velmora::DailyChallenge
{
namespace
{

using QethGames::System::Testing::ManualScheduler;

using Testing::Catalogue;
using Testing::SchedulerClock;
using Testing::Turns;

using FakeJobs = Velmora::Testing::HeldJobs;

class Reporter : public IDailyChallengeHandler
{
public:
    void OnChallengeStarted(int count) override { events.push_back("started " + std::to_string(count)); }
    void OnRewardMade(int count) override { events.push_back("reward " + std::to_string(count)); }
    void OnSuperchallengeReward() override { events.push_back("super"); }
    void OnRewardTaken() override { events.push_back("taken"); }
    std::vector<std::string> events;
};

struct DailyChallengeTest : ::testing::Test
{
    std::unique_ptr<TimedChallenge> Open(std::shared_ptr<State> saved)
    {
        record = saved;
        TimedChallenge::Services services{application, scheduler,   calendar, balance,
                                          jobs,        Catalogue(), turns};
        auto challenge = std::make_unique<TimedChallenge>(std::move(services), saved);
        challenge->AddHandler(&reporter);
        return challenge;
    }
    std::shared_ptr<State> Reopen(std::unique_ptr<TimedChallenge>& challenge)
    {
        challenge->RemoveHandler(&reporter);
        const kiln::Value document(Storage::MakeDocument(*record));
        challenge.reset();
        return State::Load(document);
    }
    void Advance(double seconds) { scheduler->Advance(seconds); }

    std::shared_ptr<Velmora::Testing::TestApplication> application =
        std::make_shared<Velmora::Testing::TestApplication>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::shared_ptr<SchedulerClock> clock = std::make_shared<SchedulerClock>(*scheduler);
    std::shared_ptr<QethGames::System::ICalendar> calendar =
        std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                             clock);
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins{0});
    std::shared_ptr<FakeJobs> jobs = std::make_shared<FakeJobs>();
    std::shared_ptr<Turns> turns = std::make_shared<Turns>();
    std::shared_ptr<State> record;
    Reporter reporter;
};

TEST_F(DailyChallengeTest, NewGameWithoutJobChallengesTheFourthJob)
{
    auto challenge = Open(std::make_shared<State>());
    EXPECT_EQ(challenge->GetJobId(), "Job1.4");
    EXPECT_EQ(challenge->GetJobIconCategory(), 7);
    EXPECT_EQ(challenge->GetChallengeStateValue().Get(), ChallengeState::Idle);
    EXPECT_EQ(scheduler->CountScheduled(), 0u);
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, JobTakenInTimeCompletesAndPaysOnce)
{
    jobs->held = Catalogue()[0];
    auto challenge = Open(std::make_shared<State>());
    EXPECT_EQ(challenge->GetJobId(), "Job1.5");
    challenge->StartChallenge();
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Active);
    EXPECT_DOUBLE_EQ(challenge->GetScheduler()->GetChallengeRemaining(), 16 * 60.0);

    turns->Perform("Job1.2"); // another action: still running, the job stays
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Active);
    EXPECT_EQ(challenge->GetJobId(), "Job1.5");

    Advance(600.0);
    jobs->held = Catalogue()[4];
    turns->Perform("Job1.5");
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Completed);
    EXPECT_EQ(challenge->GetJobId(), "Job2.4"); // four places above the new job
    EXPECT_EQ(challenge->GetJobIconCategory(), 8);

    // Closed before the reward is taken: it still waits at the next opening.
    auto saved = Reopen(challenge);
    challenge = Open(saved);
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Completed);
    challenge->GetReward();
    challenge->GetReward();
    EXPECT_EQ(balance->GetCoins(), Coins{1000});
    EXPECT_EQ(reporter.events, (std::vector<std::string>{"started 1", "reward 1", "taken"}));
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Cooldown);
    EXPECT_EQ(challenge->GetChallengeMinutes(), 25);

    Advance(86400.0);
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Idle);
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, TimeoutStartsTheCooldownWithoutReward)
{
    auto challenge = Open(std::make_shared<State>());
    challenge->StartChallenge();
    struct Counter : QethGames::Utils::IValueHandler
    {
        void OnValueChanged() override { ++changes; }
        int changes = 0;
    } counter;
    const auto value = challenge->GetChallengeStateValue();
    value.AddHandler(&counter);
    Advance(16 * 60.0);
    EXPECT_EQ(value.Get(), ChallengeState::Cooldown);
    EXPECT_GE(counter.changes, 1);
    challenge->GetReward();
    EXPECT_EQ(balance->GetCoins(), Coins{0});
    value.RemoveHandler(&counter);
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, ChallengeEndingWhileClosedCoolsDownFromItsPlannedEnd)
{
    auto challenge = Open(std::make_shared<State>());
    challenge->StartChallenge();
    auto saved = Reopen(challenge);
    reporter.events.clear();
    clock->jump = 3600; // an hour later: 16 minutes of challenge, then 44 minutes of the day's cooldown
    challenge = Open(saved);
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Cooldown);
    EXPECT_DOUBLE_EQ(challenge->GetScheduler()->GetCooldownRemaining(), 86400.0 - 3600.0 + 16 * 60.0);
    EXPECT_TRUE(reporter.events.empty());
    // Paused, no timer runs; a resume re-arms only the cooldown ticker.
    application->DispatchPause();
    EXPECT_EQ(scheduler->CountScheduled(), 0u);
    application->DispatchResume();
    EXPECT_EQ(scheduler->CountScheduled(), 1u);
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, FourthRewardFinishesTheSuperChallenge)
{
    auto saved = std::make_shared<State>();
    saved->count = 3;
    saved->job = "Job1.4";
    saved->challengeCompleted = true;
    auto challenge = Open(saved);
    EXPECT_EQ(challenge->GetCurrentReward(), 100000);
    challenge->GetReward();
    EXPECT_EQ(balance->GetCoins(), Coins{100000});
    EXPECT_EQ(reporter.events, (std::vector<std::string>{"reward 4", "super", "taken"}));
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Disabled);
    EXPECT_EQ(challenge->GetChallengeMinutes(), 16);

    saved = Reopen(challenge);
    EXPECT_TRUE(saved->superchallengeCompleted);
    challenge = Open(saved);
    challenge->Finish(challenge->IsFinished());
    EXPECT_EQ(challenge->GetCompletedCount(), 5);
    EXPECT_TRUE(challenge->GetJobId().empty());
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, LastJobsOfTheCareerOfferNoChallenge)
{
    jobs->held = Catalogue()[7];
    auto challenge = Open(std::make_shared<State>());
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Disabled);
    EXPECT_EQ(challenge->GetJobIconCategory(), TimedChallenge::kNoIcon);
    jobs->held = Catalogue()[2];
    turns->Perform("Job1.3");
    EXPECT_EQ(challenge->GetJobId(), "Job2.2");
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Idle);
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, RecordKeysAndDamagedValues)
{
    State state;
    state.start = 100.0;
    state.count = 2;
    state.job = "Job1.4";
    kiln::ValueMap document;
    state.Save(document);
    EXPECT_EQ(document.size(), 7u);
    EXPECT_EQ(Storage::Get(document, "CountKey").getType(), kiln::Value::Int);
    EXPECT_EQ(Storage::Get(document, "SuperchallengeCompleted").getType(), kiln::Value::Bool);

    const auto damaged = State::Load(kiln::Value(kiln::ValueMap{
        {"StartKey", kiln::Value(std::string("1.5e300"))},
        {"CooldownKey", kiln::Value(kiln::ValueVector{})},
        {"CountKey", kiln::Value(-2)},
        {"JobKey", kiln::Value(12)},
        {"ChallengeCompleted", kiln::Value(1)},
        {"ChallengeStartedKey", kiln::Value(3.9)},
    }));
    EXPECT_EQ(damaged->start, 0.0);
    EXPECT_EQ(damaged->cooldown, 0.0);
    EXPECT_EQ(damaged->count, 0);
    EXPECT_EQ(damaged->job, "");
    EXPECT_TRUE(damaged->challengeCompleted);
    EXPECT_EQ(damaged->started, 3);
    EXPECT_EQ(State::Load(kiln::Value(4))->count, 0);
}

TEST_F(DailyChallengeTest, ResetEndsBothWindows)
{
    auto challenge = Open(std::make_shared<State>());
    challenge->StartChallenge();
    challenge->ResetChallenge();
    EXPECT_FALSE(challenge->GetScheduler()->IsChallengeRunning());
    EXPECT_EQ(challenge->GetScheduler()->GetCooldownRemaining(), 0.0);
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Idle);
    challenge->RemoveHandler(&reporter);
}

} // namespace
} // namespace Velmora::DailyChallenge
