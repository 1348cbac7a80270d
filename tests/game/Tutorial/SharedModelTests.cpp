/*
 * Tests the shared tutorial templates with a made-up enumeration of two stages, so the results
 * depend on no real tutorial. Stored records pass through reading and applying into flags, and the
 * two ways of reading a member are compared side by side. The progress tests count hook calls,
 * handler calls and save requests separately, because one action may cause some of them and not
 * others. The last tests look at the same progress through a model's pointer and through a
 * context.
 */
#include "engine/base/Log.h"
#include "game/Game/TutorialProgress.h"
#include "game/Tutorial/Progress.h"
#include "game/Tutorial/StageFlags.h"
#include "game/Tutorial/StageQueries.h"
#include "game/Tutorial/StoredStages.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Tutorial
{
namespace
{

// The values run from 0 without a gap, matching the count of 2 given to the templates. The tests
// use 2 and 7 as values outside.
enum class Stage : int
{
    A = 0,
    B = 1,
};

std::optional<Stage> Parse(std::string_view name)
{
    if (name == "A")
        return Stage::A;
    if (name == "B")
        return Stage::B;
    // No match tells the caller to skip the member; that is how the unknown "C" leaves the other
    // flags intact.
    return std::nullopt;
}

kiln::ValueMap Members(kiln::ValueMap members)
{
    return {{"Key", kiln::Value(std::move(members))}};
}

// The flags of A and B read from one record under "Key".
std::vector<bool> Read(const kiln::ValueMap& record, MemberRead read)
{
    // The flags start unfinished, which is also the result when the record has no "Key".
    StageFlags<Stage, 2> flags;
    // "Test" is the prefix of the messages logged about a bad record.
    ApplyStoredStages(ReadStoredStages(record, "Key", "Test", read), flags, Parse);
    return {flags.IsFinished(Stage::A), flags.IsFinished(Stage::B)};
}

TEST(TutorialStoredStages, TheTwoMemberReadsDifferOnlyInTheEmptyText)
{
    struct Case
    {
        const char* what;
        kiln::ValueMap record;
        std::vector<bool> asBool;
        std::vector<bool> asFlag;
    };
    // The two reads part only on an empty text held by a member: true as Bool, false as Flag. The
    // text "0" is true in both. The choice does not touch a single value, so an empty text
    // directly under "Key" finishes both stages either way.
    const std::vector<Case> cases = {
        {"an empty member text", Members({{"A", kiln::Value("")}}), {true, false}, {false, false}},
        {"a text member",
         Members({{"A", kiln::Value("0")}, {"B", kiln::Value("")}}),
         {true, true},
         {true, false}},
        {"numbers", Members({{"A", kiln::Value(0)}, {"B", kiln::Value(2)}}), {false, true}, {false, true}},
        {"an unknown name",
         Members({{"C", kiln::Value(true)}, {"B", kiln::Value(true)}}),
         {false, true},
         {false, true}},
        {"a single value", {{"Key", kiln::Value("")}}, {true, true}, {true, true}},
        {"a single false", {{"Key", kiln::Value(false)}}, {false, false}, {false, false}},
        {"no record", {}, {false, false}, {false, false}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Read(c.record, MemberRead::Bool), c.asBool) << c.what;
        EXPECT_EQ(Read(c.record, MemberRead::Flag), c.asFlag) << c.what;
    }
}

TEST(TutorialStoredStages, ADamagedDictionaryOrAnUnknownKindIsIgnoredAndSaid)
{
    kiln::ScopedLogCapture log;
    // B holds a vector, which cannot be read as a flag. The whole dictionary is then refused, so A
    // is false too although its own value is good.
    const kiln::ValueMap damaged =
        Members({{"A", kiln::Value(true)}, {"B", kiln::Value(kiln::ValueVector{kiln::Value(1)})}});
    for (MemberRead read : {MemberRead::Bool, MemberRead::Flag})
        EXPECT_EQ(Read(damaged, read), (std::vector<bool>{false, false}));
    EXPECT_TRUE(log.contains("Test: damaged \"Key\" ignored"));

    // The check below compares the complete log, so the messages of the damaged record have to go
    // first.
    log.clear();
    // Here the vector stands directly under "Key", neither a single value nor a dictionary, and
    // gets a message of its own.
    EXPECT_EQ(Read({{"Key", kiln::Value(kiln::ValueVector{kiln::Value(true)})}}, MemberRead::Bool),
              (std::vector<bool>{false, false}));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Test: \"Key\" of an unknown kind ignored"});
}

// Plays the handler type the progress template is given and counts each kind of event.
struct Handler
{
    virtual ~Handler() = default;
    virtual void OnStageStarted(Stage) { ++started; }
    virtual void OnStageFinished(Stage) { ++finished; }
    virtual void OnStageCleared(Stage) { ++cleared; }
    int started = 0;
    int finished = 0;
    int cleared = 0;
};

// A progress whose hook counts the running stages it was told of.
class CountingProgress : public Progress<Stage, 2, Handler>
{
public:
    int sets = 0;

private:
    // Private, yet the base still reaches it, since a virtual call does not depend on the
    // override's access.
    void OnRunningStageSet() override { ++sets; }
};

