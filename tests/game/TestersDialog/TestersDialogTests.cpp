// The testers dialog on the bundle's layout: the saved shift applied to both clocks when the factory is
// made, skips that add up in the factory, the clocks and the record, the model's shortcuts, the ad check
// boxes that follow their values, the offers, the quiz campaign's wait and the test notification, the
// version line and a second dialog on the same controls.
#include "game/TestersDialog/DialogFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "framework/System/Calendar.h"
#include "game/Ads/Context.h"
#include "game/Ads/IRewardPerformer.h"
#include "game/DailyChallenge2/Context.h"
#include "game/DailyChallenge2/State.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/Garage.h"
#include "game/Game/IBalance.h"
#include "game/Game/IJob.h"
#include "game/Game/JobItem.h"
#include "game/Game/LifeTime.h"
#include "game/Offers/Offers.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/State.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "platform/foundation/Bundle.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"

namespace Velmora::TestersDialog
{
namespace
{

// Both service clocks start here, so a shifted clock must read kNow plus the shift.
constexpr long long kNow = 1709632800;

struct CountingDebugger : Ads::IMediationDebugger
{
    void Show() override { ++shown; }
    int shown = 0;
};

// The offers model without the store's side.
struct BareOffers : Offers::Context
{
    using Offers::Context::Context;
    std::shared_ptr<Offers::IOfferPerformer> GetPerformer() const override { return nullptr; }
    std::string GetStateName(const std::string&) const override { return {}; }
};

// Records the offers as integers in the order they are reported, so that a whole start sequence
// can be compared at once. The second argument is ignored.
struct OfferOrder : Offers::IOfferHandler
{
    void OnOfferChanged(Offers::OfferName name, int) override { started.push_back(static_cast<int>(name)); }
    std::vector<int> started;
};

// A test first fills the optional members it needs (offers, campaign, statistics,
// testNotification) or the saved shift, then calls Make, then Open. Make hands the members over as
// they are at that moment, so one set afterwards does not reach the factory.
class TestersDialogTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        // The clocks are put in place before the scene context is created from the services, and
        // ExpectShift relies on both starting at the same second.
        services->calendar = Testing::CalendarAt(kNow);
        services->remoteCalendar = std::make_shared<RemoteCalendar>();
        services->remoteCalendar->OnTimeReceived(static_cast<double>(kNow));
        // The dialog's full design size, so that every control lies inside the view.
        root->setContentSize(kiln::Size(828.0f, 1792.0f));
        // Brings 828 x 1792 down to about 282 x 609 units. Press converts through world space, so
        // its taps follow this scale and the offset.
        root->setScale(0.34f);
        root->setPosition(40.0f, 0.0f);
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        // The model gets a remote calendar of its own, separate from the one in services;
        // ExpectShift looks only at the services' clocks.
        auto model = std::make_shared<Game::ApplicationContext>(
            std::make_shared<SettingsContext>(Settings::kBuiltIn), std::make_shared<RemoteCalendar>());
        application = model;
        const FullVersion::GameFactory games(model->GetSettings(), nullptr, {});
        state = games.Create(1, Testing::Settings(CharacterModel::Marcus, "Ada Ash"), Date{4, 0, 2000});
        ASSERT_NE(state, nullptr);
        // Built on the model state that the game state supplies, since the dialog receives both
        // objects and its shortcuts change the model.
        game = std::make_shared<Game::Context>(model, nullptr, state->GetModelState());
        Ads::Context::Platform platform;
        platform.debugger = debugger;
        ads = std::make_shared<Ads::Context>(platform, std::make_shared<Ads::State>());
    }

