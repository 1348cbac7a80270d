// The money clicker's screen on the bundle's layout: a tap and a held finger on the big button, the take
// button's banking and coin burst, leaving the screen with pending coins, the video question with a
// granted, refused and missing video, and the job listener's one "JobDoneAnim".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/Game/Experience.h"
#include "game/Game/Job.h"
#include "game/RurirodeScene/Context.h"
#include "game/RurirodeScene/GameManager.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Library.h"
#include "game/Vibration/Vibration.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/RefusedService.h"

namespace Velmora::RurirodeScene
{
namespace
{

// Answers every show with the scripted outcome and records the placements.
class ScriptedVideo : public Ads::IRewardedVideo
{
public:
    bool IsAvailable() override { return true; }
    // Placements are recorded before the completion runs, and an empty completion is accepted. The
    // outcome is read from the fields at call time, so a test can script the next show between two
    // presses.
    void Show(std::string placement, std::function<void(bool)> completion) override
    {
        placements.push_back(placement);
        if (completion)
            completion(rewards);
        // A second report of the same show, which lets a test check that one video starts no more
        // than one reward.
        if (completion && repeatCompletion)
            completion(rewards);
    }
    void AddHandler(Ads::IVideoHandler*) override {}
    void RemoveHandler(Ads::IVideoHandler*) override {}

    bool rewards = true;
    bool repeatCompletion = false;
    std::vector<std::string> placements;
};

class VideoAds : public FullVersion::AdsContext
{
public:
    std::shared_ptr<Ads::IRewardedVideo> GetRewardedVideo() const override { return video; }
    // Read anew by every GetRewardedVideo call, so a test can swap in null after the factory has
    // been given this context.
    std::shared_ptr<ScriptedVideo> video = std::make_shared<ScriptedVideo>();
};

class CountingVibration : public Vibration::IVibration
{
public:
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    void Vibrate() override { ++count; }
    int count = 0;
};

class RurirodeScreenTest : public Testing::BundleSceneTest
{
protected:
    // The settings come first, then the scene context, then the clicker's context, and last the
    // factory, which takes parts of all of these. A failed ASSERT here skips the test body but
    // still runs TearDown, which is why TearDown checks for null.
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        services->settings->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
        // Built from the balance and the towers by reference, so the balance has to be assigned
        // before this.
        services->settings->library =
            std::make_shared<Settings::Library>(*services->settings->balance, *services->settings->towers);
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        Game::JobItem held;
        held.id = "Job3.1";
        Game::JobItem next;
        next.id = "Job3.2";
        next.requiredExperience = 2;
        // The held job has Job3.2 after it, which asks for 2 experience. The job listener's test
        // earns exactly that amount to end the job.
        jobs = std::make_shared<Game::Job>(nullptr, experience, std::vector<Game::JobItem>{held, next},
                                           std::vector<Game::JobItem>{held});
        // Starting from full energy makes the bar exact: one tap leaves 149 of 150.
        state->rurirodeEnergy = Constants::energyCapacity;
        context =
            std::make_shared<Context>(services->settings, nullptr, balance, nullptr, jobs, state, nullptr);
        factory = std::make_shared<LayerFactory>(context, services->text, ads, vibration, scenes->presenter,
                                                 scenes->nodeLoader);
        screen = factory->Create();
        ASSERT_NE(screen, nullptr);
        root->addChild(screen);
        Run(0.2f);
    }

    // Dialogs close first, then the screen leaves while the context is still alive, because
    // leaving can bank pending coins through it. Only then are the factory, the context and the
    // scene context dropped. The screen is null here when a test has already removed it.
    void TearDown() override
    {
        if (scenes != nullptr)
            scenes->presenter->ForceCloseAll();
        if (screen != nullptr && screen->getParent() != nullptr)
            screen->removeFromParent();
        factory.reset();
        context.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    // Searches from the screen's node, so a dialog's buttons are looked up from the dialog's owner
    // instead.
    kiln::Node* Find(const char* name) const { return QethGames::Kiln::FindNode(screen, name); }

    // Takes half the content size in the node's own space and converts it to world space, which is
    // what the touch helpers are given. The node must not be null.
    kiln::Vec2 Middle(kiln::Node* node) const
    {
        const kiln::Size size = node->getContentSize();
        return node->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f));
    }

