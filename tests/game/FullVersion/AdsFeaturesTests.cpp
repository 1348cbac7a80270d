/*
 * Checks how ads fit into the game: components that make room for a banner, the switcher that
 * shows it by screen, the button that trades a watched video for a reward, and AdsFeatures, which
 * ties videos, interstitials, owned products and the tutorial together. Fakes stand in for the ad
 * sources, and a test plays the user by setting their public fields or calling the completion they
 * stored, such as video->pending(true). Cooldowns run on a ManualTime, so they end only when a
 * test moves its clock. A fake's state has to be set before the object that reads it is built or
 * called.
 */
#include "game/FullVersion/AdsFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/ui/Button.h"
#include "game/Ads/Context.h"
#include "game/Ads/Cooldown.h"
#include "game/Ads/State.h"
#include "game/FullVersion/AdsComponents.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Kiln/Creation.h"
#include "game/Store/IPremium.h"
#include "game/TriggerTutorial/ITutorialContext.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/Ads/AdsFakes.h"

namespace Velmora::FullVersion
{
namespace
{

using Ads::Testing::FakeBanner;
using Ads::Testing::FakeInterstitial;
using Ads::Testing::FakeRewardedVideo;
using Ads::Testing::ManualTime;

constexpr float kBannerUnits = 100.0f;

// Gives any banner the same height, whatever the fake itself would report, so the expected
// positions and sizes follow from plain arithmetic.
BannerHeight FixedHeight(float units)
{
    return [units](Ads::IBanner&) { return units; };
}

// The designed geometry a node's own layout component restores at the start of every pass.
class Designed : public QethGames::Kiln::Component<Designed>, public QethGames::Kiln::ILayout
{
public:
    static Designed* Create(kiln::Vec2 position, kiln::Size size)
    {
        return Kiln::Creation::Make<Designed>(position, size);
    }
    bool Layout() override
    {
        // Both values are written anew on each pass, because the banner components change them in
        // place. Were the size left alone, a component taking 100 from the current height would
        // turn 900 into 800 on the first pass and 700 on the second.
        getOwner()->setPosition(position_);
        getOwner()->setContentSize(size_);
        return true;
    }

private:
    // The constructor is private, so Make can build the component only through this friendship;
    // tests go through Create.
    friend struct Kiln::Creation;
    Designed(kiln::Vec2 position, kiln::Size size) : position_(position), size_(size) {}
    kiln::Vec2 position_;
    kiln::Size size_;
};

class BannerLayoutTest : public kiln::testing::UITest
{
protected:
    // A 600 x 900 panel anchored at its lower left corner, laid out at the origin.
    kiln::Node* Panel()
    {
        kiln::Node* node = kiln::Node::create();
        node->setAnchorPoint(kiln::Vec2(0.0f, 0.0f));
        // Attached before the test adds its banner component, so the designed 600 x 900 is there
        // for that component to adjust.
        node->addComponent(Designed::Create(kiln::Vec2(0.0f, 0.0f), kiln::Size(600.0f, 900.0f)));
        scene->addChild(node);
        return node;
    }

