// Whole lives played through the screens of the real program, headless on the build's bundle, each in
// parts that start the program again on the life's save folder, some of them killed with SIGKILL on the
// way: a life neglected to death, and a life played to victory. After each kill the game continues from
// its last save, which is never more than a minute of play (sixty game days) old, and the damaged-save
// handling is never set off.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "base/Date.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "game/Achievements/Achievements.h"
#include "game/Application/ApplicationContext.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/Events/Events.h"
#include "game/FindGirl/LayerFactory.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/Expenses.h"
#include "game/Game/IBalance.h"
#include "game/Game/IEducation.h"
#include "game/Game/IWelfare.h"
#include "game/Game/State.h"
#include "game/Scene/ActivityIndicator.h"
#include "game/Scene/Location.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Events.h"
#include "game/Settings/SettingsContext.h"
#include "game/Statistics/UserIdentifier.h"
#include "platform/analytics/Device.h"
#include "platform/foundation/TimeZone.h"
#include "platform/storekit/PaymentQueue.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/http/TestServer.h"
#include "tests/play/FirstMinutes.h"
#include "tests/play/LifeSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{
using Velmora::Play::Player;
using namespace Velmora::Play::Testing;

// A minute of play: the saver's interval, sixty game days at a second each.
constexpr long long kMinuteOfDays = 60;

bool LivesPlayable()
{
    return !Velmora::Play::Testing::kInWindow &&
           std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/MainScene/Layer.ksb");
}

// Days since the epoch of a game date (day and month counted from 0).
long long DayNumber(const Velmora::Date& date)
{
    using namespace std::chrono;
    const sys_days first = year{date.yearIndex} / month{static_cast<unsigned>(date.monthIndex + 1)} / day{1};
    return (first + days{date.dayIndex}).time_since_epoch().count();
}

// The open play-through's date as a day number; -1 without one.
long long Today(Player& player)
{
    const auto game = OpenPlayThrough(player);
    return game != nullptr ? DayNumber(game->GetGame()->calendar->GetCurrentDate()) : -1;
}

// Game days on the main screen until `done`, a day a turn; false when it does not come within `days`.
bool PassDaysUntil(Player& player, const std::function<bool()>& done, int days)
{
    for (int day = 0; day < days; ++day)
    {
        if (done())
            return true;
        player.PassSeconds(1);
    }
    return done();
}

// What the save folder holds after a kill that a part reported at `today`: the game, saved within the
// last minute of play, and no damaged document.
void ExpectSavedWithinAMinute(const std::string& folder, long long today)
{
    const std::shared_ptr<Velmora::FullVersion::GameState> game = SavedGame(folder);
    ASSERT_NE(game, nullptr) << "the killed game is in its save";
    const long long saved = DayNumber(game->GetModelState()->currentDate);
    EXPECT_LE(saved, today);
    EXPECT_GE(saved, today - kMinuteOfDays) << "more than a minute of play was lost";
    EXPECT_TRUE(DamagedCopies(folder).empty()) << "a kill is not damage";
}

// The store's transactions reported and not yet finished, as the store stand-in keeps them.
std::vector<platform::storekit::PaymentTransaction> Unfinished(const std::string& folder)
{
    std::ifstream in(std::filesystem::path(folder) / platform::storekit::PaymentQueue::UnfinishedFile);
    std::stringstream text;
    text << in.rdbuf();
    return platform::storekit::ParseTransactions(text.str())
        .value_or(std::vector<platform::storekit::PaymentTransaction>{});
}

long long Coins(Player& player)
{
    const auto game = OpenPlayThrough(player);
    return game != nullptr ? Velmora::RawCoins(game->GetGame()->balance->GetCoins()) : -1;
}

std::vector<kiln::Node*> Shown(Player& player, std::string_view name)
{
    std::vector<kiln::Node*> found;
    CollectShown(player.GetScene(), name, &found);
    return found;
}

// A category's screen from the main screen, its list slid in.
void OpenItems(Player& player, const char* button)
{
    ASSERT_TRUE(Velmora::Play::CloseAlerts(player)) << button;
    ASSERT_TRUE(player.Tap(button)) << button;
    ASSERT_TRUE(player.WaitFor("ListPlacement")) << button;
    ASSERT_TRUE(player.StepUntil([&] { return player.OnScreen("Title"); }, 120)) << button;
    player.Step(60);
}

// The shown row whose title reads `title`; null when none does.
kiln::Node* RowTitled(Player& player, const std::string& title)
{
    for (kiln::Node* row : Shown(player, "Content"))
        if (Player::Text(row->getChildByName("Title")) == title)
            return row;
    return nullptr;
}

// The row's dialog opened and accepted.
void BuyRow(Player& player, kiln::Node* row)
{
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(player.Tap(row));
    ASSERT_TRUE(player.WaitFor("ItemDialog", 120));
    player.Step(60);
    EXPECT_EQ(player.Find("Missing", "ItemDialog"), nullptr) << "every requirement is met";
    ASSERT_TRUE(player.Tap(player.Find("AcceptButton", "ItemDialog")));
    ASSERT_TRUE(player.StepUntil([&] { return player.Find("ItemDialog") == nullptr; }, 240));
    player.Step(30);
}

void BackToMain(Player& player)
{
    ASSERT_TRUE(Velmora::Play::CloseAlerts(player));
    ASSERT_TRUE(player.Tap(player.Find("BackButton", "ItemsScene")));
    ASSERT_TRUE(player.StepUntil([&] { return player.Find(kMainSceneNode) != nullptr; }, 240));
    ASSERT_TRUE(player.StepUntil([&] { return player.OnScreen(kMainSceneNode); }, 240));
    player.Step(30);
}

// The screen of the button, waited for by one of its nodes and shot once it has slid in.
void OpenScreen(Player& player, const char* button, const char* node, std::vector<std::string>& screens,
                const std::string& shot)
{
    ASSERT_TRUE(Velmora::Play::CloseAlerts(player)) << button;
    ASSERT_TRUE(player.Tap(button)) << button;
    ASSERT_TRUE(player.WaitFor(node)) << node;
    ASSERT_TRUE(player.StepUntil([&] { return player.OnScreen(node); }, 120)) << node;
    player.Step(40);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(player, shot));
}

// An item screen looked at and left: its title and its rows shown, and a shot of it.
void LookAtItems(Player& player, const char* button, const std::string& title,
                 std::vector<std::string>& screens, const std::string& shot)
{
    ASSERT_NO_FATAL_FAILURE(OpenItems(player, button));
    EXPECT_NE(Player::Text(player.Find("Title", "ItemsScene")).find(title), std::string::npos) << button;
    EXPECT_FALSE(Shown(player, "Content").empty()) << button << ": its rows";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(player, shot));
    ASSERT_NO_FATAL_FAILURE(BackToMain(player));
}

// The life's dictionary in the save document changed by `edit`, as a player's time away changes it.
void EditSavedLife(const std::string& folder, const std::function<void(kiln::ValueMap&)>& edit)
{
    Velmora::Storage::FileSerializer file(folder + "/Save");
    kiln::ValueMap document = file.Read();
    ASSERT_EQ(document["Games"].getType() & kiln::Value::KindMask, kiln::Value::Vector);
    kiln::ValueVector& games = document["Games"].asValueVector();
    ASSERT_EQ(games.size(), 1u);
    edit(games[0].asValueMap());
    ASSERT_TRUE(file.Write(document));
}

