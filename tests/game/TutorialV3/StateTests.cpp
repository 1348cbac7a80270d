/*
 * Checks how the tutorial remembers its stages, from names to stored record to live progress.
 * State reads the finished stages from a dictionary and writes them back, and must cope with older
 * and damaged records. Progress works on such stages at run time: it holds the running stage and
 * its mark, asks for saves, and tells its handlers what happened. StageLog records those calls as
 * text lines, so a test can compare a whole sequence of events, including their order.
 */
#include "game/Storage/Storage.h"
#include "game/Tutorial/MainTutorialState.h"
#include "game/TutorialV3/Progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::TutorialV3
{
namespace
{

// The finished stages by name, in stage order.
std::vector<std::string> FinishedOf(const State& state)
{
    std::vector<std::string> names;
    for (Stage stage : GetStageOrder())
        if (state.IsFinished(stage))
            names.emplace_back(ToString(stage));
    return names;
}

// What a record must give when it counts as the whole tutorial done.
std::vector<std::string> AllStages()
{
    std::vector<std::string> names;
    for (Stage stage : GetStageOrder())
        names.emplace_back(ToString(stage));
    return names;
}

// Wraps stage names and flags under the current record's key, the form that State also writes.
kiln::ValueMap Stages(kiln::ValueMap members)
{
    return kiln::ValueMap{{"TutorialV4FinishedStages", kiln::Value(std::move(members))}};
}

TEST(TutorialV3Stage, NamesOrderAndItems)
{
    for (Stage stage : GetStageOrder())
        EXPECT_EQ(ToStage(ToString(stage)), stage) << ToString(stage);
    // "Story" is a second name for Start that is accepted when reading; writing gives "Start", so
    // the round trip above never yields it.
    EXPECT_EQ(ToStage("Story"), Stage::Start);
    EXPECT_EQ(ToStage("Slots"), Stage::Slots);
    // Names are matched with their letter case, and an unknown or empty one gives no stage instead
    // of a default.
    EXPECT_EQ(ToStage("start"), std::nullopt);
    EXPECT_EQ(ToStage(""), std::nullopt);
    // The fourteen stages have the values 0 to 13, so 14 is the first invalid one. It gives an
    // empty string, not a null pointer.
    EXPECT_STREQ(ToString(static_cast<Stage>(14)), "");

    const auto& order = GetStageOrder();
    EXPECT_EQ(order.front(), Stage::Start);
    EXPECT_EQ(order.back(), Stage::Ending);
    EXPECT_EQ(order[2], Stage::Job1Get);
    EXPECT_EQ(order[8], Stage::Happy);

    EXPECT_EQ(FindItemStage("Job1.2"), Stage::Job2Get);
    EXPECT_EQ(FindItemStage("Happiness1"), Stage::Happy);
    EXPECT_EQ(FindItemStage("Job1.3"), std::nullopt);
    EXPECT_EQ(GetStageItem(Stage::Collection), "Collection1");
    // A stage without an item gives an empty name, while looking up an unknown item above gives no
    // stage at all.
    EXPECT_EQ(GetStageItem(Stage::Slots), "");
}

// A stored dictionary and what loading must make of it. Only rows with a record of another version
// set old.
struct LoadCase
{
    const char* name;
    kiln::ValueMap dictionary;
    std::vector<std::string> finished;
    bool old = false;
};

// A record under another version's key means that the player is an old one: its presence alone
// finishes every stage, whatever it holds. The rows use a null value, an empty map and a zero to
// show it, and the version 3 row wins even over a current record that says false.
TEST(TutorialV3State, LoadsEveryStoredFormAndFallsBackOnDamage)
{
    // Under the current key a single value stands for all stages: true finishes all, 0 none, and
    // the text "no" still counts as true. In a map, each known name is read as a flag and unknown
    // names are skipped, but one member that is a vector discards the whole record, even the Start
    // that was true. A vector or an integer-keyed map in place of the record reads as nothing
    // finished.
    const std::vector<LoadCase> cases = {
        {"no record", {}, {}},
        {"single true", {{"TutorialV4FinishedStages", kiln::Value(true)}}, AllStages()},
        {"single zero", {{"TutorialV4FinishedStages", kiln::Value(0)}}, {}},
        {"single text", {{"TutorialV4FinishedStages", kiln::Value("no")}}, AllStages()},
        {"two stages",
         Stages({{"Start", kiln::Value(true)},
                 {"Accommodation", kiln::Value(true)},
                 {"Food", kiln::Value(false)}}),
         {"Start", "Accommodation"}},
        {"story names the start", Stages({{"Story", kiln::Value(true)}}), {"Start"}},
        {"unknown names ignored",
         Stages({{"Start", kiln::Value(1)}, {"Garage", kiln::Value(true)}}),
         {"Start"}},
        {"one vector spoils the record",
         Stages({{"Start", kiln::Value(true)}, {"Food", kiln::Value(kiln::ValueVector{})}}),
         {}},
        {"vector ignored",
         {{"TutorialV4FinishedStages", kiln::Value(kiln::ValueVector{kiln::Value(true)})}},
         {}},
        {"integer-keyed map ignored",
         {{"TutorialV4FinishedStages", kiln::Value(kiln::ValueMapIntKey{{0, kiln::Value(true)}})}},
         {}},
        {"version 3 record",
         {{"TutorialV3FinishedStages", kiln::Value()}, {"TutorialV4FinishedStages", kiln::Value(false)}},
         AllStages(),
         true},
        {"oldest record", {{"TutorialFinishedStages", kiln::Value(kiln::ValueMap{})}}, AllStages(), true},
        {"version 5 record", {{"TutorialV5FinishedStages", kiln::Value(0)}}, AllStages(), true},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto state = State::Load(c.dictionary);
        EXPECT_EQ(FinishedOf(*state), c.finished);
        EXPECT_EQ(state->IsOldTutorial(), c.old);
        // The tutorial is active until all fourteen stages are finished, so an unreadable record
        // starts it from the beginning.
        EXPECT_EQ(state->IsActive(), c.finished.size() != GetStageOrder().size());
    }
}

TEST(TutorialV3State, SavesEveryStageReplacingAnyEarlierValue)
{
    const auto state = State::Load(Stages({{"Start", kiln::Value(true)}}));
    // The key holds a number at first, which Save must replace with a map, while the unrelated
    // entry has to survive.
    kiln::ValueMap dictionary{{"TutorialV4FinishedStages", kiln::Value(7)}, {"Other", kiln::Value(1)}};
    state->Save(dictionary);
    const kiln::ValueMap& stages = Storage::Get(dictionary, "TutorialV4FinishedStages").asValueMap();
    // Unfinished stages are written too, as false, so the map always has fourteen members.
    ASSERT_EQ(stages.size(), 14u);
    for (Stage stage : GetStageOrder())
    {
        const kiln::Value& flag = Storage::Get(stages, ToString(stage));
        // The type is checked first because asBool also converts numbers and text, which would
        // hide a flag stored in another form.
        ASSERT_EQ(flag.getType(), kiln::Value::Bool) << ToString(stage);
        EXPECT_EQ(flag.asBool(), stage == Stage::Start) << ToString(stage);
    }
    EXPECT_EQ(Storage::Get(dictionary, "Other").asInt(), 1);
    EXPECT_EQ(FinishedOf(*State::Load(dictionary)), std::vector<std::string>{"Start"});
}

TEST(TutorialV3State, TheMonthSkipIsRememberedAndAbsentInOldRecords)
{
    // A record without the entry reads as not skipped.
    EXPECT_FALSE(State::Load(Stages({{"Start", kiln::Value(true)}}))->WereMonthsSkipped());
    State state;
    state.SetMonthsSkipped(true);
    EXPECT_TRUE(State::Load(Storage::MakeDocument(state))->WereMonthsSkipped());
}

// Records what the progress tells, as "started Food", "finished Food", "cleared Food", "tag Food.1".
class StageLog : public IStageHandler
{
public:
    void OnStageStarted(Stage stage) override { Add("started ", ToString(stage)); }
    void OnStageFinished(Stage stage) override { Add("finished ", ToString(stage)); }
    void OnStageCleared(Stage stage) override { Add("cleared ", ToString(stage)); }
    void OnStatisticTag(const std::string& tag) override { Add("tag ", tag); }

    std::vector<std::string> lines;
    // Optional. It runs inside the notification, which lets a test change the handler list while
    // the list is being walked.
    std::function<void()> onEvent;

private:
    // The line is stored before onEvent runs, so lines stay in the order of the calls even if the
    // action causes further events.
    void Add(const char* what, const std::string& name)
    {
        lines.push_back(what + name);
        // Calling an empty std::function would throw, and most tests leave it unset.
        if (onEvent)
            onEvent();
    }
};

TEST(TutorialV3Progress, StartingFinishingAndClearingTellTheHandlers)
{
    State state;
    state.SetFinished(Stage::Start, true);
    Progress progress(state);
    int saves = 0;
    progress.SetSaveRequest([&saves] { ++saves; });
    StageLog log;
    progress.AddHandler(&log);
    EXPECT_TRUE(progress.IsStageFinished(Stage::Start));
    EXPECT_FALSE(progress.IsStageFinished(Stage::Food));

    progress.SetRunningStage(Stage::Food);
    progress.SetStageMark(true);
    EXPECT_TRUE(progress.IsRunning());
    // Another stage finishing leaves the running one alone.
    progress.SetFinishState(Stage::Clothes);
    EXPECT_EQ(progress.GetRunningStage(), Stage::Food);
    EXPECT_TRUE(progress.GetStageMark());
    // Finishing the running stage also ends its run. The handlers get "finished Food" but no
    // "cleared Food".
    progress.SetFinishState(Stage::Food);
    EXPECT_EQ(progress.GetRunningStage(), std::nullopt);
    EXPECT_FALSE(progress.IsRunning());
    // One save request for each of the two finished stages; starting a stage and setting the mark
    // ask for none.
    EXPECT_EQ(saves, 2);

    // Nothing is running here, so this clears nothing and leaves no line in the log.
    progress.SetRunningStage(std::nullopt);
    progress.SetRunningStage(Stage::Shop);
    progress.SetStageMark(true);
    // Clearing a stage that is still running tells the handlers and drops its mark with it.
    progress.SetRunningStage(std::nullopt);
    EXPECT_FALSE(progress.GetStageMark());
    // An empty tag isn't passed on to the handlers.
    progress.SendStatisticTag("");
    progress.SendStatisticTag("Shop.1");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"started Food", "finished Clothes", "finished Food",
                                                   "started Shop", "cleared Shop", "tag Shop.1"}));
}

