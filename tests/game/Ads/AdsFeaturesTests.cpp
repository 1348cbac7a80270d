/*
 * Tests how a play-through uses ads: node geometry around the banner, banner visibility across
 * screens and dialogs, reward buttons and their cooldowns, and the ads features as a whole under
 * tutorials, purchases and music. Each case builds the real component on fakes, triggers it, ends
 * the ad by invoking the completion the fake kept, and then reads the fakes and the model. Clocks
 * move only when a test moves them, so a cooldown ends at an exact second. Ticks are driven
 * separately, so a case that waits for a visible change must move the clock first and run the tick
 * after it.
 */
#include "game/Ads/AdsFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Ads/AdsComponents.h"
#include "game/Ads/Context.h"
#include "game/Ads/Cooldown.h"
#include "game/Ads/State.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Game/Education.h"
#include "game/Game/Experience.h"
#include "game/Game/IPremium.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/PPass/State.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/TriggerTutorial/ITutorialContext.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/TutorialV3/Progress.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/Ads/AdsFakes.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/FullVersion/SoundTestSupport.h"
#include "tests/game/Offers/OffersClock.h"

namespace Velmora::FullVersion
{
namespace
{

using Ads::Testing::FakeBanner;
using Ads::Testing::FakeInterstitial;
using Ads::Testing::FakeRewardedVideo;
using Ads::Testing::ManualTime;

// The banner height in the expected geometry below: a 900 high panel resized for it is 900 - 100 =
// 800 high.
constexpr float kBannerUnits = 100.0f;

// Ignores the banner it is given, so the 50 points that FakeBanner reports do not enter the
// expected positions and sizes.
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
    // Sets absolute values, which wipes whatever a banner component added in the pass before. A
    // component that relied on its own last result would therefore show up as a wrong position on
    // the second pass.
    bool Layout() override
    {
        getOwner()->setPosition(position_);
        getOwner()->setContentSize(size_);
        return true;
    }

private:
    // The constructor is private, so the creation helper that Create goes through needs this
    // access to build the component.
    friend struct Kiln::Creation;
    Designed(kiln::Vec2 position, kiln::Size size) : position_(position), size_(size) {}
    kiln::Vec2 position_;
    kiln::Size size_;
};

// Gives each test a scene node to lay out and a banner whose visibility and location are set by
// hand. FakeBanner does not call its handlers, so a test that needs a notification sends it
// itself.
class BannerLayoutTest : public kiln::testing::UITest
{
protected:
    // A 600 x 900 panel anchored at its lower left corner, laid out at the origin.
    kiln::Node* Panel()
    {
        kiln::Node* node = kiln::Node::create();
        node->setAnchorPoint(kiln::Vec2(0.0f, 0.0f));
        node->addComponent(Designed::Create(kiln::Vec2(0.0f, 0.0f), kiln::Size(600.0f, 900.0f)));
        scene->addChild(node);
        return node;
    }

    // Googletest builds a new fixture for each test, so a banner starts hidden at location 1 with
    // no handlers, whatever an earlier test did.
    std::shared_ptr<FakeBanner> banner = std::make_shared<FakeBanner>();
};

TEST_F(BannerLayoutTest, PanelsGiveUpTheBannersStripOrMoveAwayFromIt)
{
    struct Case
    {
        const char* name;
        bool visible;
        // In the cases below 1 stands for a banner at the bottom and 0 for one at the top.
        int location;
        // Resize when no offset is given, else move by the height plus the offset.
        std::optional<float> offset;
        kiln::Vec2 position;
        kiln::Size size;
    };
    // With 100 units, a resize at the bottom lifts the panel to y = 100 and leaves 900 - 100 = 800
    // of height, while at the top only the height shrinks. A move keeps the size and shifts by 100
    // + 20 = 120, upwards for a bottom banner and downwards for a top one. A NaN offset counts as
    // 0, which gives 100.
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
        // The banner's state is set before the component is made and laid out, because no
        // notification follows in this test.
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
        // Takes the panel out of the scene, so the panels of earlier cases do not pile up in it.
        node->removeFromParent();
    }
}

TEST_F(BannerLayoutTest, WithoutALayoutOfItsOwnANodeTakesTheBannersShareOncePerPass)
{
    // No designed geometry is restored between passes: the components take back their own share.
    struct Case
    {
        const char* name;
        std::optional<float> offset;
        kiln::Vec2 shown;
        kiln::Size shownSize;
    };
    // From y = 20 the resize gives 20 + 100 = 120 and a height of 800. The move gives 20 + 100 +
    // 20 = 140 and leaves the height at 900. The x of 10 is not touched by either.
    const Case cases[] = {
        {"resized", std::nullopt, {10, 120}, {600, 800}},
        {"moved", 20.0f, {10, 140}, {600, 900}},
    };
    for (const Case& entry : cases)
    {
        banner->visible = true;
        banner->location = 1;
        kiln::Node* node = kiln::Node::create();
        node->setAnchorPoint(kiln::Vec2(0.0f, 0.0f));
        node->setPosition(kiln::Vec2(10.0f, 20.0f));
        node->setContentSize(kiln::Size(600.0f, 900.0f));
        scene->addChild(node);
        if (entry.offset)
            node->addComponent(
                MoveAccordingToAdsBanner::Create(banner, FixedHeight(kBannerUnits), *entry.offset));
        else
            node->addComponent(ResizeAccordingToAdsBanner::Create(banner, FixedHeight(kBannerUnits)));
        // Three passes tell a share taken once from one added up: adding would end the resized
        // node at y = 320 and a height of 600 instead of 120 and 800.
        for (int pass = 0; pass < 3; ++pass)
            QethGames::Kiln::RunLayoutPass(node);
        EXPECT_EQ(node->getPosition(), entry.shown) << entry.name;
        EXPECT_EQ(node->getContentSize(), entry.shownSize) << entry.name;

        // With the banner hidden the component has to give back exactly what it took, 120 - 100 =
        // 20 for the resized node. The second pass checks that it does not give it back twice.
        banner->visible = false;
        QethGames::Kiln::RunLayoutPass(node);
        QethGames::Kiln::RunLayoutPass(node);
        EXPECT_EQ(node->getPosition(), kiln::Vec2(10, 20)) << entry.name << ": the banner hidden";
        EXPECT_EQ(node->getContentSize(), kiln::Size(600, 900)) << entry.name;

        // Moved elsewhere between passes: the new place is where the share is taken from.
        banner->visible = true;
        QethGames::Kiln::RunLayoutPass(node);
        // The position is overwritten while the share is still in it, but the height is not. The
        // component has to see 300 as a new bare position, and still know that the height of 800
        // already has the banner's 100 taken off.
        node->setPosition(kiln::Vec2(50.0f, 300.0f));
        QethGames::Kiln::RunLayoutPass(node);
        QethGames::Kiln::RunLayoutPass(node);
        // The shift is the one seen before, counted from the new place: 300 + 120 - 20 = 400 for
        // the resized node and 300 + 140 - 20 = 420 for the moved one.
        EXPECT_EQ(node->getPosition(), kiln::Vec2(50, 300 + entry.shown.y - 20)) << entry.name;
        EXPECT_EQ(node->getContentSize(), entry.shownSize) << entry.name;
        node->removeFromParent();
    }
}

