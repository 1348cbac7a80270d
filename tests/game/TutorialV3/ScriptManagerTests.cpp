/*
 * Runs a ScriptManager against a real Progress and a game model, and checks which stage it
 * chooses, how many loop pauses it holds and when it saves. Make wires the manager's services to
 * counters of the fixture, so pauses and saves can be read as numbers. The tests move the tutorial
 * on by finishing stages, by giving the player items or a job, or by calling Update, then read the
 * running stage back from the shared Progress. The last test hangs a component on a layer to
 * follow the change from one script to the next.
 */
#include "game/Game/Context.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/JobItem.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/ScriptManager.h"
#include "game/TutorialV3/ScriptManagerComponent.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/TutorialV3/TutorialOverlayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::TutorialV3
{
namespace
{

// Keeps the notices in the order they arrive, so one comparison also shows nesting: a stage
// started from within another's finish is logged before that finish.
class StageLog : public IStageHandler
{
public:
    void OnStageStarted(Stage stage) override { lines.push_back(std::string("started ") + ToString(stage)); }
    void OnStageFinished(Stage stage) override
    {
        lines.push_back(std::string("finished ") + ToString(stage));
    }
    void OnStageCleared(Stage stage) override { lines.push_back(std::string("cleared ") + ToString(stage)); }
    std::vector<std::string> lines;
};

class ChangeLog final : public IScriptHandler
{
public:
    void OnStageChanged() override { ++changes; }
    void OnRestart() override { ++restarts; }
    int changes = 0;
    int restarts = 0;
};

class ScriptManagerTest : public Testing::OverlayTest
{
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // The expected lines of the stage rules test, where a start comes ahead of the finish that
        // caused it, depend on where this handler stands among those of progress.
        progress->AddHandler(&stages, 10);
    }
    void TearDown() override
    {
        progress->RemoveHandler(&stages);
        // A manager with a pending save writes it as it goes, which pushes to savedWhile. Left to
        // the destructor, that would come too late: savedWhile is declared after manager and so is
        // destroyed before it.
        manager.reset();
        OverlayTest::TearDown();
    }

    // Without deferSaves the deferSave service stays empty and a save is written inside the call
    // that asks for it. With it, the save waits in frameEnd until EndFrame.
    void Make(bool deferSaves = false)
    {
        ScriptManager::Services given;
        given.scenes = sceneContext;
        given.game = fixture.game;
        // One call takes a pause and the other gives it back, so pauses is the balance still held,
        // not a count of calls.
        given.loop = {[this] { ++pauses; }, [this] { --pauses; }};
        given.save = [this]
        {
            ++saves;
            savedWhile.push_back(progress->GetRunningStage());
        };
        if (deferSaves)
            given.deferSave = [this](std::function<void()> save) { frameEnd.push_back(std::move(save)); };
        manager = std::make_shared<ScriptManager>(std::move(given), progress);
    }

    void EndFrame()
    {
        // Taken out before running, so a save asked for by one of these callbacks lands in the
        // next frame and does not disturb the loop.
        auto due = std::move(frameEnd);
        frameEnd.clear();
        for (auto& save : due)
            save();
    }

    // Storing the item is enough to move the tutorial: the tests expect the matching stage to
    // finish inside this call, with no Update.
    void Own(const char* id, InventoryCategory category)
    {
        Game::InventoryItem item;
        item.id = id;
        item.category = category;
        fixture.game->inventory->Set(item);
    }

    void Hire(const char* id)
    {
        Game::JobItem job;
        job.id = id;
        fixture.game->job->Set(job);
    }

    Events::Testing::GameFixture fixture;
    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
    std::shared_ptr<ScriptManager> manager;
    StageLog stages;
    int pauses = 0;
    int saves = 0;
    // The stage running at each save.
    std::vector<std::optional<Stage>> savedWhile;
    std::vector<std::function<void()>> frameEnd;
};

TEST_F(ScriptManagerTest, TheFirstUpdateStartsTheTutorialAndHoldsTwoPauses)
{
    Make();
    ChangeLog changes;
    manager->AddHandler(&changes);
    EXPECT_EQ(progress->GetRunningStage(), std::nullopt) << "nothing is chosen while the manager is built";

    manager->Update();
    EXPECT_EQ(progress->GetRunningStage(), Stage::Start);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(manager->GetHeldPauses(), 2);
    EXPECT_EQ(changes.changes, 1);
    EXPECT_EQ(saves, 1);

    manager->Update();
    EXPECT_EQ(changes.changes, 1) << "the same stage is not chosen again";
    EXPECT_EQ(stages.lines, std::vector<std::string>{"started Start"});
    EXPECT_EQ(saves, 2);
    // changes is a local that dies before the manager does, so its pointer must be taken off here.
    manager->RemoveHandler(&changes);
}

TEST_F(ScriptManagerTest, StagesEndByTheirRulesAndTheNextStartsInsideTheFinish)
{
    Make();
    manager->Update();
    // Start held two pauses and Accommodation holds one. Taking the new one first keeps the
    // balance off 0 during the switch, where the loop could run between two stages.
    progress->SetFinishState(Stage::Start);
    EXPECT_EQ(progress->GetRunningStage(), Stage::Accommodation);
    EXPECT_EQ(pauses, 1) << "the next stage's pause is taken before the finished one's is given back";

    Own("Accommodation1", InventoryCategory::Accommodation);
    EXPECT_TRUE(progress->IsStageFinished(Stage::Accommodation));
    EXPECT_EQ(progress->GetRunningStage(), Stage::Job1Get);
    EXPECT_EQ(pauses, 1);

    // Things the player already has finish their stages without running them.
    Own("Food1", InventoryCategory::Food);
    EXPECT_EQ(progress->GetRunningStage(), Stage::Job1Get);
    Hire("Job1.1");
    EXPECT_TRUE(progress->IsStageFinished(Stage::Food));
    EXPECT_EQ(progress->GetRunningStage(), Stage::Clothes);
    // Food has a finish but no start, as it was owned before its turn. Finishing Job1Get leads to
    // Food's finish and Clothes' start, and both are logged before Job1Get's own line.
    EXPECT_EQ(stages.lines,
              (std::vector<std::string>{"started Start", "started Accommodation", "finished Start",
                                        "started Job1Get", "finished Accommodation", "finished Food",
                                        "started Clothes", "finished Job1Get"}));
    EXPECT_EQ(pauses, 1);
}

TEST_F(ScriptManagerTest, TheLoopPauseIsBalancedThroughClearsAndTheEnd)
{
    Make();
    manager->Update();
    // Given up from outside: the pauses go; the next update takes the stage again.
    progress->SetRunningStage(std::nullopt);
    EXPECT_EQ(pauses, 0);
    manager->Update();
    EXPECT_EQ(progress->GetRunningStage(), Stage::Start);
    EXPECT_EQ(pauses, 2);

    // Owned things can finish their stages by rule, so the loop below may finish a stage a second
    // time; the pauses must still come out at 0.
    Own("Accommodation1", InventoryCategory::Accommodation);
    Hire("Job1.1");
    Own("Food1", InventoryCategory::Food);
    Own("Clothes1", InventoryCategory::Clothes);
    for (Stage stage : GetStageOrder())
        progress->SetFinishState(stage);
    EXPECT_FALSE(progress->IsActive());
    EXPECT_EQ(progress->GetRunningStage(), std::nullopt);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(manager->GetHeldPauses(), 0);

    const int written = saves;
    manager->Update();
    EXPECT_EQ(saves, written) << "a finished tutorial writes nothing";
    EXPECT_EQ(manager->CreateScript(nullptr)->GetName(), "Finish");
}

TEST_F(ScriptManagerTest, SavesWhileAStageRunsWaitForTheFrameAndASaveBetweenStagesIsWrittenAtOnce)
{
    Make(true);
    manager->Update();
    EXPECT_EQ(saves, 1) << "no stage ran yet: written at once";
    ASSERT_EQ(progress->GetRunningStage(), Stage::Start);
    // Two updates make two requests, but the second joins the one already waiting.
    manager->Update();
    manager->Update();
    EXPECT_EQ(saves, 1);
    EndFrame();
    EXPECT_EQ(saves, 2) << "the requests of one frame are written once";
    EndFrame();
    EXPECT_EQ(saves, 2);

    progress->SetFinishState(Stage::Start);
    ASSERT_EQ(progress->GetRunningStage(), Stage::Accommodation);
    // Flushes what the switch to Accommodation asked for, so savedWhile then holds just the saves
    // caused by the purchase.
    EndFrame();
    savedWhile.clear();
    // The home the stage asks for is bought: the save that marks the stage finished is written before the
    // next stage runs, while the game model copies its values (it copies nothing while a stage runs).
    Own("Accommodation1", InventoryCategory::Accommodation);
    ASSERT_EQ(progress->GetRunningStage(), Stage::Job1Get);
    ASSERT_FALSE(savedWhile.empty());
    EXPECT_EQ(savedWhile.front(), std::nullopt);
    EndFrame();

    manager->Update();
    const int written = saves;
    // The update above left a request in frameEnd. The manager writes it on the way out, and the
    // callback, which outlives the manager, must then write nothing.
    manager.reset();
    EXPECT_EQ(saves, written + 1) << "a pending save is written when the manager goes";
    EndFrame();
    EXPECT_EQ(saves, written + 1);
}

TEST_F(ScriptManagerTest, TheDailyBonusWaitsForTheMainScreen)
{
    Make();
    for (Stage stage : {Stage::Start, Stage::Accommodation, Stage::Job1Get, Stage::Food, Stage::Clothes,
                        Stage::Education, Stage::Job2Get, Stage::Slots, Stage::Happy})
        progress->SetFinishState(stage);
    manager->Update();
    EXPECT_EQ(progress->GetRunningStage(), std::nullopt) << "no screen is shown";
    // The script's name follows the progress and needs no layer: "Default" while the tutorial is
    // active with no stage running, "Finish" once it is over.
    EXPECT_EQ(manager->CreateScript(nullptr)->GetName(), "Default");
    EXPECT_EQ(pauses, 0);
}

TEST_F(ScriptManagerTest, AComponentSwitchesOnceItsScriptRunsOutAndRestartsAtOnce)
{
    Make();
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    auto* component = ScriptManagerComponent::Create(manager);
    ASSERT_NE(component, nullptr);
    layer->addComponent(component);

    manager->Update();
    component->RestartScript();
    ASSERT_NE(component->GetScript(), nullptr);
    EXPECT_EQ(component->GetScript()->GetName(), "Start");
    EXPECT_FALSE(component->GetScript()->IsEmpty());

    // The finish just marks the component for a switch. Its update makes the switch when the
    // script has no steps left, whereas RestartScripts replaces the script at once and clears the
    // mark.
    progress->SetFinishState(Stage::Start);
    EXPECT_TRUE(component->IsSwitchRequested());
    component->update(0.1f);
    EXPECT_EQ(component->GetScript()->GetName(), "Start")
        << "the old script keeps running while it has steps";

    manager->RestartScripts();
    EXPECT_EQ(component->GetScript()->GetName(), "Accommodation");
    EXPECT_FALSE(component->IsSwitchRequested());
    EXPECT_EQ(ScriptManagerComponent::Find(screen, "TutorialLayer"), component);

    // Finishing every stage at once ends the running script without waiting for it, and takes away
    // what it left on the layer.
    layer->BlockTouches(true);
    layer->BlockBackActions(true);
    layer->ShowMessage("Accommodation.1", MsgPosition::Bottom, MessageType::Center, MessageBtnStyle::None);
    ASSERT_TRUE(layer->GetMessageLayer()->IsShown());
    progress->FinishAll();
    EXPECT_EQ(component->GetScript()->GetName(), "Finish");
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_FALSE(layer->GetBackActionHandler()->IsBlocking());
    EXPECT_FALSE(layer->GetMessageLayer()->IsShown());
}

} // namespace
} // namespace Velmora::TutorialV3
