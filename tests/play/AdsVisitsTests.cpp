// Advertising in play, through the stand-in ad client: the main screen's rewarded video plays its card,
// its coins dialog pays once when it closes and the payment survives a kill right after it without a
// second one; an interstitial waits out its cooldown and then, on the next arrival at the main screen,
// holds the days while it shows; the banner sits under the main screen's bar of screens and goes on a
// screen outside its set, and in a new game with the main tutorial it waits for the tutorial's end; a
// reward button's cooldown kept in the save holds the button on the main screen until it ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/ui/Widget.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/IBanner.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardPerformer.h"
#include "game/Application/ApplicationContext.h"
#include "game/Composition/GameContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Quantities/Coins.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/KeptRecord.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/TutorialV3/Progress.h"
#include "platform/foundation/TimeZone.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/Ads/AdsFakes.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::Play::Testing::kInWindow;

// The options shared by each start in these tests; the save folder is the part that varies.
// Starting again on a folder with a saved game continues that game.
Velmora::Play::PlayerOptions AdsOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.window = kInWindow;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "");
    // These visits play the ads themselves.
    options.keepAds = true;
    return options;
}

// The balance as a plain number, so that payments can be checked as differences.
long long Balance(const Velmora::FullVersion::GameContext& game)
{
    return Velmora::RawCoins(game.GetGame()->balance->GetCoins());
}

// Gives each test a fresh save folder and an ad policy clock that stands still until the test
// moves it. Playing frames therefore does not use up the interstitial's cooldown.
class AdsVisits : public ::testing::Test
{
protected:
    // Skipping here also skips the test's body. The clock is installed before any player starts,
    // so the cooldown that begins at launch is already counted on it.
    void SetUp() override
    {
        if (kInWindow)
            GTEST_SKIP() << "played headless: in the window the player visits the first screens";
        if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                     "Scenes/RewardedVideo/CoinsDialog.ksb"))
            GTEST_SKIP() << "the bundle has no reward dialogs";
        Velmora::FullVersion::SetAdsPolicyClock(time);
    }
    // The policy clock is global, so it is taken back for later tests. This runs after a skipped
    // SetUp too, where it clears a clock that was not set.
    void TearDown() override { Velmora::FullVersion::SetAdsPolicyClock(nullptr); }

    // A new game played to the main screen, with the ad client started and its units loaded; in the
    // phone's language when one is given.
    std::unique_ptr<Velmora::Play::Player> NewGame(std::vector<std::string>& screens,
                                                   const std::string& language = "")
    {
        // The language has to be in the options before the player starts; an empty one leaves the
        // choice to the game.
        Velmora::Play::PlayerOptions options = AdsOptions(save);
        options.language = language;
        std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(GameScreens(), options);
        std::string date;
        if (!player || !Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1))
        {
            // ASSERT macros need a function returning void, so failures are added by hand and a
            // null player is returned, which each caller asserts on.
            ADD_FAILURE() << "no new game reached the main screen";
            return nullptr;
        }
        // Looked up just to prove that the game is open and has advertising. Callers get the
        // player alone and fetch the game context from it again.
        const std::shared_ptr<Velmora::FullVersion::GameContext> game =
            Velmora::Play::Testing::OpenPlayThrough(*player);
        if (!game || !game->GetAds())
        {
            ADD_FAILURE() << "the new game has no advertising";
            return nullptr;
        }
        return player;
    }

    // The ad policy's clock, which the visits move past the interstitial cooldown.
    std::shared_ptr<Velmora::Ads::Testing::ManualTime> time =
        std::make_shared<Velmora::Ads::Testing::ManualTime>();
    // Belongs to the fixture, so it outlives the players, which are locals of the tests.
    kiln::testing::TempFolder save;
};