TEST_F(BannerLayoutTest, ANonFiniteBannerHeightCountsAsNone)
{
    banner->visible = true;
    kiln::Node* node = Panel();
    // A NaN that got into the arithmetic would make the position and the size NaN as well. The
    // panel has to keep its designed 600 x 900 at the origin although the banner is visible.
    node->addComponent(ResizeAccordingToAdsBanner::Create(banner, FixedHeight(std::nanf(""))));
    QethGames::Kiln::RunLayoutPass(node);
    EXPECT_EQ(node->getContentSize(), kiln::Size(600, 900));
    EXPECT_EQ(node->getPosition(), kiln::Vec2(0, 0));
}

TEST_F(BannerLayoutTest, TheLayoutFollowsTheBannerShownOrHiddenUntilTheNodeGoes)
{
    kiln::Node* node = Panel();
    node->addComponent(ResizeAccordingToAdsBanner::Create(banner, FixedHeight(kBannerUnits)));
    node->addComponent(BannerAutoLayout::Create(banner, FixedHeight(kBannerUnits)));
    // Of the two components just one registers with the banner, so `front()` below is the handler
    // that starts the new layout.
    ASSERT_EQ(banner->handlers.size(), 1u);
    // A list made at the node's size that fills it, as an items screen puts it into its placement.
    QethGames::Kiln::RunLayoutPass(node);
    kiln::Node* list = kiln::Node::create();
    list->setContentSize(node->getContentSize());
    node->addChild(list);
    kiln::ui::LayoutComponent* fill = kiln::ui::LayoutComponent::findOrCreate(list);
    fill->setPercentWidthEnabled(true);
    fill->setPercentHeightEnabled(true);
    fill->setPercentContentSize(kiln::Vec2(1.0f, 1.0f));
    ASSERT_EQ(list->getContentSize(), kiln::Size(600, 900));

    // Shown while the screen is up: the node and the list in it give the banner its room.
    banner->visible = true;
    // No layout pass is run here by the test: the handler call itself has to lay out the node and
    // then the list that fills it. The flag is set first, because the layout reads the visibility
    // from the banner.
    banner->handlers.front()->OnChangeVisibility(true);
    EXPECT_EQ(node->getPosition(), kiln::Vec2(0, 100));
    EXPECT_EQ(list->getContentSize(), kiln::Size(600, 800)) << "the list ends at the node's top";
    banner->visible = false;
    banner->handlers.front()->OnChangeVisibility(false);
    EXPECT_EQ(node->getPosition(), kiln::Vec2(0, 0));
    EXPECT_EQ(node->getContentSize(), kiln::Size(600, 900));
    EXPECT_EQ(list->getContentSize(), kiln::Size(600, 900));

    // The banner keeps plain pointers to its handlers. A component that did not remove itself when
    // its node is destroyed would leave a dangling pointer for the next notification.
    node->removeFromParent();
    frame(); // the autorelease pool lets the node go
    EXPECT_TRUE(banner->handlers.empty()) << "the gone node's component left the banner";
}

// Both starting states are needed: showing the banner unconditionally when the dialog goes would
// pass for a visible banner, but would bring up one that was hidden before the dialog.
TEST_F(BannerLayoutTest, ADialogHidesAVisibleBannerWhileItShowsAndLeavesAHiddenOneHidden)
{
    for (const bool visible : {true, false})
    {
        banner->visible = visible;
        kiln::Node* dialog = kiln::Node::create();
        dialog->addComponent(BannerHiderComponent::Create(banner));
        scene->addChild(dialog);
        EXPECT_FALSE(banner->visible);
        dialog->removeFromParent();
        // The component has to remember the state it found, since by now the banner itself reads
        // hidden in both runs.
        EXPECT_EQ(banner->visible, visible);
    }
}

TEST_F(BannerLayoutTest, ABannerControlReleaseHidesTheBannerOnlyWhileTheBusinessTutorialIsUnfinished)
{
    using Finished = std::function<std::optional<bool>()>;
    // Only a definite "not finished" hides the banner. A finished tutorial, an empty optional and
    // an empty function each leave it on screen. The empty function has to be tested before use,
    // because calling it would throw std::bad_function_call.
    const std::pair<Finished, bool> cases[] = {
        {[] { return std::optional<bool>(false); }, false},
        {[] { return std::optional<bool>(true); }, true},
        {[] { return std::optional<bool>(); }, true}, // no trigger tutorial
        {Finished(), true},
    };
    for (const auto& [finished, visible] : cases)
    {
        banner->visible = true;
        // The call returns a function, and the second pair of parentheses runs it. Nothing is
        // checked between making and running it.
        BannerControlRelease(banner, finished)();
        EXPECT_EQ(banner->visible, visible);
    }
    // The first case's function is used because it is the one that leads to hiding, so the release
    // really gets as far as needing the banner. It holds the banner weakly and has to cope with an
    // expired pointer.
    std::function<void()> release = BannerControlRelease(std::weak_ptr<Ads::IBanner>(), cases[0].first);
    release(); // the banner is gone: nothing
}

TEST(BannerSwitcherTest, ShowsOnTheScreensOfItsSetAndHidesBeforeTheOthers)
{
    auto banner = std::make_shared<FakeBanner>();
    BannerSwitcher switcher(banner, nullptr);
    // The two lists name the screens with and without a banner. The transfer steps further down
    // take one from each: MainScene, which shows it, and WaitingScene, which does not.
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
    // Hiding belongs to the start of a change and showing to its end, so the banner is not seen
    // over a screen that should not have it. The steps below check both halves in both directions,
    // and each starts from the visibility the last one left.
    switcher.OnTransferStarted(main, waiting);
    EXPECT_FALSE(banner->visible) << "hidden before the change";
    switcher.OnTransferFinished(main, waiting);
    EXPECT_FALSE(banner->visible);
    switcher.OnTransferStarted(waiting, main);
    EXPECT_FALSE(banner->visible) << "shown only once the change is over";
    switcher.OnTransferFinished(waiting, main);
    EXPECT_TRUE(banner->visible);
    // A null destination has to be checked before its location is read. The banner is visible at
    // this point, so the expectation also shows that null is not taken for a screen without a
    // banner.
    switcher.OnTransferFinished(main, nullptr);
    EXPECT_TRUE(banner->visible) << "no screen on top changes nothing";
}

// Records what a watched video grants.
class RecordingPerformer : public Ads::IRewardPerformer
{
public:
    // The view is copied into a string, because the text it points to need not outlive the call.
    void Perform(std::string_view placement) override { performed.emplace_back(placement); }
    int GetAmount() override { return 7; }
    std::vector<std::string> performed;
};

// The fixture's video starts unavailable, so a test that wants an enabled button sets `available`
// before it adds the component.
class VideoButtonTest : public kiln::testing::UITest
{
protected:
    std::shared_ptr<FakeRewardedVideo> video = std::make_shared<FakeRewardedVideo>();
    std::shared_ptr<RecordingPerformer> performer = std::make_shared<RecordingPerformer>();
};

