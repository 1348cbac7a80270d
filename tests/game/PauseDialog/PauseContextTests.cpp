// The game's speed: what each change does to the days, the interstitial block, the reporter and the
// handlers; the pause saved with the game and taken up when it opens again.
#include "game/PauseDialog/Context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Ads/Cooldown.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Settings.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Statistics/IGameReporter.h"
#include "game/Storage/Storage.h"
#include "tests/game/Ads/AdsFakes.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace Velmora::PauseDialog
{
namespace
{

// Records every call as a word: "pause", "resume", "interval 0.1".
class RecordingExecutor : public ILoopExecutor
{
public:
    void Pause() override { calls.push_back("pause"); }
    void Resume() override { calls.push_back("resume"); }
    void SetInterval(float secondsPerDay) override
    {
        // std::to_string writes six decimals, so three characters are enough to tell the speeds
        // apart: 0.1f becomes "0.100000" and is kept as "0.1", 1.0f is kept as "1.0".
        calls.push_back("interval " + std::to_string(secondsPerDay).substr(0, 3));
    }
    std::vector<std::string> calls;
};

// Does nothing; the fakes below hear the calls they count.
class QuietGameReporter : public Statistics::IGameReporter
{
public:
    void ReportCharacterCreated(const Statistics::CharacterSnapshot&, CharacterModel, bool) override {}
    void ReportTutorialStep(std::string, bool) override {}
    void ReportNewAge(const Statistics::CharacterSnapshot&) override {}
    void ReportNewJob(const Statistics::CharacterSnapshot&) override {}
    void ReportItemBought(const Statistics::CharacterSnapshot&, std::string_view, ItemCategory) override {}
    void ReportGameOver(const Statistics::CharacterSnapshot&, Statistics::GameOverReason) override {}
    void ReportCollectionItem(std::string_view, int, bool) override {}
    void ReportCollectionComplete() override {}
    void ReportInvest(std::string_view, bool) override {}
    void ReportDepositPut(int, double, double) override {}
    void ReportDepositTake(int, double, double) override {}
    void ReportBusiness(int) override {}
    void ReportBusinessManager(int, bool) override {}
    void ReportEndGame(int) override {}
    void ReportVictory(int, bool) override {}
    void ReportTimeStop(bool) override {}
};

class TimeStopReporter : public QuietGameReporter
{
public:
    void ReportTimeStop(bool stop) override { stops.push_back(stop ? "stop" : "go"); }
    std::vector<std::string> stops;
};

class StatusRecorder : public IPauseHandler
{
public:
    void OnTimeStatusChanged(TimeStatus status) override { heard.push_back(status); }
    std::vector<TimeStatus> heard;
};

// The fixture shares its fakes with the contexts that Make builds, so the calls and the block
// count can still be read after a context is gone.
class PauseContextTest : public ::testing::Test
{
protected:
    // Sets the pause flag on the record itself, which lets a test start from a game saved as
    // paused without going through a Context.
    std::shared_ptr<FullVersion::GameState> NewRecord(bool paused = false)
    {
        FullVersion::GameState::NewGame game;
        game.character = std::make_shared<FullVersion::CharacterInfo>(CharacterModel::Jordan, "Ada", "en");
        game.modelState = application->GetSettings()->CreateState({9, 2, 2023});
        game.number = 1;
        game.id = "1";
        auto record = std::make_shared<FullVersion::GameState>(std::move(game));
        record->SetPaused(paused);
        return record;
    }

    // The record is shared, not copied: a test that keeps its own pointer can save it after the
    // context has changed it.
    std::unique_ptr<Context> Make(std::shared_ptr<FullVersion::GameState> record)
    {
        Context::Services services;
        // The purchases and the video action that the dialog uses stay unset, since changing the
        // speed needs neither.
        services.executor = executor;
        services.interstitials = interstitials;
        services.reporter = reporter;
        return std::make_unique<Context>(std::move(services), std::move(record));
    }

    std::shared_ptr<Game::ApplicationContext> application = std::make_shared<Game::ApplicationContext>(
        Testing::MakeSettingsContext(), std::make_shared<RemoteCalendar>());
    std::shared_ptr<RecordingExecutor> executor = std::make_shared<RecordingExecutor>();
    std::shared_ptr<Ads::Testing::ManualTime> time = std::make_shared<Ads::Testing::ManualTime>();
    std::shared_ptr<Ads::InterstitialExecutor> interstitials = std::make_shared<Ads::InterstitialExecutor>(
        std::make_shared<Ads::Testing::FakeInterstitial>(),
        std::make_shared<Ads::CooldownManager>(time, std::nullopt, std::nullopt));
    std::shared_ptr<TimeStopReporter> reporter = std::make_shared<TimeStopReporter>();
};

// The rows cover all six moves between the three statuses. A pause is one pause call, one "stop"
// and one block, and leaving it gives the pause and the block back. Speed-up reports nothing,
// whether it is entered from play or from pause, while each return to play reports "go". Pausing
// from speed-up sends no interval.
TEST_F(PauseContextTest, EachChangeDrivesTheDaysTheBlockAndTheReporter)
{
    // One row is one change: the status to set, the exact calls it alone should cause, and the
    // block count it leaves. The order of rows matters, as each starts from the status the row
    // before it left.
    struct Step
    {
        TimeStatus to;
        std::vector<std::string> calls;
        std::vector<std::string> stops;
        int blocks;
    };
    // From Play: through every transition the player can make, and back.
    const std::vector<Step> steps = {
        {TimeStatus::Pause, {"pause"}, {"stop"}, 1},
        {TimeStatus::Play, {"resume"}, {"go"}, 0},
        {TimeStatus::SpeedUp, {"interval 0.1"}, {}, 0},
        {TimeStatus::Play, {"interval 1.0"}, {"go"}, 0},
        {TimeStatus::Pause, {"pause"}, {"stop"}, 1},
        {TimeStatus::SpeedUp, {"resume", "interval 0.1"}, {}, 0},
        {TimeStatus::Pause, {"pause"}, {"stop"}, 1},
    };
    std::unique_ptr<Context> context = Make(NewRecord());
    // The first row expects to leave Play, so with another opening status the rows would mean
    // nothing.
    ASSERT_EQ(context->GetStatus(), TimeStatus::Play);
    for (const Step& step : steps)
    {
        // Cleared so that each row sees only its own calls. The block count is a running total and
        // is not cleared: 0 after a pause shows that the block was given back.
        executor->calls.clear();
        reporter->stops.clear();
        context->SetState(step.to);
        // Adds the target status as a number to a failure message, since the checks below read the
        // same for each row.
        SCOPED_TRACE(static_cast<int>(step.to));
        EXPECT_EQ(context->GetStatus(), step.to);
        EXPECT_EQ(context->IsPaused(), step.to == TimeStatus::Pause);
        EXPECT_EQ(executor->calls, step.calls);
        EXPECT_EQ(reporter->stops, step.stops);
        EXPECT_EQ(interstitials->GetBlockCount(), step.blocks);
    }
}

TEST_F(PauseContextTest, TheCurrentStatusAgainChangesNothing)
{
    std::unique_ptr<Context> context = Make(NewRecord());
    StatusRecorder recorder;
    context->AddHandler(&recorder);
    // Five calls but two changes: the first Play is the opening status, and the second Pause and
    // the second SpeedUp repeat the call before.
    for (TimeStatus status :
         {TimeStatus::Play, TimeStatus::Pause, TimeStatus::Pause, TimeStatus::SpeedUp, TimeStatus::SpeedUp})
        context->SetState(status);
    // One pause taken and one given back: the executor's count is balanced.
    EXPECT_EQ(executor->calls, (std::vector<std::string>{"pause", "resume", "interval 0.1"}));
    // The days run again after the move to speed-up, yet no "go" is reported for it.
    EXPECT_EQ(reporter->stops, std::vector<std::string>{"stop"});
    EXPECT_EQ(recorder.heard, (std::vector<TimeStatus>{TimeStatus::Pause, TimeStatus::SpeedUp}));
    EXPECT_EQ(interstitials->GetBlockCount(), 0);
    // Locals are destroyed in reverse order, so the recorder would go before the context. It is
    // taken out first, or the context would be left with a dangling pointer.
    context->RemoveHandler(&recorder);
}

TEST_F(PauseContextTest, HandlersHearTheNewStatusAfterTheInterstitialBlock)
{
    std::unique_ptr<Context> context = Make(NewRecord());
    // Reads the block count from inside the notification, because a check after SetState could not
    // tell which of the two came first.
    struct BlockReader : IPauseHandler
    {
        void OnTimeStatusChanged(TimeStatus) override { blocks.push_back(interstitials->GetBlockCount()); }
        Ads::InterstitialExecutor* interstitials = nullptr;
        std::vector<int> blocks;
    } reader;
    reader.interstitials = interstitials.get();
    context->AddHandler(&reader);
    context->SetState(TimeStatus::Pause);
    context->SetState(TimeStatus::Play);
    // 1 on the pause and 0 on the play. Told before the block changed, the handler would have read
    // 0 and then 1.
    EXPECT_EQ(reader.blocks, (std::vector<int>{1, 0}));
    context->RemoveHandler(&reader);
}

TEST_F(PauseContextTest, ThePauseIsSavedAndTakenUpWhenTheGameOpens)
{
    // Declared outside the block, so that only the saved document carries the pause over to the
    // reopened game.
    kiln::ValueMap document;
    {
        std::shared_ptr<FullVersion::GameState> record = NewRecord();
        std::unique_ptr<Context> context = Make(record);
        context->SetState(TimeStatus::Pause);
        // Written while the context is still alive and paused, so the flag has to come from
        // SetState and not from the context's end.
        Storage::WriteState(*record, document);
        EXPECT_TRUE(document.at("PauseGameKey").asBool());
    }
    // The context that went while paused gave its block back.
    EXPECT_EQ(interstitials->GetBlockCount(), 0);

    std::shared_ptr<FullVersion::GameState> reopened = FullVersion::GameState::Load(document);
    ASSERT_NE(reopened, nullptr);
    // Both contexts use this executor. Clearing it leaves only what opening the saved game does.
    executor->calls.clear();
    reporter->stops.clear();
    // No SetState follows: the constructor itself reads the record's flag and takes the pause and
    // the block.
    std::unique_ptr<Context> context = Make(reopened);
    EXPECT_EQ(context->GetStatus(), TimeStatus::Pause);
    EXPECT_EQ(executor->calls, std::vector<std::string>{"pause"});
    EXPECT_EQ(interstitials->GetBlockCount(), 1);
    EXPECT_FALSE(interstitials->IsAvailable());
}

TEST_F(PauseContextTest, ASpedUpGameIsSavedAsPlaying)
{
    // Starts paused, so the flag has to go from true to false. From a playing record the check
    // below would pass even if speed-up never touched it.
    std::shared_ptr<FullVersion::GameState> record = NewRecord(true);
    std::unique_ptr<Context> context = Make(record);
    context->SetState(TimeStatus::SpeedUp);
    kiln::ValueMap document;
    Storage::WriteState(*record, document);
    EXPECT_FALSE(document.at("PauseGameKey").asBool());
}

TEST(AggregateGameReporterTest, EveryMemberGetsTheWholeCallInOrder)
{
    struct Consuming : QuietGameReporter
    {
        // Moves the string out of its parameter, so an aggregate that moved its own string into
        // the first member would leave the second with a moved-from one.
        void ReportTutorialStep(std::string step, bool) override { steps->push_back(std::move(step)); }
        void ReportNewAge(const Statistics::CharacterSnapshot& character) override
        {
            steps->push_back(std::to_string(character.age));
        }
        // Points to the test's own vector, which both members share, so the entries stand in the
        // order of the calls. It must be set before the first report.
        std::vector<std::string>* steps = nullptr;
    };
    std::vector<std::string> steps;
    auto first = std::make_shared<Consuming>();
    auto second = std::make_shared<Consuming>();
    first->steps = &steps;
    second->steps = &steps;
    // The null entry must be passed over without keeping the call from the member after it.
    Statistics::AggregateGameReporter aggregate{first, nullptr, second};
    aggregate.ReportTutorialStep("Intro", false);
    // The second value is the age, written as "42". Both members have the step before either hears
    // the age.
    aggregate.ReportNewAge({1, 42, "", 0});
    EXPECT_EQ(steps, (std::vector<std::string>{"Intro", "Intro", "42", "42"}));
}

} // namespace
} // namespace Velmora::PauseDialog
