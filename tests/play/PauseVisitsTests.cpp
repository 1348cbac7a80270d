// The game's speed and the info screen in the game itself: the main screen's speed group opens the pause
// dialog, whose video stops the days; the pause outlives closing the game and opening it again, and the
// dialog's play button lets the days go. The info screen opens from the main screen at its first page,
// turns to the wishes by its tab, and the main screen's wishes button opens it at that page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/ui/PageView.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Composition/GameContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/PauseDialog/Context.h"
#include "game/Statistics/UserIdentifier.h"
#include "platform/analytics/Device.h"
#include "platform/security/Keychain.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::PauseDialog::TimeStatus;

// The options are built afresh for each start, from the same folder within one test. That shared
// folder is the only thing passed from the first start to the second, so it is how the reopened
// game finds what the closed one left.
Velmora::Play::PlayerOptions VisitOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = VELMORA_SCREENS_DIR;
    // The pause dialog plays the stand-in's rewarded video itself.
    options.keepAds = true;
    return options;
}

// SetUp asks this before anything starts, so a bundle without either layout skips the tests
// instead of failing them at the first tap.
bool BundleReady()
{
    const std::filesystem::path bundle(VELMORA_BUNDLE_DIR);
    return std::filesystem::exists(bundle / "Scenes/PauseDialog/Layer.ksb") &&
           std::filesystem::exists(bundle / "Scenes/InfoScene/Layer.ksb");
}

// The group's button of the status, as the screen shows it.
kiln::Node* GroupButton(const Velmora::Play::Player& player, TimeStatus status)
{
    // Player::Find sees shown nodes only, so a hidden group gives null here. The search below it
    // also returns hidden buttons, which is why a test can get the speed-up button and then expect
    // it not to be visible.
    kiln::Node* group = player.Find("PauseButtonGroup");
    if (group == nullptr)
        return nullptr;
    std::vector<kiln::Node*> buttons;
    (void)QethGames::Kiln::FindNodes(group, "Button", buttons);
    // The status's numeric value is the button's position, so the order of the TimeStatus values
    // must match the order in which the search meets the group's buttons. Reordering either would
    // make the tests tap the wrong speed without an error here. A position past the end gives
    // null.
    const auto index = static_cast<std::size_t>(status);
    return index < buttons.size() ? buttons[index] : nullptr;
}

long long Day(const Velmora::FullVersion::GameContext& game)
{
    // Nothing is checked on the way to the calendar, so call this only with a play-through already
    // known to be running.
    return game.GetGame()->calendar->GetDayCount();
}

// The analytics log's lines that the client logged as events of that name.
std::vector<std::string> EventLines(const std::string& log, const std::string& event,
                                    const std::string& client = "measurement")
{
    // Matches keep the log's order, so the first entry is the oldest event. The tests rely on this
    // when they read stops by position.
    std::vector<std::string> lines;
    std::istringstream in(log);
    // The match is on plain text: a line must begin with the client and the logEvent call, in that
    // order and without spaces, while the event may stand anywhere after. The quotes around the
    // name keep Time_stop from matching a longer name that starts the same way. A change in how
    // the log writes its fields would make this find nothing.
    for (std::string line; std::getline(in, line);)
        if (line.find("{\"client\":\"" + client + "\",\"call\":\"logEvent\"") == 0 &&
            line.find("\"event\":\"" + event + "\"") != std::string::npos)
            lines.push_back(line);
    return lines;
}

class PauseVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BundleReady())
            GTEST_SKIP() << "the bundle has no pause dialog or info screen";
        // The path is set before a test body starts its player, and both runs of the pause test
        // add to this one file. The event counts at the end of that test span the two runs.
        log = save.path() + "/analytics.jsonl";
        ::setenv("VELMORA_ANALYTICS_LOG", log.c_str(), 1);
    }
    // The variable belongs to the process and not to the fixture, so a later test would otherwise
    // inherit this test's path. This also runs after a skipped SetUp, where there is nothing to
    // unset and the call does no harm.
    void TearDown() override { ::unsetenv("VELMORA_ANALYTICS_LOG"); }

    // A log that cannot be opened reads as an empty string, so it shows up as failed event counts
    // and not as an error here.
    std::string ReadLog() const
    {
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Stays empty when SetUp skips, since the path is set after that check.
    std::string log;

    // Being a member, the folder outlives every player a test body creates, and each test gets a
    // fixture and folder of its own.
    kiln::testing::TempFolder save;
    // Collects the paths of the screenshots, those of the shared visits included; an empty path
    // fails the test in the loop at its end.
    std::vector<std::string> screens;
};

TEST_F(PauseVisits, TheVideoPausesTheDaysAndThePauseOutlivesARestartUntilPlay)
{
    {
        // The inner block matters: the first player is closed and destroyed before the second one
        // starts on the same folder, so the second run can know of the pause only through what was
        // saved.
        std::unique_ptr<Velmora::Play::Player> player =
            Velmora::Play::Player::Start(GameScreens(), VisitOptions(save));
        ASSERT_NE(player, nullptr);
        std::string date;
        ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->GetPause(), nullptr);
        EXPECT_EQ(game->GetPause()->GetStatus(), TimeStatus::Play);
        ASSERT_NE(GroupButton(*player, TimeStatus::Play), nullptr);
        // The group marks the current speed by drawing its button at one and a half times its
        // size. The same check on the pause button later shows that the mark has moved.
        EXPECT_FLOAT_EQ(GroupButton(*player, TimeStatus::Play)->getScale(), 1.5f) << "the current speed";
        EXPECT_FALSE(GroupButton(*player, TimeStatus::SpeedUp)->isVisible()) << "not bought";
        EXPECT_NE(player->Find("ButtonDisable", "PauseButtonGroup"), nullptr);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "pause-00-main-speed-group"));
        // The ad client has started and the video has loaded.
        player->PassSeconds(2);

        ASSERT_TRUE(player->Tap(GroupButton(*player, TimeStatus::Pause)));
        ASSERT_TRUE(player->WaitFor("PauseDialog"));
        player->Step(30);
        EXPECT_EQ(game->GetPause()->GetStatus(), TimeStatus::Play) << "opening the dialog pauses nothing";
        // The dialog shows one of its two buttons, chosen by the status: pause while the days run,
        // play once they are stopped.
        EXPECT_NE(player->Find("ButtonPause", "PauseDialog"), nullptr);
        EXPECT_EQ(player->Find("ButtonPlay", "PauseDialog"), nullptr);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "pause-01-dialog"));

        ASSERT_TRUE(player->Tap(player->Find("ButtonPause", "PauseDialog")));
        ASSERT_TRUE(player->WaitFor("AdCard", 30)) << "the stand-in's video";
        // The status is read only after the ad card has come and gone, because it is the watched
        // video that grants the pause, not the tap.
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 400));
        player->Step(10);
        // The status and the loop that runs the days are separate state, so both are checked: a
        // status that changed while the executor kept running would still let days pass.
        EXPECT_EQ(game->GetPause()->GetStatus(), TimeStatus::Pause);
        EXPECT_TRUE(game->GetExecutor()->IsPaused());
        EXPECT_NE(player->Find("ButtonPlay", "PauseDialog"), nullptr) << "the dialog now offers play";
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "pause-02-paused-dialog"));

        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "PauseDialog")));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("PauseDialog") == nullptr; }, 120));
        // The day is sampled after the dialog has gone. At the normal pace of a day a second, the
        // three seconds that follow would add about three days, so an unchanged count is a real
        // sign of the pause.
        const long long day = Day(*game);
        player->PassSeconds(3);
        EXPECT_EQ(Day(*game), day) << "no day passes while paused";
        EXPECT_FLOAT_EQ(GroupButton(*player, TimeStatus::Pause)->getScale(), 1.5f);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "pause-03-main-paused"));
        player->Close();
    }

    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), VisitOptions(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, "MainScene", "pause-04-reopened"));
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetPause()->GetStatus(), TimeStatus::Pause) << "the saved pause";
    // This one sample serves twice: the count must still equal it after three paused seconds, and
    // must exceed it at the end, once play is back.
    const long long day = Day(*game);
    player->PassSeconds(3);
    EXPECT_EQ(Day(*game), day);

    // Play while paused goes through the dialog, whose play button lets the days go.
    ASSERT_TRUE(player->Tap(GroupButton(*player, TimeStatus::Play)));
    ASSERT_TRUE(player->WaitFor("PauseDialog"));
    player->Step(30);
    ASSERT_TRUE(player->Tap(player->Find("ButtonPlay", "PauseDialog")));
    // No ad card is waited for here: going back to play has to take effect within five refreshes
    // of the tap.
    player->Step(5);
    EXPECT_EQ(game->GetPause()->GetStatus(), TimeStatus::Play);
    EXPECT_FALSE(game->GetExecutor()->IsPaused());
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "pause-05-playing-again"));
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "PauseDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("PauseDialog") == nullptr; }, 120));
    player->PassSeconds(3);
    // Only growth is asked for, since the exact count depends on how many refreshes closing the
    // dialog took.
    EXPECT_GT(Day(*game), day) << "the days go on";

    // The analytics heard time stop with the video, stop again as the paused game opened, and go.
    const std::string analytics = ReadLog();
    std::vector<std::string> stops = EventLines(analytics, "Time_stop");
    // The exact count guards the indexing below and also rules out extras: a new game that logged
    // a "go" on starting at play would make it four.
    ASSERT_EQ(stops.size(), 3u) << analytics;
    EXPECT_NE(stops[0].find("\"status\":\"stop\""), std::string::npos);
    EXPECT_NE(stops[1].find("\"status\":\"stop\""), std::string::npos);
    EXPECT_NE(stops[2].find("\"status\":\"go\""), std::string::npos);
    // The video's paid impression went to the install-attribution client.
    const std::size_t revenue = analytics.find("\"call\":\"logAdRevenue\"");
    ASSERT_NE(revenue, std::string::npos) << analytics;
    // The piece starts at the call field, so the client's name before it is not part of it. With
    // the call at 500 and the line's end at 720, it is 220 characters long. If no newline follows,
    // the subtraction still gives a huge length, which substr cuts at the end of the text.
    const std::string revenueLine = analytics.substr(revenue, analytics.find('\n', revenue) - revenue);
    EXPECT_NE(revenueLine.find("\"ad_type\":\"REWARDED\""), std::string::npos) << revenueLine;
    EXPECT_NE(revenueLine.find("\"currency\":\"USD\""), std::string::npos) << revenueLine;
    // The log records only that an identifier was given, by the word "present", and not its value.
    EXPECT_NE(analytics.find("{\"client\":\"measurement\",\"call\":\"setUserID\",\"arguments\":{\"userID\":"
                             "\"present\"}}"),
              std::string::npos);
    // The session's events: the new character, the video asked for and watched with its placement, the
    // time stopping on the social platform's client too, and the play session reported when the first
    // run was left.
    EXPECT_EQ(EventLines(analytics, "CharacterCreated").size(), 1u) << analytics;
    // The same three events must reach this second client, so the filter is repeated with its
    // name.
    EXPECT_EQ(EventLines(analytics, "Time_stop", "social-app-events").size(), 3u);
    const std::vector<std::string> watched = EventLines(analytics, "RewardedVideoWatched");
    ASSERT_FALSE(watched.empty()) << analytics;
    EXPECT_NE(watched.front().find("\"location\":\"ButtonPause\""), std::string::npos) << watched.front();
    EXPECT_FALSE(EventLines(analytics, "RewardedVideoRequested", "social-app-events").empty());
    EXPECT_FALSE(EventLines(analytics, "GameSessionTimeLog").empty()) << analytics;
    EXPECT_FALSE(EventLines(analytics, "af_ad_view_rewarded", "attribution").empty()) << analytics;
    // Without a country check the product-analytics client hears nothing but its launch.
    EXPECT_EQ(analytics.find("{\"client\":\"product-analytics\",\"call\":\"logEvent\""), std::string::npos);
    EXPECT_EQ(analytics.find(platform::analytics::identifierForVendor()), std::string::npos)
        << "no vendor identifier in the log";
    // The identifier is kept in the keychain's file, readable by its owner alone, and is never logged.
    const std::string identifier = Velmora::Statistics::iOS::KeychainStorageUserIdentifierProvider(
                                       Velmora::Statistics::kUserIdentifierKeyName, nullptr)
                                       .GetUserIdentifier();
    // This has to come before the search: an empty string is found at position 0 of any text,
    // which would look like a logged identifier.
    ASSERT_FALSE(identifier.empty()) << "the identifier was made and kept";
    EXPECT_EQ(analytics.find(identifier), std::string::npos);
    const auto permissions = std::filesystem::status(platform::security::keychainPath()).permissions();
    // The mask keeps the nine read, write and execute bits, and these must equal 0600. A file at
    // 0644 fails because the group and others could read it.
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

