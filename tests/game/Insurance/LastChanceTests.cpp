// The last-chance dialog's node: which call a parameter makes, the reward a watched video grants once,
// the game going on after an unwatched one, the end of the game when there is no video or the countdown
// runs out, and the back key it holds while it lives; the factory over the bundle's layouts, which ends the
// game when it cannot show the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/ProgressTimer.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"
#include "game/Insurance/LastChanceDialog.h"
#include "game/MainScene/ProgressBars.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/TriggerTutorial/Progress.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::Insurance
{
namespace
{

// Time stands still until a test moves it, so the countdown can be brought to an exact second
// whatever the number of frames run.
class ManualCalendar : public QethGames::System::DefaultCalendar
{
public:
    long long Now() override { return now; }
    long long now = 5000;
};

// Shows nothing: it keeps the placement and the completion, and the test finishes the video by
// calling the completion with true for watched or false for not.
class Video : public Ads::IRewardedVideo
{
public:
    bool IsAvailable() override { return true; }
    void Show(std::string placement, std::function<void(bool)> completion) override
    {
        placements.push_back(std::move(placement));
        // Holds one completion at a time; a second Show would replace the first, and placements
        // would reveal it.
        pending = std::move(completion);
    }
    void AddHandler(Ads::IVideoHandler*) override {}
    void RemoveHandler(Ads::IVideoHandler*) override {}

    std::vector<std::string> placements;
    std::function<void(bool)> pending;
};

// Records each grant without applying it, so Get goes on reporting 0 and the tests judge the
// reward by the list alone.
class Welfare : public Game::IWelfare
{
public:
    Parameter Get(Parameter::Type type) const override { return Parameter{type, 0.0}; }
    void Add(Parameter parameter) override { added.push_back(parameter); }
    void AddHandler(Game::IWelfareHandler*) override {}
    void RemoveHandler(Game::IWelfareHandler*) override {}

    std::vector<Parameter> added;
};

// The three answers of a dialog: a decline ends the game, an accept lifts the pending end, and a
// close takes the dialog away.
struct Calls
{
    int declines = 0;
    int closes = 0;
    int accepts = 0;
};

class LastChanceTest : public kiln::testing::UITest
{
protected:
    // Builds a dialog on the fixture's services. All dialogs of a test count into the same calls,
    // so a test that makes several resets it in between. Without withVideo the service stays null,
    // and a null progress means that no tutorial is involved.
    kiln::RefPtr<PrNode> Make(CallType type, bool withVideo = true,
                              std::shared_ptr<TriggerTutorial::Progress> triggerProgress = nullptr)
    {
        Services services;
        services.triggerProgress = std::move(triggerProgress);
        if (withVideo)
            services.video = video;
        services.welfare = welfare;
        services.lifeTime = lifeTime;
        services.calendar = calendar;
        services.backActions = backActions;
        services.sceneBackActions = sceneBackActions;
        // The reference keeps the node alive for the test, also when it is never added to the
        // scene.
        kiln::RefPtr<PrNode> node(PrNode::Create(services));
        node->SetCallbacks(
            type, [this] { ++calls.declines; }, [this] { ++calls.closes; }, [this] { ++calls.accepts; });
        return node;
    }

    std::shared_ptr<Video> video = std::make_shared<Video>();
    std::shared_ptr<Welfare> welfare = std::make_shared<Welfare>();
    std::shared_ptr<Game::LifeTime> lifeTime = std::make_shared<Game::LifeTime>(nullptr, 80, LifeMonths(0.0));
    std::shared_ptr<ManualCalendar> calendar = std::make_shared<ManualCalendar>();
    std::shared_ptr<Scene::BackActionDispatcher> backActions =
        std::make_shared<Scene::BackActionDispatcher>();
    std::shared_ptr<Scene::BackActionDispatcher> sceneBackActions =
        std::make_shared<Scene::BackActionDispatcher>();
    Calls calls;
};

TEST(LastChanceCall, HealthAndHappinessKeepTheirCallAndEveryOtherParameterIsTheEndOfTheLife)
{
    const struct
    {
        Parameter::Type parameter;
        CallType call;
    } cases[] = {
        {Parameter::Type::Health, CallType::Health},
        {Parameter::Type::Happiness, CallType::Happiness},
        {static_cast<Parameter::Type>(2), CallType::Age},
        {static_cast<Parameter::Type>(-1), CallType::Age},
    };
    // The cast values are neither of the two parameters, and one is negative, so the mapping has
    // to fall back to Age and not rely on a list of known types.
    for (const auto& c : cases)
        EXPECT_EQ(ToCallType(c.parameter), c.call) << static_cast<int>(c.parameter);
}

TEST_F(LastChanceTest, AWatchedVideoRestoresTheParameterOnceAndClosesWithoutEndingTheGame)
{
    for (const CallType type : {CallType::Health, CallType::Happiness})
    {
        welfare->added.clear();
        calls = {};
        kiln::RefPtr<PrNode> node = Make(type);
        node->Accept();
        node->Accept(); // a second tap while the video plays does nothing
        // Accept has already been given, so a decline while the video is still pending must not
        // end the game either.
        node->Decline();
        ASSERT_EQ(video->placements.size(), 1u);
        EXPECT_EQ(video->placements[0], "InsuranceAds");
        video->placements.clear();
        // Moved to a local first, so the completion does not run out of the member that another
        // Show would overwrite.
        auto finish = std::move(video->pending);
        finish(true);
        ASSERT_EQ(welfare->added.size(), 1u);
        EXPECT_EQ(welfare->added[0].type,
                  type == CallType::Health ? Parameter::Type::Health : Parameter::Type::Happiness);
        // The reward is 10 points of the parameter the dialog was opened for.
        EXPECT_DOUBLE_EQ(welfare->added[0].value, 10.0);
        EXPECT_EQ(calls.accepts, 1);
        EXPECT_EQ(calls.closes, 1);
        EXPECT_EQ(calls.declines, 0);
    }
}

TEST_F(LastChanceTest, AWatchedVideoAtTheEndOfTheLifeAddsFiveYearsAndLeavesTheParametersAlone)
{
    kiln::RefPtr<PrNode> node = Make(CallType::Age);
    node->Accept();
    ASSERT_TRUE(video->pending);
    auto finish = std::move(video->pending);
    finish(true);
    // The life starts at 0 months, and five years are 5 times 12, which makes 60.
    EXPECT_DOUBLE_EQ(lifeTime->GetLife().Get(), 60.0);
    EXPECT_TRUE(welfare->added.empty());
    EXPECT_EQ(calls.accepts, 1);
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(calls.declines, 0);
}

TEST_F(LastChanceTest, AnUnwatchedVideoRestoresNothingButTheGameGoesOnAndTheDialogCloses)
{
    for (const CallType type : {CallType::Health, CallType::Age})
    {
        calls = {};
        kiln::RefPtr<PrNode> node = Make(type);
        node->Accept();
        ASSERT_TRUE(video->pending);
        auto finish = std::move(video->pending);
        finish(false);
        node->Decline(); // answered already
        EXPECT_TRUE(welfare->added.empty());
        // The life stays at 0 and the accept below is still reported: accept means that the game
        // goes on, not that a reward was given.
        EXPECT_DOUBLE_EQ(lifeTime->GetLife().Get(), 0.0);
        EXPECT_EQ(calls.accepts, 1) << "the pending end of the life is lifted";
        EXPECT_EQ(calls.closes, 1);
        EXPECT_EQ(calls.declines, 0);
    }
}

TEST_F(LastChanceTest, WithoutAVideoTheAcceptEndsTheGameOnce)
{
    // With no video service the accept cannot lead to a reward, so it has to end the game and
    // close the dialog at once; the two calls after it find the dialog answered.
    kiln::RefPtr<PrNode> node = Make(CallType::Age, false);
    node->Accept();
    node->Accept();
    node->Decline();
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(calls.declines, 1);
    EXPECT_EQ(calls.accepts, 0);
    EXPECT_TRUE(welfare->added.empty());
}

TEST_F(LastChanceTest, TheCountdownEndsTheGameOnceAfterTenSecondsAndNotAfterAnAnswer)
{
    kiln::RefPtr<PrNode> node = Make(CallType::Health);
    scene->addChild(node.get());
    node->Show();
    // The calendar decides and not the time passed to UpdateTimer. The dialog is shown at 5000, so
    // 5010 is still in time and 5011 is the first second that ends the game.
    calendar->now += 10;
    node->UpdateTimer(0.1f);
    EXPECT_EQ(calls.declines, 0);
    calendar->now += 1;
    node->UpdateTimer(0.1f);
    // A second update past the end must not report the end again.
    node->UpdateTimer(0.1f);
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(calls.declines, 1);
    node->Accept(); // too late
    EXPECT_TRUE(video->placements.empty());

    // Answered in time, the countdown no longer runs out.
    calls = {};
    kiln::RefPtr<PrNode> answered = Make(CallType::Health);
    scene->addChild(answered.get());
    answered->Show();
    answered->Accept();
    calendar->now += 60;
    // Three seconds of real frames, so the node's own scheduled update would run if it still
    // counted, with the calendar already 60 seconds on.
    for (int i = 0; i < 30; ++i)
        frame(0.1f);
    EXPECT_EQ(calls.declines, 0);
    // The video is still pending, so the answered dialog has not closed yet.
    EXPECT_EQ(calls.closes, 0);
    node->removeFromParent();
    answered->removeFromParent();
}

// Two parameters at 0 open two dialogs: the first, covered by the second, comes back when that one is
// answered, with ten seconds to answer it too.
TEST_F(LastChanceTest, ADialogShownAgainAfterBeingCoveredCountsItsTenSecondsAnew)
{
    kiln::RefPtr<PrNode> node = Make(CallType::Happiness);
    scene->addChild(node.get());
    node->Show();
    calendar->now += 8;
    // Covered after 8 seconds. Counted from the first Show, the 30 seconds that follow would take
    // the total to 38, far past the limit.
    node->Hide({});
    calendar->now += 30;
    for (int i = 0; i < 5; ++i)
        frame(0.1f);
    EXPECT_EQ(calls.declines, 0) << "no countdown while covered";
    // Shown again at 5038, so the new limit is 5048, which is still in time, and the second after
    // it ends the game.
    node->Show();
    calendar->now += 10;
    node->UpdateTimer(0.1f);
    EXPECT_EQ(calls.declines, 0) << "ten whole seconds again";
    calendar->now += 1;
    node->UpdateTimer(0.1f);
    EXPECT_EQ(calls.declines, 1);

    // Answered before it was covered: shown again, nothing restarts.
    calls = {};
    kiln::RefPtr<PrNode> answered = Make(CallType::Health);
    scene->addChild(answered.get());
    answered->Show();
    answered->Decline();
    answered->Hide({});
    answered->Show();
    calendar->now += 60;
    for (int i = 0; i < 5; ++i)
        frame(0.1f);
    EXPECT_EQ(calls.declines, 1);
    // The decline button reports the decline alone. The countdown and an accept without a video
    // report a close as well.
    EXPECT_EQ(calls.closes, 0);
    node->removeFromParent();
    answered->removeFromParent();
}

TEST_F(LastChanceTest, ARunningTriggeredTutorialStageIsFinishedWhenTheCountdownRunsOutNotByAWatchedVideo)
{
    auto progress = std::make_shared<TriggerTutorial::Progress>();
    // The stage has to be running before the dialog ends the game, because it is the running one
    // that gets finished.
    progress->SetRunningStage(TriggerTutorial::Stage::Collection);
    kiln::RefPtr<PrNode> answered = Make(CallType::Health, true, progress);
    scene->addChild(answered.get());
    answered->Show();
    // The video is left pending here: accepting alone must not touch the stage.
    answered->Accept();
    EXPECT_EQ(progress->GetRunningStage(), TriggerTutorial::Stage::Collection)
        << "a watched video finishes nothing";

    kiln::RefPtr<PrNode> node = Make(CallType::Health, true, progress);
    scene->addChild(node.get());
    node->Show();
    // Eleven seconds are one more than the countdown allows. The first dialog is past them too,
    // but it has been answered, so there is one decline and not two.
    calendar->now += 11;
    node->UpdateTimer(0.1f);
    EXPECT_TRUE(progress->IsFinished(TriggerTutorial::Stage::Collection));
    EXPECT_FALSE(progress->IsFinished(TriggerTutorial::Stage::Business));
    EXPECT_EQ(progress->GetRunningStage(), std::nullopt);
    EXPECT_EQ(calls.declines, 1);
    node->removeFromParent();
    answered->removeFromParent();
}

// Every answer that ends the game (a decline, an accept without a video) finishes the running stage of a
// triggered tutorial, as the countdown does: while one runs, the save would not record the game as over.
TEST_F(LastChanceTest, AnAnswerThatEndsTheGameFinishesARunningTriggeredTutorialStage)
{
    for (const bool withVideo : {true, false})
    {
        SCOPED_TRACE(withVideo ? "declined" : "accepted without a video");
        auto progress = std::make_shared<TriggerTutorial::Progress>();
        progress->SetRunningStage(TriggerTutorial::Stage::Collection);
        calls = {};
        kiln::RefPtr<PrNode> node = Make(CallType::Happiness, withVideo, progress);
        scene->addChild(node.get());
        node->Show();
        if (withVideo)
            node->Decline();
        else
            node->Accept();
        EXPECT_EQ(calls.declines, 1);
        EXPECT_TRUE(progress->IsFinished(TriggerTutorial::Stage::Collection));
        // Only the running stage is finished; the others keep their state.
        EXPECT_FALSE(progress->IsFinished(TriggerTutorial::Stage::Business));
        EXPECT_EQ(progress->GetRunningStage(), std::nullopt);
        node->removeFromParent();
    }
}

TEST_F(LastChanceTest, TheDialogTakesEveryBackActionWhileItLives)
{
    struct Taker : Scene::IBackActionHandler
    {
        int taken = 0;
        // Returns true whenever it is asked, so taken shows whether a back action got as far as
        // this handler.
        bool HandleBackAction() override { return ++taken > 0; }
    } earlier;
    // Registered before the dialog is made, so the dialog has to come ahead of a handler that was
    // there first, in both dispatchers.
    backActions->Add(&earlier);
    sceneBackActions->Add(&earlier);
    {
        // The dialog is made but never shown, so it takes the back key from its creation on.
        kiln::RefPtr<PrNode> node = Make(CallType::Age);
        EXPECT_TRUE(backActions->HandleBackAction());
        EXPECT_TRUE(sceneBackActions->HandleBackAction());
        EXPECT_EQ(earlier.taken, 0);
        // The back key is swallowed: it must not count as an answer.
        EXPECT_EQ(calls.declines, 0);
    }
    frame(1.0f / 60.0f); // the autorelease pool lets the node go
    EXPECT_TRUE(backActions->HandleBackAction());
    EXPECT_EQ(earlier.taken, 1);
    // The handler is a local and the dispatchers belong to the fixture, so they have to let go of
    // it before the test returns.
    backActions->Remove(&earlier);
    sceneBackActions->Remove(&earlier);
}

// The factory over the scene context of the bundle, with the model parts of the test above.
class LastChanceFactoryTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
    }

    void TearDown() override
    {
        // When SetUp fails its assertion the test body is skipped but TearDown still runs, and
        // scenes is then null.
        if (scenes)
            scenes->presenter->ForceCloseAll();
        // Gives the closing dialogs time to finish while the scene context still exists.
        Run(0.5f);
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<Video> video = std::make_shared<Video>();
    std::shared_ptr<Welfare> welfare = std::make_shared<Welfare>();
    std::shared_ptr<Game::LifeTime> lifeTime = std::make_shared<Game::LifeTime>(nullptr, 80, LifeMonths(0.0));
    std::shared_ptr<ManualCalendar> calendar = std::make_shared<ManualCalendar>();
};

TEST_F(LastChanceFactoryTest, ADialogThatCannotBeLoadedEndsTheGameOnceAndShowsNothing)
{
    // The frame's path is looked up now, while the bundle is still the source of the layouts; the
    // loop below switches it from case to case.
    const std::string bundle = VELMORA_BUNDLE_DIR;
    const std::string frameFile =
        kiln::FileUtils::getInstance()->fullPathForFilename(std::string(LastChanceDialogFactory::kFrame));
    ASSERT_FALSE(frameFile.empty());
    kiln::testing::TempFolder nothing;
    kiln::testing::TempFolder frameOnly;
    // The copy keeps the frame's relative path, so it is found under the same name in the
    // temporary folder, while the layout of its content is missing there.
    const std::filesystem::path copied = frameOnly / std::string(LastChanceDialogFactory::kFrame);
    std::filesystem::create_directories(copied.parent_path());
    std::filesystem::copy_file(frameFile, copied);

    const struct
    {
        const char* what;
        std::string layouts;
        bool withScenes;
        bool loaderKept;
        bool shown;
    } cases[] = {
        {"the bundle's layouts", bundle, true, true, true},
        {"no layouts at all", nothing.path(), true, true, false},
        {"the frame without its content", frameOnly.path(), true, true, false},
        {"the game's loader gone", bundle, true, false, false},
        {"no screens", bundle, false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        UseBundle(c.layouts);
        // A copy of its own for each case, so dropping it below does not touch the loader of the
        // scene context.
        auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
        LastChanceDialogFactory factory(c.withScenes ? scenes : nullptr, video, welfare, lifeTime, calendar,
                                        loader);
        // Dropped after the factory was built with it. The dialog is then expected not to appear,
        // so the factory must not be what keeps the loader alive.
        if (!c.loaderKept)
            loader.reset();
        kiln::ScopedLogCapture capture;
        int finishes = 0;
        int resumes = 0;
        kiln::Node* dialog = factory.Create(
            1, [&] { ++finishes; }, [&] { ++resumes; });
        Run(0.5f);
        EXPECT_EQ(resumes, 0);
        if (c.shown)
        {
            ASSERT_NE(dialog, nullptr);
            EXPECT_NE(scenes->presenter->GetTop(), nullptr);
            EXPECT_EQ(finishes, 0) << "the player answers it";
            // The callbacks refer to locals of this turn of the loop, so the dialog has to be gone
            // before the turn ends.
            scenes->presenter->ForceCloseAll();
            Run(0.5f);
            continue;
        }
        EXPECT_EQ(dialog, nullptr);
        EXPECT_EQ(scenes->presenter->GetTop(), nullptr);
        // The half second run before this would show a second call, if one came late.
        EXPECT_EQ(finishes, 1) << "the game ends at once, once";
        EXPECT_TRUE(capture.contains("the last-chance dialog could not be shown"));
    }
    UseBundle(bundle);
}

// The ring over the bundle's layout: full and green with 10 in it when the dialog opens, and its sweep
// follows the seconds left.
TEST_F(LastChanceFactoryTest, TheRingStartsFullAndFollowsTheSecondsLeft)
{
    auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
    LastChanceDialogFactory factory(scenes, video, welfare, lifeTime, calendar, loader);
    kiln::Node* dialog = factory.Create(
        0, [] {}, [] {});
    ASSERT_NE(dialog, nullptr);
    auto* timer =
        dynamic_cast<MainScene::MultiColorRadialProgressBar*>(QethGames::Kiln::FindNode(dialog, "Timer"));
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(timer->GetRings().size(), 3u);
    // Gives -1 for a ring that is missing, hidden or fully transparent, which cannot be mixed up
    // with a visible ring at 0 percent.
    const auto shown = [&](std::size_t ring)
    {
        const kiln::ProgressTimer* r = timer->GetRings()[ring];
        return r != nullptr && r->isVisible() && r->getOpacity() > 0 ? r->getPercentage() : -1.0f;
    };
    const auto label = [&]
    {
        const auto* text =
            timer->GetLabels().empty() ? nullptr : dynamic_cast<kiln::ui::Text*>(timer->GetLabels()[0]);
        return text != nullptr ? text->getString() : std::string();
    };
    Run(0.5f);
    EXPECT_FLOAT_EQ(shown(MainScene::MultiColorRadialProgressBar::Green), 100.0f);
    EXPECT_EQ(label(), "10");
    calendar->now += 5;
    // The calendar has moved 5 seconds at once; the frames give the timer time to notice and the
    // ring time to sweep to its new place.
    Run(2.5f);
    EXPECT_EQ(label(), "5");
    // Five of ten seconds are 50 percent. Either colour may be the visible one here, and since a
    // hidden ring gives -1 the larger value is the ring on show.
    EXPECT_NEAR(std::max(shown(MainScene::MultiColorRadialProgressBar::Yellow),
                         shown(MainScene::MultiColorRadialProgressBar::Green)),
                50.0f, 2.0f);

    // Covered at 2 seconds left and shown again: full and green again, whatever colour it had.
    calendar->now += 3;
    Run(2.5f);
    auto* node = dynamic_cast<PrNode*>(dialog);
    ASSERT_NE(node, nullptr);
    // Hides the dialog as another one opening over it would, with 2 of its 10 seconds left.
    node->Hide({});
    Run(1.0f);
    node->Show();
    Run(0.5f);
    EXPECT_EQ(label(), "10");
    EXPECT_FLOAT_EQ(shown(MainScene::MultiColorRadialProgressBar::Green), 100.0f);
    EXPECT_EQ(shown(MainScene::MultiColorRadialProgressBar::Red), -1.0f) << "the red ring is hidden";
}

// A triggered tutorial's step under way when the life runs out: its blocker, over the whole screen in the
// layer above the dialogs, waits for a control that the dialog now covers. The dialog's answers take the
// player's taps, and the tutorial's layer comes back once the dialog has gone, however it went.
TEST_F(LastChanceFactoryTest, ATutorialStepUnderWayDoesNotKeepTheAnswersFromThePlayer)
{
    kiln::ui::Widget* blocker = kiln::ui::Widget::create();
    ASSERT_NE(blocker, nullptr);
    // With the anchor in its corner the blocker covers the root exactly, instead of being centred
    // on the corner.
    blocker->setAnchorPoint(kiln::Vec2(0.0f, 0.0f));
    blocker->setContentSize(root->getContentSize());
    blocker->setTouchEnabled(true);
    int blocked = 0;
    // Counts the taps that end at the blocker, so 0 later shows that the dialog received them.
    blocker->addClickEventListener([&](kiln::Ref*) { ++blocked; });
    scenes->tutorialLayer->addChild(blocker);
    const auto middle = [](kiln::Node* node)
    { return node->convertToWorldSpace(kiln::Vec2(node->getContentSize()) * 0.5f); };

    auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
    LastChanceDialogFactory factory(scenes, video, welfare, lifeTime, calendar, loader);
    int finishes = 0;
    int resumes = 0;
    kiln::Node* dialog = factory.Create(
        0, [&] { ++finishes; }, [&] { ++resumes; });
    ASSERT_NE(dialog, nullptr);
    Run(0.5f);
    kiln::Node* accept = QethGames::Kiln::FindNode(dialog, "AcceptButton");
    ASSERT_NE(accept, nullptr);
    // A real tap and not a call of Accept, since the question is which of the two layers the touch
    // reaches.
    tap(middle(accept));
    EXPECT_EQ(blocked, 0);
    ASSERT_EQ(video->placements.size(), 1u) << "the tap reaches the accept button";
    EXPECT_FALSE(scenes->tutorialLayer->isVisible()) << "hidden while the dialog is answered";
    auto finish = std::move(video->pending);
    finish(true);
    Run(1.0f);
    // Resuming and finishing exclude each other: a watched video leads to one resume and no
    // finish.
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(scenes->presenter->GetTop(), nullptr);
    EXPECT_TRUE(scenes->tutorialLayer->isVisible()) << "the tutorial goes on once the dialog has closed";

    // A second one over the first (both values at 0): the layer stays hidden until neither is shown, and
    // comes back when every dialog is closed at once (the game-over screen does so).
    kiln::Node* first = factory.Create(
        0, [&] { ++finishes; }, [&] { ++resumes; });
    ASSERT_NE(first, nullptr);
    Run(0.5f);
    kiln::Node* second = factory.Create(
        1, [&] { ++finishes; }, [&] { ++resumes; });
    ASSERT_NE(second, nullptr);
    // One second is enough for the second dialog to cover the first, and the tutorial layer must
    // not flash back in between.
    Run(1.0f);
    EXPECT_FALSE(scenes->tutorialLayer->isVisible()) << "the second one shown";
    kiln::Node* decline = QethGames::Kiln::FindNode(second, "DeclineButton");
    ASSERT_NE(decline, nullptr);
    tap(middle(decline));
    EXPECT_EQ(blocked, 0);
    EXPECT_EQ(finishes, 1) << "the tap reaches the decline button";
    // The first dialog is still unanswered here, so this closes it without an answer, and the
    // tutorial layer has to return all the same.
    scenes->presenter->ForceCloseAll();
    Run(1.0f);
    EXPECT_TRUE(scenes->tutorialLayer->isVisible());
}

} // namespace
} // namespace Velmora::Insurance