    // Dialogs close first, while the factory and the models they work on still exist. The factory
    // goes next because it was given shared pointers to the others. The scene context may be null
    // when SetUp stopped at its assertion.
    void TearDown() override
    {
        if (scenes != nullptr)
            scenes->presenter->ForceCloseAll();
        factory.reset();
        campaign.reset();
        offers.reset();
        ads.reset();
        game.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    // The leading members are filled by position, so their order must match
    // DialogFactory::Services. Constructing the factory already applies the saved shift to the
    // clocks, which is why a test that needs one sets it beforehand.
    void Make()
    {
        DialogFactory::Services made{ads, scenes, nullptr, game, scenes->nodeLoader, state, statistics};
        made.offers = offers;
        made.campaign = campaign;
        made.testNotification = testNotification;
        factory = std::make_shared<DialogFactory>(std::move(made));
    }

    // The result is null when the layout cannot be loaded, so callers assert on it. Half a second
    // runs before returning, so presses come after the dialog has had frames to open.
    kiln::Node* Open()
    {
        kiln::Node* dialog = factory->Create();
        Run(0.5f);
        return dialog;
    }

    // Taps the middle of the control through the scene's touch path instead of calling its
    // handler. A failed assertion leaves only this helper, so the calling test goes on after a
    // missing button.
    void Press(kiln::Node* dialog, const char* name)
    {
        auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(dialog, name));
        ASSERT_NE(button, nullptr) << name;
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    // Takes the total shift since kNow, not the last step, and compares four places that must
    // agree: the factory, the saved state and the two clocks.
    void ExpectShift(double seconds)
    {
        EXPECT_EQ(factory->GetTimeShift(), seconds);
        EXPECT_EQ(state->GetTimeShift(), seconds);
        EXPECT_EQ(services->calendar->Now(), kNow + static_cast<long long>(seconds));
        EXPECT_EQ(services->remoteCalendar->GetTime(), static_cast<unsigned long long>(kNow + seconds));
    }

    std::shared_ptr<CountingDebugger> debugger = std::make_shared<CountingDebugger>();
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<Game::ApplicationContext> application;
    std::shared_ptr<FullVersion::GameState> state;
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<Ads::Context> ads;
    std::shared_ptr<Statistics::Context> statistics;
    std::shared_ptr<Offers::Context> offers;
    std::shared_ptr<DailyChallenge2::Context> campaign;
    std::function<void()> testNotification;
    std::shared_ptr<DialogFactory> factory;
};

TEST_F(TestersDialogTest, TheSavedShiftMovesBothClocksAtOnceAndSkipsAddUpEverywhere)
{
    // Must come before Make, because the factory reads the saved shift while it is constructed.
    state->SetTimeShift(7200.0);
    Make();
    ExpectShift(7200.0);

    kiln::Node* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Press(dialog, "ResetSkip");
    ExpectShift(0.0);
    // Three quarters of an hour and a day: 3 * 900 + 86400 = 89100 seconds.
    for (const char* skip : {"15mSkip", "15mSkip", "15mSkip", "1dSkip"})
        Press(dialog, skip);
    ExpectShift(89100.0);
    Press(dialog, "6hSkip");
    Press(dialog, "1hSkip");
    // The total is now 89100 + 21600 + 3600 = 114300 seconds.
    ExpectShift(89100.0 + 21600.0 + 3600.0);

    // A second dialog acts on the same shift; closing the first changed nothing.
    scenes->presenter->ForceCloseAll();
    kiln::Node* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, dialog);
    // No skip was pressed since the last check, so this reset has to clear the 114300 seconds
    // gathered through the first dialog.
    Press(second, "ResetSkip");
    ExpectShift(0.0);
    EXPECT_EQ(kiln::Value(state->GetTimeShift()).asDouble(), 0.0);
}

TEST_F(TestersDialogTest, TheModelShortcutsGrantCoinsYearsTheNextJobAndCarLevels)
{
    Make();
    kiln::Node* dialog = Open();
    ASSERT_NE(dialog, nullptr);

    const Coins before = game->balance->GetCoins();
    Press(dialog, "DevAddMoney");
    EXPECT_EQ(game->balance->GetCoins(), before + Coins(100000));
    Press(dialog, "DevAddMoney1M");
    // Measured from the same starting balance, so both grants add up: 100000 + 1000000.
    EXPECT_EQ(game->balance->GetCoins(), before + Coins(1100000));

    const int age = game->lifeTime->GetAge();
    const int left = game->lifeTime->GetYearsLeft();
    const Date date = game->calendar->GetCurrentDate();
    Press(dialog, "DevAddYears");
    // Five added years have to show in three places at once: the age rises, the years left fall
    // and the calendar's year moves on.
    EXPECT_EQ(game->lifeTime->GetAge(), age + 5);
    EXPECT_EQ(game->lifeTime->GetYearsLeft(), left - 5);
    EXPECT_EQ(game->calendar->GetCurrentDate().yearIndex, date.yearIndex + 5);

    // The first press is expected to give the first job only because the game starts without one,
    // so that is asserted beforehand.
    ASSERT_EQ(Game::GetCurrentJob(*game->job), nullptr);
    Press(dialog, "JobButton");
    const Game::JobItem* first = Game::GetCurrentJob(*game->job);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, std::string(Game::IJob::FirstJob)) << "no job: the first of the catalogue";
    Press(dialog, "JobButton");
    ASSERT_NE(Game::GetCurrentJob(*game->job), nullptr);
    // The current job is fetched again instead of reusing the earlier pointer, since the press has
    // changed which job is current.
    EXPECT_NE(Game::GetCurrentJob(*game->job)->id, std::string(Game::IJob::FirstJob));

    // With an empty garage both sides of the comparison below would be 0 and the check would prove
    // nothing.
    ASSERT_FALSE(game->garage->GetItems().empty());
    // Level 2 is pressed before level 1 on purpose: with n cars the total must go to 2n and then
    // down to n, which shows that the buttons set a level and do not add one.
    for (const auto& [button, level] :
         {std::pair<const char*, int>{"DevCollection2Button", 2}, {"DevCollection1Button", 1}})
    {
        Press(dialog, button);
        EXPECT_EQ(game->garage->GetTotalLevel(), level * static_cast<int>(game->garage->GetItems().size()))
            << button;
    }

    Press(dialog, "MediationDebuggerButton");
    EXPECT_EQ(debugger->shown, 1);
    const Coins coins = game->balance->GetCoins();
    Press(dialog, "CrashButton");
    Press(dialog, "EnableAdsButton");
    EXPECT_EQ(game->balance->GetCoins(), coins) << "these change nothing";
}