    void Press(kiln::Node* node) { tap(Middle(node)); }

    std::string TextOf(const char* name) const
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(Find(name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // Uses the text service's own formatter, so the expected strings follow its format rather than
    // spelling one out.
    std::string Coins(long long amount) const
    {
        return services->text->ResolveCoinsFormatter()(Velmora::Coins(amount));
    }

    GameManager& Manager() { return *context->GetManager(); }

    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<Game::Experience> experience = std::make_shared<Game::Experience>();
    std::shared_ptr<Game::Job> jobs;
    // Banked totals in the tests count from these 1000 coins: two taps of 2 coins end at 1004.
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Velmora::Coins(1000));
    std::shared_ptr<FullVersion::MinigameState> state = std::make_shared<FullVersion::MinigameState>();
    std::shared_ptr<VideoAds> ads = std::make_shared<VideoAds>();
    std::shared_ptr<CountingVibration> vibration = std::make_shared<CountingVibration>();
    std::shared_ptr<Context> context;
    std::shared_ptr<LayerFactory> factory;
    // A plain pointer to a node that its parent keeps alive. A test that takes the screen off the
    // root and releases it must set this to null, or TearDown would touch a freed node.
    kiln::Node* screen = nullptr;
};

TEST_F(RurirodeScreenTest, ATapMovesTheTiersCoinsIntoTheSessionAndLowersTheBarByOneStep)
{
    EXPECT_EQ(TextOf("SessionValText"), Coins(0));
    EXPECT_EQ(TextOf("TextPlus"), "x" + Coins(2));
    Press(Find("PanelTouch"));
    EXPECT_EQ(TextOf("SessionValText"), Coins(2));
    auto* bar = dynamic_cast<kiln::ui::LoadingBar*>(Find("Slider"));
    ASSERT_NE(bar, nullptr);
    // One step of 150 is about 0.67 percent, so the bar should read about 99.33. The tolerance of
    // 0.01 is far below a step and tells no step, one step and two steps apart.
    EXPECT_NEAR(bar->getPercent(), 149.0f / 150.0f * 100.0f, 0.01f);
    EXPECT_EQ(balance->GetCoins().Get(), 1000) << "not banked before the take button";
}

// Bills and coins are counted apart: the hold sends six bills, yet it earns the 2 coins of a
// single tap.
TEST_F(RurirodeScreenTest, AHeldFingerSendsBillsWithAVibrationEachUntilItLifts)
{
    auto* emitter = QethGames::Kiln::GetComponent<MoneyEmitter2>(screen);
    ASSERT_NE(emitter, nullptr);
    // The same touch object goes through began, moved and ended, so the screen sees one finger and
    // not three.
    kiln::Touch* finger = touchAt(Middle(Find("PanelTouch")));
    dispatch(kiln::EventTouch::EventCode::BEGAN, finger);
    EXPECT_EQ(emitter->GetBillCount(), 1) << "one at the press";
    dispatch(kiln::EventTouch::EventCode::MOVED, finger);
    EXPECT_EQ(emitter->GetBillCount(), 2) << "one at every move";
    // The ticks are applied by hand instead of running frames, which makes the count exact: 1 at
    // the press, 1 at the move and 4 ticks give 6.
    for (int tick = 0; tick < 4; ++tick)
        Manager().ApplyEmitTick();
    EXPECT_EQ(emitter->GetBillCount(), 6);
    EXPECT_EQ(vibration->count, 6);
    dispatch(kiln::EventTouch::EventCode::ENDED, finger);
    // A tick after the release must find no held finger, or bills would go on flying from an
    // untouched screen.
    Manager().ApplyEmitTick();
    EXPECT_EQ(emitter->GetBillCount(), 6) << "none after the release";
    EXPECT_EQ(Manager().GetPendingCoins(), 2);
}

// Checks the empty take on both sides of a real one: first before anything is earned, then again
// once the coins have been banked and the session is back at zero.
TEST_F(RurirodeScreenTest, TheTakeButtonBanksWithOneBurstAndDoesNothingWithoutPendingCoins)
{
    auto* main = QethGames::Kiln::GetComponent<RurirodeComponent>(screen);
    ASSERT_NE(main, nullptr);
    Press(Find("ButtonTake"));
    EXPECT_EQ(main->GetBurstCount(), 0);
    Press(Find("PanelTouch"));
    Press(Find("PanelTouch"));
    Press(Find("ButtonTake"));
    // Two taps at 2 coins each on top of the starting 1000. The pending coins are banked as one
    // sum, hence one burst and not one per tap.
    EXPECT_EQ(balance->GetCoins().Get(), 1004);
    EXPECT_EQ(main->GetBurstCount(), 1);
    EXPECT_EQ(TextOf("SessionValText"), Coins(0));
    Press(Find("ButtonTake"));
    EXPECT_EQ(balance->GetCoins().Get(), 1004);
    EXPECT_EQ(main->GetBurstCount(), 1);
}

// The take button with nothing earned banks nothing, as before, and says why: the bag that earns the coins
// pulses, for longer than a second (what a player sees a second after the tap), and comes back.
TEST_F(RurirodeScreenTest, ATakeWithNothingEarnedPointsAtTheBag)
{
    auto* main = QethGames::Kiln::GetComponent<RurirodeComponent>(screen);
    ASSERT_NE(main, nullptr);
    kiln::Node* bag = Find("PanelTouch");
    ASSERT_NE(bag, nullptr);
    // The resting scale is read from the layout rather than taken as 1, so the pulse is measured
    // against whatever the bag starts with.
    const float scale = bag->getScale();
    Press(Find("ButtonTake"));
    EXPECT_EQ(main->GetNudgeCount(), 1);
    Run(0.1f);
    EXPECT_GT(bag->getScale(), scale) << "the bag swells";
    // The samples fall at 0.1, 1.05 and 1.55 seconds after the tap. The first two must land while
    // the bag is swollen and the last after the pulse has ended, so a change to the pulse's length
    // or rhythm can move them off their marks.
    Run(0.95f);
    EXPECT_GT(bag->getScale(), scale) << "and still pulses a second after the tap";
    Run(0.5f);
    EXPECT_FLOAT_EQ(bag->getScale(), scale) << "and comes back";
    EXPECT_EQ(balance->GetCoins().Get(), 1000);
    EXPECT_EQ(main->GetBurstCount(), 0);

    Press(bag);
    Press(Find("ButtonTake"));
    EXPECT_EQ(main->GetNudgeCount(), 1) << "coins earned are taken, the bag left alone";
    EXPECT_EQ(main->GetBurstCount(), 1);
}

TEST_F(RurirodeScreenTest, LeavingWithPendingCoinsBanksThemOnce)
{
    Press(Find("PanelTouch"));
    auto* main = QethGames::Kiln::GetComponent<RurirodeComponent>(screen);
    // Holds the node, and with it the component read below, past its removal from the root.
    // Without this the burst count could be read from a freed object.
    screen->retain();
    screen->removeFromParent();
    EXPECT_EQ(main->GetBurstCount(), 2) << "once for leaving, once for the banking";
    EXPECT_EQ(balance->GetCoins().Get(), 1002);
    screen->release();
    screen = nullptr;
    // The 2 coins were banked on leaving, so a further call has nothing pending and the total
    // stays at 1002.
    Manager().ConsumeReward();
    EXPECT_EQ(balance->GetCoins().Get(), 1002);
}

// The three rounds share one manager, so their order matters. The granted round comes last because
// a running reward stops the button from asking, and a later round would find no dialog. The first
// round has a video that would grant, which shows that a declined question never reaches it.
TEST_F(RurirodeScreenTest, TheVideoQuestionStartsTheRewardOnlyOnAGrantedVideoAndOnlyOnce)
{
    const struct
    {
        bool accept;
        bool rewards;
        bool active;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        ads->video->rewards = c.rewards;
        ads->video->repeatCompletion = true;
        // The placements pile up over shows, so they are emptied to compare this round alone.
        ads->video->placements.clear();
        Press(Find("VideoButton"));
        // Gives the dialog time to open before its button is looked up; the wait after the press
        // lets the answer and the video's completion go through.
        Run(0.5f);
        Scene::DialogComponent* dialog = scenes->presenter->GetTop();
        ASSERT_NE(dialog, nullptr);
        Press(QethGames::Kiln::FindNode(dialog->getOwner(), c.accept ? "AcceptButton" : "CancelButton"));
        Run(0.5f);
        EXPECT_EQ(ads->video->placements,
                  c.accept ? std::vector<std::string>{"bublomet"} : std::vector<std::string>{});
        EXPECT_EQ(Manager().IsRewardActive(), c.active) << c.accept << c.rewards;
    }
    // The reward raises a tap from 2 coins to 10.
    EXPECT_EQ(TextOf("TextPlus"), "x" + Coins(10));
    // The completion ran twice in the granted round. Had the second call added its own term, about
    // 120 seconds would be left.
    EXPECT_EQ(Manager().GetRewardSecondsLeft(), 60);
    // While the reward runs the button asks nothing.
    Press(Find("VideoButton"));
    Run(0.5f);
    EXPECT_EQ(scenes->presenter->GetTop(), nullptr);
}

// The question is still asked without a video. The lack of one is found only after the player
// accepts, and it ends in a log line with no reward started.
TEST_F(RurirodeScreenTest, AMissingVideoLeavesTheClickerAsItWas)
{
    ads->video = nullptr;
    // Captures only while it is in scope, so it has to exist before the press. The check below
    // matches the message text, so rewording the log line fails this test.
    kiln::ScopedLogCapture log;
    Press(Find("VideoButton"));
    Run(0.5f);
    ASSERT_NE(scenes->presenter->GetTop(), nullptr);
    Press(QethGames::Kiln::FindNode(scenes->presenter->GetTop()->getOwner(), "AcceptButton"));
    Run(0.5f);
    EXPECT_FALSE(Manager().IsRewardActive());
    EXPECT_TRUE(log.contains("CLICKER: no rewarded video for the clicker's reward"));
}

// The listener looks at the job on each month's call. With no experience it stays armed; once the
// held job has the 2 that Job3.2 requires, the next call disarms it.
TEST_F(RurirodeScreenTest, TheJobListenerFiresOnceWhenTheJobTermRunsOut)
{
    auto* listener = QethGames::Kiln::GetComponent<JobListener>(screen);
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->IsArmed());
    listener->OnNextMonth();
    EXPECT_TRUE(listener->IsArmed()) << "months are left";
    // Experience is added under the held job's id, not under the id of the job that requires it.
    experience->Add("Job3.1", 2);
    listener->OnNextMonth();
    EXPECT_FALSE(listener->IsArmed());
    // The label is checked only after frames have run, since the animation needs time to bring it
    // up.
    Run(0.9f);
    EXPECT_TRUE(Find("JobDoneText")->isVisible());
}

// Both ways in, the constructor and BindNodeLoader, must refuse a null context and null texts.
// Each case pairs the call with the service name that the refusal has to carry.
TEST_F(RurirodeScreenTest, TheScreenRefusesAMissingClickerOrTextsByName)
{
    // A loader of its own keeps the binding cases off the one the fixture's screen was built with.
    const auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
    struct Case
    {
        std::function<void()> build;
        std::string service;
    };
    const std::vector<Case> cases{
        {[&] { (void)LayerFactory(nullptr, services->text, ads, vibration, scenes->presenter, loader); },
         "play-through"},
        {[&] { (void)LayerFactory(context, nullptr, ads, vibration, scenes->presenter, loader); }, "texts"},
        {[&] {
             LayerFactory::BindNodeLoader(loader, nullptr, services->text, ads, vibration, scenes->presenter);
         },
         "play-through"},
        {[&] { LayerFactory::BindNodeLoader(loader, context, nullptr, ads, vibration, scenes->presenter); },
         "texts"},
    };
    for (const Case& c : cases)
        Testing::ExpectRefused(c.build, "RurirodeScene", c.service);
}

} // namespace
} // namespace Velmora::RurirodeScene