// The texts of the journal's rows in the open journal dialog.
std::vector<std::string> JournalMessages(Player& player)
{
    std::vector<std::string> messages;
    for (kiln::Node* item : Shown(player, "JournalItem"))
        messages.push_back(Player::Text(QethGames::Kiln::FindNode(item, "MsgLabel")));
    return messages;
}

// The analytics clients' calls of a life, written by the stand-ins as JSON lines to a file of the test's
// while it lives; the parts, started after it, write into it.
class AnalyticsLog
{
public:
    AnalyticsLog() : path_(folder_.path() + "/analytics.jsonl")
    {
        ::setenv("VELMORA_ANALYTICS_LOG", path_.c_str(), 1);
    }
    ~AnalyticsLog() { ::unsetenv("VELMORA_ANALYTICS_LOG"); }
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    std::string Read() const
    {
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The events of that name the client logged (the measurement client hears every game event once).
    std::size_t Events(const std::string& name, const std::string& client = "measurement") const
    {
        std::size_t count = 0;
        std::istringstream lines(Read());
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("{\"client\":\"" + client + "\",\"call\":\"logEvent\"") &&
                line.find("\"event\":\"" + name + "\"") != std::string::npos)
                ++count;
        return count;
    }

private:
    kiln::testing::TempFolder folder_;
    std::string path_;
};

// What identifies the installation, which no analytics line may carry; read in a part.
Report Identifiers()
{
    return {{"vendor", platform::analytics::identifierForVendor()},
            {"user", Velmora::Statistics::iOS::KeychainStorageUserIdentifierProvider(
                         Velmora::Statistics::kUserIdentifierKeyName, nullptr)
                         .GetUserIdentifier()}};
}

// The log holds neither the installation's identifiers nor a key of the outside services the bundle
// configures.
void ExpectNothingSecret(const std::string& log, const Report& identifiers)
{
    ASSERT_FALSE(log.empty());
    for (const char* name : {"vendor", "user"})
    {
        const std::string& value = identifiers.at(name);
        ASSERT_FALSE(value.empty()) << name;
        EXPECT_EQ(log.find(value), std::string::npos) << "the " << name << " identifier is logged";
    }
    std::ifstream in(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Info.plist");
    std::stringstream text;
    text << in.rdbuf();
    const std::string plist = text.str();
    for (const std::string key : {"AppsFlyerDevKey", "AmplitudeApiKey", "AppLovinSdkKey"})
    {
        const std::size_t at = plist.find("<key>" + key + "</key>");
        ASSERT_NE(at, std::string::npos) << key;
        const std::size_t open = plist.find("<string>", at) + 8;
        const std::string value = plist.substr(open, plist.find("</string>", open) - open);
        if (!value.empty())
        {
            EXPECT_EQ(log.find(value), std::string::npos) << key << " is logged";
        }
    }
}

// On a birthday: the information screen's balance page, the journal with the birthday just passed, and
// its wishes page, then back to the main screen. The days are held meanwhile, as the pause does: the life
// starts on today's date, so its birthday may fall in its last month, when alerts come every day.
void VisitInformationOnABirthday(Player& player, std::vector<std::string>& screens)
{
    const auto game = OpenPlayThrough(player);
    ASSERT_NE(game, nullptr);
    Velmora::FullVersion::GameLoopExecutor& days = *game->GetExecutor();
    days.Pause();
    ASSERT_TRUE(Velmora::Play::CloseAlerts(player));
    ASSERT_NO_FATAL_FAILURE(
        OpenScreen(player, "InfoSceneButton", "JournalButton", screens, "died-05a-info-balance"));
    ASSERT_TRUE(player.Tap("JournalButton"));
    ASSERT_TRUE(player.WaitFor("JournalDialog"));
    player.Step(60);
    const std::vector<std::string> journal = JournalMessages(player);
    EXPECT_NE(std::find_if(journal.begin(), journal.end(),
                           [](const std::string& text) { return text.ends_with("years left"); }),
              journal.end())
        << "the birthday just passed";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(player, "died-05b-journal"));
    ASSERT_TRUE(player.Tap(player.Find("CloseButton", "JournalDialog")));
    ASSERT_TRUE(player.StepUntil([&] { return NoDialogOpen(player); }, 120));
    std::vector<kiln::Node*> tabs;
    (void)QethGames::Kiln::FindNodes(player.Find("ButtonsPanel", "InfoScene"), "SectionButton", tabs);
    ASSERT_EQ(tabs.size(), 3u);
    ASSERT_TRUE(player.Tap(tabs[2]));
    ASSERT_TRUE(player.WaitFor("WishesScene"));
    player.Step(60);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(player, "died-05c-info-wishes"));
    player.Back();
    ASSERT_TRUE(player.WaitFor(kMainSceneNode));
    ASSERT_TRUE(player.StepUntil([&] { return player.OnScreen(kMainSceneNode); }, 240));
    days.Resume();
}

// One picture of a life's screens ("<prefix>*.png" in the screens folder of the play scale, in the order
// their names give), for a person to look the life over at a glance: "contact-<prefix>.png" beside them.
void WriteLifeSheet(const std::string& prefix)
{
    const std::string folder = Velmora::Play::PlayScreens(VELMORA_SCREENS_DIR);
    std::vector<std::string> pngs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix + "-", 0) == 0 && entry.path().extension() == ".png")
            pngs.push_back(entry.path().string());
    }
    std::sort(pngs.begin(), pngs.end());
    EXPECT_TRUE(Velmora::Play::Testing::WriteContactSheet(pngs, folder + "/contact-" + prefix + ".png"))
        << "the sheet of the life's " << pngs.size() << " screens";
}

// ---- The neglected life ---------------------------------------------------------------------------------