TEST_F(VideoButtonTest, ShowsUnderThePlacementAndRewardsTheItemOnlyWhenWatched)
{
    struct Case
    {
        const char* placement;
        const char* item;
        const char* adName;
        const char* rewardName;
    };
    // Two names are resolved from the placement and the item. The video is shown under the
    // placement, or under the item if the placement is empty. The reward goes to the item, or to
    // the placement if the item is empty. With "EducationRow" and "Course1" the ad is
    // "EducationRow" and the reward is "Course1".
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
        // The item is set after the component has joined the button, so the names have to be
        // worked out at the press and not when the component is made.
        component->Set(entry.item);
        performer->performed.clear();

        component->Activate();
        ASSERT_TRUE(video->pending);
        EXPECT_EQ(video->placements.back(), entry.adName);
        video->pending(false);
        EXPECT_TRUE(performer->performed.empty()) << "closed early: nothing";
        // Invoking `pending` does not clear it, so this second press replaces the completion that
        // has just reported an early close. The reward then comes from the new show alone.
        component->Activate();
        video->pending(true);
        EXPECT_EQ(performer->performed, std::vector<std::string>{entry.rewardName});
    }
    // Availability is read when the component joins a button: the buttons above were enabled at
    // once, and this one has to start disabled.
    video->available = false;
    kiln::ui::Button* button = kiln::ui::Button::create();
    button->addComponent(Ads::VideoButtonComponent::Create(video, performer, "MainScene"));
    EXPECT_FALSE(button->isEnabled()) << "no video to show yet";
}

// Reward buttons of one screen under the pass's cooldown, on a clock moved by hand.
class PassCooldownTest : public VideoButtonTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, as it sets up the engine that the buttons made later need.
        VideoButtonTest::SetUp();
        video->available = true;
        cooldown->state = state;
        cooldown->dispatcher = dispatcher;
        cooldown->calendar = clock.calendar;
        // The function reads `skips` at each call, so a test can turn the pass on or off after the
        // buttons are made.
        cooldown->skipsVideos = [this] { return skips; };
    }

    // Returns the component and hands the button back through the reference, since the tests press
    // the one and check the enabled state of the other.
    Ads::VideoButtonComponent* AddButton(kiln::ui::Button*& button, const char* placement)
    {
        button = kiln::ui::Button::create();
        auto* component = Ads::VideoButtonComponent::Create(video, performer, placement);
        // Set before the component joins the button, so a cooldown already recorded counts from
        // the first moment. The test of recorded ends depends on this, as it runs no frame before
        // it checks the button.
        component->SetCooldown(cooldown);
        button->addComponent(component);
        scene->addChild(button);
        return component;
    }

    // Presses and lets the video end as given.
    void Press(Ads::VideoButtonComponent* component, bool watched)
    {
        // Cleared first, so that a press that shows no video leaves `pending` empty. Otherwise the
        // completion of an earlier press would run again and pay a second time.
        video->pending = nullptr;
        component->Activate();
        if (video->pending)
            video->pending(watched);
    }

    Offers::Testing::Clock clock;
    std::shared_ptr<PPass::State> state = std::make_shared<PPass::State>();
    std::shared_ptr<PPass::PPassDispatcher> dispatcher = std::make_shared<PPass::PPassDispatcher>();
    std::shared_ptr<Ads::PassCooldown> cooldown = std::make_shared<Ads::PassCooldown>();
    bool skips = true;
};

TEST_F(PassCooldownTest, AUseWhileVideosAreSkippedStartsThirtySecondsSharedByTheButtonsOfThatName)
{
    kiln::ui::Button* first = nullptr;
    kiln::ui::Button* twin = nullptr;
    kiln::ui::Button* other = nullptr;
    auto* component = AddButton(first, "MainScene");
    auto* twinComponent = AddButton(twin, "MainScene");
    auto* otherComponent = AddButton(other, "Education");

    Press(component, true);
    EXPECT_EQ(performer->performed, std::vector<std::string>{"MainScene"});
    // The state stores the end of the cooldown and not its start, under a prefix followed by the
    // placement's name. Buttons with the same placement thus share one entry, which is why the
    // twin is disabled and the "Education" button is not.
    EXPECT_DOUBLE_EQ(state->GetValues().at("PPassComponentCooldownMainScene"),
                     static_cast<double>(Offers::Testing::k2024March5At10) + 30.0);
    EXPECT_DOUBLE_EQ(component->GetCooldownLeft(), 30.0);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(twin->isEnabled()) << "told through the dispatcher";
    EXPECT_TRUE(other->isEnabled());
    EXPECT_DOUBLE_EQ(otherComponent->GetCooldownLeft(), 0.0);

    // Press calls Activate directly and so gets past the disabled button. The component has to
    // refuse by itself while the cooldown runs.
    Press(twinComponent, true);
    EXPECT_EQ(performer->performed.size(), 1U) << "a press during the cooldown pays nothing";

    // One second of the 30 is left here, so the tick must keep the button disabled. The next move
    // brings the total to 31, which is past the end.
    clock.clock->Move(29);
    // The calendar and the frame are separate: the clock decides whether the cooldown is over, and
    // the frame only gives the component its tick to look at it.
    frame(1.0f);
    EXPECT_FALSE(first->isEnabled());
    clock.clock->Move(2);
    frame(1.0f);
    frame(1.0f);
    EXPECT_TRUE(first->isEnabled()) << "the tick ends the cooldown";
    EXPECT_TRUE(twin->isEnabled());
    // The cooldown follows the use and not the reward: closing the video early pays nothing and
    // still disables the buttons of that name for the next 30 seconds.
    Press(twinComponent, false);
    EXPECT_EQ(performer->performed.size(), 1U) << "an unwatched end pays nothing";
    EXPECT_FALSE(first->isEnabled()) << "but starts the cooldown all the same";
}

TEST_F(PassCooldownTest, TheButtonsTimeLeftCountsTheCooldownDownAndHidesOnceItEnds)
{
    kiln::ui::Button* button = kiln::ui::Button::create();
    auto* label = kiln::ui::Text::create();
    label->setName("TimeLeft");
    struct Seconds
    {
        // The cast cuts off fractions, so the label shows whole seconds left.
        std::string Print(double seconds) const { return std::to_string(static_cast<int>(seconds)); }
    };
    label->addComponent(
        Kiln::FormatterComponent<double>::Create(QethGames::Text::Formatter<double>(Seconds{})));
    // The label joins the button before the component does, so it is already there when the
    // component first decides whether to show it.
    button->addChild(label);
    auto* component = Ads::VideoButtonComponent::Create(video, performer, "MainScene");
    component->SetCooldown(cooldown);
    button->addComponent(component);
    scene->addChild(button);
    EXPECT_FALSE(label->isVisible()) << "no cooldown runs";

    Press(component, true);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "30");
    // The label should follow the clock and not count ticks: 10 seconds pass on the calendar and
    // two frames run, and 30 - 10 = 20 is shown.
    clock.clock->Move(10);
    frame(1.0f);
    frame(1.0f);
    EXPECT_EQ(label->getString(), "20") << "renewed by the button's tick";
    // Together with the 10 seconds before, 31 have passed, one more than the cooldown lasts.
    clock.clock->Move(21);
    frame(1.0f);
    frame(1.0f);
    EXPECT_FALSE(label->isVisible()) << "hidden once the cooldown is over";
}

TEST_F(PassCooldownTest, NoCooldownWithoutThePassAndARewardAtOnceWhenNoVideoIsToBeShown)
{
    kiln::ui::Button* button = nullptr;
    auto* component = AddButton(button, "EducationRow");
    component->Set("Course1");

    // Without the pass the video is shown and paid as usual, but no end is recorded, so the state
    // stays empty and the button can be pressed again at once.
    skips = false;
    Press(component, true);
    EXPECT_EQ(performer->performed, std::vector<std::string>{"Course1"});
    EXPECT_TRUE(state->GetValues().empty());
    EXPECT_TRUE(button->isEnabled());

    skips = true;
    // While `showsVideo` is unset, as in the other tests, a press asks for the video even with the
    // pass. Answering false pays directly, and then no cooldown starts although `skips` is true.
    cooldown->showsVideo = [] { return false; };
    video->placements.clear();
    Press(component, true);
    // The list was not cleared between the presses, so the second "Course1" is the reward paid
    // without a video.
    EXPECT_EQ(performer->performed, (std::vector<std::string>{"Course1", "Course1"}))
        << "the reward goes to the item name";
    EXPECT_TRUE(video->placements.empty());
    EXPECT_TRUE(state->GetValues().empty());
}