// Follows one payment by the balance: unchanged when the video ends, raised by the amount when the
// dialog closes, unchanged after more frames, and the same in a game started from a copy of the
// files.
TEST_F(AdsVisits, TheMainScreensVideoPlaysTheStandInAndItsCoinsDialogPaysOnceAlsoAcrossARestart)
{
    // Declared outside the first player's block because the second player starts from it after the
    // first is gone.
    kiln::testing::TempFolder killed;
    std::vector<std::string> screens;
    long long after = 0;
    {
        std::unique_ptr<Velmora::Play::Player> player = NewGame(screens);
        ASSERT_NE(player, nullptr);
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        const auto video = game->GetAds()->GetCoinsPerformer();
        ASSERT_NE(video, nullptr);
        // Taken from the game rather than written here, so the button's label, the dialog's text
        // and the payment are all held to the same figure.
        const int amount = video->GetAmount();
        ASSERT_GT(amount, 0);
        ASSERT_TRUE(player->WaitFor("MainVideoButton"));
        EXPECT_EQ(Velmora::Play::Player::Text(player->Find("Value", "MainVideoButton")),
                  "+" + std::to_string(amount) + "$");
        // The client has started and the video has loaded before the player presses.
        player->PassSeconds(2);

        // This pause stays on for the whole block, so the pause count is 1 without an ad, 2 while
        // the video or its dialog holds the days, and 1 again afterwards.
        game->GetExecutor()->Pause(); // no day's income while the payment is counted
        const long long before = Balance(*game);
        ASSERT_TRUE(player->Tap("MainVideoButton"));
        ASSERT_TRUE(player->WaitFor("AdCard", 30)) << "the stand-in's card covers the game";
        EXPECT_EQ(game->GetExecutor()->GetPauseCount(), 2) << "the video holds the days";
        EXPECT_EQ(Velmora::Play::Player::Text(player->Find("AdCardCountdown")), "3") << "three seconds";
        player->Step(10);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "ads-01-rewarded-video-card"));
        // It ends by itself once its three seconds (180 frames) are up, the 11 above among them.
        int frames = 11;
        // The condition's second half adds one to the count and yields false, so each frame with
        // the card still up is counted. Three seconds at 60 frames are 180; the tolerance of 12 is
        // a fifth of a second, and 400 frames end the wait if the card stays.
        ASSERT_TRUE(
            player->StepUntil([&] { return player->Find("AdCard") == nullptr || (++frames, false); }, 400));
        EXPECT_NEAR(frames, 180, 12) << "the card's time in frames";

        ASSERT_TRUE(player->WaitFor("CoinsDialog"));
        player->Step(20);
        EXPECT_EQ(Velmora::Play::Player::Text(player->Find("MessageText", "CoinsDialog")),
                  std::to_string(amount));
        EXPECT_EQ(Balance(*game), before) << "paid when the dialog closes, not when the video ends";
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "ads-02-coins-dialog"));
        // The button is looked up inside the dialog, so another OkButton elsewhere in the scene
        // cannot take the tap.
        ASSERT_TRUE(player->Tap(player->Find("OkButton", "CoinsDialog")));
        ASSERT_TRUE(player->StepUntil([&] { return Velmora::Play::Testing::NoDialogOpen(*player); }));
        EXPECT_EQ(Balance(*game) - before, amount);
        // The files as a kill right after the payment leaves them, before the next periodic save.
        std::filesystem::copy(save.path(), killed.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(game->GetExecutor()->GetPauseCount(), 1) << "the video and its dialog let the days go";
        player->Step(30);
        EXPECT_EQ(Balance(*game) - before, amount) << "paid once";
        // Read after the extra 30 frames, with the days still paused, so it is exactly the balance
        // before the video plus one payment.
        after = Balance(*game);
        // The copy was made earlier, so whatever closing writes goes to the first folder and
        // cannot help the restarted game.
        player->Close();
    }
    // Killed right after the payment and started again: the coins are in the save, and nothing pays them
    // a second time.
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), AdsOptions(killed));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(
        Velmora::Play::PlayContinueVisit(*player, &screens, "MainScene", "ads-03-main-after-restart"));
    const std::shared_ptr<Velmora::FullVersion::GameContext> game =
        Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    // Equal in both directions: a lower balance would mean the payment missed the save, a higher
    // one that it was paid again.
    EXPECT_EQ(Balance(*game), after);
    EXPECT_EQ(player->Find("CoinsDialog"), nullptr) << "no reward waits to be paid again";
    // Screenshot paths are gathered along the way and checked last, so an empty one is reported
    // without cutting the visit short.
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