// Nothing is bought and nothing is eaten: happiness and health fall month by month, the alerts say so, the
// last chance is declined and the game-over screen leads to a new game. Killed twice on the way.
TEST(Lives, ANeglectedLifeFallsThroughItsAlertsToTheGameOverScreenAndANewGame)
{
    if (!LivesPlayable())
        GTEST_SKIP() << "played headless on a bundle with the main layout";
    kiln::testing::TempFolder save;
    const std::string folder = save.path();
    const AnalyticsLog analytics;

    // A first launch to a new game; four months of play, then the kill.
    const long long launched = Player::DeviceSeconds();
    const PartOutcome first = PlayPart(
        [&](Moment& moment)
        {
            std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(folder));
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            std::string date;
            ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 0));
            EXPECT_EQ(Player::Text(player->Find("Age")), "17 years");
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "died-01-new-life"));
            // The screens that would keep the life going, looked at and left.
            ASSERT_NO_FATAL_FAILURE(
                LookAtItems(*player, "HealthSceneButton", "Health", screens, "died-01a-health"));
            ASSERT_NO_FATAL_FAILURE(
                LookAtItems(*player, "HappinessSceneButton", "Happiness", screens, "died-01b-happiness"));
            ASSERT_NO_FATAL_FAILURE(
                LookAtItems(*player, "MaritalSceneButton", "Family", screens, "died-01c-family"));
            ASSERT_NO_FATAL_FAILURE(
                LookAtItems(*player, "TransportSceneButton", "Transport", screens, "died-01d-transport"));
            player->PassSeconds(125);
            EXPECT_NE(Player::Text(player->Find(kMainSceneNode)), date) << "the days went by";
            ExpectPhoneScreens(screens);
            Report report = Identifiers();
            report["today"] = std::to_string(Today(*player));
            moment.KillHere(report);
        });
    ASSERT_TRUE(first.killed);
    ExpectSavedWithinAMinute(folder, std::stoll(first.report.at("today")));
    EXPECT_GE(Player::DeviceSeconds(), launched + 125) << "the device's clock goes on across the kill";
    // The player comes back an hour after that last save.
    ASSERT_NO_FATAL_FAILURE(EditSavedLife(
        folder, [](kiln::ValueMap& life)
        { life["ReturnRewardTime"] = kiln::Value(static_cast<double>(Player::DeviceSeconds() - 3600)); }));

    // Continued where the save left it, with the reward for coming back; the months go on until happiness
    // falls below half and the alert says so; killed a few months later.
    const PartOutcome second = PlayPart(
        [&](Moment& moment)
        {
            std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(folder));
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, "ReturnRewardDialog",
                                                         "died-02-continued-return-reward"));
            player->Step(40);
            EXPECT_EQ(Player::Text(player->Find("TextDetails", "ReturnRewardDialog")),
                      "Coins for coming back: 500");
            const long long away = Coins(*player);
            ASSERT_TRUE(player->Tap(player->Find("ActivateButton", "ReturnRewardDialog")));
            ASSERT_TRUE(player->StepUntil([&] { return player->Find("ReturnRewardDialog") == nullptr; }));
            ASSERT_TRUE(Velmora::Play::CloseArrivalDialogs(*player));
            EXPECT_GE(Coins(*player), away + 500) << "the reward for coming back";
            const auto saved = SavedGame(folder);
            ASSERT_NE(saved, nullptr);
            EXPECT_LE(Today(*player) - DayNumber(saved->GetModelState()->currentDate), 3)
                << "the life goes on from its save";
            // The alerts of the life as they come, until the one that says how low it has fallen; the
            // first is shot.
            std::vector<std::string> titles;
            const auto welfareAlert = [&]
            {
                if (player->Find("AlertDialog") == nullptr)
                    return false;
                player->Step(60);
                const std::string title = Player::Text(player->Find("TitleLabel", "AlertDialog"));
                if (titles.empty())
                    screens.push_back(
                        Velmora::Play::Testing::CheckedScreenshot(*player, "died-03-first-alert"));
                titles.push_back(title);
                if (title == "Happiness" || title == "Health")
                    return true;
                EXPECT_TRUE(Velmora::Play::CloseAlerts(*player));
                return false;
            };
            ASSERT_TRUE(PassDaysUntil(*player, welfareAlert, 30 * 30)) << "neglect brings a welfare alert";
            EXPECT_NE(Player::Text(player->Find("MessageLabel", "AlertDialog")).find("below 50%"),
                      std::string::npos);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "died-04-welfare-alert"));
            ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
            player->PassSeconds(70);
            ExpectPhoneScreens(screens);
            moment.KillHere({{"today", std::to_string(Today(*player))}});
        });
    ASSERT_TRUE(second.killed);
    ExpectSavedWithinAMinute(folder, std::stoll(second.report.at("today")));

    // The end: the last chance is declined, the game-over screen shows the life, and a new game starts
    // from it.
    const PartOutcome last = PlayPart(
        [&](Moment&)
        {
            Velmora::Play::PlayerOptions options = VisitOptions(folder);
            std::unique_ptr<Player> player = Player::Start(GameScreens(), options);
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            ASSERT_TRUE(
                Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "died-05-continued"));
            // The months go on to the end; on the last birthday the player looks back at the life.
            const std::string age = Player::Text(player->Find("Age"));
            bool looked = false;
            ASSERT_TRUE(PassDaysUntil(
                *player,
                [&]
                {
                    // The later alerts are closed as they come.
                    if (player->Find("AlertDialog") != nullptr)
                        (void)Velmora::Play::CloseAlerts(*player);
                    if (player->Find("LastChance") != nullptr)
                        return true;
                    if (!looked && Player::Text(player->Find("Age")) != age)
                    {
                        looked = true;
                        VisitInformationOnABirthday(*player, screens);
                    }
                    return false;
                },
                30 * 30))
                << "the neglected life runs out";
            EXPECT_TRUE(looked) << "a birthday before the end";
            player->Step(30);
            EXPECT_FALSE(Player::Text(player->Find("LastChanceTitle")).empty());
            EXPECT_NE(Player::Text(player->Find("LastChanceText")).find("10 points"), std::string::npos)
                << "the dialog says what the video gives";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "died-06-last-chance"));
            ASSERT_TRUE(player->Tap(player->Find("DeclineButton", "LastChance")));
            ASSERT_TRUE(player->WaitFor(kGameOverSceneNode, 240)) << "declined, the life ends";
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kGameOverSceneNode); }, 120));
            player->Step(60);
            EXPECT_EQ(player->Find("LastChance"), nullptr);
            EXPECT_FALSE(Player::Text(player->Find("NameLabel")).empty()) << "the life's name";
            EXPECT_FALSE(Player::Text(player->Find("DatesLabel")).empty()) << "the life's dates";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "died-07-game-over"));

            ASSERT_TRUE(player->Tap(kGameOverSceneNode));
            ASSERT_TRUE(player->WaitFor(kNewGameSceneNode));
            player->Step(30);
            screens.push_back(
                Velmora::Play::Testing::CheckedScreenshot(*player, "died-08-new-game-after-death"));
            ASSERT_TRUE(player->Tap("ModelButton"));
            player->Step(30);
            ASSERT_TRUE(player->Tap("StartButton"));
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));
            ASSERT_TRUE(Velmora::Play::CloseArrivalDialogs(*player));
            (void)player->FinishTutorial();
            player->Step(30);
            EXPECT_EQ(Player::Text(player->Find("Age")), "17 years") << "a new life";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "died-09-next-life"));
            ExpectPhoneScreens(screens);
            player->Close();
        });
    EXPECT_TRUE(last.passed);
    const std::shared_ptr<Velmora::FullVersion::GameState> next = SavedGame(folder);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->GetModelState()->gameOver) << "the save holds the new life";
    EXPECT_EQ(next->GetModelState()->age, 17);
    EXPECT_TRUE(DamagedCopies(folder).empty());

    // The analytics heard both lives begin and the first one end.
    EXPECT_EQ(analytics.Events("CharacterCreated"), 2u) << "the two new games";
    EXPECT_EQ(analytics.Events("CharacterGameOver"), 1u) << "the death";
    ExpectNothingSecret(analytics.Read(), first.report);
    WriteLifeSheet("died");
}

// ---- The victorious life --------------------------------------------------------------------------------

// The application's content tables, which the next play-through reads.
std::shared_ptr<Velmora::SettingsContext> Tables(Player& player)
{
    Velmora::RootWidget* root = FindRoot(player.GetScene());
    if (root == nullptr || root->GetComposition() == nullptr)
        return nullptr;
    const auto services = root->GetComposition()->GetApplicationContext()->GetApplicationContext();
    return services != nullptr ? services->settings : nullptr;
}

bool IsSelected(const kiln::Node* node)
{
    const auto* button = dynamic_cast<const QethGames::Kiln::ISelectable*>(node);
    return button != nullptr && button->IsSelected();
}