TEST_F(PassCooldownTest, AVideoThatKeepsItsCompletionKeepsNoButtonAndStillPaysAndStartsTheCooldown)
{
    for (const bool withDispatcher : {true, false})
    {
        // Run with and without a dispatcher, because recording the end of the cooldown must not
        // depend on having someone to tell.
        cooldown->dispatcher = withDispatcher ? dispatcher : nullptr;
        // Resets the end left by the first round, now + 30, which would otherwise refuse the press
        // of the second. Set and Get take the bare name, while GetValues lists it with its prefix.
        state->Set("MainScene", 0.0);
        performer->performed.clear();
        kiln::ui::Button* button = nullptr;
        auto* component = AddButton(button, "MainScene");
        component->Activate();
        ASSERT_TRUE(video->pending);
        // The button goes while its video shows; the stand-in keeps the completion as a video may.
        button->removeFromParent();
        frame();
        // The fixture's own pointer is the one left. A completion that held the button would form
        // a ring, from the video to its completion, to the button's component and back to the
        // video, and the count would stay above 1.
        EXPECT_EQ(video.use_count(), 1) << "the completion keeps no button, and so not its video";

        // The component is gone by now, so the completion must carry what it needs to pay the
        // reward and to record the cooldown.
        video->pending(true);
        EXPECT_EQ(performer->performed, std::vector<std::string>{"MainScene"});
        EXPECT_DOUBLE_EQ(state->Get("MainScene"),
                         static_cast<double>(Offers::Testing::k2024March5At10) + 30.0)
            << (withDispatcher ? "told through the dispatcher" : "no dispatcher");
        // Drops the kept completion and whatever it holds, so the next round's ASSERT sees only
        // its own show.
        video->pending = nullptr;
    }
}

TEST_F(PassCooldownTest, ARecordedEndIsKeptOnlyWithinOneCooldownOfNow)
{
    struct Case
    {
        double endFromNow;
        double left;
        bool enabled;
    };
    // An end counts if it lies after now and at most 30 seconds ahead. At 30.0 it is just
    // accepted. At 31.0 it is ignored, as no use could have set it by this clock: one second taken
    // off the clock after a use would leave such a value. Without the limit, 1e9 would lock the
    // button for decades.
    const Case cases[] = {
        {12.0, 12.0, false}, {30.0, 30.0, false}, {-1.0, 0.0, true}, {31.0, 0.0, true}, {1e9, 0.0, true}};
    for (const Case& entry : cases)
    {
        // The end is recorded before the button is made, as it would be when loaded from a save,
        // so the component finds it on joining the button.
        state->Set("Daily", static_cast<double>(Offers::Testing::k2024March5At10) + entry.endFromNow);
        kiln::ui::Button* button = nullptr;
        auto* component = AddButton(button, "Daily");
        EXPECT_DOUBLE_EQ(component->GetCooldownLeft(), entry.left) << entry.endFromNow;
        EXPECT_EQ(button->isEnabled(), entry.enabled) << entry.endFromNow;
        button->removeFromParent();
    }
}

struct Seconds
{
    // Cuts off fractions instead of rounding, so 59.9 would read "59".
    std::string Print(double seconds) const { return std::to_string(static_cast<int>(seconds)); }
};

class CooldownIndicatorTest : public kiln::testing::UITest
{
protected:
    // A panel with its "Content" holding the "CooldownLabel" text and the indicator, loaded.
    kiln::Node* Panel(const std::shared_ptr<Ads::CooldownManager>& cooldown)
    {
        kiln::Node* root = kiln::Node::create();
        content = kiln::Node::create();
        content->setName("Content");
        label = kiln::ui::Text::create();
        label->setName("CooldownLabel");
        label->addComponent(Kiln::FormatterComponent<double>::Create(Seconds{}));
        content->addChild(label);
        root->addChild(content);
        indicator = Ads::InterstitialCooldownIndicator::Create(cooldown);
        root->addComponent(indicator);
        // The load pass runs once the tree is complete, so that the indicator can find the content
        // and the label among the nodes below its own.
        QethGames::Kiln::RunLoadPass(root);
        scene->addChild(root);
        kiln::Director::getInstance()->getScheduler()->update(0.0f); // a new timer's first tick starts it
        return root;
    }
    void Second()
    {
        // The clock moves before the tick, so the indicator reads the time left as of the end of
        // that second.
        time->now += 1.0;
        kiln::Director::getInstance()->getScheduler()->update(1.0f);
    }

    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    kiln::Node* content = nullptr;
    kiln::ui::Text* label = nullptr;
    Ads::InterstitialCooldownIndicator* indicator = nullptr;
};

TEST_F(CooldownIndicatorTest, ShowsOnlyAVideosCooldownAndCountsItDownOnceASecond)
{
    // Without a cooldown manager there is nothing to show, and Create reports it with null instead
    // of making an idle component.
    EXPECT_EQ(Ads::InterstitialCooldownIndicator::Create(nullptr), nullptr);
    // A saved cooldown taken over at launch: only the rewarded video's length shows.
    for (const double length : {60.0, 180.0})
    {
        SCOPED_TRACE(length);
        // The cooldown is made as one that started 10 seconds ago. With a length of 180 this
        // leaves 170, the first number the label shows further down.
        auto cooldown = std::make_shared<Ads::CooldownManager>(time, time->now - 10.0, length);
        kiln::Node* root = Panel(cooldown);
        EXPECT_EQ(indicator->IsShown(), length == 180.0);
        EXPECT_EQ(content->isVisible(), length == 180.0);
        root->removeFromParent();
    }
    auto cooldown = std::make_shared<Ads::CooldownManager>(time, time->now - 10.0, 180.0);
    kiln::Node* root = Panel(cooldown);
    EXPECT_EQ(label->getString(), "170");
    ASSERT_TRUE(root->isScheduled(Ads::InterstitialCooldownIndicator::kUpdateKey));
    Second();
    EXPECT_EQ(label->getString(), "169");

    time->now += 118.0; // 50 seconds left
    // The new cooldown starts over at 60 and replaces the shorter rest, so one second later the
    // label reads 59. Its kind is the default one, yet the indicator stays, because the cooldown
    // running when it started was a video's.
    cooldown->Start(Ads::CooldownManager::kDefaultKind, 60.0);
    Second();
    EXPECT_TRUE(indicator->IsShown()) << "the kind counts only when the cooldown starts or ends";
    EXPECT_EQ(label->getString(), "59");

    // 59 seconds were left, so after this minute and the next second the cooldown is over and the
    // indicator hides. That end is what makes the next Start count as a new one.
    time->now += 60.0;
    Second();
    EXPECT_FALSE(indicator->IsShown());
    EXPECT_FALSE(content->isVisible());
    cooldown->Start(Ads::CooldownManager::kDefaultKind, 60.0);
    Second();
    EXPECT_FALSE(indicator->IsShown()) << "an ordinary cooldown";
    // Started while the ordinary cooldown still has 59 seconds to run. The rewarded kind takes
    // over and shows the indicator, with 180 - 1 = 179 on the label.
    cooldown->Start(Ads::CooldownManager::kRewardedKind, 180.0);
    Second();
    EXPECT_TRUE(indicator->IsShown()) << "a watched video extends it";
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(label->getString(), "179");

    root->removeFromParent();
    // The root can still be read after its removal: no frame has run since it was made, so the
    // autorelease pool has not let it go.
    EXPECT_FALSE(root->isScheduled(Ads::InterstitialCooldownIndicator::kUpdateKey));
}

