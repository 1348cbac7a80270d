// The death-years warning over the bundle's layout: it opens a second after a report and holds one pause,
// a second report adds none, closing gives the pause back once, and a screen that goes away gives it back
// and shows a warning reported meanwhile once it is back; a watched video gives six months once and closes
// it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsContext.h"
#include "game/DeathYearsDialog/AlertLayer.h"
#include "game/Game/ActionFactory.h"
#include "game/Game/Calendar.h"
#include "game/Game/LifeTime.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/Ads/AdsFakes.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/Events/EventsTestSupport.h"

namespace Velmora::DeathYearsDialog
{
namespace
{

// Hands out one fake video and counts the rewarded actions. The count goes up before the base
// class takes over, so the test can tell that a tap went through the advertising and not straight
// to the video.
class VideoAds : public FullVersion::AdsContext
{
public:
    std::shared_ptr<Ads::IRewardedVideo> GetRewardedVideo() const override { return video; }
    // The play-through's advertising starts its interstitial cooldown after the action here.
    void ActionActivateAds(std::string_view placement, std::function<void()> action) override
    {
        ++actions;
        AdsContext::ActionActivateAds(placement, std::move(action));
    }

    int actions = 0;
    std::shared_ptr<Ads::Testing::FakeRewardedVideo> video =
        std::make_shared<Ads::Testing::FakeRewardedVideo>();
};

// Build may run more than once in a test, so the fixture keeps the current warning, its factory
// and its context as members and replaces them together.
class AlertLayerTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        loader =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
        // The life starts at 121 months, just above the ten-year mark of 120, so a small fall is
        // enough to cause the first report. Fatal assertions only leave the function they stand
        // in, hence the wrapper around Build.
        ASSERT_NO_FATAL_FAILURE(
            Build(nullptr, std::make_shared<Game::LifeTime>(fixture.game->calendar, 30, LifeMonths(121.0)),
                  nullptr));
    }

    // The warning on the screen over the given advertising, life and actions.
    void Build(std::shared_ptr<FullVersion::AdsContext> ads, std::shared_ptr<Game::LifeTime> lifeTime,
               std::shared_ptr<Game::IActionFactory> actions)
    {
        // SetUp has already put a warning on the screen, and a test that builds its own must not
        // leave two of them listening.
        Remove();
        life = std::move(lifeTime);
        // New flags with each build: a threshold reported to an earlier warning can be reported
        // again to this one.
        context = std::make_shared<Context>(std::move(ads), life, services->text, std::move(actions),
                                            std::make_shared<FiredFlags>());
        // The pause is only counted here, so the tests can check that what is taken is given back.
        const GamePause pause{[this] { ++pauses; }, [this] { ++resumes; }};
        factory = std::make_unique<DeathAlertDialogFactory>(context, services->text, pause, loader);
        alert = factory->Create();
        ASSERT_NE(alert, nullptr);
        root->addChild(alert);
        frame();
        component = QethGames::Kiln::GetComponent<DeathYearsMessageComponent>(alert);
        ASSERT_NE(component, nullptr);
    }

    // Takes the warning off the tree while its factory and context still exist, then clears the
    // raw pointers. The null check lets it run before the first build and again in TearDown.
    void Remove()
    {
        if (alert != nullptr)
            alert->removeFromParent();
        alert = nullptr;
        component = nullptr;
        factory.reset();
        context.reset();
    }

    void TearDown() override
    {
        Remove();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // Taps the middle of the named widget: half its size, turned from its own space into world
    // space. Callers wrap it, since a widget that is not found only ends this function.
    void Tap(const char* name)
    {
        auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(alert, name));
        ASSERT_NE(button, nullptr) << name;
        tap(button->convertToWorldSpace(kiln::Vec2(button->getContentSize() / 2.0f)));
    }

    // Takes months off the remaining life; each threshold passed is reported.
    void LiveUntil(double months) { life->Update(LifeMonths(Raw(life->GetLife()) - months)); }

    std::string Message() const
    {
        const auto* text =
            dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(alert, "MessageLabel"));
        return text != nullptr ? text->getString() : "<none>";
    }

    Events::Testing::GameFixture fixture;
    std::shared_ptr<Game::LifeTime> life;
    std::shared_ptr<Context> context;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::unique_ptr<DeathAlertDialogFactory> factory;
    kiln::Node* alert = nullptr;
    DeathYearsMessageComponent* component = nullptr;
    int pauses = 0;
    int resumes = 0;
};