    std::shared_ptr<FakeBanner> banner = std::make_shared<FakeBanner>();
};

// Runs each row on a new panel with the one shared banner. Resizing takes the strip out of the
// panel's height; moving keeps the size and shifts the whole panel away from the banner's edge.
TEST_F(BannerLayoutTest, PanelsGiveUpTheBannersStripOrMoveAwayFromIt)
{
    struct Case
    {
        const char* name;
        bool visible;
        // 0 puts the banner at the top edge and 1 at the bottom, as the row names tell.
        int location;
        // Resize when no offset is given, else move by the height plus the offset.
        std::optional<float> offset;
        kiln::Vec2 position;
        kiln::Size size;
    };
    // With a strip of 100, a bottom banner cuts the height from 900 to 800 and lifts the lower
    // left corner to y = 100, while a top one cuts the height alone. An offset of 20 moves the
    // panel by 100 + 20 = 120, up for a bottom banner and down for a top one. A NaN offset counts
    // as 0, which leaves 100, and a hidden banner changes nothing.
    const Case cases[] = {
        {"resized, bottom", true, 1, std::nullopt, {0, 100}, {600, 800}},
        {"resized, top", true, 0, std::nullopt, {0, 0}, {600, 800}},
        {"resized, hidden", false, 1, std::nullopt, {0, 0}, {600, 900}},
        {"moved, bottom", true, 1, 20.0f, {0, 120}, {600, 900}},
        {"moved, top", true, 0, 20.0f, {0, -120}, {600, 900}},
        {"moved without an offset", true, 1, 0.0f, {0, 100}, {600, 900}},
        {"moved by a non-finite offset",
         true,
         1,
         std::numeric_limits<float>::quiet_NaN(),
         {0, 100},
         {600, 900}},
        {"moved, hidden", false, 1, 20.0f, {0, 0}, {600, 900}},
    };
    for (const Case& entry : cases)
    {
        banner->visible = entry.visible;
        banner->location = entry.location;
        kiln::Node* node = Panel();
        if (entry.offset)
            node->addComponent(
                MoveAccordingToAdsBanner::Create(banner, FixedHeight(kBannerUnits), *entry.offset));
        else
            node->addComponent(ResizeAccordingToAdsBanner::Create(banner, FixedHeight(kBannerUnits)));
        // Two passes: the banner's share is taken once per pass, not added up.
        QethGames::Kiln::RunLayoutPass(node);
        QethGames::Kiln::RunLayoutPass(node);
        EXPECT_EQ(node->getPosition(), entry.position) << entry.name;
        EXPECT_EQ(node->getContentSize(), entry.size) << entry.name;
        // Takes the finished panel off the scene, so the next row starts without it.
        node->removeFromParent();
    }
}

// NaN spreads through any sum it enters and equals nothing, so a height used unchecked would make
// both comparisons fail. The panel has to keep its designed geometry even though the banner is
// visible.
TEST_F(BannerLayoutTest, ANonFiniteBannerHeightCountsAsNone)
{
    banner->visible = true;
    kiln::Node* node = Panel();
    node->addComponent(ResizeAccordingToAdsBanner::Create(banner, FixedHeight(std::nanf(""))));
    QethGames::Kiln::RunLayoutPass(node);
    EXPECT_EQ(node->getContentSize(), kiln::Size(600, 900));
    EXPECT_EQ(node->getPosition(), kiln::Vec2(0, 0));
}

TEST_F(BannerLayoutTest, TheLayoutFollowsTheBannerShownOrHiddenUntilTheNodeGoes)
{
    kiln::Node* node = Panel();
    node->addComponent(ResizeAccordingToAdsBanner::Create(banner, FixedHeight(kBannerUnits)));
    // This component listens to the banner while the one above does the sizing. The single handler
    // asserted next shows that only one of the two registers.
    node->addComponent(BannerAutoLayout::Create(banner, FixedHeight(kBannerUnits)));
    ASSERT_EQ(banner->handlers.size(), 1u);

    // The flag is set first and the handler called by hand, so the banner's state and the argument
    // agree when the handler runs. The test starts no layout pass itself, so the new position has
    // to come from that call.
    banner->visible = true;
    banner->handlers.front()->OnChangeVisibility(true);
    EXPECT_EQ(node->getPosition(), kiln::Vec2(0, 100));
    banner->visible = false;
    banner->handlers.front()->OnChangeVisibility(false);
    EXPECT_EQ(node->getPosition(), kiln::Vec2(0, 0));
    EXPECT_EQ(node->getContentSize(), kiln::Size(600, 900));

    node->removeFromParent();
    frame(); // the autorelease pool lets the node go
    EXPECT_TRUE(banner->handlers.empty()) << "the gone node's component left the banner";
}

TEST_F(BannerLayoutTest, ADialogHidesAVisibleBannerWhileItShowsAndLeavesAHiddenOneHidden)
{
    for (const bool visible : {true, false})
    {
        banner->visible = visible;
        kiln::Node* dialog = kiln::Node::create();
        dialog->addComponent(BannerHiderComponent::Create(banner));
        scene->addChild(dialog);
        EXPECT_FALSE(banner->visible);
        // No frame() runs before the check, so the banner must come back as the dialog leaves the
        // scene, not later when the node is freed. For the hidden case the component has to
        // remember what it found, or it would show a banner nobody had shown.
        dialog->removeFromParent();
        EXPECT_EQ(banner->visible, visible);
    }
}

// Calls the two transfer callbacks by hand, with scenes given nothing but a location. Hiding
// belongs to the start of a change and showing to its end, so the banner stays out of sight during
// the transition in both directions.
TEST(BannerSwitcherTest, ShowsOnTheScreensOfItsSetAndHidesBeforeTheOthers)
{
    auto banner = std::make_shared<FakeBanner>();
    BannerSwitcher switcher(banner, nullptr);
    for (const Scene::Location shown :
         {Scene::Location::MainScene, Scene::Location::JobScene, Scene::Location::HealthScene,
          Scene::Location::BusinessScene, Scene::Location::GarageScene, Scene::Location::DepositScene})
        EXPECT_TRUE(switcher.Shows(shown)) << Scene::ToString(shown);
    for (const Scene::Location hidden :
         {Scene::Location::StartScene, Scene::Location::CasinoScene, Scene::Location::RurirodeScene,
          Scene::Location::WaitingScene, Scene::Location::StoreScene, Scene::Location::ChallengesScene,
          Scene::Location::DailyChallenge2Scene})
        EXPECT_FALSE(switcher.Shows(hidden)) << Scene::ToString(hidden);

    auto main = std::make_shared<Scene::Scene>();
    main->location = Scene::Location::MainScene;
    auto waiting = std::make_shared<Scene::Scene>();
    waiting->location = Scene::Location::WaitingScene;

    banner->visible = true;
    switcher.OnTransferStarted(main, waiting);
    EXPECT_FALSE(banner->visible) << "hidden before the change";
    switcher.OnTransferFinished(main, waiting);
    EXPECT_FALSE(banner->visible);
    switcher.OnTransferStarted(waiting, main);
    EXPECT_FALSE(banner->visible) << "shown only once the change is over";
    switcher.OnTransferFinished(waiting, main);
    EXPECT_TRUE(banner->visible);
    // A null target has no location to look up, so the banner keeps its last state, here visible.
    switcher.OnTransferFinished(main, nullptr);
    EXPECT_TRUE(banner->visible) << "no screen on top changes nothing";
}

// Records what a watched video grants.
class RecordingPerformer : public Ads::IRewardPerformer
{
public:
    // Keeps the names in order of arrival, so a reward granted twice would show up as a second
    // entry.
    void Perform(std::string_view placement) override { performed.emplace_back(placement); }
    int GetAmount() override { return 7; }
    std::vector<std::string> performed;
};

class VideoButtonTest : public kiln::testing::UITest
{
protected:
    std::shared_ptr<FakeRewardedVideo> video = std::make_shared<FakeRewardedVideo>();
    std::shared_ptr<RecordingPerformer> performer = std::make_shared<RecordingPerformer>();
};

// Two names are in play: the one the ad is shown under and the one the reward is granted for. The
// placement leads for the first and the item for the second.
TEST_F(VideoButtonTest, ShowsUnderThePlacementAndRewardsTheItemOnlyWhenWatched)
{
    struct Case
    {
        const char* placement;
        const char* item;
        const char* adName;
        const char* rewardName;
    };
    // With both names given, the ad runs as EducationRow while the reward goes to Course1. Where
    // only one is given, it serves for both.
    const Case cases[] = {
        {"", "Course1", "Course1", "Course1"},
        {"EducationRow", "Course1", "EducationRow", "Course1"},
        {"MainScene", "", "MainScene", "MainScene"},
    };
    for (const Case& entry : cases)
    {
        video->available = true;
        kiln::ui::Button* button = kiln::ui::Button::create();
        auto* component = Ads::VideoButtonComponent::Create(video, performer, entry.placement);
        ASSERT_NE(component, nullptr);
        button->addComponent(component);
        EXPECT_TRUE(button->isEnabled());
        component->Set(entry.item);
        // The performer is shared by the rows, so the previous row's reward is dropped before this
        // one is checked.
        performer->performed.clear();

        // Activating only starts the video. The fake keeps the completion in pending, and the
        // outcome is decided when the test calls it: false for closed early, true for watched to
        // the end.
        component->Activate();
        ASSERT_TRUE(video->pending);
        EXPECT_EQ(video->placements.back(), entry.adName);
        video->pending(false);
        EXPECT_TRUE(performer->performed.empty()) << "closed early: nothing";
        component->Activate();
        video->pending(true);
        EXPECT_EQ(performer->performed, std::vector<std::string>{entry.rewardName});
    }
    // Set before the component is made. The button is then looked at right after addComponent,
    // with no frame in between, so attaching the component must be enough to disable it.
    video->available = false;
    kiln::ui::Button* button = kiln::ui::Button::create();
    button->addComponent(Ads::VideoButtonComponent::Create(video, performer, "MainScene"));
    EXPECT_FALSE(button->isEnabled()) << "no video to show yet";
}

// Builds AdsFeatures over a real Ads::Context whose platform hands out the fakes. Neither a banner
// factory nor a premium service is set, so the tests that need one assemble their own services.
class AdsFeaturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ads::Context::Platform platform;
        // The factories capture the fixture and return its members, so a test can steer a fake
        // that the features already use.
        platform.createRewardedVideo = [this](double) -> std::shared_ptr<Ads::IRewardedVideo>
        { return video; };
        platform.createInterstitial = [this](double) -> std::shared_ptr<Ads::IInterstitial>
        { return interstitial; };
        platform.time = time;
        ads = std::make_shared<Ads::Context>(std::move(platform), std::make_shared<Ads::State>());
        AdsFeatures::Services services;
        services.ads = ads;
        services.executor = executor;
        features = std::make_unique<AdsFeatures>(services);
    }

    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<FakeRewardedVideo> video = std::make_shared<FakeRewardedVideo>();
    std::shared_ptr<FakeInterstitial> interstitial = std::make_shared<FakeInterstitial>();
    std::shared_ptr<GameLoopExecutor> executor = std::make_shared<GameLoopExecutor>(nullptr, nullptr, 1.0f);
    std::shared_ptr<Ads::Context> ads;
    // Declared last and therefore destroyed first, while the context and the members its factories
    // read still exist.
    std::unique_ptr<AdsFeatures> features;
};