// On a running director, for the reward buttons some cases make.
class AdsFeaturesTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The three factories ignore their argument and return the fixture's fakes, so the context
        // under test and the test's checks work on the same objects.
        Ads::Context::Platform platform;
        platform.createRewardedVideo = [this](double) -> std::shared_ptr<Ads::IRewardedVideo>
        { return video; };
        platform.createInterstitial = [this](double) -> std::shared_ptr<Ads::IInterstitial>
        { return interstitial; };
        platform.createBanner = [this](double) -> std::shared_ptr<Ads::IBanner> { return banner; };
        platform.time = time;
        ads = std::make_shared<Ads::Context>(std::move(platform), std::make_shared<Ads::State>());
        // Only the ads and the executor are filled in. Tests that need music or purchases build
        // their own AdsFeatures on the same context.
        AdsFeatures::Services services;
        services.ads = ads;
        services.executor = executor;
        features = std::make_unique<AdsFeatures>(services);
    }

    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<FakeRewardedVideo> video = std::make_shared<FakeRewardedVideo>();
    std::shared_ptr<FakeInterstitial> interstitial = std::make_shared<FakeInterstitial>();
    std::shared_ptr<FakeBanner> banner = std::make_shared<FakeBanner>();
    std::shared_ptr<GameLoopExecutor> executor = std::make_shared<GameLoopExecutor>(nullptr, nullptr, 1.0f);
    std::shared_ptr<Ads::Context> ads;
    // Members are destroyed in reverse order, so being last lets the features go before the
    // context and the fakes.
    std::unique_ptr<AdsFeatures> features;
};

TEST_F(AdsFeaturesTest, AWatchedVideoRunsItsActionOnceAndStartsTheInterstitialCooldown)
{
    video->available = true;
    time->now += 100.0; // past the launch cooldown
    ASSERT_FALSE(ads->GetCooldownManager()->IsActive());
    int runs = 0;
    features->ActionActivateAds("Clicker", [&] { ++runs; });
    EXPECT_TRUE(executor->IsPaused()) << "the days wait for the video";
    ASSERT_TRUE(video->pending);
    // The action's name doubles as the placement under which the video is shown.
    EXPECT_EQ(video->placements, std::vector<std::string>{"Clicker"});
    video->pending(true);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(executor->IsPaused());
    EXPECT_TRUE(ads->GetCooldownManager()->IsActive());
    // Compared with a tolerance, because the time left comes from subtracting doubles.
    EXPECT_NEAR(ads->GetCooldownManager()->GetRemainingTime(), 60.0, 1e-9);

    features->ActionActivateAds("Clicker", [&] { ++runs; });
    // The days have to go on after an early close too. If the pause were lifted only on the
    // watched path, the game would stay stopped here.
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
    // The fake is still unavailable: what the features hand out answers for it, so a button built
    // on this video stays enabled and the press leads to the unavailability path.
    EXPECT_TRUE(features->GetRewardedVideo()->IsAvailable()) << "the game's chain always offers a video";
}

TEST_F(AdsFeaturesTest, TheInterstitialShowsOnlyOutsideItsCooldownAndHoldsTheDaysWhileItShows)
{
    InterstitialNotification notification(features->GetInterstitial());
    int closed = 0;
    EXPECT_FALSE(notification.IsReady()) << "the launch cooldown";
    features->ShowInterstitial([&] { ++closed; });
    // A refusal must still call the completion, as callers continue from there. It does so during
    // the call itself, before the count is read.
    EXPECT_EQ(closed, 1) << "refused: completed at once";
    EXPECT_EQ(interstitial->shows, 0);

    // The same notification object is asked again after one more minute and a second, which shows
    // that it looks at the cooldown at each question and does not keep its first answer.
    time->now += 61.0;
    ASSERT_TRUE(notification.IsReady());
    notification.Show([&] { ++closed; });
    EXPECT_EQ(interstitial->shows, 1);
    EXPECT_TRUE(executor->IsPaused());
    interstitial->Close();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(executor->IsPaused());
    // The clock has not moved since the show, so the new cooldown must have been started by the
    // show or its close.
    EXPECT_FALSE(notification.IsReady()) << "a shown interstitial starts the next cooldown";
}

TEST_F(AdsFeaturesTest, TheInterstitialPausesTheMusicWhileItShowsAndResumesItBeforeTheCaller)
{
    auto music = std::make_shared<Testing::RecordingMusic>();
    AdsFeatures::Services services;
    services.ads = ads;
    services.executor = executor;
    services.music = music;
    // The new object is built before the old one is released, so for a moment two of them share
    // the context.
    features = std::make_unique<AdsFeatures>(services);
    time->now += 61.0; // past the launch cooldown

    std::vector<std::string> callerSaw;
    // Copies the calls made so far at the moment the caller hears of the end. This fixes the
    // order: a resume after the completion would leave just "Pause" in the copy.
    features->ShowInterstitial([&] { callerSaw = music->calls; });
    ASSERT_EQ(interstitial->shows, 1);
    EXPECT_EQ(music->calls, std::vector<std::string>{"Pause"}) << "quiet while the interstitial shows";
    EXPECT_TRUE(callerSaw.empty());
    interstitial->Close();
    EXPECT_EQ(callerSaw, (std::vector<std::string>{"Pause", "Resume"})) << "resumed before the caller hears";
    EXPECT_EQ(music->calls, callerSaw);

    // Refused during the next cooldown: the music is left alone.
    int refused = 0;
    features->ShowInterstitial([&] { ++refused; });
    EXPECT_EQ(refused, 1);
    // Still the two calls from before. Pausing ahead of the cooldown check would have added a
    // pair.
    EXPECT_EQ(music->calls.size(), 2u);

    // Music switched off is neither paused nor resumed.
    time->now += 61.0;
    // With the music off the interstitial must not resume it either, or closing an ad would switch
    // on music the player had turned off.
    music->enabled = false;
    int closed = 0;
    features->ShowInterstitial([&] { ++closed; });
    ASSERT_EQ(interstitial->shows, 2);
    interstitial->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(music->calls.size(), 2u);
}

class MainTutorial : public TutorialV3::ITutorialContext
{
public:
    bool IsStageFinished(TutorialV3::Stage stage) const override
    {
        // Only the last stage can be reported as finished; any other stage reads unfinished
        // whatever the flags say.
        return stage == TutorialV3::Stage::Ending ? lastFinished : false;
    }
    bool IsStageRunning(TutorialV3::Stage) const override { return false; }
    bool IsActive() const override { return active; }
    bool IsCompleted() const override { return lastFinished; }
    bool GetSecondJobFlag() const override { return false; }
    void ClearSecondJobFlag() override {}
    // No progress means nothing to listen to, so with this tutorial a held banner request is not
    // passed on later. ProgressTutorial supplies a real one for that.
    std::shared_ptr<TutorialV3::Progress> GetProgress() const override { return nullptr; }
    bool active = true;
    bool lastFinished = false;
};