TEST(TutorialProgress, TheHookHearsOnlyRunningStagesSetNotTheEndOfAFinishedOne)
{
    CountingProgress progress;
    Handler handler;
    progress.AddHandler(&handler);
    int saves = 0;
    progress.SetSaveRequest([&saves] { ++saves; });

    progress.SetRunningStage(Stage::B);
    EXPECT_EQ(progress.sets, 1);
    EXPECT_TRUE(progress.IsRunning());
    progress.SetRunningStage(static_cast<Stage>(7));
    EXPECT_EQ(progress.sets, 1) << "a value outside the enumeration is ignored before the hook";
    EXPECT_EQ(progress.GetRunningStage(), Stage::B);

    progress.SetFinishState(Stage::A);
    EXPECT_EQ(progress.GetRunningStage(), Stage::B) << "another stage's end leaves the running one";
    // Ending the running stage empties it without passing through the hook, so the count stays at
    // 1.
    progress.SetFinishState(Stage::B);
    EXPECT_EQ(progress.GetRunningStage(), std::nullopt);
    EXPECT_FALSE(progress.IsRunning());
    EXPECT_EQ(progress.sets, 1);
    // One request for each of the two finished stages; setting B as the running stage asked for
    // none.
    EXPECT_EQ(saves, 2);

    progress.SetRunningStage(Stage::A);
    progress.SetRunningStage(std::nullopt);
    // B, then A, then the clearing make 3. Clearing by hand counts as a set, unlike the end of a
    // finished stage.
    EXPECT_EQ(progress.sets, 3);
    EXPECT_EQ(handler.started, 2);
    EXPECT_EQ(handler.finished, 2);
    // Only the explicit clearing of A is counted; finishing B was reported as finished, not as
    // cleared as well.
    EXPECT_EQ(handler.cleared, 1);
    // The handler is destroyed before the progress, so it is taken out while both still exist.
    progress.RemoveHandler(&handler);
}

TEST(TutorialProgress, TheModelReadsTheRunningFlagOfTheProgressItIsGiven)
{
    TutorialProgressPtr<CountingProgress> held;
    // An empty holder answers false instead of following a null pointer.
    EXPECT_FALSE(held.IsRunning()) << "nothing assigned";
    EXPECT_TRUE(held == nullptr);

    const auto progress = std::make_shared<CountingProgress>();
    held = progress;
    EXPECT_TRUE(held == progress);
    EXPECT_EQ(held.get(), progress.get());
    EXPECT_FALSE(held.IsRunning());
    // Changed through the other pointer to show that the holder reads the live object and keeps no
    // copy of the flag.
    progress->SetRunningStage(Stage::A);
    EXPECT_TRUE(held.IsRunning());
    held->SetFinishState(Stage::A);
    EXPECT_FALSE(held.IsRunning()) << "the stage that ran is finished";

    progress->SetRunningStage(Stage::B);
    // The holder can be used where a shared pointer is expected, without an explicit conversion.
    const std::shared_ptr<CountingProgress>& shared = held;
    EXPECT_EQ(shared, progress);
    held.reset();
    EXPECT_FALSE(held.IsRunning()) << "the model no longer reads a progress taken away";
    // Letting go does not end the stage; the other owner still sees it running.
    EXPECT_TRUE(progress->IsRunning());
}

// A context over a progress of two stages, as both tutorials' contexts answer through StageQueries.
class Queries : public IStageQueries<Stage>
{
public:
    virtual std::shared_ptr<CountingProgress> GetProgress() const = 0;
    virtual ~Queries() = default;
};

// Supplies only the progress; the answers about stages come from the StageQueries base, which asks
// for it through the virtual call.
class QueriesContext final : public StageQueries<Queries, Stage, 2>
{
public:
    std::shared_ptr<CountingProgress> GetProgress() const override { return progress; }
    // Public so that the test can move the progress on behind the context.
    std::shared_ptr<CountingProgress> progress = std::make_shared<CountingProgress>();
};

TEST(TutorialProgress, StageQueriesReadTheProgressAndTakeValuesOutsideAsFinishedAndRunning)
{
    QueriesContext context;
    // The first value after B. It reads as finished and running at once, a pair that no stage
    // inside the range shows in this test.
    const Stage outside = static_cast<Stage>(2);
    EXPECT_FALSE(context.IsStageFinished(Stage::A));
    EXPECT_FALSE(context.IsStageRunning(Stage::A));
    EXPECT_TRUE(context.IsStageFinished(outside));
    EXPECT_TRUE(context.IsStageRunning(outside));

    context.progress->SetRunningStage(Stage::B);
    EXPECT_TRUE(context.IsStageRunning(Stage::B));
    EXPECT_FALSE(context.IsStageRunning(Stage::A));
    context.progress->SetFinishState(Stage::B);
    EXPECT_TRUE(context.IsStageFinished(Stage::B));
    EXPECT_FALSE(context.IsStageRunning(Stage::B));
    EXPECT_FALSE(context.IsStageFinished(Stage::A));
}

} // namespace
} // namespace Velmora::Tutorial
