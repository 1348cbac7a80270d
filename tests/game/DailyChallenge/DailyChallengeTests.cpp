/*
 * Plays TimedChallenge through starts, timeouts, rewards and reopenings without real waiting. The
 * manual scheduler fires its timers and also feeds the wall clock behind the calendar, so Advance
 * moves both together, while changing the clock's jump moves wall time alone, as if the game had
 * been closed. Open builds a challenge around a State that the fixture keeps in record, and Reopen
 * saves that State to a document, destroys the challenge and loads a fresh State for the next
 * Open. Tests choose the held job and then announce a turn to make the challenge look again. The
 * reporter is removed before a challenge is destroyed.
 */
#include "game/DailyChallenge/Challenge.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Game/Balance.h"
#include "game/Storage/Storage.h"
#include "platform/foundation/TimeZone.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/DailyChallenge/ChallengeTestSupport.h"
#include "tests/game/HeldJobs.h"
#include "tests/game/TestApplication.h"
#include "tests/platform/foundation/ScopedTz.h"

namespace Velmora::DailyChallenge
{
namespace
{

using QethGames::System::Testing::ManualScheduler;

using Testing::Catalogue;
using Testing::SchedulerClock;
using Testing::Turns;

using FakeJobs = Velmora::Testing::HeldJobs;

// Writes each callback as a word, with its count where there is one, into a single list, so one
// comparison checks order, number and arguments together.
class Reporter : public IDailyChallengeHandler
{
public:
    void OnChallengeStarted(int count) override { events.push_back("started " + std::to_string(count)); }
    void OnRewardMade(int count) override { events.push_back("reward " + std::to_string(count)); }
    void OnSuperchallengeReward() override { events.push_back("super"); }
    void OnRewardTaken() override { events.push_back("taken"); }
    std::vector<std::string> events;
};

// Clock, balance, jobs and turns belong to the fixture and not to the challenge, so they carry
// over when a test closes one challenge and opens another.
struct DailyChallengeTest : ::testing::Test
{
    // The challenge and record share one State, which is how Reopen can later save what the
    // challenge wrote. The reporter joins after construction, so it hears nothing that the
    // constructor itself might announce.
    std::unique_ptr<TimedChallenge> Open(std::shared_ptr<State> saved)
    {
        record = saved;
        // The wall clock reaches the challenge through the calendar, so a test that needs another
        // time zone replaces calendar before calling Open.
        TimedChallenge::Services services{application, scheduler,   calendar, balance,
                                          jobs,        Catalogue(), turns};
        auto challenge = std::make_unique<TimedChallenge>(std::move(services), saved);
        challenge->AddHandler(&reporter);
        return challenge;
    }
    // Leaves the caller's pointer null, so a new Open has to follow before the challenge is used
    // again. The returned State is a separate object loaded from the document, so whatever the
    // document does not carry is lost, as in a real restart.
    std::shared_ptr<State> Reopen(std::unique_ptr<TimedChallenge>& challenge)
    {
        challenge->RemoveHandler(&reporter);
        // The document is made while the challenge is still alive, so it holds the record as it
        // stood before destruction.
        const kiln::Value document(Storage::MakeDocument(*record));
        challenge.reset();
        return State::Load(document);
    }
    void Advance(double seconds) { scheduler->Advance(seconds); }