// The life that is played well: the tutorial followed, the store, the things of a life bought, a career, a
// business, a deposit, the bonus, quests, a video, the mini-games, the settings, and at the end the whole
// garage collected, which wins the game. Killed with a purchase under way and again while the days go by.
TEST(Lives, AWellPlayedLifeGoesThroughEveryFeatureToTheVictory)
{
    if (!LivesPlayable())
        GTEST_SKIP() << "played headless on a bundle with the main layout";
    kiln::testing::TempFolder save;
    const std::string folder = save.path();
    const AnalyticsLog analytics;

    // A new game with the tutorial: its first stages followed, then the store, where a coin pack is
    // bought and the program killed once the store has reported it, before the game has finished it.
    const PartOutcome first = PlayPart(
        [&](Moment& moment)
        {
            std::unique_ptr<Player> player =
                Player::Start(GameScreens(), FirstMinutesOptions(VisitOptions(folder)));
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            ASSERT_NO_FATAL_FAILURE(PlayFirstMinutes(*player, screens));
            // The later stages are the tester's to skip for now.
            EXPECT_TRUE(player->FinishTutorial());
            player->Step(30);
            BackToMain(*player);
            // The tutorial held the first day's bonus, which the main screen offers once it has ended.
            ASSERT_TRUE(player->WaitFor("DailyBonusDialog", 120));
            player->Step(30);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-04-daily-bonus"));
            ASSERT_TRUE(player->Tap(player->Find("CloseButton", "DailyBonusDialog")));
            ASSERT_TRUE(player->StepUntil([&] { return player->Find("DailyBonusDialog") == nullptr; }));
            ASSERT_TRUE(player->StepUntil([&] { return player->Find("AnimationGain") == nullptr; }));

            ASSERT_TRUE(player->Tap("StoreSceneButton"));
            ASSERT_TRUE(player->WaitFor("TabBar"));
            ASSERT_TRUE(player->StepUntil(
                [&] { return Player::Text(player->Find("PriceLabel", "StoreStarterKit")) == "$2.99"; }))
                << "the prices come from the store";
            player->Step(30);
            ASSERT_TRUE(player->Tap(player->Find("SectionButton", "Tab1")));
            player->Step(10);
            // The largest pack, lifted onto the screen.
            for (int swipe = 0; swipe < 8 && !player->OnScreen("StoreCoins6"); ++swipe)
                ASSERT_TRUE(player->Drag(player->Find("StoreCoins1"), -300, 20));
            player->Step(30);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-04b-store-coins"));
            const long long before = Coins(*player);
            ASSERT_TRUE(player->Tap(player->Find("PurchaseButton", "StoreCoins6")));
            ASSERT_TRUE(player->StepUntil(
                [&]
                {
                    const auto waiting = Unfinished(folder);
                    return !waiting.empty() &&
                           waiting.front().state == platform::storekit::TransactionState::Purchased;
                },
                240));
            ExpectPhoneScreens(screens);
            moment.KillHere({{"coins", std::to_string(before)}});
        });
    ASSERT_TRUE(first.killed);
    ASSERT_EQ(Unfinished(folder).size(), 1u) << "killed between the report and the finish";
    EXPECT_TRUE(DamagedCopies(folder).empty());
    const long long coinsBefore = std::stoll(first.report.at("coins"));

    // Continued: the coin pack is granted once; a second pack and the offer it starts; the arrival's bonus
    // collected; food, clothes, a course
    // and the first job; a rewarded video; a business and a deposit; a quest; the slot machine and the
    // money clicker; an event and an achievement of rows added to the tables; killed as the days go by.
    const PartOutcome second = PlayPart(
        [&](Moment& moment)
        {
            std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(folder));
            ASSERT_NE(player, nullptr);
            ASSERT_TRUE(player->WaitFor(kStartSceneNode));
            // The shipped tables have no achievements: one, before the game opens.
            const std::shared_ptr<Velmora::SettingsContext> tables = Tables(*player);
            ASSERT_NE(tables, nullptr);
            tables->achievements->Items.push_back({"FirstCourse", 700, "Education1"});
            std::vector<std::string> screens;
            ASSERT_TRUE(
                Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "won-05-continued"));
            ASSERT_TRUE(player->StepUntil([&] { return Coins(*player) - coinsBefore >= 30000000; }, 240))
                << "the coin pack bought before the kill is granted";
            player->Step(120);
            EXPECT_LT(Coins(*player) - coinsBefore, 60000000) << "granted once";
            EXPECT_TRUE(Unfinished(folder).empty()) << "and finished";
            ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));

            // A second pack, bought in the running game, starts the timed offer of players who see ads: its
            // dialog comes at the main screen, and once it is closed the offer's button there leads to the
            // offers screen, left without buying.
            const long long beforeSecond = Coins(*player);
            ASSERT_TRUE(player->Tap("StoreSceneButton"));
            ASSERT_TRUE(player->WaitFor("TabBar"));
            ASSERT_TRUE(player->StepUntil(
                [&] { return !Player::Text(player->Find("PriceLabel", "StoreStarterKit")).empty(); }));
            player->Step(30);
            ASSERT_TRUE(player->Tap(player->Find("SectionButton", "Tab1")));
            player->Step(30);
            ASSERT_TRUE(player->Tap(player->Find("PurchaseButton", "StoreCoins1")));
            Velmora::RootWidget* root = FindRoot(player->GetScene());
            ASSERT_NE(root, nullptr);
            const std::shared_ptr<Velmora::Scene::ActivityIndicator> busy =
                root->GetSceneContext()->activityIndicator;
            ASSERT_TRUE(player->StepUntil(
                [&] {
                    return Coins(*player) > beforeSecond && Unfinished(folder).empty() &&
                           busy->GetCount() == 0;
                },
                600))
                << "the second pack is granted";
            player->Back();
            ASSERT_TRUE(player->WaitFor("OfferDialog", 240)) << "the purchase starts an offer";
            // The purchase's busy shade, over everything, stays two seconds after the purchase and takes
            // every tap until it has gone.
            ASSERT_TRUE(
                player->StepUntil([&] { return player->Find("LoadIndicatorLayer") == nullptr; }, 240));
            player->Step(10);
            EXPECT_EQ(Player::Text(player->Find("TitleLabel", "OfferDialog")), "Double offer");
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-06-offer-dialog"));
            ASSERT_TRUE(player->Tap(player->Find("CloseButton", "OfferDialog")));
            ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); }, 240));
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("OfferButton"); }, 240));
            ASSERT_TRUE(player->Tap("OfferButton"));
            ASSERT_TRUE(player->WaitFor("TextHead"));
            ASSERT_TRUE(player->StepUntil([&] { return !Player::Text(player->Find("PriceLabel")).empty(); }));
            player->Step(30);
            EXPECT_EQ(Player::Text(player->Find("TextHead")), "Double offer");
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-06a-offers"));
            // The offer's hour counts down (the clock's "HH:MM:SS" orders as its text does).
            const std::string left = Player::Text(player->Find("TimeLabel"));
            EXPECT_EQ(left.size(), 8u);
            EXPECT_LT(left, "01:00:00");
            player->Step(150);
            EXPECT_LT(Player::Text(player->Find("TimeLabel")), left) << "the countdown runs";
            player->Back();
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kMainSceneNode); }, 240));
            // The main screen's arrival settles before its buttons take taps.
            player->Step(60);

            // The things of a life.
            ASSERT_NO_FATAL_FAILURE(OpenItems(*player, "AccommodationSceneButton"));
            ASSERT_NO_FATAL_FAILURE(BuyRow(*player, Shown(*player, "Content").at(2)));
            EXPECT_FALSE(Shown(*player, "ActiveLabel").empty()) << "the home is owned";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-07-home-bought"));
            ASSERT_NO_FATAL_FAILURE(BackToMain(*player));
            ASSERT_NO_FATAL_FAILURE(OpenItems(*player, "FoodSceneButton"));
            ASSERT_NO_FATAL_FAILURE(BuyRow(*player, Shown(*player, "Content").at(3)));
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-08-food-bought"));
            ASSERT_NO_FATAL_FAILURE(BackToMain(*player));
            ASSERT_NO_FATAL_FAILURE(OpenItems(*player, "ClothesSceneButton"));
            ASSERT_NO_FATAL_FAILURE(BuyRow(*player, Shown(*player, "Content").at(2)));
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-09-clothes-bought"));
            ASSERT_NO_FATAL_FAILURE(BackToMain(*player));
            ASSERT_NO_FATAL_FAILURE(OpenItems(*player, "EducationSceneButton"));
            ASSERT_NO_FATAL_FAILURE(BuyRow(*player, Shown(*player, "Content").at(2)));
            EXPECT_EQ(Shown(*player, "CourseSpeedUp").size(), 1u) << "the course is studied";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-10-course-started"));
            ASSERT_NO_FATAL_FAILURE(BackToMain(*player));
            ASSERT_NO_FATAL_FAILURE(OpenItems(*player, "JobSceneButton"));
            ASSERT_NO_FATAL_FAILURE(BuyRow(*player, RowTitled(*player, "PAPER BOY")));
            EXPECT_FALSE(Shown(*player, "ActiveLabel").empty()) << "the first job is held";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-11-first-job"));
            ASSERT_NO_FATAL_FAILURE(BackToMain(*player));
            const auto game = OpenPlayThrough(*player);
            ASSERT_NE(game, nullptr);

            // A rewarded video on the main screen, paid once its dialog closes.
            ASSERT_TRUE(player->WaitFor("MainVideoButton"));
            player->PassSeconds(2);
            const long long beforeVideo = Coins(*player);
            ASSERT_TRUE(player->Tap("MainVideoButton"));
            ASSERT_TRUE(player->WaitFor("AdCard", 30)) << "the stand-in's card covers the game";
            player->Step(10);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-12-video"));
            ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 400));
            ASSERT_TRUE(player->WaitFor("CoinsDialog"));
            player->Step(20);
            ASSERT_TRUE(player->Tap(player->Find("OkButton", "CoinsDialog")));
            ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); }));
            EXPECT_GT(Coins(*player), beforeVideo) << "the video paid";

            // The pause is offered for a video; the player keeps playing.
            std::vector<kiln::Node*> speeds;
            (void)QethGames::Kiln::FindNodes(player->Find("PauseButtonGroup"), "Button", speeds);
            ASSERT_FALSE(speeds.empty());
            ASSERT_TRUE(player->Tap(speeds[0]));
            ASSERT_TRUE(player->WaitFor("PauseDialog"));
            player->Step(30);
            EXPECT_NE(player->Find("ButtonPause", "PauseDialog"), nullptr) << "a video pauses the days";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-12a-pause"));
            ASSERT_TRUE(player->Tap(player->Find("CloseButton", "PauseDialog")));
            ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); }, 120));

            // The day's challenge: its job and the challenges left.
            ASSERT_TRUE(player->Tap(player->Find("Button", "DailyChallenge")));
            ASSERT_TRUE(player->WaitFor("DailyChallengeDialog"));
            player->Step(30);
            EXPECT_FALSE(Player::Text(player->Find("TextJob", "DailyChallengeDialog")).empty());
            EXPECT_NE(
                Player::Text(player->Find("ChallengeText", "DailyChallengeDialog")).find("Challenges left: "),
                std::string::npos);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-12b-daily-challenge"));
            ASSERT_TRUE(player->Tap(player->Find("CloseButton", "DailyChallengeDialog")));
            ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); }, 120));

            // The challenges screen with its campaign of missions.
            ASSERT_NO_FATAL_FAILURE(
                OpenScreen(*player, "ChallengesSceneButton", "Campaign", screens, "won-12c-challenges"));
            player->Back();
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kMainSceneNode); }, 240));

            // A business, run for a cycle.
            ASSERT_NO_FATAL_FAILURE(
                OpenScreen(*player, "BusinessSceneButton", "ButtonByu", screens, "won-13-business"));
            ASSERT_TRUE(player->Tap("ButtonByu"));
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ProgressBar"); }, 60));
            ASSERT_TRUE(PassDaysUntil(
                *player, [&] { return player->OnScreen("ButtonConsume"); }, 32))
                << "the cycle completes within a month";
            const long long full = Coins(*player);
            ASSERT_TRUE(player->Tap("ButtonConsume"));
            player->Step(2);
            EXPECT_GT(Coins(*player), full) << "the business paid";
            screens.push_back(
                Velmora::Play::Testing::CheckedScreenshot(*player, "won-14-business-collected"));
            player->Back();
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));

            // A deposit, opened and collected two server days later.
            ASSERT_NO_FATAL_FAILURE(
                OpenScreen(*player, "DepositSceneButton", "ButtonSet", screens, "won-15-bank"));
            ASSERT_TRUE(player->Tap(player->Find("ButtonSet", "Deposit0")));
            ASSERT_TRUE(player->WaitFor("DepositDialog"));
            player->Step(30);
            ASSERT_TRUE(player->Tap(player->Find("Slider", "DepositDialog")));
            player->Step(2);
            ASSERT_TRUE(player->Tap(player->Find("Button", "DepositDialog")));
            ASSERT_TRUE(player->StepUntil([&] { return player->Find("DepositDialog") == nullptr; }, 120));
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("TextTimer"); }, 60))
                << "the deposit runs";
            velmora::test::TestServer server;
            const long long later = platform::foundation::systemWallClock()->seconds() + 2 * 86400;
            server.reply("/time", 200, R"({"status":0,"data":)" + std::to_string(later) + "}");
            UseTimeServer(server.url("/time"));
            player->LeaveAndReturn();
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonGet"); }, 600))
                << "the deposit is done";
            const long long running = Coins(*player);
            ASSERT_TRUE(player->Tap(player->Find("ButtonGet", "Deposit0")));
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonSet"); }, 60));
            EXPECT_GT(Coins(*player), running) << "the deposit came back with its interest";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-16-deposit-collected"));
            UseTimeServer("local:clock");
            player->Back();
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));

            // A quest whose goal the life has reached.
            ASSERT_NO_FATAL_FAILURE(
                OpenScreen(*player, "QuestSceneButton", "QuestTitle", screens, "won-17-quests"));
            if (kiln::Node* collect = player->Find("ActionButton"))
            {
                const long long beforeQuest = Coins(*player);
                ASSERT_TRUE(player->Tap(collect));
                player->Step(60);
                EXPECT_GT(Coins(*player), beforeQuest) << "the quest paid";
            }
            else
                ADD_FAILURE() << "no quest to collect";
            player->Back();
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));

            // The slot machine, then the money clicker from the casino's waiting screen.
            ASSERT_NO_FATAL_FAILURE(
                OpenScreen(*player, "CasinoSceneButton", "PlayButton", screens, "won-18-casino"));
            ASSERT_TRUE(player->Tap("PlayButton"));
            ASSERT_TRUE(player->WaitFor("SpinButton"));
            player->Step(40);
            const long long beforeSpin = Coins(*player);
            ASSERT_TRUE(player->Tap("SpinButton"));
            player->Step(20);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-19-slots-spinning"));
            player->Step(300);
            EXPECT_NE(Coins(*player), beforeSpin) << "the stake is taken";
            player->Back();
            ASSERT_TRUE(player->WaitFor("ClickerButton"));
            player->Step(30);
            ASSERT_TRUE(player->Tap("ClickerButton"));
            ASSERT_TRUE(player->WaitFor("PanelTouch"));
            player->Step(80);
            for (int tap = 0; tap < 5; ++tap)
                ASSERT_TRUE(player->Tap("PanelTouch"));
            EXPECT_EQ(Player::Text(player->Find("SessionValText")), "5");
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-20-clicker"));
            player->Back();
            ASSERT_TRUE(player->WaitFor("FindGirlButton"));
            player->Step(30);
            // The card game: one card of the deal turned.
            ASSERT_TRUE(player->Tap("FindGirlButton"));
            ASSERT_TRUE(player->WaitFor("FindGirlScene"));
            player->Step(40);
            const auto* cards =
                dynamic_cast<Velmora::FindGirl::FindGirlGameLayer*>(player->Find("FindGirlScene"));
            ASSERT_NE(cards, nullptr);
            ASSERT_TRUE(player->Tap("Panel_1"));
            player->Step(30);
            EXPECT_EQ(cards->GetDeck().GetCount(), Velmora::FindGirl::kCards - 1) << "one card taken";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-21-card-game"));
            player->Back();
            player->Step(30);
            player->Back();
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));

            // The information screen's mini-game page holds the games just played.
            player->Step(30);
            ASSERT_TRUE(player->Tap("InfoSceneButton"));
            ASSERT_TRUE(player->WaitFor("BalanceInfoScene"));
            player->Step(30);
            ASSERT_TRUE(player->Tap("MiniGamesLabel")); // the info screen's Mini-games tab
            ASSERT_TRUE(player->WaitFor("MiniGameInfoScene"));
            player->Step(30);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-21a-minigame-info"));
            EXPECT_EQ(Player::Text(player->Find("CategoryLabel", "FindGirlItem")), "Find the girl");
            EXPECT_NE(Player::Text(player->Find("ValueLabel", "SlotsItem")), "0")
                << "the spin's stake and win";
            ASSERT_TRUE(player->Tap(player->Find("BackButton", "MiniGameInfoScene")));
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kMainSceneNode); }, 240));

            // The course ends within its months, which reaches the achievement of the added row; the alerts
            // are closed as they come.
            const auto& achievements = game->GetFinance().achievements->GetLibrary();
            ASSERT_EQ(achievements->GetCount(), 1);
            EXPECT_FALSE(achievements->Get(0).finished);
            ASSERT_TRUE(PassDaysUntil(
                *player,
                [&]
                {
                    if (player->Find("AlertDialog") != nullptr)
                    {
                        EXPECT_TRUE(Velmora::Play::CloseAlerts(*player));
                    }
                    return achievements->Get(0).finished;
                },
                365))
                << "the course's achievement is reached within a year";

            // The settings: the sound off and the language changed.
            ASSERT_TRUE(player->Tap("SettingsButton"));
            ASSERT_TRUE(player->WaitFor("SettingsDialog"));
            player->Step(40);
            ASSERT_TRUE(IsSelected(player->Find("MusicSwitch")));
            ASSERT_TRUE(player->Tap("MusicSwitch"));
            player->Step(5);
            EXPECT_FALSE(IsSelected(player->Find("MusicSwitch")));
            ASSERT_TRUE(player->Tap("LanguageButton"));
            ASSERT_TRUE(player->WaitFor("LanguageDialog"));
            player->Step(30);
            std::vector<kiln::Node*> languages;
            QethGames::Kiln::FindNodes(player->Find("ButtonsPanel", "LanguageDialog"), "SupportButton",
                                       languages);
            ASSERT_GE(languages.size(), 2u);
            ASSERT_TRUE(player->Tap(languages[1]));
            player->Step(10);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-22-settings-language"));
            ASSERT_TRUE(player->Tap(player->Find("CloseButton", "LanguageDialog")));
            player->Step(30);
            ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SettingsDialog")));
            player->Step(30);

            player->PassSeconds(75);
            ExpectPhoneScreens(screens);
            Report report = Identifiers();
            report["today"] = std::to_string(Today(*player));
            report["coins"] = std::to_string(Coins(*player));
            moment.KillHere(report);
        },
        900);
    ASSERT_TRUE(second.killed);
    ExpectSavedWithinAMinute(folder, std::stoll(second.report.at("today")));

    // Years of the career later (written into the save by the test: the top job and the whole garage of
    // nine cars, each upgraded), the garage's quest is collected on the quest screen, which wins the game:
    // the victory's dialog, then the win dialog, whose close leads to the start screen.
    {
        Velmora::Storage::FileSerializer file(folder + "/Save");
        const auto state = Velmora::FullVersion::ApplicationState::Open(file);
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->games.size(), 1u);
        Velmora::Game::State& life = *state->games.front()->GetModelState();
        life.items.push_back("Job7.9");
        life.balance += 200'000'000;
        life.garage.clear();
        for (int car = 1; car <= 9; ++car)
            life.garage.push_back({"Collection" + std::to_string(car), 2, 2});
        // The tenth of the month: no month's end among the next days.
        life.currentDate.dayIndex = 9;
        ASSERT_TRUE(file.Write(Velmora::Storage::MakeDocument(*state)));
    }
    // A random event planned a few days ahead, and a tester's build of the game.
    ASSERT_NO_FATAL_FAILURE(EditSavedLife(folder,
                                          [](kiln::ValueMap& life)
                                          {
                                              life["Events"] = kiln::Value(kiln::ValueVector{kiln::Value(8)});
                                              life["DevelopmentMode"] = kiln::Value(true);
                                          }));
    const PartOutcome last = PlayPart(
        [&](Moment&)
        {
            std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(folder));
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            ASSERT_TRUE(player->WaitFor(kStartSceneNode));
            // The shipped tables have no random events: one, a year's rent back while a home is owned.
            const std::shared_ptr<Velmora::SettingsContext> tables = Tables(*player);
            ASSERT_NE(tables, nullptr);
            tables->events->Simple.push_back({"RentBack", 1.0, 12.0, 3, 1, 99});
            player->Step(30);
            EXPECT_EQ(Player::Text(player->Find("Label", "NewGameButton")), "Neues Spiel")
                << "the language chosen before is spoken";
            ASSERT_TRUE(
                Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "won-23-years-later"));
            // The event's day: the coins grow by a year of the home's rent, and by nothing else that day.
            const auto game = OpenPlayThrough(*player);
            ASSERT_NE(game, nullptr);
            const auto& trigger = game->GetFinance().events->GetTrigger();
            ASSERT_FALSE(trigger->GetCountdowns().empty()) << "the event is still to come";
            const long long rent =
                Velmora::RawCoins(game->GetGame()->expenses->Get(Velmora::DependencyCategory::Accommodation));
            ASSERT_GT(rent, 0) << "a home is owned";
            long long gained = -1;
            for (int day = 0; day < 10 && gained < 0; ++day)
            {
                const long long before = Coins(*player);
                player->PassSeconds(1);
                if (trigger->GetCountdowns().empty())
                    gained = Coins(*player) - before;
            }
            EXPECT_EQ(gained, 12 * rent) << "the event's amount, paid on its day";
            player->Step(30);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-23a-random-event"));
            // The tester's instruments, from the main screen of a tester's game.
            ASSERT_TRUE(player->Tap("Testers"));
            ASSERT_TRUE(player->WaitFor("TestersDialog"));
            player->Step(40);
            EXPECT_FALSE(Player::Text(player->Find("VersionLabel", "TestersDialog")).empty());
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-23b-testers"));
            ASSERT_TRUE(player->Tap(player->Find("CloseButton", "TestersDialog")));
            ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); }, 120));
            ASSERT_NO_FATAL_FAILURE(
                OpenScreen(*player, "GarageSceneButton", "GarageTitle", screens, "won-24-garage-complete"));
            player->Back();
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));
            ASSERT_NO_FATAL_FAILURE(
                OpenScreen(*player, "QuestSceneButton", "QuestTitle", screens, "won-25-quests"));
            // The win quest is the last section: the list is scrolled up to it.
            for (int swipe = 0; swipe < 12 && !player->OnScreen("WinQuestItem"); ++swipe)
                ASSERT_TRUE(player->Drag(player->Find("Scroll"), -250, 20));
            player->Step(30);
            kiln::Node* win = player->Find("ActionButton", "WinQuestItem");
            ASSERT_NE(win, nullptr) << "the whole garage upgraded wins the quest";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-26-win-quest"));
            // Lifted wholly above the banner, then collected.
            ASSERT_TRUE(player->Drag(player->Find("Scroll"), -250, 20));
            player->Step(30);
            const long long beforeWin = Coins(*player);
            ASSERT_TRUE(player->Tap(player->Find("ActionButton", "WinQuestItem")));
            player->Step(60);
            EXPECT_GE(Coins(*player), beforeWin);
            // Back on the main screen the victory is told.
            player->Back();
            ASSERT_TRUE(player->WaitFor("WinGameDialog", 600)) << "the victory is told";
            player->Step(60);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-27-victory"));
            ASSERT_TRUE(player->Tap(player->Find("ContinueButton", "WinGameDialog")));
            // The victory's story, told screen by screen until the win dialog.
            ASSERT_TRUE(player->WaitFor("Shramp", 600)) << "the victory's story follows";
            player->Step(90);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-28-victory-story"));
            for (int step = 0; step < 20 && player->Find("ButtonStart") == nullptr; ++step)
            {
                for (const char* next : {"NextButton", "ConfirmButton", "ForgiveButton"})
                    if (kiln::Node* button = player->Find(next, "Shramp"))
                    {
                        ASSERT_TRUE(player->Tap(button)) << next;
                        break;
                    }
                player->Step(90);
            }
            ASSERT_TRUE(player->WaitFor("ButtonStart", 600)) << "the win dialog follows";
            player->Step(60);
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "won-29-win-dialog"));
            ASSERT_TRUE(player->Tap("CloseButton"));
            ASSERT_TRUE(player->WaitFor(kStartSceneNode));
            player->Step(60);
            screens.push_back(
                Velmora::Play::Testing::CheckedScreenshot(*player, "won-30-start-after-victory"));
            ExpectPhoneScreens(screens);
            player->Close();
        });
    EXPECT_TRUE(last.passed);

    // The analytics heard the life begin, the purchase, the video and the victory, and nothing secret.
    EXPECT_EQ(analytics.Events("CharacterCreated"), 1u);
    EXPECT_GE(analytics.Events("InAppPurchase"), 1u) << "the coin pack";
    EXPECT_GE(analytics.Events("RewardedVideoWatched"), 1u);
    EXPECT_GE(analytics.Events("End_Game"), 1u) << "the victory's steps";
    EXPECT_EQ(analytics.Events("CharacterGameOver"), 0u);
    ExpectNothingSecret(analytics.Read(), second.report);
    WriteLifeSheet("won");
}