// Compares the card's texts with the game's own localization instead of fixed German words, apart
// from one word that proves the table is really German.
TEST_F(AdsVisits, TheStandInsCardSpeaksTheGamesLanguage)
{
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player = NewGame(screens, "de");
    ASSERT_NE(player, nullptr);
    Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player->GetScene());
    ASSERT_NE(root, nullptr);
    const std::shared_ptr<Velmora::Text::Localization> german =
        root->GetSceneContext()->applicationContext->text->GetLocalization();
    ASSERT_NE(german, nullptr);
    // A missing key comes back as itself, so a card showing raw keys would match this helper. The
    // check of the title below rules that out for the title before the card is looked at.
    const auto text = [&](std::string_view key) { return std::string(german->Find(key).value_or(key)); };
    ASSERT_EQ(text("StandIn.Title"), "Werbung");

    ASSERT_TRUE(player->WaitFor("MainVideoButton"));
    player->PassSeconds(2);
    ASSERT_TRUE(player->Tap("MainVideoButton"));
    ASSERT_TRUE(player->WaitFor("AdCard", 30));
    player->Step(10);
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("AdCardTitle")), text("StandIn.Title"));
    // The label is the button's first child; at throws if the button has none.
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("AdCloseButton")->getChildren().at(0)),
              text("StandIn.Close"));
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "ads-10-card-in-german").empty());
    // Closed by hand here, and gone within 10 frames, far short of the three seconds it would run
    // by itself.
    ASSERT_TRUE(player->Tap("AdCloseButton"));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 10));
}

// Makes the same trip to the job screen and back twice, once inside the cooldown and once after
// it, so the cooldown is the difference between no card and a card.
TEST_F(AdsVisits, AnInterstitialAfterItsCooldownHoldsTheDaysOnTheNextArrivalAtTheMainScreen)
{
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player = NewGame(screens);
    ASSERT_NE(player, nullptr);
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    const std::shared_ptr<Velmora::Ads::IInterstitial> interstitial = game->GetAds()->GetInterstitial();
    ASSERT_NE(interstitial, nullptr);
    // Time for the client to start and its units to load, so that the cooldown is what keeps the
    // interstitial unavailable in the next check.
    player->PassSeconds(2);
    EXPECT_FALSE(interstitial->IsAvailable()) << "the launch cooldown holds it back";

    // Within the cooldown a return to the main screen shows nothing.
    ASSERT_TRUE(player->Tap("JobSceneButton"));
    player->Step(60);
    player->Back();
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("MainVideoButton"); }));
    // Ten more frames after the arrival give a card the chance to appear before its absence is
    // checked.
    player->Step(10);
    EXPECT_EQ(player->Find("AdCard"), nullptr);

    // Moves the policy's clock alone; no frames are played and no game days pass. Being available
    // shows nothing by itself, as the card waits for the next arrival at the main screen.
    time->now += 61.0;
    ASSERT_TRUE(interstitial->IsAvailable());
    ASSERT_TRUE(player->Tap("JobSceneButton"));
    player->Step(60);
    player->Back();
    ASSERT_TRUE(player->WaitFor("AdCard", 120)) << "offered on arriving at the main screen";
    // Read once the card is up, so days passed during the trip do not count. The same value serves
    // twice: it must not change under the card and must be exceeded after it.
    const long long day = game->GetGame()->calendar->GetDayCount();
    EXPECT_TRUE(game->GetExecutor()->IsPaused());
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "ads-04-interstitial-card"));
    player->PassSeconds(2);
    EXPECT_EQ(game->GetGame()->calendar->GetDayCount(), day) << "no day passes under the ad";

    // The test holds no pause of its own, so once the card is gone the executor has to be running
    // again.
    ASSERT_TRUE(player->Tap("AdSkipButton")) << "an interstitial may be skipped";
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 10));
    EXPECT_FALSE(game->GetExecutor()->IsPaused());
    EXPECT_FALSE(interstitial->IsAvailable()) << "a shown interstitial starts a new cooldown";
    // Three seconds of play are enough for at least one new day.
    player->PassSeconds(3);
    EXPECT_GT(game->GetGame()->calendar->GetDayCount(), day) << "the days go on after it";
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

