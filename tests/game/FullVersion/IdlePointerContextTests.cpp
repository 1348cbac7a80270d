// The idle pointer: the day count, its limit, and the signs of activity of a play-through (dialogs,
// transfers, interstitials and rewarded videos) that hide the pointer again.
#include "game/FullVersion/IdlePointerContext.h"

#include "base/HandlerList.h"
#include "base/Required.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Game/Loop.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// Keeps the notifications in order as words, so a test can compare the whole history or just the
// last one.
struct IdleLog final : IIdleHandler
{
    void OnIdle() override { events.push_back("idle"); }
    void OnActive() override { events.push_back("active"); }
    std::vector<std::string> events;
};

TEST(IdlePointerCountTest, ThePointerShowsOnceAtTheLimitAndHidesOnEveryActivity)
{
    // Built with no loop and no sources, so the test drives the count by hand. The limit here is
    // 20: the first 19 ticks tell nothing and the next one tells "idle".
    IdlePointerContext idle;
    IdleLog log;
    idle.AddHandler(&log, 0);
    for (int day = 0; day < 19; ++day)
        idle.Tick();
    EXPECT_TRUE(log.events.empty());
    idle.Tick();
    EXPECT_EQ(log.events, std::vector<std::string>{"idle"});
    // These make 25 ticks in all, yet the count stays at 20, so it stops at the limit instead of
    // growing on.
    for (int day = 0; day < 5; ++day)
        idle.Tick();
    EXPECT_EQ(log.events.size(), 1U) << "told once per idle stretch";
    EXPECT_EQ(idle.GetIdleDays(), 20);

    idle.Reset();
    EXPECT_EQ(log.events.back(), "active");
    EXPECT_FALSE(idle.IsIdle());
    for (int day = 0; day < 10; ++day)
        idle.Tick();
    idle.Reset(); // activity while the pointer is hidden is told too
    EXPECT_EQ(log.events, (std::vector<std::string>{"idle", "active", "active"}));
    // Had the reset kept the ten days before it, the limit would be reached at the tenth tick of
    // this loop.
    for (int day = 0; day < 19; ++day)
        idle.Tick();
    EXPECT_EQ(log.events.size(), 3U) << "the count started again";
    idle.Tick();
    EXPECT_EQ(log.events.back(), "idle");
    // The log is declared after the context and so is destroyed first. Removing it keeps the
    // context from holding a pointer to a dead handler.
    idle.RemoveHandler(&log);
}

// An advertisement channel that tells its handlers when the test says so.
template <class Channel, class Handler> class ScriptedChannel : public Channel
{
public:
    void AddHandler(Handler* handler) override { handlers.Add(handler, 0); }
    void RemoveHandler(Handler* handler) override { handlers.Remove(handler); }
    // Public, so a test can both fire the notifications itself and count who is registered.
    HandlerList<Handler> handlers;
};

using ScriptedVideo = ScriptedChannel<Ads::IRewardedVideo, Ads::IVideoHandler>;
using ScriptedInterstitial = ScriptedChannel<Ads::IInterstitial, Ads::IInterstitialHandler>;

// Hands out the same two channels on each call, so a handler registered through the getters lands
// in the lists that the tests notify.
class ScriptedAds : public AdsContext
{
public:
    std::shared_ptr<Ads::IRewardedVideo> GetRewardedVideo() const override { return video; }
    std::shared_ptr<Ads::IInterstitial> GetInterstitial() const override { return interstitial; }

    std::shared_ptr<ScriptedVideo> video = std::make_shared<ScriptedVideo>();
    std::shared_ptr<ScriptedInterstitial> interstitial = std::make_shared<ScriptedInterstitial>();
};

// A screen factory that needs no layout file: an empty node of the requested size is enough to
// push a scene on the stack.
struct PlainScreen
{
    kiln::Node* Create(const kiln::Vec2& size) const
    {
        kiln::Node* node = kiln::Node::create();
        node->setContentSize(kiln::Size(size.x, size.y));
        return node;
    }
};

// Wires the context to a game loop, scripted advertisements and a scene context, so the tests act
// on the sources and read the result from the day count and the log.
class IdlePointerSourcesTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        scenes = SceneContext::Create(root, services);
        // A failure here leaves SetUp with no idle context built, which is why TearDown checks the
        // pointer before using it.
        ASSERT_NE(scenes, nullptr);
        // The limit is three days, so Days(3) from a fresh count just reaches it and Days(2) stays
        // below.
        idle = std::make_shared<IdlePointerContext>(play.game->loop, ads, scenes, 3);
        idle->AddHandler(&log, 0);
    }

    void TearDown() override
    {
        if (idle)
            idle->RemoveHandler(&log);
        // Members outlive TearDown, so both contexts are released by hand, the observer before the
        // scene context it observes and both before the base class cleans up.
        idle.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    void Days(int count) const
    {
        // Ticks the game loop and not the context, so a day is counted only if the context is
        // registered with the loop.
        for (int day = 0; day < count; ++day)
            play.game->loop->Tick();
    }

    Testing::PlayThroughModel play;
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<IdlePointerContext> idle;
    // Being the last member, the log is destroyed first, so it has to be taken off the context in
    // TearDown.
    IdleLog log;
};