// ---- Damaged saves from the middle of a life ------------------------------------------------------------

// A save of a life some months in, damaged in each way a damaged document can be: the game starts, keeps
// the damaged document aside untouched and goes on with what could be read, continuing when a game was
// read and offering a new one otherwise.
TEST(Lives, ASaveFromTheMiddleOfALifeDamagedInEachWayStillStartsTheGame)
{
    if (!LivesPlayable())
        GTEST_SKIP() << "played headless on a bundle with the main layout";
    kiln::testing::TempFolder middle;
    const PartOutcome played = PlayPart(
        [&](Moment&)
        {
            std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(middle.path()));
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            std::string date;
            ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 0));
            player->PassSeconds(150);
            player->Close();
        });
    ASSERT_TRUE(played.passed);
    std::ifstream in(std::filesystem::path(middle.path()) / "Save", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(whole.find("<key>Games</key>"), std::string::npos);
    const std::size_t declarationEnd = whole.find('\n') + 1;
    const struct
    {
        const char* name;
        std::string bytes;
    } damages[] = {
        {"a NUL byte first", std::string(1, '\0') + whole},
        {"a NUL byte after the declaration",
         whole.substr(0, declarationEnd) + std::string(1, '\0') + whole.substr(declarationEnd)},
        {"a NUL byte inside",
         whole.substr(0, whole.size() / 2) + std::string(1, '\0') + whole.substr(whole.size() / 2)},
        {"cut short", whole.substr(0, whole.size() * 2 / 3)},
        {"an array at the root", whole.substr(0, whole.find("<dict>")) + "<array/></plist>\n"},
        {"not a property list", "<html><body>not a save</body></html>\n"},
        {"the declaration only", whole.substr(0, declarationEnd)},
        {"written twice", whole + whole},
    };
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        kiln::testing::TempFolder save;
        {
            std::ofstream out(std::filesystem::path(save.path()) / "Save", std::ios::binary);
            out << damage.bytes;
        }
        const PartOutcome started = PlayPart(
            [&](Moment&)
            {
                std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(save.path()));
                ASSERT_NE(player, nullptr);
                // A first start's consent comes when nothing of the application's records was read; the
                // start screen's buttons answer once it is given.
                const auto enabled = [&](const char* name)
                {
                    const auto* widget = dynamic_cast<const kiln::ui::Widget*>(player->Find(name));
                    return widget != nullptr && widget->isEnabled();
                };
                ASSERT_TRUE(player->StepUntil(
                    [&] { return player->Find(kConsentDialogNode) != nullptr || enabled(kStartSceneNode); }));
                if (player->Find(kConsentDialogNode) != nullptr)
                {
                    player->Step(60);
                    ASSERT_TRUE(player->Tap(player->Find("ContinueButton", kConsentDialogNode)));
                }
                ASSERT_TRUE(player->StepUntil([&] { return enabled(kStartSceneNode); }));
                player->Step(30);
                if (enabled("ContinueButton"))
                {
                    std::vector<std::string> screens;
                    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode,
                                                                 "damaged-save-continued"));
                }
                else
                {
                    ASSERT_TRUE(player->Tap(kStartSceneNode));
                    ASSERT_TRUE(player->WaitFor(kNewGameSceneNode)) << "a new game is offered";
                    player->Step(60);
                    ASSERT_TRUE(player->Tap("ModelButton"));
                    player->Step(30);
                    ASSERT_TRUE(player->Tap("StartButton"));
                    ASSERT_TRUE(player->WaitFor(kMainSceneNode));
                }
                player->Close();
            });
        EXPECT_TRUE(started.passed) << "the game starts";
        const std::vector<std::string> copies = DamagedCopies(save.path());
        ASSERT_EQ(copies.size(), 1u) << "the damaged document is kept aside";
        std::ifstream kept(std::filesystem::path(save.path()) / copies.front(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
                  damage.bytes)
            << "untouched";
        EXPECT_NE(SavedGame(save.path()), nullptr) << "the save written again is whole";
    }
}