// Checks the banner on two levels: the ad object's own visible flag, and the strip and moved bar
// in the scene.
TEST_F(AdsVisits, TheBannerSitsUnderTheMainScreensBarAndGoesOnAScreenOutsideItsSet)
{
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player = NewGame(screens);
    ASSERT_NE(player, nullptr);
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    const std::shared_ptr<Velmora::Ads::IBanner> banner = game->GetAds()->GetBanner();
    ASSERT_NE(banner, nullptr);
    // The flag and the strip are waited for one after the other, since the strip may follow the
    // flag by some frames.
    ASSERT_TRUE(player->StepUntil([&] { return banner->IsVisible(); }, 300)) << "the banner loads and shows";
    ASSERT_TRUE(player->WaitFor("AdBannerStrip", 30));
    player->Step(10);
    // The window's 1792 units over 896 points make 2 units a point, so a banner of 50 points takes
    // 100 units. The bar's own offset of 10 comes on top, which gives 110.
    kiln::Node* bar = player->Find("Screens");
    ASSERT_NE(bar, nullptr);
    // 50 points of a 896-point window on a 1792-unit screen.
    EXPECT_NEAR(bar->getPositionY(), 10.0f + 100.0f, 0.01f) << "the bar gives up the banner's strip";
    EXPECT_NEAR(player->Find("AdBannerStrip")->getContentSize().height, 100.0f, 0.5f);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "ads-05-main-with-banner"));

    // The casino's waiting screen and the challenges screen are outside the banner's set.
    const std::pair<const char*, const char*> outside[] = {
        {"CasinoSceneButton", "ads-06-waiting-without-banner"},
        {"ChallengesSceneButton", "ads-09-challenges-without-banner"}};
    // Going round twice also shows that the banner can be hidden and brought back more than once
    // in a run.
    for (const auto& [button, shot] : outside)
    {
        SCOPED_TRACE(button);
        // An open alert would lie over the main screen, so alerts are closed before the button is
        // tapped.
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        ASSERT_TRUE(player->Tap(button));
        player->Step(60);
        EXPECT_FALSE(banner->IsVisible()) << "a screen outside the banner's set";
        EXPECT_EQ(player->Find("AdBannerStrip"), nullptr);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, shot));
        player->Back();
        // Waits for the banner itself, so the next round starts from a main screen that shows it
        // and its hiding is a real change.
        ASSERT_TRUE(player->StepUntil([&] { return banner->IsVisible(); }, 120)) << "back on the main screen";
    }
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