TEST_F(PauseVisits, TheInfoScreenOpensAtItsPageAndItsTabsTurnThePages)
{
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), VisitOptions(save));
    ASSERT_NE(player, nullptr);
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));

    ASSERT_TRUE(player->Tap("InfoSceneButton"));
    ASSERT_TRUE(player->WaitFor("InfoScene"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("InfoScene"); }, 120));
    player->Step(40);
    // The cast gives null both when no such node is shown and when it is of another type, so the
    // one assertion after it covers both.
    auto* pages = dynamic_cast<kiln::ui::PageView*>(player->Find("PageView", "InfoScene"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_NE(player->Find("BalanceInfoScene", "InfoScene"), nullptr) << "the balance page is built";
    EXPECT_EQ(player->Find("WishesScene", "InfoScene"), nullptr) << "two pages away: not built";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "info-01-balance-page"));

    std::vector<kiln::Node*> tabs;
    (void)QethGames::Kiln::FindNodes(player->Find("ButtonsPanel", "InfoScene"), "SectionButton", tabs);
    // Tabs are taken by position and pages count from zero, so the third tab, tabs[2], is expected
    // to turn to page index 2. The count is asserted first because the next line indexes the list.
    ASSERT_EQ(tabs.size(), 3u);
    ASSERT_TRUE(player->Tap(tabs[2]));
    ASSERT_TRUE(player->StepUntil([&] { return pages->getCurrentPageIndex() == 2; }, 180));
    player->Step(60);
    EXPECT_NE(player->Find("WishesScene", "InfoScene"), nullptr) << "the wishes page is built";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "info-02-wishes-page"));

    player->Back();
    // The old info screen must be gone before the next tap, or the later wait for "InfoScene"
    // could be met by the one still leaving. The wishes button must then be on the screen to take
    // the tap.
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("InfoScene") == nullptr; }, 120));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("WishesButton"); }, 120));
    ASSERT_TRUE(player->Tap("WishesButton"));
    ASSERT_TRUE(player->WaitFor("InfoScene"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("InfoScene"); }, 120));
    player->Step(40);
    // The page view is looked up again because the earlier pointer belonged to the screen that was
    // closed.
    pages = dynamic_cast<kiln::ui::PageView*>(player->Find("PageView", "InfoScene"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2) << "the wishes button opens the wishes page";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "info-03-opened-at-wishes"));
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

} // namespace