// The days pause as soon as the video is asked for and go on when its completion arrives, watched
// or not; only a watched one runs the action.
TEST_F(AdsFeaturesTest, AWatchedVideoRunsItsActionOnceAndStartsTheInterstitialCooldown)
{
    video->available = true;
    time->now += 100.0; // past the launch cooldown
    ASSERT_FALSE(ads->GetCooldownManager()->IsActive());
    int runs = 0;
    features->ActionActivateAds("Clicker", [&] { ++runs; });
    EXPECT_TRUE(executor->IsPaused()) << "the days wait for the video";
    ASSERT_TRUE(video->pending);
    EXPECT_EQ(video->placements, std::vector<std::string>{"Clicker"});
    video->pending(true);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(executor->IsPaused());
    EXPECT_TRUE(ads->GetCooldownManager()->IsActive());
    // The clock has not moved since the video ended, so the full 60 is still left.
    EXPECT_NEAR(ads->GetCooldownManager()->GetRemainingTime(), 60.0, 1e-9);

    features->ActionActivateAds("Clicker", [&] { ++runs; });
    video->pending(false);
    EXPECT_EQ(runs, 1) << "a video closed early grants nothing";
    EXPECT_FALSE(executor->IsPaused());
}

TEST_F(AdsFeaturesTest, AVideoThatIsNotReadyCompletesUnwatchedAndLeavesTheDaysRunning)
{
    video->available = false;
    int runs = 0;
    // Without a dialog to show, the unavailability dialog closes at once.
    features->ActionActivateAds("Clicker", [&] { ++runs; });
    EXPECT_TRUE(video->placements.empty()) << "nothing shown";
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(executor->IsPaused());
    // The chain says yes although the fake underneath says no, so a true here does not promise a
    // video; the refusal comes only when one is asked for.
    EXPECT_TRUE(features->GetRewardedVideo()->IsAvailable()) << "the game's chain always offers a video";
}

