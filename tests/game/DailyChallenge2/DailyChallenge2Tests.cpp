/*
 * Runs the quiz campaign's model without a screen, from its stage tables through play, waits,
 * payments and saved records. CampaignTest opens a Context on a State and supplies callbacks that
 * write payments, videos, stage reports and saves into the fixture. Those fields outlive each
 * Context, so a test can close and reopen the campaign and still compare totals. Server time has
 * to reach the calendar before a stage can open, so the fixture delivers it first.
 */
#include "game/DailyChallenge2/Context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Storage/Storage.h"
#include "tests/platform/foundation/ScopedTz.h"

namespace Velmora::DailyChallenge2
{
namespace
{

constexpr double kServerTime = 1700000000.0;

class Recorder : public IQuestionHandler
{
public:
    void OnQuestionChanged() override { events.push_back("question"); }
    void OnStageStarted() override { events.push_back("started"); }
    void OnStageFinished(bool completed) override { events.push_back(completed ? "completed" : "failed"); }
    std::vector<std::string> events;
};

struct CampaignTest : ::testing::Test
{
    CampaignTest() { calendar->OnTimeReceived(kServerTime); }

    // Opens a campaign on the given record and leaves `state` pointing at the same object, so a
    // test sees the changes the campaign makes to it. Opening again stands for a restart: paid,
    // placements and reported carry on from before.
    std::unique_ptr<Context> Open(std::shared_ptr<State> saved)
    {
        // The save callback reads through `state`, so it must point at the new record before the
        // Context exists and can save.
        state = saved;
        Context::Services services;
        services.calendar = calendar;
        services.pay = [this](Coins coins) { paid += coins.Get(); };
        services.rewardedVideo = [this](const std::string& placement, std::function<void()> action)
        {
            // The request is noted before the reward is decided, so a video that gives nothing
            // still shows up in placements.
            placements.push_back(placement);
            if (videoRewards)
                action();
        };
        services.reportStage = [this](int number) { reported.push_back(number); };
        // The disk: the record and the coins paid as of the last save.
        services.save = [this]
        {
            // Record and payments are captured in one step, so a payment made after the save shows
            // as a paidOnDisk that lags behind paid.
            disk = Storage::MakeDocument(*state);
            paidOnDisk = paid;
        };
        return std::make_unique<Context>(std::move(services), saved);
    }
    // A record that has been saved and read back once: the campaign is unlocked.
    std::shared_ptr<State> Unlocked(int stage)
    {
        auto saved = std::make_shared<State>();
        saved->firstTime = false;
        saved->stage = stage;
        return saved;
    }
    std::shared_ptr<State> SaveAndLoad() { return State::Load(kiln::Value(Storage::MakeDocument(*state))); }
    void Play(QuestionController& controller, const std::vector<int>& answers)
    {
        for (int answer : answers)
            controller.Answer(answer);
    }

