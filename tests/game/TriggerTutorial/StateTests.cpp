/*
 * Checks how finished tutorial stages are read from and written to a stored record, how a running
 * progress reports to its handlers, and how save requests are merged. The load cases run from one
 * table, each reduced to three booleans so that a failure shows the whole result. The progress
 * tests compare an ordered text log, so both the events and their order count. The save tests turn
 * a hand-driven scheduler, which makes the moment of each write exact.
 */
#include "game/Storage/Storage.h"
#include "game/TriggerTutorial/CoalescedSave.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/State.h"
#include "tests/game/TriggerTutorial/ManualScheduler.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::TriggerTutorial
{
namespace
{

using Flags = std::array<bool, 3>;

// The order here fixes what each position in an expected Flags value means: TransportSell,
// Business, Collection.
Flags FlagsOf(const State& state)
{
    return {state.IsFinished(Stage::TransportSell), state.IsFinished(Stage::Business),
            state.IsFinished(Stage::Collection)};
}

// Wraps the members as the dictionary form of the record; the table writes out the single-value
// form itself.
kiln::ValueMap Stages(kiln::ValueMap members)
{
    return kiln::ValueMap{{"TutorialV5FinishedStages", kiln::Value(std::move(members))}};
}

struct LoadCase
{
    const char* name;
    kiln::ValueMap record;
    Flags expected;
};

TEST(TriggerTutorialState, LoadsEveryStoredFormAndFallsBackOnDamage)
{
    // Text is judged differently by place: an empty text as the single value finishes all three
    // stages, while an empty text as a member leaves its stage unfinished. A member text "0" still
    // counts as true, because only emptiness matters. One unreadable member discards the whole
    // dictionary, so Business stays false although its own value is true. For the older trigger
    // record the key alone is enough: its value is empty, yet it outweighs the false stored under
    // the newer key.
    const std::vector<LoadCase> cases = {
        {"empty record", {}, {false, false, false}},
        {"single true", {{"TutorialV5FinishedStages", kiln::Value(true)}}, {true, true, true}},
        {"single zero", {{"TutorialV5FinishedStages", kiln::Value(0)}}, {false, false, false}},
        {"single number", {{"TutorialV5FinishedStages", kiln::Value(2.5)}}, {true, true, true}},
        {"single empty text", {{"TutorialV5FinishedStages", kiln::Value("")}}, {true, true, true}},
        {"vector ignored",
         {{"TutorialV5FinishedStages", kiln::Value(kiln::ValueVector{})}},
         {false, false, false}},
        {"named stages",
         Stages({{"Business", kiln::Value(true)}, {"Garage", kiln::Value(false)}}),
         {false, true, false}},
        {"numbers and texts",
         Stages({{"TransportSell", kiln::Value(1)}, {"Collection", kiln::Value("yes")}}),
         {true, false, true}},
        {"member texts true only when not empty",
         Stages({{"TransportSell", kiln::Value("")},
                 {"Business", kiln::Value("0")},
                 {"Collection", kiln::Value("")}}),
         {false, true, false}},
        {"members all empty texts",
         Stages({{"TransportSell", kiln::Value("")},
                 {"Business", kiln::Value("")},
                 {"Collection", kiln::Value("")}}),
         {false, false, false}},
        {"one unreadable member",
         Stages({{"Business", kiln::Value(true)}, {"Collection", kiln::Value(kiln::ValueMap{})}}),
         {false, false, false}},
        {"older trigger record",
         {{"TriggerTutorialFinishedStages", kiln::Value()}, {"TutorialV5FinishedStages", kiln::Value(false)}},
         {true, true, true}},
        {"older version 4 record", {{"TutorialV4FinishedStages", kiln::Value(0)}}, {true, true, true}},
        {"oldest record changes nothing",
         {{"TutorialFinishedStages", kiln::Value(true)}},
         {false, false, false}},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The result is dereferenced unchecked, so Load has to return an object for each record in
        // the table, the empty and damaged ones included.
        EXPECT_EQ(FlagsOf(*State::Load(c.record)), c.expected);
    }
}

TEST(TriggerTutorialState, SavesEveryStageAndReadsItBack)
{
    State state;
    state.SetFinished(Stage::Collection, true);
    // The value 7 names no stage. Setting it must neither fail nor add a member, which the size of
    // 3 below confirms.
    state.SetFinished(static_cast<Stage>(7), true);
    const kiln::ValueMap document = Storage::MakeDocument(state);
    // An assertion that stops the test, since the lookups that follow make sense only if the
    // single key was written.
    ASSERT_EQ(document.size(), 1u);
    const auto& stages = Storage::Get(document, "TutorialV5FinishedStages").asValueMap();
    ASSERT_EQ(stages.size(), 3u);
    // Unfinished stages are written as explicit false members and not left out.
    EXPECT_FALSE(Storage::Get(stages, "TransportSell").asBool());
    EXPECT_FALSE(Storage::Get(stages, "Business").asBool());
    EXPECT_TRUE(Storage::Get(stages, "Collection").asBool());
    EXPECT_EQ(FlagsOf(*State::Load(document)), (Flags{false, false, true}));
    EXPECT_TRUE(state.HasUnfinishedStages());
    state.MarkAllFinished();
    EXPECT_FALSE(state.HasUnfinishedStages());
}

TEST(TriggerTutorialState, StageNamesRoundTrip)
{
    for (Stage stage : kAllStages)
        EXPECT_EQ(ParseStage(GetStageName(stage)), stage);
    // Names are matched with their case, so the lower-case form is no stage.
    EXPECT_EQ(ParseStage("business"), std::nullopt);
    // The first value past the last stage gets an empty name instead of a read beyond the names.
    EXPECT_EQ(GetStageName(static_cast<Stage>(3)), "");
}

// Records what the progress tells, as "started Business", "finished Business", "cleared Business".
class StageLog : public IStageHandler
{
public:
    void OnStageStarted(Stage stage) override { Add("started", stage); }
    void OnStageFinished(Stage stage) override { Add("finished", stage); }
    void OnStageCleared(Stage stage) override { Add("cleared", stage); }

    std::vector<std::string> lines;
    std::function<void()> onEvent;

private:
    void Add(const char* what, Stage stage)
    {
        // The entry is stored before the hook runs, so a hook that looks at the log already finds
        // the current event.
        lines.push_back(std::string(what) + " " + std::string(GetStageName(stage)));
        // Calling an empty std::function throws, and most tests here set no hook.
        if (onEvent)
            onEvent();
    }
};

TEST(TriggerTutorialProgress, FinishingEndsOnlyItsOwnRunningStage)
{
    State state;
    state.SetFinished(Stage::TransportSell, true);
    Progress progress(state);
    StageLog log;
    progress.AddHandler(&log);
    EXPECT_TRUE(progress.IsFinished(Stage::TransportSell));

    progress.SetRunningStage(Stage::Collection);
    EXPECT_TRUE(progress.IsRunning());
    // Business finishes while Collection runs. The handlers hear of it, but the running stage must
    // stay.
    progress.SetFinishState(Stage::Business);
    EXPECT_TRUE(progress.IsFinished(Stage::Business));
    EXPECT_EQ(progress.GetRunningStage(), Stage::Collection);

    progress.SetFinishState(Stage::Collection);
    EXPECT_EQ(progress.GetRunningStage(), std::nullopt);
    EXPECT_FALSE(progress.IsRunning());
    // All three are finished by now: TransportSell came from the state, the other two were
    // finished above.
    EXPECT_FALSE(progress.HasUnfinishedStages());
    // Finishing a finished stage again is not filtered out; it accounts for the second "finished
    // Collection" in the log.
    progress.SetFinishState(Stage::Collection);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"started Collection", "finished Business",
                                                   "finished Collection", "finished Collection"}));
}