TEST_F(AlertLayerTest, OpensASecondAfterAReportAndHoldsOnePause)
{
    EXPECT_FALSE(alert->isVisible());
    LiveUntil(119.5);
    // Half a second is under the delay of one second; the 0.6 below brings the total to 1.1 and
    // the warning opens.
    Run(0.5f);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(pauses, 0);
    Run(0.6f);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(factory->GetController()->paused);
    const std::string tenYears = Message();
    EXPECT_FALSE(tenYears.empty());

    // The five-year warning while the first is open: its message, and no second pause.
    LiveUntil(59.0);
    Run(1.5f);
    EXPECT_EQ(pauses, 1);
    EXPECT_NE(Message(), tenYears);

    component->Close();
    Run(1.0f);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(resumes, 1);
    // Close has to be harmless on a warning that is already closed, or the pause count would drop
    // below what was taken.
    component->Close();
    EXPECT_EQ(resumes, 1) << "a closed warning gives nothing back";
}

TEST_F(AlertLayerTest, TheCloseButtonGivesThePauseBackOnceAndHides)
{
    LiveUntil(119.5);
    Run(1.5f);
    ASSERT_TRUE(alert->isVisible());
    ASSERT_NO_FATAL_FAILURE(Tap("CloseButton"));
    Run(1.0f);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(factory->GetController()->paused);
}

TEST_F(AlertLayerTest, LeavingTheScreenGivesThePauseBackAndAReportWaitsForTheReturn)
{
    LiveUntil(119.5);
    Run(1.5f);
    ASSERT_EQ(pauses, 1);

    // Leaving the parent drops the tree's reference, so the test holds its own until the root has
    // the warning again.
    alert->retain();
    alert->removeFromParent();
    // No frame runs in between: the removal itself gives the pause back.
    EXPECT_EQ(resumes, 1);

    // Reported while away: nothing is paused until the screen is back.
    LiveUntil(59.0);
    // Two seconds pass, twice the delay, and the waiting report still takes no pause off the
    // screen.
    Run(2.0f);
    EXPECT_EQ(pauses, 1);
    root->addChild(alert);
    alert->release();
    Run(1.5f);
    EXPECT_TRUE(alert->isVisible());
    // One pause from before leaving and one from the report that waited.
    EXPECT_EQ(pauses, 2);
    component->Close();
    // Checked without running a frame, so the pause comes back in Close and does not wait for the
    // warning to disappear.
    EXPECT_EQ(resumes, 2);
}

TEST_F(AlertLayerTest, AWatchedVideoGivesSixMonthsOnceAndClosesTheWarning)
{
    const auto ads = std::make_shared<VideoAds>();
    // The reward works through the game's action factory, so the warning must watch the game's own
    // life and not the one made in SetUp.
    const std::shared_ptr<Game::LifeTime>& lifeTime = fixture.game->lifeTime;
    ASSERT_NO_FATAL_FAILURE(Build(ads, lifeTime, fixture.game->actionFactory));
    // Wherever the game's life starts, it is first brought to 121 months, so that the next step
    // passes 120 and no other threshold.
    LiveUntil(121.0);
    LiveUntil(119.5);
    Run(1.5f);
    ASSERT_TRUE(alert->isVisible());
    ASSERT_EQ(pauses, 1);

    ASSERT_NO_FATAL_FAILURE(Tap("VideoButton"));
    ASSERT_EQ(ads->video->placements, std::vector<std::string>{kVideoPlacement});
    EXPECT_EQ(ads->actions, 1) << "through the advertising's rewarded action";
    ASSERT_TRUE(ads->video->pending);
    // The pending callback is cleared before it is called, so a later check for a pending video
    // can only see a new request. False stands for a video left early.
    std::exchange(ads->video->pending, nullptr)(false);
    Run(1.0f);
    EXPECT_DOUBLE_EQ(Raw(lifeTime->GetLife()), 119.5) << "a video left early gives nothing";
    EXPECT_TRUE(alert->isVisible()) << "and the warning stays";
    EXPECT_EQ(resumes, 0);

    ASSERT_NO_FATAL_FAILURE(Tap("VideoButton"));
    ASSERT_TRUE(ads->video->pending);
    // Kept in a variable because the test calls the same completion twice.
    const std::function<void(bool)> completion = std::exchange(ads->video->pending, nullptr);
    completion(true);
    Run(1.0f);
    // 119.5 months and the six from the video make 125.5.
    EXPECT_DOUBLE_EQ(Raw(lifeTime->GetLife()), 125.5);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(resumes, 1);
    completion(true);
    EXPECT_DOUBLE_EQ(Raw(lifeTime->GetLife()), 125.5) << "one video, one reward";
}

} // namespace
} // namespace Velmora::DeathYearsDialog