// A triggered tutorial whose running stage the test sets.
class TriggeredTutorial : public TriggerTutorial::ITutorialContext
{
public:
    bool IsStageFinished(TriggerTutorial::Stage) const override { return false; }
    // The stage asked about is ignored: while `running` is set, each stage reads as running.
    bool IsStageRunning(TriggerTutorial::Stage) const override { return running; }
    bool HasUnfinishedStages() const override { return true; }
    bool IsNoStageRunning() const override { return !running; }
    std::shared_ptr<TriggerTutorial::Progress> GetProgress() const override { return nullptr; }
    std::shared_ptr<TriggerTutorial::ScriptManager> GetScriptManager() const override { return nullptr; }
    std::function<void(kiln::Node*, std::string)> GetItemInserter() const override { return {}; }
    std::function<void(kiln::Node*, std::string)> GetGarageInserter() const override { return {}; }
    bool running = false;
};

TEST_F(AdsFeaturesTest, TheMainTutorialHoldsTheInterstitialWhileActiveAndTheVideoUntilItsLastStage)
{
    struct Case
    {
        bool active;
        bool lastFinished;
        bool interstitialShown;
        bool videoShown;
    };
    // The interstitial depends on `active` alone, the video on both flags: it is held only while
    // the tutorial is active and its last stage is unfinished. The second row tells the two rules
    // apart, with the interstitial still held and the video already shown.
    const Case cases[] = {
        {true, false, false, false},
        {true, true, false, true},
        {false, true, true, true},
        {false, false, true, true},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(testing::Message() << "active " << entry.active << ", last " << entry.lastFinished);
        time->now += 200.0; // past every cooldown
        video->available = false;
        video->placements.clear();
        // The fake counts shows over all rows, so the difference to this value is what the current
        // row caused.
        const int shows = interstitial->shows;
        AdsFeatures::Services services;
        services.ads = ads;
        AdsFeatures held(services);
        auto tutorial = std::make_shared<MainTutorial>();
        tutorial->active = entry.active;
        tutorial->lastFinished = entry.lastFinished;
        held.SetMainTutorial(tutorial);
        // If null replaced the tutorial, the first row would show both ads.
        held.SetMainTutorial(nullptr); // ignored

        int closed = 0;
        held.ShowInterstitial([&] { ++closed; });
        EXPECT_EQ(interstitial->shows - shows, entry.interstitialShown ? 1 : 0);
        if (entry.interstitialShown)
            interstitial->Close();
        // One completion in each row, whether the interstitial was shown and closed or refused at
        // once.
        EXPECT_EQ(closed, 1);

        video->available = true;
        int rewards = 0;
        held.ActionActivateAds("Clicker", [&] { ++rewards; });
        EXPECT_EQ(video->placements.empty(), !entry.videoShown);
        // Empties `pending` before running it, so the next row starts without a completion left
        // over from this one.
        if (video->pending)
            std::exchange(video->pending, {})(true);
        // A held video costs the player nothing: the reward is granted at once without a show, so
        // the count is 1 in each row.
        EXPECT_EQ(rewards, 1);
    }
}

TEST_F(AdsFeaturesTest, TheBannerAsksTheTutorialsAtEveryCall)
{
    ads->CreateBanner();
    // One chain object is kept for the whole test, so the changing results come from asking the
    // tutorials anew and not from a rebuilt chain.
    const std::shared_ptr<Ads::IBanner>& chain = features->GetBanner();
    ASSERT_NE(chain, nullptr);
    auto main = std::make_shared<MainTutorial>();
    auto trigger = std::make_shared<TriggeredTutorial>();
    features->SetMainTutorial(main);
    features->SetTriggerTutorial(trigger);
    features->SetTriggerTutorial(nullptr); // ignored

    struct Step
    {
        bool mainFinished;
        bool triggerRunning;
        bool show;
        bool visible;
        const char* why;
    };
    // The rows build on each other, as the banner keeps its visibility from one to the next. The
    // third shows it, the fourth and fifth rely on it being visible, and the sixth hides it. An
    // unfinished main tutorial blocks both showing and hiding, while a running trigger stage
    // blocks only a new show.
    const Step steps[] = {
        {false, false, true, false, "the main tutorial is not finished"},
        {true, true, true, false, "a trigger stage runs"},
        {true, false, true, true, "no tutorial holds it"},
        {true, true, true, true, "a banner on screen stays"},
        {false, true, false, true, "kept as it is during the main tutorial"},
        {true, true, false, false, "hidden whatever the trigger tutorial"},
    };
    for (const Step& step : steps)
    {
        main->lastFinished = step.mainFinished;
        trigger->running = step.triggerRunning;
        if (step.show)
            chain->Show();
        else
            chain->Hide();
        EXPECT_EQ(banner->visible, step.visible) << step.why;
    }
}

TEST_F(AdsFeaturesTest, ClosingThePlayThroughHidesTheBannerThoughTheMainTutorialHoldsIt)
{
    ads->CreateBanner();
    // Shown before the tutorial is set, since afterwards the tutorial would hold back this
    // request.
    features->GetBanner()->Show();
    ASSERT_TRUE(banner->visible);
    auto main = std::make_shared<MainTutorial>();
    main->active = true;
    main->lastFinished = false;
    features->SetMainTutorial(main);
    features->GetBanner()->Hide();
    ASSERT_TRUE(banner->visible) << "the tutorial keeps it as it is";

    // Goes past the tutorial's hold that has just stopped the chain's Hide. Without that, a banner
    // could stay on screen after the play-through is closed. The second call checks that hiding a
    // hidden banner does no harm.
    features->HideBanner();
    EXPECT_FALSE(banner->visible);
    features->HideBanner();
    EXPECT_FALSE(banner->visible);
}

// The main tutorial as its progress has it.
class ProgressTutorial : public MainTutorial
{
public:
    bool IsStageFinished(TutorialV3::Stage stage) const override { return progress->IsStageFinished(stage); }
    bool IsActive() const override { return progress->IsActive(); }
    std::shared_ptr<TutorialV3::Progress> GetProgress() const override { return progress; }
    // A real progress object, so finishing stages notifies its handlers as it does in the game.
    std::shared_ptr<TutorialV3::Progress> progress = std::make_shared<TutorialV3::Progress>();
};

TEST_F(AdsFeaturesTest, ABannerHeldByTheMainTutorialIsAskedAgainWhenItsLastStageIsFinished)
{
    ads->CreateBanner();
    auto tutorial = std::make_shared<ProgressTutorial>();
    features->SetMainTutorial(tutorial);
    const std::shared_ptr<Ads::IBanner>& chain = features->GetBanner();
    ASSERT_NE(chain, nullptr);
    chain->Show(); // the main screen asks while the tutorial runs
    EXPECT_FALSE(banner->visible);
    // Some stage finishing is not enough: the held request must wait for the last one, so the
    // handler has to look at which stage is done.
    tutorial->progress->SetFinishState(TutorialV3::Stage::Start);
    EXPECT_FALSE(banner->visible) << "an earlier stage ends the hold of nothing";
    // Nobody calls Show again here. The features remember the request made during the tutorial and
    // pass it on when they hear that it has ended.
    tutorial->progress->FinishAll();
    EXPECT_TRUE(banner->visible) << "the held request passes when the tutorial ends";
    chain->Hide();
    EXPECT_FALSE(banner->visible) << "then every request passes";

    // A game closed before the tutorial ends leaves nothing behind on the progress.
    auto later = std::make_shared<ProgressTutorial>();
    {
        AdsFeatures::Services services;
        services.ads = ads;
        // A second set of features in its own scope, so that its destructor runs with a request
        // still held and the progress still alive.
        AdsFeatures closed(services);
        closed.SetMainTutorial(later);
        closed.GetBanner()->Show();
        EXPECT_EQ(later->progress->GetHandlers().Count(), 1u);
    }
    // A handler left behind would point to a destroyed object, and FinishAll on the next line
    // would call it. The banner staying hidden shows that the held request went with its owner.
    EXPECT_EQ(later->progress->GetHandlers().Count(), 0u);
    later->progress->FinishAll();
    EXPECT_FALSE(banner->visible);
}