TEST_F(AdsFeaturesTest, TheInterstitialShowsOnlyOutsideItsCooldownAndHoldsTheDaysWhileItShows)
{
    InterstitialNotification notification(features->GetInterstitial());
    int closed = 0;
    EXPECT_FALSE(notification.IsReady()) << "the launch cooldown";
    // A refused request must still call its completion, or a caller waiting for it would never go
    // on. Here closed reaches 1 without the fake being shown.
    features->ShowInterstitial([&] { ++closed; });
    EXPECT_EQ(closed, 1) << "refused: completed at once";
    EXPECT_EQ(interstitial->shows, 0);

    time->now += 61.0;
    ASSERT_TRUE(notification.IsReady());
    notification.Show([&] { ++closed; });
    EXPECT_EQ(interstitial->shows, 1);
    EXPECT_TRUE(executor->IsPaused());
    // Delivers the completion the fake held, which takes closed from 1 to 2 and lets the days run
    // again.
    interstitial->Close();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(executor->IsPaused());
    EXPECT_FALSE(notification.IsReady()) << "a shown interstitial starts the next cooldown";
}

// A premium service reduced to a set of owned names and a list of listeners. The list holds raw
// pointers, so a listener has to remove itself before it is destroyed.
class OwnedProducts : public Store::IPremium
{
public:
    bool IsActive(std::string_view name) const override { return active.count(std::string(name)) != 0; }
    void AddHandler(Store::IPremiumHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Store::IPremiumHandler* handler) override { std::erase(handlers, handler); }
    void Activate(const std::string& name)
    {
        // Recorded before the listeners hear of it, so one that asks IsActive() in its callback
        // gets true.
        active.insert(name);
        // Walks a copy of the list, because a listener removing itself in the callback would
        // invalidate the iterators of a loop over the original.
        for (Store::IPremiumHandler* handler : std::vector(handlers))
            handler->OnStatusChanged(*this, name);
    }
    std::set<std::string> active;
    std::vector<Store::IPremiumHandler*> handlers;
};