TEST_F(IdlePointerSourcesTest, GameDaysCountAndOpeningADialogIsActivityButClosingIsNot)
{
    Days(3);
    EXPECT_EQ(log.events, std::vector<std::string>{"idle"});

    auto* node = Scene::LoadablePresentableNode::create();
    ASSERT_NE(node, nullptr);
    // Keeps the node alive until the end of the test, whatever closing the dialog lets go of.
    kiln::RefPtr<kiln::Node> held(node);
    Scene::DialogComponent* dialog = Scene::DialogComponent::Create(scenes->presenter, "Dialog");
    ASSERT_NE(dialog, nullptr);
    node->addComponent(dialog);
    dialog->Show();
    EXPECT_EQ(log.events.back(), "active");
    EXPECT_EQ(idle->GetIdleDays(), 0);

    // Leaves a count other than zero, so a reset caused by closing would show as 0 instead of 2.
    Days(2);
    dialog->Close();
    // Lets time pass after closing, so that a reset coming late would be caught as well.
    Run(1.0f);
    EXPECT_EQ(idle->GetIdleDays(), 2) << "closing a dialog is no activity";
}

TEST_F(IdlePointerSourcesTest, ATransferResetsOnlyOnceItHasFinished)
{
    const auto screen = [](Scene::Location location)
    {
        auto made = std::make_shared<Scene::Scene>();
        made->factory = PlainScreen{};
        made->location = location;
        return made;
    };
    scenes->stack->Push(screen(Scene::Location::MainScene), nullptr); // the first screen shows at once
    // Gives the count a value of 2 that tells the two moments apart: it must still be 2 while the
    // screen opens and 0 once the opening has finished.
    Days(2);
    bool done = false;
    // The callback marks the end of the transfer. It writes to a local by reference, which works
    // because the transfer ends inside this test, during Run.
    scenes->stack->Push(screen(Scene::Location::MaritalScene), [&done](kiln::Node*) { done = true; });
    ASSERT_FALSE(done) << "the screen's opening runs";
    EXPECT_EQ(idle->GetIdleDays(), 2) << "the notification right after the stack changed is no activity";
    Run(2.0f);
    ASSERT_TRUE(done);
    EXPECT_EQ(idle->GetIdleDays(), 0);
    EXPECT_EQ(log.events.back(), "active");
}

TEST_F(IdlePointerSourcesTest, FinishedAdvertisementsAreActivity)
{
    const struct
    {
        const char* what;
        std::function<void(ScriptedAds&)> finish;
    } cases[] = {
        {"rewarded video with its reward", [](ScriptedAds& a)
         { a.video->handlers.Notify([](Ads::IVideoHandler* h) { h->OnPresented(true); }); }},
        {"rewarded video without reward", [](ScriptedAds& a)
         { a.video->handlers.Notify([](Ads::IVideoHandler* h) { h->OnPresented(false); }); }},
        {"interstitial",
         [](ScriptedAds& a) { a.interstitial->handlers.Notify(&Ads::IInterstitialHandler::OnFinish); }},
    };
    // The rows share one context. Each finish sets the count back to 0, so the next row again
    // needs three days to become idle.
    for (const auto& row : cases)
    {
        Days(3);
        ASSERT_TRUE(idle->IsIdle()) << row.what;
        row.finish(*ads);
        EXPECT_EQ(idle->GetIdleDays(), 0) << row.what;
        EXPECT_EQ(log.events.back(), "active") << row.what;
    }
}

TEST_F(IdlePointerSourcesTest, GoneSourcesAreNotObservedAndTheContextLeavesTheOthersWhenItGoes)
{
    // The context registered itself exactly once with each channel when SetUp built it.
    EXPECT_EQ(ads->video->handlers.Count(), 1U);
    EXPECT_EQ(ads->interstitial->handlers.Count(), 1U);
    idle->RemoveHandler(&log);
    idle.reset();
    EXPECT_EQ(ads->video->handlers.Count(), 0U);
    EXPECT_EQ(ads->interstitial->handlers.Count(), 0U);
    Days(1); // the loop no longer reaches it

    // An ads context that is gone when the pointer is built: days still count.
    std::weak_ptr<AdsContext> gone;
    {
        // The only owner ends with this block, so the weak pointer has expired before the context
        // is built from it.
        auto shortLived = std::make_shared<ScriptedAds>();
        gone = shortLived;
    }
    // Stored in the fixture's member, so TearDown takes the log off this second context too.
    idle = std::make_shared<IdlePointerContext>(play.game->loop, gone, scenes, 3);
    idle->AddHandler(&log, 0);
    Days(3);
    EXPECT_TRUE(idle->IsIdle());
}

TEST_F(IdlePointerSourcesTest, AMissingSceneContextIsRefusedByName)
{
    // Caught by hand because the message is compared too. The exception must come out of the
    // constructor, before the failure line is reached.
    try
    {
        (void)IdlePointerContext(play.game->loop, ads, nullptr, 3);
        ADD_FAILURE() << "built without the scene context";
    }
    catch (const MissingService& missing)
    {
        EXPECT_EQ(
            std::string(missing.what()),
            "feature idle pointer requires the service scene context, which the composition does not have");
    }
}

} // namespace
} // namespace Velmora::FullVersion