// ---- The three ends of a life ---------------------------------------------------------------------------

// How a life runs out, and how the player answers the last chance.
enum class Answer
{
    Watch,
    Decline,
    LookAway,
};

struct LifeEnd
{
    const char* name;
    // The saved life, one month end before the value runs out.
    std::function<void(Velmora::Game::State&)> edit;
    // The value that runs out, read from the model: health, happiness or the months of life left.
    std::function<double(const Velmora::Game::Context&)> value;
    // The last chance's label of that value, and what it reads once the value ran out.
    const char* label;
    const char* empty;
    Answer answer;
};

// The happiness, health and months left of a man of 76, his start date the 5th of January 1950.
void Neglected(Velmora::Game::State& state, double health, double happiness, double life)
{
    state.currentDate = Velmora::Date{20, 0, 2026};
    state.age = 76;
    state.health = health;
    state.happiness = happiness;
    state.life = life;
}

const LifeEnd kLifeEnds[] = {
    {"Health", [](Velmora::Game::State& state) { Neglected(state, 1.0, 90.0, 300.0); },
     [](const Velmora::Game::Context& game)
     { return game.welfare->Get(Velmora::Parameter::Type::Health).value; },
     "HealthLeft", "0%", Answer::Watch},
    {"Happiness", [](Velmora::Game::State& state) { Neglected(state, 90.0, 1.0, 300.0); },
     [](const Velmora::Game::Context& game)
     { return game.welfare->Get(Velmora::Parameter::Type::Happiness).value; },
     "HappinessLeft", "0%", Answer::Decline},
    {"Years", [](Velmora::Game::State& state) { Neglected(state, 90.0, 90.0, 1.0); },
     [](const Velmora::Game::Context& game) { return game.lifeTime->GetLife().Get(); }, "YearsLeft",
     "0 years", Answer::LookAway},
};