TEST_F(AdsFeaturesTest, OwnedAdProductsSwitchTheAdsOffAtOnceAndWhenBought)
{
    auto premium = std::make_shared<OwnedProducts>();
    // Put into the set directly, without a notification, so AdsFeatures can learn of it only by
    // asking for it while it is constructed.
    premium->active.insert(Store::IPremium::AdsDisablerSubscription);
    AdsFeatures::Services services;
    services.ads = ads;
    services.premium = premium;
    {
        // Lives in its own scope so that its destructor runs before the last check. The fixture's
        // own features was given no premium service and so adds nothing to the handler list.
        AdsFeatures owned(services);
        EXPECT_FALSE(ads->IsAdsEnabled()) << "owned before the game opened";
        EXPECT_TRUE(ads->IsRewardedVideoShown());
        premium->Activate("IncomeSubscription");
        EXPECT_TRUE(ads->IsRewardedVideoShown()) << "another product changes nothing";
        // The two products act separately: the first switched IsAdsEnabled() off but left the
        // rewarded videos, and this one ends those too.
        premium->Activate(Store::IPremium::AdsPriorityPassSubscription);
        EXPECT_FALSE(ads->IsRewardedVideoShown()) << "bought during play";
    }
    EXPECT_EQ(premium->handlers.size(), 0u) << "the closed game no longer listens";
}

// A triggered tutorial whose running stage the test sets.
class TriggerTutorialStub : public TriggerTutorial::ITutorialContext
{
public:
    bool IsStageFinished(TriggerTutorial::Stage) const override { return false; }
    // Answers alike for any stage, so one flag decides whether the tutorial counts as running, and
    // IsNoStageRunning() gives the opposite from the same flag.
    bool IsStageRunning(TriggerTutorial::Stage) const override { return running; }
    bool HasUnfinishedStages() const override { return true; }
    bool IsNoStageRunning() const override { return !running; }
    std::shared_ptr<TriggerTutorial::Progress> GetProgress() const override { return nullptr; }
    std::shared_ptr<TriggerTutorial::ScriptManager> GetScriptManager() const override { return nullptr; }
    std::function<void(kiln::Node*, std::string)> GetItemInserter() const override { return {}; }
    std::function<void(kiln::Node*, std::string)> GetGarageInserter() const override { return {}; }
    bool running = false;
};

TEST(AdsFeaturesBannerTest, NoNewBannerShowsWhileATriggeredTutorialStageRuns)
{
    auto banner = std::make_shared<FakeBanner>();
    Ads::Context::Platform platform;
    // Hands out the test's own fake, on which it can see what Show() and Hide() let through.
    platform.createBanner = [banner](double) -> std::shared_ptr<Ads::IBanner> { return banner; };
    platform.time = std::make_shared<ManualTime>();
    AdsFeatures::Services services;
    services.ads = std::make_shared<Ads::Context>(std::move(platform), std::make_shared<Ads::State>());
    AdsFeatures features(services);
    ASSERT_NE(features.GetBanner(), nullptr);
    // The policy makes its banner on the first show.
    services.ads->CreateBanner();
    // Starts from a hidden banner, since a running stage holds back only one that is not on screen
    // yet.
    features.GetBanner()->Hide();
    ASSERT_FALSE(banner->visible);

    auto tutorial = std::make_shared<TriggerTutorialStub>();
    // A null tutorial is accepted, and the next call puts the real one in its place.
    features.SetTriggerTutorial(nullptr);
    features.SetTriggerTutorial(tutorial);
    tutorial->running = true;
    features.GetBanner()->Show();
    EXPECT_FALSE(banner->visible) << "held back while the stage runs";
    tutorial->running = false;
    // The tutorial's state counts at the time of the call, so clearing the flag is enough and the
    // tutorial need not be set again.
    features.GetBanner()->Show();
    EXPECT_TRUE(banner->visible);
    // One on screen stays when a stage starts; hiding always goes through.
    tutorial->running = true;
    features.GetBanner()->Show();
    EXPECT_TRUE(banner->visible);
    features.GetBanner()->Hide();
    EXPECT_FALSE(banner->visible);
}

} // namespace
} // namespace Velmora::FullVersion
