/*
 * Drives a tutorial context and its stage scripts over a game fixture and checks the marks they
 * leave in the state record, the calendar, the pause count and the node tree. A test first
 * prepares the record in `state`, then calls Make(), because the new context answers from what the
 * record already holds. Stages start either through UpdateScripts, which picks the next one, or
 * directly through the progress object, which also reports tags to its handlers. A new session is
 * imitated by dropping the context, loading a saved document into `state` and calling Make()
 * again, while the game fixture stays the same.
 */
#include "game/FullVersion/Install.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Storage.h"
#include "game/Tutorial/MainTutorialState.h"
#include "game/TutorialV3/Context.h"
#include "game/TutorialV3/LayerFactory.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/TutorialScriptFactory.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/RefusedService.h"
#include "tests/game/TutorialV3/StageScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::TutorialV3
{
namespace
{

using Testing::PlainScreen;
using Testing::StageScriptTest;
using Testing::TagLog;
using Testing::TutorialContextTest;

TEST_F(TutorialContextTest, AnswersTheQueriesAndWritesTheProgressIntoTheRecord)
{
    // With Start finished before Make(), the first stage that UpdateScripts can pick is
    // Accommodation.
    state->SetFinished(Stage::Start, true);
    Make();
    EXPECT_TRUE(context->IsActive());
    EXPECT_TRUE(context->IsStageFinished(Stage::Start));
    EXPECT_FALSE(context->IsStageRunning(Stage::Accommodation));
    // Values outside the named stages get an answer instead of an error: before any stage has
    // started, 14 is answered as running and 99 as finished.
    EXPECT_TRUE(context->IsStageRunning(static_cast<Stage>(14)));
    EXPECT_TRUE(context->IsStageFinished(static_cast<Stage>(99)));
    EXPECT_FALSE(context->IsCompleted());
    EXPECT_EQ(context->GetDetails()->at("Start.1"), "Welcome!");

    // Being active does not mean that a stage runs. Only this call starts Accommodation, and the
    // running stage takes one pause, which has to be given back when it ends.
    context->UpdateScripts();
    EXPECT_TRUE(context->IsStageRunning(Stage::Accommodation));
    EXPECT_EQ(pauses, 1);
    TagLog log;
    // The log joins after Accommodation has started, so it holds only the tags sent by
    // FinishAllStages.
    context->GetProgress()->AddHandler(&log);
    int opened = 0;
    context->AddDailyBonusAction([&opened] { ++opened; });
    const Date today = fixture.game->calendar->GetCurrentDate();
    // Finishing everything at once starts no stage on the way: no months skipped, no bonus opened.
    context->FinishAllStages();
    EXPECT_EQ(fixture.game->calendar->GetCurrentDate(), today);
    EXPECT_EQ(opened, 0);
    // Start was already finished in the record, yet it is reported again and comes first: the 14
    // tags run from "finished Start" to "finished Ending".
    EXPECT_EQ(log.tags.size(), 14u);
    EXPECT_EQ(log.tags.front(), "finished Start");
    EXPECT_EQ(log.tags.back(), "finished Ending");
    EXPECT_TRUE(context->IsCompleted());
    EXPECT_FALSE(context->IsActive());
    EXPECT_EQ(pauses, 0);
    // The progress holds the address of a local object, and the fixture's context outlives this
    // test body, so the log is taken out before it goes.
    context->GetProgress()->RemoveHandler(&log);

    // The document is made from the record, not from the context, so this passes only if the
    // context wrote each finished stage into `state` itself.
    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    EXPECT_FALSE(State::Load(saved)->IsActive()) << "the next save writes every stage finished";
}

TEST_F(TutorialContextTest, WithoutTheGameModelOrItsLibraryTheTutorialIsNotBuiltAndSaysWhatIsMissing)
{
    // The settings are shared by both cases, so the library is put aside here and restored after
    // the loop.
    const std::shared_ptr<Settings::Library> library = fixture.settings->library;
    const struct
    {
        bool game;
        bool library;
        const char* missing;
    } cases[] = {{false, true, "the game model"}, {true, false, "the item library"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.missing);
        // Exactly one dependency is absent per case: the first has the library and no game, the
        // second the game and no library. The text in `missing` must therefore name the right one.
        fixture.settings->library = c.library ? library : nullptr;
        ScriptManager::Services given;
        given.scenes = sceneContext;
        if (c.game)
            given.game = fixture.game;
        // The context is built inside the callable so that the refusal arises where it is
        // expected. `given` is moved away there, which is why each case fills a new one.
        Velmora::Testing::ExpectRefused([&]
                                        { (void)std::make_shared<Context>(std::move(given), texts, state); },
                                        "TutorialV3", c.missing);
        // Both cases use the same `state`. A handler registered before the refusal would stay in
        // the record and point at an object that was never completed.
        EXPECT_TRUE(state->GetHandlers().IsEmpty()) << "the record keeps no handler of a context never built";
    }
    fixture.settings->library = library;
}

TEST_F(TutorialContextTest, TheSecondJobSkipsThreeMonthsOncePerPlayThrough)
{
    Make();
    EXPECT_TRUE(context->GetSecondJobFlag());
    const Date before = fixture.game->calendar->GetCurrentDate();
    // Starting the stage is enough to skip the months; no script has to run.
    context->GetProgress()->SetRunningStage(Stage::Job2Get);
    const Date after = fixture.game->calendar->GetCurrentDate();
    EXPECT_NE(after, before);

    // Passing through Shop makes the next line a real second start of Job2Get and not a repeat of
    // the stage already running.
    context->GetProgress()->SetRunningStage(Stage::Shop);
    context->GetProgress()->SetRunningStage(Stage::Job2Get);
    EXPECT_EQ(fixture.game->calendar->GetCurrentDate(), after) << "a second start skips nothing";

    // A record saved after the skip does not skip again in a new session.
    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    EXPECT_TRUE(state->WereMonthsSkipped());
    // The calendar is not reset with the session, so `after` remains the date to compare with.
    context.reset();
    state = State::Load(saved);
    Make();
    context->GetProgress()->SetRunningStage(Stage::Job2Get);
    EXPECT_EQ(fixture.game->calendar->GetCurrentDate(), after);

    context->ClearSecondJobFlag();
    EXPECT_FALSE(context->GetSecondJobFlag());
    // A new context is needed to see the flag's initial value: with Job2Get finished in the record
    // it starts out false, without any call to ClearSecondJobFlag on this context.
    context.reset();
    state->SetFinished(Stage::Job2Get, true);
    Make();
    EXPECT_FALSE(context->GetSecondJobFlag()) << "the second job was taught before";
}

TEST_F(TutorialContextTest, MonthsSkippedWhileTheModelIsNotSavedAreSkippedAgainInTheNextSession)
{
    Make();
    // As in the game: while a stage runs, the model writes none of its values into the save.
    fixture.game->mainTutorialProgress = context->GetProgress();
    context->GetProgress()->SetRunningStage(Stage::Job2Get);
    const Date after = fixture.game->calendar->GetCurrentDate();
    const kiln::ValueMap savedWhileRunning = Storage::MakeDocument(*state);
    // The mark and the date have to reach the save together. If the mark were written while the
    // model's old date was kept, the next session would load the earlier date and never skip the
    // months.
    EXPECT_FALSE(State::Load(savedWhileRunning)->WereMonthsSkipped())
        << "the save holds the model from before the skip";
    // With no stage running the model writes its values again, so the same record now gives up its
    // mark too.
    context->GetProgress()->SetRunningStage(std::nullopt);
    EXPECT_TRUE(State::Load(Storage::MakeDocument(*state))->WereMonthsSkipped())
        << "once the model is written with the skip, so is the mark";

    // A game ended after the first save: its next session skips the months again.
    fixture.game->mainTutorialProgress.reset();
    context.reset();
    state = State::Load(savedWhileRunning);
    Make();
    context->GetProgress()->SetRunningStage(Stage::Job2Get);
    // The fixture's calendar still stands at `after`, so a second skip shows as a date that
    // differs from it.
    EXPECT_NE(fixture.game->calendar->GetCurrentDate(), after);
}

TEST_F(TutorialContextTest, TheDailyBonusActionRunsOnEachStartOfItsStage)
{
    Make();
    int opened = 0;
    context->AddDailyBonusAction([&opened] { ++opened; });
    // Unlike the month skip, this action has no once-only mark: the count goes 1 at the first
    // start, stays 1 during Shop and reaches 2 at the second start.
    context->GetProgress()->SetRunningStage(Stage::DailyBonus);
    context->GetProgress()->SetRunningStage(Stage::Shop);
    context->GetProgress()->SetRunningStage(Stage::DailyBonus);
    EXPECT_EQ(opened, 2);
}

TEST_F(TutorialContextTest, TheLayerFactoryAddsTheTutorialOnlyWhileItIsActiveOnItsOwnLoader)
{
    Make();
    int screens = 0;
    // The factory wraps a plain screen that counts its own creations, so `screens` tells how often
    // the wrapped screen was really built.
    LayerFactory factory(context, sceneContext, std::nullopt, parentLoader, PlainScreen{&screens});
    EXPECT_NE(factory.GetLoader(), parentLoader);
    const kiln::Vec2 size(root->getContentSize().width, root->getContentSize().height);
    const kiln::RefPtr<kiln::Node> first(factory.Create(size));
    const kiln::RefPtr<kiln::Node> second(factory.Create(size));
    EXPECT_EQ(screens, 2);
    auto* layer = dynamic_cast<Layer*>(QethGames::Kiln::FindNode(second.get(), "TutorialLayer"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 300);
    EXPECT_NE(QethGames::Kiln::GetComponent<ScriptManagerComponent>(layer), nullptr);
    // Both screens are still alive here, so the second Create must have replaced the first
    // screen's dialog layer and not added one beside it.
    EXPECT_EQ(sceneContext->tutorialLayer->getChildrenCount(), 1u) << "one dialog layer, the latest screen's";

    context->FinishAllStages();
    // The address is kept as a number because only identity matters later; the child itself is
    // never reached through it.
    const std::size_t overlayChild =
        reinterpret_cast<std::size_t>(sceneContext->tutorialLayer->getChildren().front());
    const kiln::RefPtr<kiln::Node> plain(factory.Create(size));
    // After the end the same factory returns the bare screen and leaves the dialog layer of the
    // earlier screen in place.
    EXPECT_EQ(QethGames::Kiln::FindNode(plain.get(), "TutorialLayer"), nullptr);
    EXPECT_EQ(reinterpret_cast<std::size_t>(sceneContext->tutorialLayer->getChildren().front()),
              overlayChild);
}

TEST_F(TutorialContextTest, AScreenOnTheStackDoesNotKeepItsSceneContextAlive)
{
    // The test tears this scene context down itself, so it gets its own host. The swap puts it
    // where Make() looks for it and keeps the fixture's own in `own`.
    kiln::Node* host = kiln::Node::create();
    host->setContentSize(root->getContentSize());
    root->addChild(host);
    std::shared_ptr<SceneContext> own = SceneContext::Create(host, services);
    ASSERT_NE(own, nullptr);
    std::swap(own, sceneContext);
    state->SetFinished(Stage::Start, true);
    Make();
    int screens = 0;
    auto record = std::make_shared<Scene::Scene>();
    record->location = Scene::Location::MainScene;
    record->factory = decltype(record->factory)(std::make_shared<LayerFactory>(
        context, sceneContext, std::nullopt, parentLoader, PlainScreen{&screens}));
    // Pushing the record makes the stack call the factory at once, which is why one screen exists
    // right after it.
    sceneContext->stack->Push(record, {});
    ASSERT_EQ(screens, 1);
    context->UpdateScripts();
    EXPECT_EQ(pauses, 1);

    // The stack holds the record, the record the tutorial; the tutorial must not hold the stack.
    const std::weak_ptr<SceneContext> released = sceneContext;
    // From here the stack's copy of the record is the one that keeps the factory, and with it the
    // tutorial, alive.
    record.reset();
    context.reset();
    // The fixture gets its original back for its teardown, and `own` becomes the test's last
    // strong reference to the one under test.
    std::swap(own, sceneContext);
    own->presenter->ForceCloseAll();
    host->removeFromParent();
    Run(0.1f);
    own.reset();
    // This fails if anything reachable from the stack holds the scene context strongly, since the
    // two would then keep each other alive.
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(pauses, 0) << "the running stage's pause is given back with the tutorial";
}

TEST_F(StageScriptTest, TheStartScriptReportsEachOfItsNineTextsAndFinishesAfterTheLast)
{
    auto script = Build(Stage::Start);
    EXPECT_EQ(script->GetName(), "Start");
    EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled());
    script->Update(0.5f);
    for (int text = 1; text <= 9; ++text)
    {
        SCOPED_TRACE(text);
        // The tag of a text comes only after its confirm: at text 1 the log is empty, at text 9 it
        // holds 8 tags.
        EXPECT_EQ(log.tags.size(), static_cast<std::size_t>(text - 1));
        script->Update(1.0f); // the panel's show animation
        ASSERT_TRUE(PressConfirm());
        // No time passes in this update; it only lets the script notice the press and move on.
        script->Update(0.0f);
    }
    // Nine texts give nine tags, at indexes 0 to 8, and the finish of the stage adds the tenth.
    EXPECT_EQ(log.tags.size(), 10u);
    EXPECT_EQ(log.tags[8], "Story.9");
    EXPECT_EQ(log.tags.back(), "finished Start");
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_TRUE(script->IsEmpty());
}

TEST_F(StageScriptTest, ScriptsForOtherScreensLeaveTouchesFree)
{
    // No screen on the stack: neither the first home's lead nor the ending block anything.
    for (Stage stage : {Stage::Accommodation, Stage::Food, Stage::Ending, Stage::Shop})
    {
        SCOPED_TRACE(ToString(stage));
        // The back block is set again before each build, so the default script created after the
        // loop is checked against a layer on which blocking was asked for.
        layer->BlockBackActions(true);
        auto script = Build(stage);
        EXPECT_EQ(script->GetName(), ToString(stage));
        EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
        EXPECT_TRUE(script->IsEmpty());
    }
    // An empty script here does not count as a finished stage, not even for Ending: nothing is
    // reported.
    EXPECT_TRUE(log.tags.empty());

    auto defaults = TutorialScriptFactory::CreateDefaultScript(layer);
    EXPECT_TRUE(defaults->IsEmpty());
    EXPECT_FALSE(layer->GetBackActionHandler()->IsBlocking());
    EXPECT_EQ(TutorialScriptFactory::CreateFinishScript(nullptr)->GetName(), "Finish");
}

TEST_F(StageScriptTest, TheItemInserterMarksTheCellsOfTheStagesItems)
{
    const auto insert = context->GetScriptManager()->GetItemInserter();
    kiln::Node* cell = kiln::Node::create();
    kiln::Node* body = kiln::Node::create();
    // The highlight area is 1.3 times the body in both directions: 100 by 40 becomes 130 by 52.
    // The size is taken from the body, as the cell itself is given none.
    body->setContentSize(kiln::Size(100.0f, 40.0f));
    cell->addChild(body);
    screen->addChild(cell);
    insert(cell, "Accommodation1");
    EXPECT_EQ(Kiln::FindMarkedNode(screen, {"Tutorial", "Item", "Accommodation1"}), cell);
    kiln::Node* area = Kiln::FindMarkedNode(screen, {"Tutorial", "Highlight", "Accommodation1"});
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getParent(), body);
    EXPECT_FLOAT_EQ(area->getContentSize().width, 130.0f);
    EXPECT_FLOAT_EQ(area->getContentSize().height, 52.0f);

    kiln::Node* other = kiln::Node::create();
    screen->addChild(other);
    // Items outside the tutorial's stages and a null cell are both accepted and leave no mark.
    insert(other, "Marital1");
    insert(nullptr, "Food1");
    EXPECT_EQ(Kiln::FindMarkedNode(other, {"Tutorial"}), nullptr);
}

} // namespace
} // namespace Velmora::TutorialV3