TEST(TriggerTutorialProgress, ClearingTheRunningStageTellsTheHandlers)
{
    Progress progress;
    StageLog log;
    progress.AddHandler(&log);
    // Nothing is running yet, so there is nothing to clear and no handler is told.
    progress.SetRunningStage(std::nullopt);
    EXPECT_TRUE(log.lines.empty());
    progress.SetRunningStage(Stage::Business);
    progress.SetRunningStage(std::nullopt);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"started Business", "cleared Business"}));
    EXPECT_FALSE(progress.IsRunning());
}

TEST(TriggerTutorialProgress, OutOfRangeStagesAreIgnoredAndFinishingRequestsASave)
{
    Progress progress;
    int saves = 0;
    progress.SetSaveRequest([&saves] { ++saves; });
    StageLog log;
    progress.AddHandler(&log);
    // The values 3 and -1 lie just past each end of the range, so both bounds are tested. Neither
    // may reach the handlers or request a save.
    progress.SetFinishState(static_cast<Stage>(3));
    progress.SetRunningStage(static_cast<Stage>(-1));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(saves, 0);
    // A stage outside the range reads as finished, although the call that tried to finish it was
    // ignored.
    EXPECT_TRUE(progress.IsFinished(static_cast<Stage>(3)));
    progress.SetFinishState(Stage::Business);
    EXPECT_EQ(saves, 1);
}