    std::shared_ptr<Velmora::Testing::TestApplication> application =
        std::make_shared<Velmora::Testing::TestApplication>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    // Must stay declared after scheduler, which its initializer dereferences. The clock keeps a
    // reference to the scheduler, not a share in it.
    std::shared_ptr<SchedulerClock> clock = std::make_shared<SchedulerClock>(*scheduler);
    // The zone has a fixed offset of zero, so a calendar day is 86400 seconds in all tests that
    // keep this calendar.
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
    // An idle challenge leaves no timer behind.
    EXPECT_EQ(scheduler->CountScheduled(), 0u);
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, JobTakenInTimeCompletesAndPaysOnce)
{
    // Set before Open, because the job to challenge is chosen from the held one at opening:
    // "Job1.1" has index 0, and four places up is index 4, "Job1.5".
    jobs->held = Catalogue()[0];
    auto challenge = Open(std::make_shared<State>());
    EXPECT_EQ(challenge->GetJobId(), "Job1.5");
    challenge->StartChallenge();
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Active);
    // The first challenge lasts 16 minutes, which is 960 seconds.
    EXPECT_DOUBLE_EQ(challenge->GetScheduler()->GetChallengeRemaining(), 16 * 60.0);

    turns->Perform("Job1.2"); // another action: still running, the job stays
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Active);
    EXPECT_EQ(challenge->GetJobId(), "Job1.5");

    Advance(600.0);
    // The held job changes before the turn is announced, since the handler picks the next job from
    // it: index 4 plus 4 is index 8, "Job2.4". At 600 of 960 seconds the job is still in time.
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
    // The first call has moved the state on to the cooldown, so the second one pays nothing and
    // reports nothing.
    challenge->GetReward();
    EXPECT_EQ(balance->GetCoins(), Coins{1000});
    EXPECT_EQ(reporter.events, (std::vector<std::string>{"started 1", "reward 1", "taken"}));
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Cooldown);
    // The time limit follows the number of rewards: 16 minutes before the first, 25 after it.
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
    // Advances exactly to the limit, so the timer due at that very second must fire.
    Advance(16 * 60.0);
    EXPECT_EQ(value.Get(), ChallengeState::Cooldown);
    // Asks for at least one notification, leaving open whether the value is told more often on the
    // way.
    EXPECT_GE(counter.changes, 1);
    // Nothing was completed, so asking for the reward during the cooldown must leave the balance
    // at zero.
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
    // Drops "started 1", so that the empty list below shows the reopening told the reporter
    // nothing.
    reporter.events.clear();
    clock->jump = 3600; // an hour later: 16 minutes of challenge, then 44 minutes of the day's cooldown
    challenge = Open(saved);
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Cooldown);
    // The planned end lies 960 seconds after the start and the cooldown ends 86400 later, at
    // 87360. With 3600 seconds gone, 83760 remain. Counting from the reopening instead would give
    // a full 86400.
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
    // Builds by hand a record with three rewards taken and the fourth challenge completed but not
    // yet paid.
    saved->count = 3;
    saved->job = "Job1.4";
    saved->challengeCompleted = true;
    auto challenge = Open(saved);
    EXPECT_EQ(challenge->GetCurrentReward(), 100000);
    challenge->GetReward();
    EXPECT_EQ(balance->GetCoins(), Coins{100000});
    // The count is raised before it is reported, so a saved 3 is announced as 4, and the super
    // reward comes between that and "taken".
    EXPECT_EQ(reporter.events, (std::vector<std::string>{"reward 4", "super", "taken"}));
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Disabled);
    EXPECT_EQ(challenge->GetChallengeMinutes(), 16);

    saved = Reopen(challenge);
    EXPECT_TRUE(saved->superchallengeCompleted);
    challenge = Open(saved);
    // The reopened challenge is asked whether it is finished and the answer goes straight to
    // Finish. Afterwards the count reads 5, one above the four rewards, and no job is left.
    challenge->Finish(challenge->IsFinished());
    EXPECT_EQ(challenge->GetCompletedCount(), 5);
    EXPECT_TRUE(challenge->GetJobId().empty());
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, LastJobsOfTheCareerOfferNoChallenge)
{
    // "Job2.3" has index 7, and four places up would be 11, past the last index 9. "Job1.3" at
    // index 2 leads to index 6, "Job2.2", so the turn brings the challenge back from Disabled to
    // Idle.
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
    // Just three fields were set, yet seven keys are written, so defaults are saved as well. Key
    // names and value types are the save format: a renamed key would not be found in documents
    // already stored.
    EXPECT_EQ(document.size(), 7u);
    EXPECT_EQ(Storage::Get(document, "CountKey").getType(), kiln::Value::Int);
    EXPECT_EQ(Storage::Get(document, "SuperchallengeCompleted").getType(), kiln::Value::Bool);

    // Loading does not fail on a bad value but settles each field by itself. An unusable time, a
    // negative count and a job that is no string fall back to the default, while 1 is accepted as
    // true and 3.9 is cut to 3. A document that is no map gives a default State.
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
    // Reset during a running challenge leads to Idle, not to the cooldown that a timeout would
    // start.
    challenge->ResetChallenge();
    EXPECT_FALSE(challenge->GetScheduler()->IsChallengeRunning());
    EXPECT_EQ(challenge->GetScheduler()->GetCooldownRemaining(), 0.0);
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Idle);
    challenge->RemoveHandler(&reporter);
}