// Starts the player itself, since NewGame gives no way to turn the tutorial on before the start.
TEST_F(AdsVisits, TheBannerWaitsForTheMainTutorialsEndAndThenShowsUnderTheBar)
{
    std::vector<std::string> screens;
    Velmora::Play::PlayerOptions options = AdsOptions(save);
    options.tutorial = true;
    std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(GameScreens(), options);
    ASSERT_NE(player, nullptr);
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 0));
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    // A reference to the game's own pointer, so it must not be used after the game context is
    // gone. The check for null comes before IsActive is called through it.
    const auto& progress = game->GetGame()->mainTutorialProgress;
    ASSERT_TRUE(progress != nullptr && progress->IsActive()) << "a new game with the tutorial runs it";
    const std::shared_ptr<Velmora::Ads::IBanner> banner = game->GetAds()->GetBanner();
    ASSERT_NE(banner, nullptr);
    player->PassSeconds(3); // the client starts and the banner loads
    // Two more seconds of frames after the loading time, so a hidden banner means that it is held
    // back and not that it is late.
    player->Step(120);
    EXPECT_FALSE(banner->IsVisible()) << "the tutorial keeps the banner as it found it";
    EXPECT_EQ(player->Find("AdBannerStrip"), nullptr);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "ads-07-tutorial-without-banner"));

    ASSERT_TRUE(player->FinishTutorial());
    // Nothing is tapped after the tutorial ends and no screen is changed, so the banner has to
    // come from the ending itself.
    ASSERT_TRUE(player->StepUntil([&] { return banner->IsVisible(); }, 300))
        << "asked again when the tutorial ends";
    ASSERT_TRUE(player->WaitFor("AdBannerStrip", 30));
    player->Step(30);
    // Again 10 + 100 = 110. If the strip were taken off twice, once at the tutorial's end and once
    // at the banner's showing, the bar would stand at 210.
    kiln::Node* bar = player->Find("Screens");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->getPositionY(), 10.0f + 100.0f, 0.01f) << "the bar gives up the banner's strip once";
    screens.push_back(
        Velmora::Play::Testing::CheckedScreenshot(*player, "ads-08-main-with-banner-after-tutorial"));
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

// Writes a save whose cooldown ends 30 seconds after the device's starting date, continues it, and
// follows the button from held to free on the program's own clock.
TEST_F(AdsVisits, ARewardButtonsCooldownFromTheSaveHoldsItOnTheMainScreenUntilItEnds)
{
    // The cooldown's end is the device's date, which the program's stepped clock moves on from the date
    // it starts at.
    const auto now = [] { return platform::foundation::systemWallClock()->seconds(); };
    // Worked out before the player starts, because the end has to be in the save that the player
    // reads.
    const long long end = Velmora::Play::Player::DeviceSeconds() + 30;
    // The first callback leaves the game's state as the helper made it; the second adds the
    // cooldown to the kept record. The end is stored as a double, which holds whole seconds of a
    // date exactly.
    Velmora::Play::Testing::WriteSavedGame(
        save.path(), "Sam Watcher", Velmora::Date{4, 0, 1990}, [](Velmora::Game::State&) {},
        [&](Velmora::FullVersion::GameState& game)
        {
            game.GetKeptRecord("PPassGameKey")->document["PPassComponentCooldownMainScene"] =
                kiln::Value(static_cast<double>(end));
        });
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), AdsOptions(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, "MainScene", "ppass-01-continued"));
    ASSERT_TRUE(player->WaitFor("MainVideoButton"));
    player->PassSeconds(2); // the client starts and the video loads
    // Find gives a plain node, while the enabled state belongs to the widget. The cast is null for
    // a missing node and for one of another type, and the next line stops on both.
    auto* button = dynamic_cast<kiln::ui::Widget*>(player->Find("MainVideoButton"));
    ASSERT_NE(button, nullptr);
    // Loading uses up part of the 30 seconds. With a start at S the end is S + 30, and from S + 29
    // on too little is left to see the button held, so the test is skipped instead of failing.
    if (now() + 1 >= end)
        GTEST_SKIP() << "the saved cooldown ran out before the main screen showed";
    EXPECT_FALSE(button->isEnabled()) << "the saved cooldown runs";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "ppass-02-main-cooldown"));

    // Stepping frames moves the clock that now reads, which is what ends the loop. The comparison
    // includes the end itself, so the loop leaves once the clock is past it.
    while (now() <= end)
        player->Step(6);
    // Two more seconds let the button's own tick notice the end. The screen has not been left
    // since the button was found, so the same pointer is asked again.
    player->PassSeconds(2);
    EXPECT_TRUE(button->isEnabled()) << "the tick after the end leaves the cooldown";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "ppass-03-main-ready"));
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

} // namespace