TEST_F(TestersDialogTest, TheOffersStartInOrderTheQuizWaitIsCutAndTheTestNotificationIsAsked)
{
    offers = std::make_shared<BareOffers>(services->calendar, nullptr, std::make_shared<Offers::State>());
    // Registered by address while the offers live in the fixture and outlast this local, so it has
    // to be removed before the test ends.
    OfferOrder order;
    offers->GetOffersManager()->AddHandler(&order);
    auto quiz = std::make_shared<DailyChallenge2::State>();
    // Past the first run and with its time an hour ahead, the campaign has a wait that the button
    // can cut.
    quiz->firstTime = false;
    quiz->timestamp = static_cast<double>(kNow + 3600);
    quiz->firstTimeTimestamp = 1000.0;
    DailyChallenge2::Context::Services quizServices;
    quizServices.calendar = services->remoteCalendar;
    // The test keeps its own pointer to the quiz state and reads the changed timestamp straight
    // from it.
    campaign = std::make_shared<DailyChallenge2::Context>(std::move(quizServices), quiz);
    int notifications = 0;
    // Captures a local by reference, so the callback may run only while this test does.
    testNotification = [&notifications] { ++notifications; };
    Make();
    kiln::Node* dialog = Open();
    ASSERT_NE(dialog, nullptr);

    Press(dialog, "OfferButton");
    EXPECT_EQ(order.started, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Every offer must carry the unshifted time, because nothing here has moved the clock.
    for (int i = 0; i < Offers::kOfferCount; ++i)
        EXPECT_EQ(offers->GetOffersManager()->GetTime(static_cast<Offers::OfferName>(i)),
                  static_cast<double>(kNow))
            << i;

    ASSERT_GT(campaign->GetNextStart(), 0.0);
    Press(dialog, "DC2Button");
    EXPECT_EQ(campaign->GetNextStart(), 0.0);
    // A press takes 600 seconds off, 1000 - 600 = 400; the next would give -200 and is held at 10.
    EXPECT_EQ(quiz->firstTimeTimestamp, 400.0);
    Press(dialog, "DC2Button");
    EXPECT_EQ(quiz->firstTimeTimestamp, 10.0) << "never below 10 seconds";

    Press(dialog, "NotificationButton");
    EXPECT_EQ(notifications, 1);
    offers->GetOffersManager()->RemoveHandler(&order);
}

TEST_F(TestersDialogTest, TheAdCheckBoxesAskForTheOppositeOfTheirValueAndFollowIt)
{
    Make();
    kiln::Node* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Looks the control up on each use and gives null if it is missing or cannot be selected.
    const auto box = [dialog](const char* name)
    { return dynamic_cast<QethGames::Kiln::ISelectable*>(QethGames::Kiln::FindNode(dialog, name)); };
    // A missing box also reads as not selected, so a false result alone does not prove that the
    // box is there; the toggle helper asserts that.
    const auto selected = [&box](const char* name)
    { return box(name) != nullptr && box(name)->IsSelected(); };
    // A completed press on the box, as its button reports it.
    const auto toggle = [&box](const char* name)
    {
        ASSERT_NE(box(name), nullptr) << name;
        box(name)->Toggle();
    };
    ASSERT_TRUE(ads->IsAdsEnabled());
    EXPECT_TRUE(selected("DevInterstitialCheckbox"));
    toggle("DevInterstitialCheckbox");
    // Frames have to pass before the box is read, since it is checked for following the value and
    // not only for reacting to the press.
    Run(0.2f);
    EXPECT_FALSE(ads->IsAdsEnabled());
    EXPECT_FALSE(selected("DevInterstitialCheckbox"));
    // The second toggle must switch ads on again, which shows that the box asks for the opposite
    // of the current value and not for a fixed one.
    toggle("DevInterstitialCheckbox");
    Run(0.2f);
    EXPECT_TRUE(ads->IsAdsEnabled());
    EXPECT_TRUE(selected("DevInterstitialCheckbox"));
    // A change from elsewhere while the dialog is open.
    ads->DisableAds();
    // No press came before this check, so the box can have changed only by following the value.
    Run(0.2f);
    EXPECT_FALSE(selected("DevInterstitialCheckbox"));

    // The starting value is read, not assumed; what follows is compared with it or its opposite.
    const bool videos = ads->GetRewardedVideoEnabledValue().Get();
    EXPECT_EQ(selected("DevVideorewardCheckbox"), videos);
    toggle("DevVideorewardCheckbox");
    Run(0.2f);
    EXPECT_NE(ads->GetRewardedVideoEnabledValue().Get(), videos);
    EXPECT_EQ(selected("DevVideorewardCheckbox"), !videos);
}

TEST_F(TestersDialogTest, ThePurchaseReportsBoxShowsTheSwitchOnceAndATapSetsIt)
{
    // Has to exist before Make, which passes it to the factory; the other tests leave it null.
    statistics = std::make_shared<Statistics::Context>(
        services, std::make_shared<Statistics::State>(services->calendar));
    const std::shared_ptr<Statistics::DevPurchaseReporter> purchases = statistics->GetDevPurchaseReporter();
    ASSERT_NE(purchases, nullptr);
    Make();
    // Runs from both starting values, so a box that always opened in one state would fail one of
    // the rounds.
    for (const bool disabled : {false, true})
    {
        SCOPED_TRACE(disabled ? "reports held back" : "reports sent");
        purchases->SetDisabled(disabled);
        kiln::Node* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        auto* box = dynamic_cast<QethGames::Kiln::ISelectable*>(
            QethGames::Kiln::FindNode(dialog, "DevStatisticCheckbox"));
        ASSERT_NE(box, nullptr);
        // The box shows the inverse of the stored switch: disabled false means selected.
        EXPECT_EQ(box->IsSelected(), !disabled) << "selected while purchases are reported";
        box->Toggle();
        // Traced for disabled = false: the first toggle makes it true and the second brings it
        // back to false, so the round goes on from its starting value.
        EXPECT_EQ(purchases->IsDisabled(), !disabled);
        box->Toggle();
        EXPECT_EQ(purchases->IsDisabled(), disabled);
        // Set once: a change from elsewhere shows only in the next dialog.
        purchases->SetDisabled(!disabled);
        Run(0.2f);
        // After two toggles the box is back at !disabled while the reporter now holds the opposite
        // switch, so an unchanged box shows that it does not follow the reporter.
        EXPECT_EQ(box->IsSelected(), !disabled);
        // Closing ends the round, so the next one opens a new dialog that reads the switch afresh.
        scenes->presenter->ForceCloseAll();
        Run(0.2f);
    }
}

TEST_F(TestersDialogTest, TheVersionLineAndAMissingLayout)
{
    // Set before the dialog opens, because the label is built from these two entries.
    platform::foundation::setMainBundle(
        {"test.velmora", {{"CFBundleShortVersionString", "1.2"}, {"CFBundleVersion", "7"}}});
    // Cleared first so that the format loaded next is the only text present.
    services->text->GetLocalization()->Clear();
    services->text->GetLocalization()->LoadText(R"({"VersionLabelFormat": "Version $0"})");
    Make();
    kiln::Node* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, "VersionLabel"));
    ASSERT_NE(label, nullptr);
    // The version and the build number are joined as "1.2 (7)" and put in place of $0.
    EXPECT_EQ(label->getString(), "Version 1.2 (7)");
    scenes->presenter->ForceCloseAll();

    services->text->GetLocalization()->Clear();
    // Without a format the key itself is returned and no version appears. The function is called
    // directly, so no dialog is needed.
    EXPECT_EQ(VersionText(scenes), "VersionLabelFormat");

    // Must be in place before the failing call, or the message would be logged unseen.
    kiln::ScopedLogCapture capture;
    // The factory was made while the layout was available and only now loses it, so the failure
    // falls in Create, which returns null and logs the path.
    UseBundle("/nonexistent");
    EXPECT_EQ(factory->Create(), nullptr);
    EXPECT_TRUE(
        capture.contains("TESTERS: the testers dialog Scenes/TestersDialog/Dialog.ksb could not be loaded"));
}

} // namespace
} // namespace Velmora::TestersDialog