void PrintTo(const LifeEnd& end, std::ostream* out)
{
    *out << end.name;
}

class LifeEnds : public testing::TestWithParam<LifeEnd>
{
};

// A life saved a few days before a month end that takes its value to 0: the last chance opens on the day
// the value reaches 0 and not before, says what ran out and counts down; a watched video gives the value
// back and the life goes on, a decline or ten seconds without an answer end it on the game-over screen,
// which gives the years of the life and a chance a player reads.
TEST_P(LifeEnds, TheLastChanceOpensWhenTheValueRunsOutAndSaysWhat)
{
    if (!LivesPlayable())
        GTEST_SKIP() << "played headless on a bundle with the main layout";
    const LifeEnd& end = GetParam();
    kiln::testing::TempFolder save;
    ASSERT_NO_FATAL_FAILURE(WriteSavedGame(save.path(), "Old Tom", Velmora::Date{4, 0, 1950}, end.edit));
    std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(save.path()));
    ASSERT_NE(player, nullptr);
    std::vector<std::string> screens;
    const std::string shot = std::string("end-") + end.name;
    ASSERT_TRUE(
        Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, (shot + "-01-main").c_str()));
    const auto game = OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    const Velmora::Game::Context& model = *game->GetGame();

    // Day by day: no last chance while the value is above 0, the last chance on the day it is not.
    bool ranOut = false;
    for (int day = 0; day < 40 && !ranOut; ++day)
    {
        ASSERT_GT(end.value(model), 0.0);
        ASSERT_EQ(player->Find("LastChance"), nullptr) << "day " << day << ": the value is still above 0";
        if (player->Find("AlertDialog") != nullptr)
            ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        player->PassSeconds(1);
        ranOut = end.value(model) <= 0.0;
    }
    ASSERT_TRUE(ranOut) << "the value runs out at the month's end";
    ASSERT_NE(player->Find("LastChance"), nullptr) << "the last chance opens on the day the value runs out";
    EXPECT_TRUE(model.loop->IsPendingGameOver());
    const auto seconds = [&]
    { return Player::Text(QethGames::Kiln::FindNode(player->Find("Timer", "LastChance"), "Label")); };
    EXPECT_EQ(seconds(), "10") << "the ten seconds start";
    player->Step(30);
    EXPECT_EQ(Player::Text(player->Find(end.label, "LastChance")), end.empty)
        << "the dialog shows what ran out";
    EXPECT_FALSE(Player::Text(player->Find("TimerText", "LastChance")).empty()) << "what the ring counts to";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, shot + "-02-last-chance"));

    std::string header = Player::Text(player->Find(kMainSceneNode));
    if (end.answer == Answer::Watch)
    {
        const double before = end.value(model);
        ASSERT_TRUE(player->Tap(player->Find("AcceptButton", "LastChance")));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("LastChance") == nullptr; }, 900))
            << "the watched video closes the last chance";
        EXPECT_DOUBLE_EQ(end.value(model), before + 10.0) << "10 points come back";
        EXPECT_FALSE(model.loop->IsPendingGameOver());
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        player->PassSeconds(3);
        EXPECT_NE(Player::Text(player->Find(kMainSceneNode)), header) << "the life goes on";
        EXPECT_FALSE(model.loop->IsFinished());
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, shot + "-03-saved"));
        ExpectPhoneScreens(screens);
        return;
    }
    if (end.answer == Answer::Decline)
        ASSERT_TRUE(player->Tap(player->Find("DeclineButton", "LastChance")));
    // Unanswered, the ring runs out within eleven seconds; the header is read until the game-over screen.
    ASSERT_TRUE(player->StepUntil(
        [&]
        {
            if (player->Find(kMainSceneNode) != nullptr)
                header = Player::Text(player->Find(kMainSceneNode));
            return player->Find(kGameOverSceneNode) != nullptr;
        },
        end.answer == Answer::LookAway ? 12 * 60 : 120))
        << "the life ends";
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kGameOverSceneNode); }, 120));
    player->Step(60);
    // The years of the life, as the header's date gives a year: the birth's is the start date's, 1950,
    // plus the 76 whole years that passed, less the age of 76, shown as the stored year plus one; the
    // death's is the header's at the end.
    ASSERT_GE(header.size(), 4u);
    EXPECT_EQ(Player::Text(player->Find("DatesLabel")), "1951 \u2013 " + header.substr(header.size() - 4))
        << "the years of the life, after the header's date " << header;
    char chance[64];
    std::snprintf(chance, sizeof chance, "Chance of living this long: %.1f%%",
                  100.0 * std::exp(-(76.0 - 17.0) * (76.0 - 17.0) / 960.0));
    EXPECT_EQ(Player::Text(player->Find("StatisticsLabel")), chance);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, shot + "-03-game-over"));
    ExpectPhoneScreens(screens);
}

INSTANTIATE_TEST_SUITE_P(Each, LifeEnds, testing::ValuesIn(kLifeEnds),
                         [](const testing::TestParamInfo<LifeEnd>& info)
                         { return std::string(info.param.name); });

} // namespace