TEST_F(DailyChallengeTest, UnderADaylightSavingZoneTheCooldownEndsAtTheSameLocalTimeTheNextDay)
{
    // Lives to the end of the test, so the calendar built from the system zone works in this zone
    // throughout.
    const platform::foundation::testing::ScopedTz berlin("Europe/Berlin");
    calendar =
        std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::systemTimeZone(), clock);
    const auto setClock = [&](long long at)
    { clock->jump = at - Testing::kStart - static_cast<long long>(scheduler->Now()); };
    const struct
    {
        const char* when;
        long long start;
        double cooldown;
    } cases[] = {
        {"2024-03-30 17:00 CET, over the spring change", 1711814400, 23 * 3600.0},
        {"2024-10-26 17:00 CEST, over the autumn change", 1729954800, 25 * 3600.0},
        {"2024-03-05 01:00 CET, no change", 1709596800, 24 * 3600.0},
    };
    for (const auto& entry : cases)
    {
        setClock(entry.start);
        auto challenge = Open(std::make_shared<State>());
        challenge->StartChallenge();
        EXPECT_DOUBLE_EQ(challenge->GetScheduler()->GetChallengeRemaining(), 16 * 60.0) << entry.when;
        Advance(16 * 60.0);
        ASSERT_EQ(challenge->GetChallengeState(), ChallengeState::Cooldown) << entry.when;
        // The cooldown runs to the same local time on the next day. In spring, 17:16 CET to 17:16
        // CEST is 23 hours, and in autumn the same pair of times is 25 hours apart.
        EXPECT_DOUBLE_EQ(challenge->GetScheduler()->GetCooldownRemaining(), entry.cooldown) << entry.when;

        // Closed and reopened ten seconds before its end: still cooling down, then over on the clock.
        auto saved = Reopen(challenge);
        setClock(entry.start + 16 * 60 + static_cast<long long>(entry.cooldown) - 10);
        challenge = Open(saved);
        EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Cooldown) << entry.when;
        EXPECT_DOUBLE_EQ(challenge->GetScheduler()->GetCooldownRemaining(), 10.0) << entry.when;
        // One second beyond the ten that remain, so the end has clearly passed.
        Advance(11.0);
        EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Idle) << entry.when;
        challenge->RemoveHandler(&reporter);
    }

    // Started ten minutes before the spring change's skipped hour: still sixteen minutes of real time.
    setClock(1711846200); // 2024-03-31 01:50 CET
    auto challenge = Open(std::make_shared<State>());
    challenge->StartChallenge();
    // Sixteen minutes after 01:50 CET the local clock shows 03:06 CEST. The limit counts elapsed
    // seconds, so it must not grow or shrink by the skipped hour.
    EXPECT_DOUBLE_EQ(challenge->GetScheduler()->GetChallengeRemaining(), 16 * 60.0);
    Advance(16 * 60.0);
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Cooldown);
    challenge->RemoveHandler(&reporter);
}

} // namespace
} // namespace Velmora::DailyChallenge