class OwnedProducts : public Store::IPremium
{
public:
    // The set compares plain strings, so the view has to be turned into one for the lookup.
    bool IsActive(std::string_view name) const override { return active.count(std::string(name)) != 0; }
    void AddHandler(Store::IPremiumHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Store::IPremiumHandler* handler) override { std::erase(handlers, handler); }
    void Activate(const std::string& name)
    {
        // The product is added before the handlers are told, so one that asks IsActive during the
        // notification gets the new answer. The handlers are then called from a copy of the list,
        // as one may leave it meanwhile.
        active.insert(name);
        for (Store::IPremiumHandler* handler : std::vector(handlers))
            handler->OnStatusChanged(*this, name);
    }
    std::set<std::string> active;
    std::vector<Store::IPremiumHandler*> handlers;
};

TEST_F(AdsFeaturesTest, OwnedAdProductsSwitchTheAdsOffAtOnceAndWhenBought)
{
    auto premium = std::make_shared<OwnedProducts>();
    // Owned before the features exist, so no notification will come for it: the constructor has to
    // ask for the state itself.
    premium->active.insert(Store::IPremium::AdsDisablerSubscription);
    AdsFeatures::Services services;
    services.ads = ads;
    services.premium = premium;
    {
        AdsFeatures owned(services);
        EXPECT_FALSE(ads->IsAdsEnabled()) << "owned before the game opened";
        // The two products act differently. The ads disabler turns off the ads in general but
        // leaves the rewarded video, which only the priority pass turns off further down.
        EXPECT_TRUE(ads->IsRewardedVideoShown());
        premium->Activate("IncomeSubscription");
        EXPECT_TRUE(ads->IsRewardedVideoShown()) << "another product changes nothing";
        premium->Activate(Store::IPremium::AdsPriorityPassSubscription);
        EXPECT_FALSE(ads->IsRewardedVideoShown()) << "bought during play";
    }
    EXPECT_EQ(premium->handlers.size(), 0u) << "the closed game no longer listens";
}

TEST_F(AdsFeaturesTest, ThePriorityPassGrantsRewardsWithoutAVideoOnceOwned)
{
    // The pass is owned from the start or bought during play; another product changes nothing.
    auto premium = std::make_shared<OwnedProducts>();
    auto music = std::make_shared<Testing::RecordingMusic>();
    music->enabled = true;
    AdsFeatures::Services services;
    services.ads = ads;
    services.executor = executor;
    services.music = music;
    services.premium = premium;
    time->now += 100.0;
    // The two rounds share one set of products. After the first the pass is already owned, so the
    // second starts with it and the insert changes nothing.
    for (const bool ownedAtStart : {false, true})
    {
        SCOPED_TRACE(ownedAtStart);
        if (ownedAtStart)
            premium->active.insert(Store::IPremium::AdsPriorityPassSubscription);
        AdsFeatures owned(services);
        int rewards = 0;
        if (!ownedAtStart)
        {
            // An unrelated product is bought first. The video shown right after it proves that
            // this notification did not switch on the pass.
            premium->Activate("IncomeSubscription");
            video->available = true;
            owned.ActionActivateAds("Clicker", [&] { ++rewards; });
            ASSERT_TRUE(video->pending) << "a video is shown";
            std::exchange(video->pending, {})(true);
            EXPECT_EQ(music->calls, (std::vector<std::string>{"Pause", "Resume"}));
            premium->Activate(Store::IPremium::AdsPriorityPassSubscription);
        }
        // The video is made unavailable on purpose: with the pass the features must offer and
        // grant the reward without asking it.
        video->available = false;
        video->placements.clear();
        music->calls.clear();
        EXPECT_TRUE(owned.GetRewardedVideo()->IsAvailable());
        owned.ActionActivateAds("Clicker", [&] { ++rewards; });
        owned.ActionActivateAds("Clicker", [&] { ++rewards; });
        // Two grants without a video in each round, and in the first round the one earned by
        // watching before the pass was bought, which makes 3.
        EXPECT_EQ(rewards, ownedAtStart ? 2 : 3);
        EXPECT_TRUE(video->placements.empty());
        EXPECT_TRUE(music->calls.empty()) << "neither the music nor the days stop";
        EXPECT_FALSE(executor->IsPaused());
    }
    EXPECT_TRUE(premium->handlers.empty());
}

TEST_F(AdsFeaturesTest, AnActionButtonRunsItsActionAfterAWatchedVideoAndOneMadeInATriggeredStageNeedsNone)
{
    video->available = true;
    time->now += 100.0; // past the launch cooldown
    int runs = 0;
    const auto press = [&](Ads::VideoButtonComponent* component)
    {
        // Cleared before each press, so that a completion found afterwards belongs to this press.
        video->pending = nullptr;
        component->Activate();
    };
    // The button the caller adds the component to; the frame that would release it never runs here.
    const auto make = [&]
    {
        // The action captures `runs` by reference and is shared by the buttons made here, so the
        // counter goes up by one with each reward, whichever button earned it.
        Ads::VideoButtonComponent* component =
            features->CreateActionAdsComponent("PauseVideo", [&] { ++runs; });
        if (component != nullptr)
            kiln::ui::Button::create()->addComponent(component);
        return component;
    };

    Ads::VideoButtonComponent* plain = make();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(dynamic_cast<kiln::ui::Widget*>(plain->getOwner())->isEnabled());
    press(plain);
    ASSERT_TRUE(video->pending);
    EXPECT_EQ(video->placements, std::vector<std::string>{"PauseVideo"});
    video->pending(false);
    EXPECT_EQ(runs, 0) << "closed early: nothing";
    // The cooldown starts with a watched video and not with the show, so after an early close the
    // interstitial may still come.
    EXPECT_FALSE(ads->GetCooldownManager()->IsActive());
    press(plain);
    video->pending(true);
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(ads->GetCooldownManager()->GetRemainingTime(), 60.0, 1e-9) << "the interstitial waits";

    // Made while a triggered tutorial's stage runs: rewards without a video as long as the stage runs.
    auto tutorial = std::make_shared<TriggeredTutorial>();
    features->SetTriggerTutorial(tutorial);
    tutorial->running = true;
    Ads::VideoButtonComponent* during = make();
    ASSERT_NE(during, nullptr);
    press(during);
    EXPECT_FALSE(video->pending) << "no video while the stage runs";
    EXPECT_EQ(runs, 2);
    // The two shows are those of the plain button. The press during the stage added none.
    EXPECT_EQ(video->placements.size(), 2u);
    // The button made during the stage asks again at each press: it pays without a video while the
    // stage runs and goes back to the video afterwards.
    tutorial->running = false;
    press(during);
    ASSERT_TRUE(video->pending) << "the stage is over";
    video->pending(true);
    EXPECT_EQ(runs, 3);

    // Made while no stage runs: always the video, even once a stage starts.
    Ads::VideoButtonComponent* before = make();
    ASSERT_NE(before, nullptr);
    // The stage starts after this button was made. Whether a button may skip the video is settled
    // when it is made, so this one still shows it.
    tutorial->running = true;
    press(before);
    ASSERT_TRUE(video->pending);
    video->pending(true);
    EXPECT_EQ(runs, 4);
}