    std::shared_ptr<RemoteCalendar> calendar = std::make_shared<RemoteCalendar>();
    std::shared_ptr<State> state;
    long long paid = 0;
    kiln::ValueMap disk;
    long long paidOnDisk = 0;
    bool videoRewards = true;
    std::vector<std::string> placements;
    std::vector<int> reported;
};

// The ASSERTs on the sizes also guard the fixed indexes used below the loop.
TEST(Catalogue, StagesMatchTheirTables)
{
    const std::vector<Stage>& stages = Stages();
    ASSERT_EQ(stages.size(), 5u);
    int answers = 0;
    int failKeys = 0;
    for (const Stage& stage : stages)
    {
        ASSERT_EQ(stage.questions.size(), 10u);
        for (const Question& question : stage.questions)
        {
            answers += static_cast<int>(question.answers.size());
            failKeys += question.failKey.empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(answers, 100);
    EXPECT_EQ(failKeys, 30);
    EXPECT_EQ(stages[0].startCoins.Get(), 5000);
    EXPECT_TRUE(stages[0].questions[4].answers[1].alternativeWin);
    EXPECT_EQ(stages[0].questions[4].answers[1].price.Get(), 3000);
    // Answer keys count the stage and the answer from one but the question from zero: stages[4],
    // questions[9], answers[1] is q.5.9_answer.2. Fail keys mix the same way, so stages[2],
    // questions[4] is question.3.4.fail.
    EXPECT_EQ(stages[4].questions[9].answers[1].textKey, "q.5.9_answer.2");
    EXPECT_EQ(stages[2].questions[4].failKey, "question.3.4.fail");
    EXPECT_TRUE(stages[1].questions[3].answers[1].correct);
    EXPECT_FALSE(stages[1].questions[3].answers[0].correct);
    EXPECT_EQ(stages[4].reward.Get(), 250000);
}

TEST_F(CampaignTest, NewGameStaysLockedUntilReloaded)
{
    auto campaign = Open(std::make_shared<State>());
    EXPECT_TRUE(campaign->IsLocked());
    EXPECT_DOUBLE_EQ(campaign->GetSecondsLeft(), Context::kFirstWait);
    EXPECT_DOUBLE_EQ(state->firstTimeTimestamp, kServerTime);

    auto saved = SaveAndLoad();
    // Saving and reading back is what ends the first-time state, not the passing of time: the
    // clock has not moved since the first opening.
    EXPECT_FALSE(saved->firstTime);
    campaign = Open(saved);
    EXPECT_TRUE(campaign->IsLocked()); // the first stage's wait still runs
    calendar->OnTimeReceived(kServerTime + 300.0);
    EXPECT_FALSE(campaign->IsLocked());
    // Without server time nothing opens.
    calendar->OnResumeApplication();
    EXPECT_TRUE(campaign->IsLocked());
}

TEST_F(CampaignTest, BudgetStageFailsWhenThePurseRunsOut)
{
    auto campaign = Open(Unlocked(0));
    QuestionController& controller = *campaign->GetQuestionController();
    Recorder recorder;
    controller.AddHandler(&recorder);
    controller.StartStage();
    EXPECT_EQ(controller.GetPurse()->GetCoins().Get(), 5000);
    // 2000 + 1000 + 100 + 500 + 3000 (alternative win) = 6600 > 5000: out of coins on the fifth answer.
    Play(controller, {1, 1, 1, 1, 1});
    EXPECT_EQ(recorder.events.back(), "failed");
    // Before the fifth answer 5000 - 3600 = 1400 coins are left, and the 3000 of the alternative
    // win cannot be paid, so running out of coins comes before the win.
    EXPECT_EQ(controller.GetAnswerState()->resultKey, "question.fail.1");
    EXPECT_EQ(controller.GetQuestionIndex(), 0);
    EXPECT_EQ(campaign->GetStageIndex(), 0);
    EXPECT_TRUE(reported.empty());
    // The recorder is destroyed before the campaign, being declared after it, and the controller
    // was given its address, so it is taken off first.
    controller.RemoveHandler(&recorder);
}

TEST_F(CampaignTest, AlternativeWinDecidesTheStage)
{
    auto campaign = Open(Unlocked(0));
    QuestionController& controller = *campaign->GetQuestionController();
    controller.StartStage();
    // 500 + 400 + 100 + 500 = 1500, then the 3000 alternative win: 500 left.
    Play(controller, {0, 0, 1, 0, 1});
    EXPECT_EQ(controller.GetAnswerState()->resultKey, "question.win.1");
    // One right answer of five shows that the win comes from the alternative answer and not from
    // the count.
    EXPECT_EQ(controller.GetAnswerState()->rightAnswers, 1);
    // Wrong answers afterwards (questions 7, 8 and 10) no longer matter; 200 coins are left.
    Play(controller, {1, 1, 1, 1, 1});
    EXPECT_EQ(controller.GetPurse()->GetCoins().Get(), 200);
    EXPECT_EQ(controller.GetAnswerState()->resultKey, "question.win.1");
    EXPECT_TRUE(controller.GetAnswerState()->isWon);
    EXPECT_EQ(campaign->GetStageIndex(), 1);
    // The reported number is the won stage counted from one, while GetStageIndex is zero-based and
    // has already moved on; both are 1 here for different stages.
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(campaign->GetSecondsLeft(), Context::kStageWait);
}

TEST_F(CampaignTest, WrongAnswerRulesPerStage)
{
    struct Case
    {
        // Zero-based, so 1 is stage 2 in the comments below.
        int stage;
        std::vector<int> answers;
        const char* result;
        bool completed;
    };
    // The first two rows differ only in their first answer, 1 against 0, so a single wrong choice
    // among ten is enough to lose stage 2.
    const std::vector<Case> cases = {
        // Stage 2 plays on after a wrong answer and fails after the tenth.
        {1, {1, 0, 0, 1, 0, 1, 1, 0, 1, 1}, "question.fail.2", false},
        {1, {0, 0, 0, 1, 0, 1, 1, 0, 1, 1}, "question.win.3", true},
        // Stages 3 to 5 fail at the first wrong answer with its question's key.
        {2, {1, 0, 0, 0, 0}, "question.3.4.fail", false},
        {4, {1, 0, 0, 0, 1, 0, 0, 1, 0, 0}, "question.win.2", true},
    };
    for (const Case& entry : cases)
    {
        auto campaign = Open(Unlocked(entry.stage));
        QuestionController& controller = *campaign->GetQuestionController();
        Recorder recorder;
        controller.AddHandler(&recorder);
        controller.StartStage();
        Play(controller, entry.answers);
        EXPECT_EQ(controller.GetAnswerState()->resultKey, entry.result) << entry.stage;
        EXPECT_EQ(recorder.events.back(), entry.completed ? "completed" : "failed") << entry.stage;
        // The start gives one event and each answer one more, the last being the result: five
        // answers make six events.
        EXPECT_EQ(recorder.events.size(), entry.answers.size() + 1) << entry.stage;
        controller.RemoveHandler(&recorder);
    }
}

TEST_F(CampaignTest, StageRewardIsPaidOnceEvenAcrossAClose)
{
    auto campaign = Open(Unlocked(4));
    QuestionController& controller = *campaign->GetQuestionController();
    controller.StartStage();
    Play(controller, {1, 0, 0, 0, 1, 0, 0, 1, 0, 0});
    // Index 5 is one past the last stage: the stage is already won in the record while its reward
    // still waits in pendingReward.
    ASSERT_EQ(campaign->GetStageIndex(), 5);

    // Closed with the result dialog open: paid at the next opening, once.
    auto saved = SaveAndLoad();
    EXPECT_EQ(saved->pendingReward, 250000);
    campaign = Open(saved);
    EXPECT_EQ(paid, 250000);
    EXPECT_EQ(state->pendingReward, 0);
    EXPECT_TRUE(campaign->IsFinished());
    EXPECT_EQ(campaign->GetStageReward().Get(), 0);
    campaign->TakeStageReward();
    campaign = Open(SaveAndLoad());
    EXPECT_EQ(paid, 250000);

    // With the dialog closed in play, the reward is paid there and not again on a second close.
    paid = 0;
    campaign = Open(Unlocked(3));
    QuestionController& next = *campaign->GetQuestionController();
    next.StartStage();
    Play(next, {1, 0, 0, 1, 1, 1, 0, 1, 0, 0});
    campaign->TakeStageReward();
    campaign->TakeStageReward();
    EXPECT_EQ(paid, 100000);
    EXPECT_EQ(next.GetStageIndex(), 4);
    next.StartStage();
    EXPECT_EQ(next.GetPurse()->GetCoins().Get(), 0);
}

TEST_F(CampaignTest, AStagesRewardAndAVideosCoinsAreSavedAsTheyArePaid)
{
    auto campaign = Open(Unlocked(3));
    QuestionController& controller = *campaign->GetQuestionController();
    controller.StartStage();
    Play(controller, {1, 0, 0, 1, 1, 1, 0, 1, 0, 0});
    campaign->TakeStageReward();
    // paidOnDisk is the total at the latest save, so 100000 here means the save came after the
    // payment, and the record in that same save has no pending reward left.
    EXPECT_EQ(paidOnDisk, 100000);
    const std::shared_ptr<State> taken = State::Load(kiln::Value(disk));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->pendingReward, 0) << "taken";
    EXPECT_EQ(taken->stage, 4);

    campaign->ActivateAds("DC2Coins");
    EXPECT_EQ(paidOnDisk, 105000);

    // Killed after the payments: the game opened from the disk pays neither again.
    campaign = Open(State::Load(kiln::Value(disk)));
    // The counter carries over the reopening, so a repeated reward would make it 205000 and a
    // repeated video 110000.
    EXPECT_EQ(paid, 105000);
    EXPECT_EQ(campaign->GetStageIndex(), 4);
}

TEST_F(CampaignTest, VideosPayAndSkipTheWait)
{
    auto saved = Unlocked(1);
    saved->timestamp = kServerTime + 50000.0;
    saved->firstTimeTimestamp = 5000.0;
    auto campaign = Open(saved);
    EXPECT_GT(campaign->GetSecondsLeft(), 0.0);
    bool done = false;
    campaign->ActivateAdsTimerSkip("DC2RelaxSkip", [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(campaign->GetSecondsLeft(), 0.0);
    // A skip also moves firstTimeTimestamp back by 600 seconds: 5000 - 600 = 4400.
    EXPECT_EQ(state->firstTimeTimestamp, 4400.0);
    campaign->SkipTimer();
    state->firstTimeTimestamp = 300.0;
    campaign->SkipTimer();
    // 300 - 600 would be negative, so the value stops at 10 instead.
    EXPECT_EQ(state->firstTimeTimestamp, 10.0);

    campaign->ActivateAds("DC2Coins");
    EXPECT_EQ(paid, 5000);
    videoRewards = false;
    campaign->ActivateAds("DC2Coins");
    EXPECT_EQ(paid, 5000);
    EXPECT_EQ(placements, (std::vector<std::string>{"DC2RelaxSkip", "DC2Coins", "DC2Coins"}));
}

TEST_F(CampaignTest, RecordFallbacks)
{
    const auto fresh = State::Load(kiln::Value(std::string("x")));
    EXPECT_TRUE(fresh->firstTime);
    EXPECT_EQ(fresh->stage, 0);
    // Each field falls back by itself: a stage of 99 is kept, a map where a number belongs reads
    // as 0, the integer 0 reads as false and a negative reward becomes 0.
    const auto damaged = State::Load(kiln::Value(kiln::ValueMap{
        {"DC2StageKey", kiln::Value(99)},
        {"DC2TimestampKey", kiln::Value(kiln::ValueMap{})},
        {"DC2IsFirstTimeKey", kiln::Value(0)},
        {"DC2PendingRewardKey", kiln::Value(-5)},
    }));
    EXPECT_EQ(damaged->stage, 99);
    EXPECT_EQ(damaged->timestamp, 0.0);
    EXPECT_FALSE(damaged->firstTime);
    EXPECT_EQ(damaged->pendingReward, 0);
    // A stage beyond the catalogue has nothing to play or pay.
    auto campaign = Open(damaged);
    EXPECT_TRUE(campaign->IsFinished());
    campaign->GetQuestionController()->StartStage();
    campaign->GetQuestionController()->Answer(0);
    campaign->TakeStageReward();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(campaign->GetQuestionController()->GetAnswerState()->resultKey, "question.win.2");
}

TEST_F(CampaignTest, UnderADaylightSavingZoneTheNextStageWaitsOneServerDayAcrossAChange)
{
    // Server time only: the device's zone and its changes move nothing.
    const platform::foundation::testing::ScopedTz berlin("Europe/Berlin");
    const struct
    {
        const char* when;
        // Both values are 00:30 UTC on their day, and this zone changes its clock at 01:00 UTC.
        double wonAt;
    } cases[] = {
        {"2024-03-31 01:30 CET, half an hour before the spring change", 1711845000.0},
        {"2024-10-27 02:30 CEST, half an hour before the autumn change", 1729989000.0},
    };
    for (const auto& entry : cases)
    {
        calendar->OnTimeReceived(entry.wonAt);
        auto campaign = Open(Unlocked(3));
        QuestionController& controller = *campaign->GetQuestionController();
        controller.StartStage();
        Play(controller, {1, 0, 0, 1, 1, 1, 0, 1, 0, 0});
        ASSERT_EQ(campaign->GetStageIndex(), 4) << entry.when;
        EXPECT_DOUBLE_EQ(campaign->GetSecondsLeft(), Context::kStageWait) << entry.when;

        // Closed and reopened after the change: the same server second still opens the next stage.
        campaign->TakeStageReward();
        auto saved = SaveAndLoad();
        calendar->OnTimeReceived(entry.wonAt + 3 * 3600.0);
        campaign = Open(saved);
        // 86400 - 10800 = 75600 seconds remain. A wait measured in local clock time would be an
        // hour off here.
        EXPECT_DOUBLE_EQ(campaign->GetSecondsLeft(), Context::kStageWait - 3 * 3600.0) << entry.when;
        // One second before the end a whole second is left, and at the exact end the wait is 0 and
        // the stage open, so the boundary belongs to the open side.
        calendar->OnTimeReceived(entry.wonAt + Context::kStageWait - 1.0);
        EXPECT_DOUBLE_EQ(campaign->GetSecondsLeft(), 1.0) << entry.when;
        calendar->OnTimeReceived(entry.wonAt + Context::kStageWait);
        EXPECT_DOUBLE_EQ(campaign->GetSecondsLeft(), 0.0) << entry.when;
        EXPECT_FALSE(campaign->IsLocked()) << entry.when;
    }
}

} // namespace
} // namespace Velmora::DailyChallenge2