TEST(TutorialV3Progress, OutOfRangeValuesAreIgnoredAndReadAsFinished)
{
    Progress progress;
    StageLog log;
    progress.AddHandler(&log);
    // One past the last stage, then one before the first: both are dropped without a notification.
    progress.SetFinishState(static_cast<Stage>(14));
    progress.SetRunningStage(static_cast<Stage>(-1));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(progress.IsRunning());
    // Code that asks whether a stage is still to be done thus gets a no for a value that is no
    // stage.
    EXPECT_TRUE(progress.IsStageFinished(static_cast<Stage>(20)));
    EXPECT_TRUE(progress.IsStageFinished(static_cast<Stage>(-3)));
}

TEST(TutorialV3Progress, ActiveUntilEveryStageIsFinished)
{
    Progress progress;
    for (Stage stage : GetStageOrder())
    {
        // Asked before each finish, so the last pass shows that thirteen finished stages still
        // leave the tutorial active.
        EXPECT_TRUE(progress.IsActive()) << ToString(stage);
        progress.SetFinishState(stage);
    }
    EXPECT_FALSE(progress.IsActive());
}

TEST(TutorialV3Progress, AHandlerAddedOrRemovedDuringANotificationFollowsTheList)
{
    Progress progress;
    StageLog first;
    StageLog second;
    StageLog late;
    // During the first handler's call one handler joins the list and the next in line leaves it.
    first.onEvent = [&]
    {
        progress.AddHandler(&late);
        progress.RemoveHandler(&second);
    };
    progress.AddHandler(&first);
    progress.AddHandler(&second);
    progress.SetRunningStage(Stage::Start);
    // The newcomer isn't told of the event during which it was added, and the removed one is
    // skipped although its turn was still to come.
    EXPECT_TRUE(late.lines.empty());
    EXPECT_TRUE(second.lines.empty());
    // Without this, the next event would add the late handler again.
    first.onEvent = nullptr;
    progress.SetFinishState(Stage::Start);
    EXPECT_EQ(late.lines, (std::vector<std::string>{"finished Start"}));
}

TEST(TutorialV3Progress, AListenerActionRunsOnEachStartOfItsStage)
{
    const auto progress = std::make_shared<Progress>();
    int runs = 0;
    {
        ProgressListenerAction action(progress, Stage::DailyBonus, [&runs] { ++runs; });
        progress->SetRunningStage(Stage::Shop);
        progress->SetRunningStage(Stage::DailyBonus);
        // Ends the run, so that the next line is a new start of the same stage and counts again.
        progress->SetRunningStage(std::nullopt);
        progress->SetRunningStage(Stage::DailyBonus);
        EXPECT_EQ(runs, 2);
    }
    progress->SetRunningStage(Stage::DailyBonus);
    EXPECT_EQ(runs, 2);
    // The action took itself off the list when its scope ended, which is why the start above left
    // the count at 2.
    EXPECT_TRUE(progress->GetHandlers().IsEmpty());
}

} // namespace
} // namespace Velmora::TutorialV3