TEST(AdsFeaturesBannerTest, NoNewBannerShowsWhileATriggeredTutorialStageRuns)
{
    auto banner = std::make_shared<FakeBanner>();
    Ads::Context::Platform platform;
    platform.createBanner = [banner](double) -> std::shared_ptr<Ads::IBanner> { return banner; };
    platform.time = std::make_shared<ManualTime>();
    AdsFeatures::Services services;
    // The platform has only a banner and a clock here, so the features have to be built without an
    // interstitial or a rewarded video.
    services.ads = std::make_shared<Ads::Context>(std::move(platform), std::make_shared<Ads::State>());
    AdsFeatures features(services);
    ASSERT_NE(features.GetBanner(), nullptr);
    // The policy makes its banner on the first show.
    services.ads->CreateBanner();
    features.GetBanner()->Hide();
    ASSERT_FALSE(banner->visible);

    auto tutorial = std::make_shared<TriggeredTutorial>();
    // Null before a tutorial was set has to be harmless as well. The other banner test passes it
    // afterwards.
    features.SetTriggerTutorial(nullptr);
    features.SetTriggerTutorial(tutorial);
    tutorial->running = true;
    features.GetBanner()->Show();
    EXPECT_FALSE(banner->visible) << "held back while the stage runs";
    tutorial->running = false;
    // The request held back before is not repeated by itself in this test, so the show is asked
    // for again once the stage is over.
    features.GetBanner()->Show();
    EXPECT_TRUE(banner->visible);
    // One on screen stays when a stage starts; hiding always goes through.
    tutorial->running = true;
    // A show request for a visible banner must not turn into hiding it, although a new one would
    // be refused now.
    features.GetBanner()->Show();
    EXPECT_TRUE(banner->visible);
    features.GetBanner()->Hide();
    EXPECT_FALSE(banner->visible);
}

// The reward performers' dialogs on the bundle's layouts over a play-through's model.
class RewardDialogsTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        root->setScale(0.34f);
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        Ads::Context::Platform platform;
        // No ad factories are set. The dialogs need the context for its cooldown alone, which runs
        // on the hand-moved clock.
        platform.time = time;
        ads = std::make_shared<Ads::Context>(std::move(platform), std::make_shared<Ads::State>());
        AdsFeatures::Services wiring;
        wiring.scenes = scenes;
        wiring.game = play.game;
        wiring.ads = ads;
        wiring.executor = executor;
        wiring.library = play.application->settings->library;
        features = std::make_unique<AdsFeatures>(wiring);
    }
    void TearDown() override
    {
        // SetUp may have stopped at its ASSERT with no scenes made. Otherwise open dialogs are
        // closed first, while the features they may call back into still exist. Then the features
        // go before the scenes they were given, and the base fixture comes last.
        if (scenes != nullptr)
            scenes->presenter->ForceCloseAll();
        features.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }
    std::string TopName() const
    {
        const Scene::DialogComponent* top = scenes->presenter->GetTop();
        return top != nullptr && top->GetNode() != nullptr ? top->GetNode()->getName() : "<none>";
    }
    // Two taps on the dialog's button, the second where the button was.
    void PressOkTwice()
    {
        auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(Top(), "OkButton"));
        ASSERT_NE(button, nullptr);
        // The point is worked out before the first tap, because the button may be gone or moving
        // after it. The second tap then lands on the same place, as an impatient player's would.
        const kiln::Size size = button->getContentSize();
        const kiln::Vec2 point =
            button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f));
        tap(point);
        tap(point);
    }
    kiln::Node* Top() const
    {
        const Scene::DialogComponent* top = scenes->presenter->GetTop();
        return top != nullptr ? top->GetNode() : nullptr;
    }
    static std::string Message(kiln::Node* dialog)
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, "MessageText"));
        return text != nullptr ? text->getString() : "<none>";
    }

    Testing::PlayThroughModel play;
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<GameLoopExecutor> executor = std::make_shared<GameLoopExecutor>(nullptr, nullptr, 1.0f);
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<Ads::Context> ads;
    std::unique_ptr<AdsFeatures> features;
};

TEST_F(RewardDialogsTest, TheSpeedUpAndJobSpeedUpDialogsHoldTheDaysAndGrantTheirMonthOnceTheyClose)
{
    const std::shared_ptr<Game::Experience>& experience = play.game->experience;
    play.game->education->Start(Game::EducationItem{nullptr, "Edu1", 4, 1, Coins{0}});
    // Past the launch cooldown, so that a cooldown found active later was started by the
    // performer.
    time->now += 100.0;
    // The order matters: the education case starts no cooldown, while the job case does. The other
    // way round, the check for an inactive cooldown at the top of the loop would fail in the
    // second round.
    const struct
    {
        const char* name;
        const std::shared_ptr<Ads::IRewardPerformer>& performer;
        const char* placement;
        const char* dialog;
        bool startsCooldown;
    } cases[] = {
        {"education", features->GetSpeedUpPerformer(), "Edu1", "SpeedUpDialog", false},
        {"job", features->GetExperiencePerformer(), "Job1.1", "JobSpeedUpDialog", true},
    };
    for (const auto& entry : cases)
    {
        ASSERT_NE(entry.performer, nullptr) << entry.name;
        ASSERT_FALSE(ads->GetCooldownManager()->IsActive()) << entry.name;
        // Compared with a value taken per case, so the test does not depend on the experience the
        // model starts with.
        const int before = experience->Get(entry.placement);
        entry.performer->Perform(entry.placement);
        EXPECT_EQ(TopName(), entry.dialog) << entry.name;
        const std::string message = Message(Top());
        EXPECT_FALSE(message.empty()) << entry.name << ": the dialog says what it grants";
        EXPECT_EQ(message.find_first_of("0123456789"), std::string::npos)
            << entry.name << ": no amount shown";
        EXPECT_TRUE(executor->IsPaused()) << entry.name;
        // The dialog is open and the days are paused, but the month is granted only on closing.
        // This check would fail if Perform paid straight away.
        EXPECT_EQ(experience->Get(entry.placement), before) << entry.name << ": nothing before the close";
        Run(0.5f);
        PressOkTwice();
        Run(1.0f);
        EXPECT_EQ(scenes->presenter->GetTop(), nullptr) << entry.name;
        // Two taps and one month: the second tap must not grant again, which would show here as
        // before + 2.
        EXPECT_EQ(experience->Get(entry.placement), before + 1) << entry.name << ": one month, once";
        EXPECT_FALSE(executor->IsPaused()) << entry.name;
        EXPECT_EQ(ads->GetCooldownManager()->IsActive(), entry.startsCooldown) << entry.name;
    }
    // The education item itself has also moved on by one month, from its own case, and the job
    // case has not added to it.
    EXPECT_EQ(Game::GetEducationItemProgress(*play.game->education->Find("Edu1")), 1);
}

} // namespace
} // namespace Velmora::FullVersion