TEST(TriggerTutorialProgress, AHandlerAddedDuringANotificationWaitsForTheNext)
{
    Progress progress;
    StageLog first;
    StageLog late;
    // Adds a handler while the progress is going through its handlers. The newcomer must not hear
    // the event in progress.
    first.onEvent = [&] { progress.AddHandler(&late); };
    progress.AddHandler(&first);
    progress.SetRunningStage(Stage::TransportSell);
    EXPECT_TRUE(late.lines.empty());
    // Without this the next event would add the late handler a second time.
    first.onEvent = nullptr;
    progress.SetFinishState(Stage::TransportSell);
    EXPECT_EQ(late.lines, (std::vector<std::string>{"finished TransportSell"}));
}

TEST(TriggerTutorialSave, TheRequestsOfOneFrameMakeOneSaveOnTheNextTurn)
{
    auto scheduler = std::make_shared<Testing::ManualScheduler>();
    int saves = 0;
    CoalescedSave save(scheduler, [&saves] { ++saves; });
    Progress progress;
    // The request refers to the save object by reference; that object is declared before the
    // progress and so outlives it.
    progress.SetSaveRequest([&save] { save.Request(); });

    // Every stage finished in one frame: nothing is written until the frame is over, then once.
    for (Stage stage : kAllStages)
        progress.SetFinishState(stage);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(save.IsPending());
    scheduler->Turn();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(save.IsPending());
    scheduler->Turn();
    EXPECT_EQ(saves, 1) << "no request, no save";

    // A later frame's request is a save of its own; one made by the save itself waits for the next turn.
    bool again = true;
    // The callback names the object being constructed. That works because it runs only on a later
    // turn, when construction is complete.
    CoalescedSave chained(scheduler,
                          [&]
                          {
                              ++saves;
                              // True on the first run only, so the chain ends after one further
                              // request.
                              if (std::exchange(again, false))
                                  chained.Request();
                          });
    chained.Request();
    scheduler->Turn();
    EXPECT_EQ(saves, 2);
    // The request made inside the save must survive the end of that save. The total goes from 1 to
    // 2 on this turn and to 3 on the next.
    EXPECT_TRUE(chained.IsPending());
    scheduler->Turn();
    EXPECT_EQ(saves, 3);
    // One request from the test and one from the callback, in different turns, so nothing was
    // merged and both counts are 2.
    EXPECT_EQ(chained.GetRequestCount(), 2);
    EXPECT_EQ(chained.GetSaveCount(), 2);
}

TEST(TriggerTutorialSave, WithoutASchedulerEachRequestSavesAtOnceAndAPendingSaveGoesWithItsOwner)
{
    int saves = 0;
    // With no scheduler there is no later turn to wait for, so two requests give two saves.
    CoalescedSave direct(nullptr, [&saves] { ++saves; });
    direct.Request();
    direct.Request();
    EXPECT_EQ(saves, 2);

    auto scheduler = std::make_shared<Testing::ManualScheduler>();
    {
        // Destroyed at the end of the block with its request still waiting. The turn that follows
        // must not call into it, so the total stays 2.
        CoalescedSave dropped(scheduler, [&saves] { ++saves; });
        dropped.Request();
    }
    scheduler->Turn();
    EXPECT_EQ(saves, 2);
    // With no save function a request is dropped at once and does not stay pending.
    CoalescedSave nothing(scheduler, nullptr);
    nothing.Request();
    EXPECT_FALSE(nothing.IsPending());
}

} // namespace
} // namespace Velmora::TriggerTutorial
