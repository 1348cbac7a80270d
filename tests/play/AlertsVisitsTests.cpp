// The alerts and the mail in a play-through of the real program, headless on the build's bundle: a month
// end that takes health below half opens the alert dialog over the main screen, and the letters of a
// local game server are shown and paid on the main screen, one arrival after the day's bonus, once, also
// across a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/ProtectedNode.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/math/AffineTransform.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/AlertSystem/AlertsComposition.h"
#include "game/AlertSystem/AlertsScreens.h"
#include "game/Application/ApplicationContext.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/State.h"
#include "game/Journal/Context.h"
#include "game/RemoteServer/RemoteServerContext.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/WishesScene/AlertSummary.h"
#include "game/WishesSystem/Wishes.h"
#include "platform/usernotifications/UserNotifications.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/http/TestServer.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::Play::Player;

// Guards every test here: each one asks this first and skips when it is false, before any save is
// written or player started. The answer rests on a constant and on two layout files in the bundle,
// so it stays the same for the whole run.
bool Playable()
{
    return !Velmora::Play::Testing::kInWindow &&
           std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                   "Scenes/MainScene/Layer.ksb") &&
           std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                   "Scenes/MessageScene/AlertDialog.ksb");
}

// The save folder is the caller's own temporary one, so two players started one after the other
// over the same folder share one saved life. The restart in the mail test depends on that.
Velmora::Play::PlayerOptions Options(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}

// One saved game, written as the game writes it, after the change.
void SaveGame(const std::string& folder, const std::function<void(Velmora::Game::State&)>& change)
{
    Velmora::Play::Testing::WriteSavedGame(folder, "Ann", Velmora::Date{4, 0, 2000}, change, {},
                                           Velmora::CharacterModel::Jordan);
}

// The root widget is looked up in the scene shown at the moment of the call, so the result follows
// a change of scene. It is null while that scene has no root widget, and callers have to allow for
// that.
std::shared_ptr<Velmora::FullVersion::MultiApplicationContext> Composition(const Player& player)
{
    Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player.GetScene());
    return root != nullptr ? root->GetComposition() : nullptr;
}

// Reads the same root as Composition, but gives what belongs to the shown scene: its presenter,
// which knows the open dialogs, and its stack, which knows the current location. Null under the
// same condition.
std::shared_ptr<Velmora::SceneContext> Scenes(const Player& player)
{
    Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player.GetScene());
    return root != nullptr ? root->GetSceneContext() : nullptr;
}

// Gives -1 when no play-through is running, which tells a missing game from a life with 0 coins.
// Tests compare two readings rather than a fixed sum, so the life's starting money does not
// matter.
long long Coins(const Player& player)
{
    const auto composition = Composition(player);
    // Mixing the call with nullptr makes the conditional yield a temporary, and binding it to a
    // const reference keeps that temporary alive until the function returns.
    const auto& playThrough = composition ? composition->GetGameLauncher()->GetPlayThrough() : nullptr;
    return playThrough ? Velmora::RawCoins(playThrough->GetGame()->balance->GetCoins()) : -1;
}

// A player over the save changed by `change`, continued to the main screen; null (a failure added) when
// it does not get there.
std::unique_ptr<Player> ContinueOnMain(const kiln::testing::TempFolder& save,
                                       const std::function<void(Velmora::Game::State&)>& change,
                                       std::vector<std::string>& screens, const char* png)
{
    // The save has to be on disk before the player starts, since the visit that follows continues
    // the life found there.
    SaveGame(save.path(), change);
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save));
    if (player && Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, png))
        return player;
    // ASSERT_ macros cannot be used in a function that returns a value, so the failure is recorded
    // here and null is returned. The calling test then stops on its own ASSERT_NE, before the
    // pointer is used.
    ADD_FAILURE() << "the saved life does not reach the main screen";
    return nullptr;
}

bool NoDialog(const Player& player)
{
    // A scene without a root widget counts as "not yet", not as "no dialog". A StepUntil on this
    // function therefore keeps waiting while there is no scene context to ask, instead of ending
    // too early.
    const auto scenes = Scenes(player);
    return scenes && scenes->presenter->GetOpenDialogs().empty();
}

// The game server at the local server's address, answering on the main thread.
void UseServer(Player& player, const velmora::test::TestServer& server)
{
    // Works only once a scene with the root widget is up, so tests wait for the start screen
    // before calling it. It has to come before the life is continued to the main screen, where the
    // mail check is expected. The server belongs to this player's application context, so a player
    // started later needs its own call.
    const auto composition = Composition(player);
    ASSERT_NE(composition, nullptr);
    composition->GetApplicationContext()->GetApplicationContext()->remoteServer =
        std::make_shared<Velmora::RemoteServerContext>(
            server.url(""),
            [](std::function<void()> function)
            {
                // The reply is handed to the scheduler and runs in a later step of the main loop,
                // not inside the server's callback. With no director there is no loop to run it,
                // and the reply is dropped.
                if (kiln::Director* director = kiln::Director::getInstance())
                    director->getScheduler()->runOnMainThread(std::move(function));
            });
}

TEST(AlertsVisits, AMonthEndThatLowersHealthOpensTheAlertDialogWhichClosesOnItsLastMessage)
{
    if (!Playable())
        GTEST_SKIP() << "played headless on a bundle with the main and message layouts";
    // Declared before the player, so it is destroyed after it: the save folder outlives the
    // program that uses it. The other tests keep the same order.
    kiln::testing::TempFolder save;
    std::vector<std::string> screens;
    const std::unique_ptr<Player> player = ContinueOnMain(
        save,
        [](Velmora::Game::State& state)
        {
            // A week before the month's end: a few days go by while the arrival's bonus is collected.
            state.currentDate = Velmora::Date{24, 0, 2019};
            // Half a point above the limit of 50, so one month's loss is enough to cross it, while
            // the check made on arrival still finds nothing to tell.
            state.health = 50.5;
        },
        screens, "alerts-01-main");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(NoDialog(*player)) << "nothing to tell before the month ends";

    ASSERT_TRUE(player->WaitFor("AlertDialog", 10 * 60)) << "the month's end lowers health below half";
    // WaitFor returns as soon as the dialog's node is found. The extra steps let the dialog settle
    // before its texts are read and its picture is taken.
    player->Step(60);
    EXPECT_EQ(Player::Text(player->Find("TitleLabel", "AlertDialog")), "Health");
    EXPECT_EQ(Player::Text(player->Find("MessageLabel", "AlertDialog")),
              "Your health is below 50%. Take care of yourself!");
    EXPECT_NE(player->Find("HealthControl", "AlertDialog"), nullptr) << "the control of a health message";
    EXPECT_NE(player->Find("HealthIcon", "AlertDialog"), nullptr) << "the health icon";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "alerts-02-alert-dialog"));

    // One press per message: the last one closes the dialog.
    for (int press = 0; press < 6 && player->Find("AlertDialog") != nullptr; ++press)
    {
        // A press either brings the next message or closes the dialog, and the test does not know
        // how many messages are queued. Running out of the 90 steps with the dialog still open is
        // therefore normal and its result is ignored; the check after the loop tells whether six
        // presses were enough.
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "AlertDialog")));
        (void)player->StepUntil([&] { return player->Find("AlertDialog") == nullptr; }, 90);
    }
    EXPECT_EQ(player->Find("AlertDialog"), nullptr);
    // The dialog's node being gone and the presenter's list of open dialogs being empty are two
    // conditions. The main screen counts as free only when the second holds too.
    ASSERT_TRUE(player->StepUntil([&] { return NoDialog(*player); }, 120));
    EXPECT_NE(player->Find(kMainSceneNode), nullptr) << "back on the main screen";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "alerts-03-main-after-alerts"));
}

// Health that next month's loss would empty: the warning comes first, says the life can still be saved,
// and the game goes on.
TEST(AlertsVisits, AHealthThatNextMonthWouldEmptyIsWarnedOfWhileTheLifeGoesOn)
{
    if (!Playable())
        GTEST_SKIP() << "played headless on a bundle with the main and message layouts";
    kiln::testing::TempFolder save;
    std::vector<std::string> screens;
    const std::unique_ptr<Player> player = ContinueOnMain(
        save,
        [](Velmora::Game::State& state)
        {
            // At the month's end health falls to about 3.7, less than the 4.3 the next month takes.
            state.currentDate = Velmora::Date{24, 0, 2019};
            // The value has to lie between one and two monthly losses. With a loss of 4.3, a start
            // of 4.3 or less would empty health at this month's end, and one of 8.6 or more would
            // still cover the next month, so no warning would be due.
            state.health = 8.0;
            // The warning's text speaks of health or happiness alike. At 40.0 happiness is much
            // further from empty than health, so health is what brings the warning.
            state.happiness = 40.0;
        },
        screens, "alerts-04-main-before-the-warning");
    ASSERT_NE(player, nullptr);

    ASSERT_TRUE(player->WaitFor("AlertDialog", 10 * 60)) << "the month's end brings the warning";
    player->Step(60);
    EXPECT_EQ(Player::Text(player->Find("TitleLabel", "AlertDialog")), "Running out");
    EXPECT_EQ(Player::Text(player->Find("MessageLabel", "AlertDialog")),
              "At this rate your health or happiness is gone by next month. Act now to stay alive!");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "alerts-05-death-warning"));
    EXPECT_EQ(player->Find("LastChance"), nullptr) << "a warning, not the end";
    EXPECT_NE(player->Find(kMainSceneNode), nullptr);

    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "AlertDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AlertDialog") == nullptr; }, 90));
    // Asked a second time because dialogs open one at a time: one waiting behind the warning could
    // appear only after the warning has closed.
    EXPECT_EQ(player->Find("LastChance"), nullptr) << "health is low, not gone";
}

// The first letter gives its count as a number and the second as a string, so the reader has to
// accept both. The ids 17 and 18 come back in the acknowledgement, and the counts 500 and 1000 are
// the sums the test expects to be paid.
constexpr const char* kTwoLetters =
    R"({"status":0,"data":{"m_Letters":[)"
    R"({"m_id":"17","m_Title":"t","m_Body":"b","m_RewardsCollection":{"m_Rewards":[{"m_count":[500]}]}},)"
    R"({"m_id":"18","m_Title":"t","m_Body":"b",)"
    R"("m_RewardsCollection":{"m_Rewards":[{"m_count":["1000"]}]}}]}})";

// Waits for the mail dialog, checks the amount it shows, closes it and gives the coins it paid.
long long CollectLetter(Player& player, const std::string& amount, const std::string& screen)
{
    EXPECT_TRUE(player.WaitFor("MailDialog", 5 * 60));
    player.Step(40);
    EXPECT_EQ(Player::Text(player.Find("CoinsText", "MailDialog")), amount);
    Velmora::Play::Testing::CheckedScreenshot(player, screen);
    // Read while the letter is still open, because closing it is what pays. Taken after the press,
    // the difference could already miss the payment.
    const long long before = Coins(player);
    EXPECT_TRUE(player.Tap(player.Find("CloseButton", "MailDialog")));
    // The balance is read again only when no dialog is left. For the first letter the result is
    // then (before + 500) - before = 500.
    EXPECT_TRUE(player.StepUntil([&] { return NoDialog(player); }, 120));
    return Coins(player) - before;
}

TEST(AlertsVisits, TheServersLettersArePaidOnTheMainScreenOnceAndAcknowledgedOnceAcrossARestart)
{
    if (!Playable())
        GTEST_SKIP() << "played headless on a bundle with the main and mail layouts";
    // Declared ahead of both players, so it is still answering while either of them runs. The
    // replies are set before the first player starts, so no request can arrive ahead of them.
    velmora::test::TestServer server;
    server.reply("/api/data/get", 200, R"({"status":0,"data":{"player_id":"P1"}})");
    // This reply is not changed between the two play-throughs. That nothing is paid again after
    // the restart must therefore come from what the game itself saved about the letters it took.
    server.reply("/api/mail", 200, kTwoLetters);
    server.reply("/api/mail/seen", 200, R"({"status":0})");
    kiln::testing::TempFolder save;
    SaveGame(save.path(), [](Velmora::Game::State&) {});
    std::vector<std::string> screens;
    // Lives outside the block because it carries the balance at the end of the first play-through
    // over to the second.
    long long coins = 0;
    {
        // This player exists only inside the block, so it is closed and destroyed before another
        // one starts over the same save folder.
        std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save));
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->WaitFor(kStartSceneNode));
        UseServer(*player, server);
        // Letters are shown on arriving at the main screen, so a new arrival is made by going to
        // another screen and back. The lambda does not wait for the main screen itself;
        // CollectLetter, called next, waits for the mail dialog.
        const auto arriveAgain = [&]
        {
            ASSERT_TRUE(player->Tap("HealthSceneButton"));
            // The stack's top tells that the health screen is the current one. The steps after it
            // let the change of screens finish before Back is pressed, so that Back acts on the
            // health screen.
            ASSERT_TRUE(player->StepUntil(
                [&] {
                    return Scenes(*player)->stack->GetTop()->location ==
                           Velmora::Scene::Location::HealthScene;
                }));
            player->Step(60);
            player->Back();
        };
        ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "mail-01-main"));
        // The day's bonus came first on this arrival, one dialog at a time: the letters wait for the next.
        player->Step(3 * 60);
        EXPECT_EQ(player->Find("MailDialog"), nullptr);
        arriveAgain();
        EXPECT_EQ(CollectLetter(*player, "500", "mail-02-first-letter"), 500);

        // The second letter waits for the next arrival at the main screen.
        player->Step(30);
        EXPECT_EQ(player->Find("MailDialog"), nullptr);
        arriveAgain();
        // The dialog shortens 1000 to "1K", while the balance has to rise by the full 1000.
        // Checking both keeps the shortened text apart from the sum paid.
        EXPECT_EQ(CollectLetter(*player, "1K", "mail-03-second-letter"), 1000);
        // Coins needs the player's running scene, so the balance is taken before the player
        // closes.
        coins = Coins(*player);
        player->Close();
    }

    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->WaitFor(kStartSceneNode));
    UseServer(*player, server);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "mail-04-main-again"));
    player->Step(3 * 60);
    EXPECT_EQ(player->Find("MailDialog"), nullptr) << "the letters were taken";
    EXPECT_EQ(Coins(*player), coins) << "nothing is paid again";
    // The first play-through reaches the main screen three times and the second once, yet there
    // are two requests: arriving again does not ask the server again.
    EXPECT_EQ(server.bodies("/api/mail").size(), 2u) << "one check for each play-through";
    // The whole list of bodies is compared, so exactly one acknowledgement may be sent over both
    // play-throughs, and it has to name both letters, 17 before 18.
    EXPECT_EQ(server.bodies("/api/mail/seen"), (std::vector<std::string>{R"({"m_ids":["17","18"]})"}))
        << "each letter acknowledged once";
}

// A dated journal entry as the game saves it.
kiln::Value JournalEntry(const char* category, Velmora::Date date, const char* key, kiln::Value value)
{
    // The date is stored as three indexes in a map of its own. Months count from zero: in the
    // journal test below, month 11 of 2018 is the December just before month 0 of 2019.
    kiln::ValueMap day;
    day["DayIndex"] = kiln::Value(date.dayIndex);
    day["MonthIndex"] = kiln::Value(date.monthIndex);
    day["YearIndex"] = kiln::Value(date.yearIndex);
    kiln::ValueMap entry;
    entry["Category"] = kiln::Value(category);
    entry["Date"] = kiln::Value(day);
    // The field that carries the entry's content differs by category: "Value" for a bonus,
    // "ItemCategory" for a lost item. A key of "Category" or "Date" would overwrite the fields set
    // above.
    entry[key] = std::move(value);
    return kiln::Value(entry);
}

// The journal from the main screen through the balance page: the saved entries and the birthday that
// passes in play, newest first; the dialog closes back onto the balance page.
TEST(AlertsVisits, TheJournalOpensFromTheBalancePageWithTheSavedEntriesAndTheBirthdayJustPassed)
{
    if (!Playable())
        GTEST_SKIP() << "played headless on a bundle with the main and journal layouts";
    kiln::testing::TempFolder save;
    Velmora::Play::Testing::WriteSavedGame(
        save.path(), "Ann", Velmora::Date{14, 0, 2000},
        // Four days before the birthday, within three months of the saved entries.
        [](Velmora::Game::State& state) {
            state.currentDate = Velmora::Date{10, 0, 2019};
        },
        [](Velmora::FullVersion::GameState& game)
        {
            // Replaces the whole saved journal with three entries. The last has a category the
            // game does not know, so that the test can see one unreadable entry dropped while the
            // two before it are kept.
            game.GetKeptFlatRecords()->document["Journal"] = kiln::Value(kiln::ValueVector{
                JournalEntry("DailyBonus", Velmora::Date{1, 0, 2019}, "Value", kiln::Value(1000.0)),
                JournalEntry("ItemLost", Velmora::Date{20, 11, 2018}, "ItemCategory",
                             kiln::Value("Transport")),
                JournalEntry("NoSuchCategory", Velmora::Date{21, 11, 2018}, "Value", kiln::Value(1))});
        },
        Velmora::CharacterModel::Jordan);
    std::vector<std::string> screens;
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "journal-01-main"));
    // Days pass until the birthday is behind; alerts that come meanwhile are read and closed.
    const auto today = [&]
    {
        const auto composition = Composition(*player);
        const auto& playThrough = composition ? composition->GetGameLauncher()->GetPlayThrough() : nullptr;
        return playThrough ? playThrough->GetGame()->calendar->GetCurrentDate() : Velmora::Date{};
    };
    // The birthday has day index 14, so reaching 15 means that day is over. Starting from 10, five
    // changes of day are needed.
    constexpr Velmora::Date kAfterBirthday{15, 0, 2019};
    for (int second = 0; second < 30 && today() < kAfterBirthday; ++second)
    {
        // At most one press for each second played, so an alert with several messages is worked
        // off over several turns of the loop while the days go on.
        if (player->Find("AlertDialog") != nullptr)
            (void)player->Tap(player->Find("CloseButton", "AlertDialog"));
        player->PassSeconds(1);
    }
    // The loop ends either on the date or after 30 turns; this check tells which of the two it
    // was.
    EXPECT_GE(today(), kAfterBirthday) << "the birthday has passed";
    for (int press = 0; press < 6 && !NoDialog(*player); ++press)
    {
        (void)player->Tap(player->Find("CloseButton", "AlertDialog"));
        (void)player->StepUntil([&] { return NoDialog(*player); }, 90);
    }
    // The button pressed next lies on the main screen beneath any dialog, so the way has to be
    // clear first.
    ASSERT_TRUE(NoDialog(*player));

    ASSERT_TRUE(player->Tap("InfoSceneButton"));
    ASSERT_TRUE(player->WaitFor("BalanceInfoScene"));
    // The button can be in the tree before it can be pressed, for example while its screen is
    // still moving in, so the test waits until it is on screen.
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("JournalButton"); }, 120));
    ASSERT_TRUE(player->Tap("JournalButton"));
    ASSERT_TRUE(player->WaitFor("JournalDialog"));
    player->Step(60);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "journal-02-dialog"));

    std::vector<std::string> messages;
    // A stack for a depth-first walk without recursion. The child pushed last is taken first, so
    // sibling rows A, B, C are read as C, B, A. For that reason the checks below look for a
    // message anywhere in the list and say nothing of its order.
    std::vector<kiln::Node*> open{player->Find("JournalDialog")};
    while (!open.empty())
    {
        kiln::Node* node = open.back();
        open.pop_back();
        if (node->getName() == "JournalItem")
            messages.push_back(Player::Text(QethGames::Kiln::FindNode(node, "MsgLabel")));
        for (kiln::Node* child : node->getChildren())
            open.push_back(child);
    }
    // A row per entry: the two readable saved ones, the birthday and whatever else happened in play (a
    // random event, an achievement, a daily bonus taken); the unreadable saved entry is skipped.
    {
        const auto composition = Composition(*player);
        const auto& playThrough = composition ? composition->GetGameLauncher()->GetPlayThrough() : nullptr;
        ASSERT_NE(playThrough, nullptr);
        const auto list = playThrough->GetAlerts()->GetFeatures().journal->journal->GetList();
        // The walk does not skip hidden nodes, so this compares all rows built in the dialog with
        // the journal's own count, not just the rows in view.
        EXPECT_EQ(static_cast<int>(messages.size()), list->GetCount());
        int saved = 0;
        for (int i = 0; i < list->GetCount(); ++i)
        {
            const Velmora::Date date = list->Get(i).date;
            EXPECT_NE(date, (Velmora::Date{21, 11, 2018})) << "the unreadable saved entry is skipped";
            // Play starts on day 10 of month 0, so an earlier date can only come from the save.
            // Day 1 of that month and day 20 of the December before give 2; the entry with the
            // unknown category would have made it 3.
            if (date < Velmora::Date{10, 0, 2019})
                ++saved;
        }
        EXPECT_EQ(saved, 2);
    }
    // Only the ending is compared, since the number of years in front of it depends on the life
    // and not on the journal.
    EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                           [](const std::string& text) { return text.ends_with("years left"); }),
              messages.end())
        << "the birthday that passed in play";
    EXPECT_NE(std::find(messages.begin(), messages.end(), "You collected the daily bonus."), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "You no longer have your vehicle."),
              messages.end());

    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "JournalDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return NoDialog(*player); }, 120));
    EXPECT_NE(player->Find("BalanceInfoScene"), nullptr) << "back on the balance page";
}

// At eighteen a character longs for a home: beside the wishes button the alert summary stands with the
// debuff, and it shrinks away once the wishes no longer weigh.
TEST(AlertsVisits, TheAlertSummaryBesideTheWishesButtonShowsTheOpenWishesDebuff)
{
    if (!Playable())
        GTEST_SKIP() << "played headless on a bundle with the main layout";
    kiln::testing::TempFolder save;
    Velmora::Play::Testing::WriteSavedGame(
        save.path(), "Ann", Velmora::Date{14, 0, 2000},
        // Four days before the eighteenth birthday, which opens the wish of a home.
        [](Velmora::Game::State& state) {
            state.currentDate = Velmora::Date{10, 0, 2019};
        },
        {}, Velmora::CharacterModel::Jordan);
    std::vector<std::string> screens;
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "summary-01-arrival"));
    const auto composition = Composition(*player);
    ASSERT_NE(composition, nullptr);
    const auto& playThrough = composition->GetGameLauncher()->GetPlayThrough();
    ASSERT_NE(playThrough, nullptr);
    // The search starts at the wishes button because the summary sits under it. This pointer and
    // those taken from it stay in use to the end, which works because the test never leaves the
    // main screen.
    kiln::Node* summary = player->Find("AlertSummary", "WishesButton");
    ASSERT_NE(summary, nullptr);
    const auto* component =
        QethGames::Kiln::GetComponent<Velmora::FullVersion::AlertSummaryComponent>(summary);
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->IsShown()) << "nothing weighs at 17";

    constexpr Velmora::Date kAfterBirthday{15, 0, 2019};
    // The date is read through the play-through already held, so nothing is looked up again on
    // each turn. Alerts are closed on the way as in the journal test, and the 30 turns keep a
    // halted calendar from looping forever.
    for (int second = 0; second < 30 && playThrough->GetGame()->calendar->GetCurrentDate() < kAfterBirthday;
         ++second)
    {
        if (player->Find("AlertDialog") != nullptr)
            (void)player->Tap(player->Find("CloseButton", "AlertDialog"));
        player->PassSeconds(1);
    }
    for (int press = 0; press < 6 && !NoDialog(*player); ++press)
    {
        (void)player->Tap(player->Find("CloseButton", "AlertDialog"));
        (void)player->StepUntil([&] { return NoDialog(*player); }, 90);
    }
    ASSERT_TRUE(NoDialog(*player));
    const auto& wishes = playThrough->GetFinance().wishes;
    ASSERT_NE(wishes, nullptr);
    // No value means that the wishes do not weigh at all, which is when the summary hides. The
    // same question is asked again at the end, after the properties have risen.
    const std::optional<int> debuff = wishes->GetLibrary()->GetDebuff();
    ASSERT_TRUE(debuff.has_value()) << "a wish is open at 18";
    // The flag turns at once, while the body grows over the following steps. The flag is therefore
    // checked before stepping and the scale after it.
    EXPECT_TRUE(component->IsShown());
    player->Step(30);
    kiln::Node* body = QethGames::Kiln::FindNode(summary, "Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.0f) << "grown in";
    // The debuff can have a value and still be below 1; the label is compared only from 1 upwards.
    // A debuff of 2, for example, has to read "x2".
    if (*debuff >= 1)
    {
        EXPECT_EQ(Player::Text(QethGames::Kiln::FindNode(summary, "DebuffLabel")),
                  "x" + std::to_string(*debuff));
    }
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "summary-02-main"));

    // Every property reaching the top closes the wishes; the indicator hides.
    for (int category = 0; category < Velmora::kPropertyCategoryCount; ++category)
        playThrough->GetGame()->propertyManager->OnChanged(static_cast<Velmora::PropertyCategory>(category),
                                                           Velmora::Level{99, 0});
    // The levels were reported straight to the property manager, so the wishes' listeners are told
    // by hand here that something changed. The summary is expected to follow at once.
    wishes->GetDispatcher()->Changed();
    ASSERT_FALSE(wishes->GetLibrary()->GetDebuff().has_value());
    EXPECT_FALSE(component->IsShown());
    player->Step(30);
    // Hiding shrinks the body to zero and leaves it in the tree, so the pointer taken while it was
    // shown can still be read.
    EXPECT_FLOAT_EQ(body->getScaleX(), 0.0f) << "hidden";
}

// Leaving the application with a business bought leaves the reminder, the daily bonus and the business
// planned with the notification centre; coming back clears what was delivered and the badge.
TEST(AlertsVisits, LeavingTheApplicationPlansTheRemindersAndReturningClearsTheDelivered)
{
    if (!Playable())
        GTEST_SKIP() << "played headless on a bundle with the main and business layouts";
    kiln::testing::TempFolder save;
    platform::usernotifications::NotificationCenter& center =
        platform::usernotifications::NotificationCenter::current();
    // The centre is shared by the whole process, so it is emptied before use as well as at the
    // end. The reset at the end is not reached when an ASSERT ends the test early, which makes
    // this one necessary for tests that follow.
    center.reset();
    // Keeps the schedule file in the test's temporary folder, so that it goes away with the save.
    center.setSchedulePath(save.path() + "/UserNotifications.txt");
    std::vector<std::string> screens;
    {
        const std::unique_ptr<Player> player = ContinueOnMain(
            save, [](Velmora::Game::State&) {}, screens, "notifications-01-main");
        ASSERT_NE(player, nullptr);
        player->LeaveAndReturn();
        player->Step(2);
        // ASSERT and not EXPECT, because the next two lines index into the list and need both
        // elements to exist.
        ASSERT_EQ(center.pending().size(), 2u) << "nothing bought yet: the reminder and the daily bonus";
        EXPECT_EQ(center.pending()[0].identifier, "Reminder");
        EXPECT_EQ(center.pending()[1].identifier, "DailyBonus");

        ASSERT_TRUE(player->Tap("BusinessSceneButton"));
        ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonByu"); }, 180));
        ASSERT_TRUE(player->Tap("ButtonByu"));
        player->Step(30);
        // Puts one delivered notification and a badge of 1 in place. Without it, the checks after
        // the return would find both empty anyway and prove nothing.
        ASSERT_TRUE(center.deliver("Reminder"));
        EXPECT_EQ(center.badge(), 1);
        player->LeaveAndReturn();
        player->Step(2);
        EXPECT_TRUE(center.delivered().empty()) << "returning clears the delivered";
        EXPECT_EQ(center.badge(), 0);
        std::vector<std::string> planned;
        for (const auto& request : center.pending())
            planned.push_back(request.identifier);
        // The application has been left twice by now, yet each identifier stands once: planning
        // again replaces the earlier plan. Two requests from the first time and three from the
        // second would otherwise make five.
        EXPECT_EQ(planned, (std::vector<std::string>{"Reminder", "DailyBonus", "BusinessContext"}));
        const auto& reminder = center.pending()[0];
        EXPECT_EQ(reminder.calendar.hour, 12);
        EXPECT_TRUE(reminder.repeats);
        // The request carries a key and not the text itself; the centre turns the key into the
        // text that is shown.
        EXPECT_EQ(center.resolve(reminder.titleKey), "Your life goes on");
        player->Close();
    }
    center.reset();
}

// The quest dialog from the main screen: a quest whose target the character already has is collected, the
// coins rise by its reward once, and its entry leaves the list.
TEST(AlertsVisits, TheQuestDialogOpensFromTheMainScreenAndPaysAnAchievedQuestsRewardOnce)
{
    if (!Playable())
        GTEST_SKIP() << "played headless on a bundle with the main and quest layouts";
    kiln::testing::TempFolder save;
    // The character eats "Food1", the target of a regular quest.
    std::vector<std::string> screens;
    const std::unique_ptr<Player> player = ContinueOnMain(
        save,
        [](Velmora::Game::State& state)
        {
            // All food is taken out first, so "Food1" is the character's only food and cannot be
            // in the list twice, whatever the saved life began with.
            std::erase_if(state.items, [](const std::string& id) { return id.starts_with("Food"); });
            state.items.push_back("Food1");
        },
        screens, "quests-01-main");
    ASSERT_NE(player, nullptr);
    // The quest button's badge says a reward waits.
    kiln::Node* badge = QethGames::Kiln::FindNode(player->Find("QuestSceneButton"), "Badge0");
    ASSERT_NE(badge, nullptr);
    // The badge's node is there in any case; being visible is what says that a reward waits.
    EXPECT_TRUE(badge->isVisible());
    ASSERT_TRUE(player->Tap("QuestSceneButton"));
    ASSERT_TRUE(player->WaitFor("QuestTitle"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("QuestTitle"); }, 120));
    player->Step(60);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quests-02-dialog"));

    kiln::Node* collect = player->Find("ActionButton");
    ASSERT_NE(collect, nullptr) << "a new life has an achieved quest to collect";
    // Read just before the press, so that the difference holds the reward and not what the life
    // had earned before.
    const long long before = Coins(*player);
    ASSERT_TRUE(player->Tap(collect));
    (void)player->Tap(collect); // a second press collects nothing more
    player->Step(60);
    const long long gained = Coins(*player) - before;
    EXPECT_GT(gained, 0);
    player->Step(60);
    // Measured from the same starting balance after further steps: a second payment that came late
    // would make this difference larger than the first.
    EXPECT_EQ(Coins(*player) - before, gained) << "paid once";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quests-03-collected"));
    player->Back();
    ASSERT_TRUE(player->WaitFor(kMainSceneNode));
}

// Upper-case of the ASCII letters, for texts a row may show in capitals.
std::string Capitals(std::string text)
{
    // std::toupper is undefined for negative values other than EOF, and a plain char above 127 may
    // be negative, hence the unsigned parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "Go" of a quest opens its screen at the item it asks for: with every quest but the last two collected,
// the first one asks for the food at the end of the list, whose row the food screen shows at once.
TEST(AlertsVisits, AQuestsGoOpensItsScreenAtTheItemItAsksFor)
{
    if (!Playable())
        GTEST_SKIP() << "played headless on a bundle with the main and quest layouts";
    kiln::testing::TempFolder save;
    SaveGame(save.path(), [](Velmora::Game::State&) {});
    {
        // The save written above is read back, changed and written again with the game's own
        // serializer, so the file keeps the format the game reads. All this has to be done before
        // the player starts.
        Velmora::Storage::FileSerializer file(save.path() + "/Save");
        kiln::ValueMap document = file.Read();
        kiln::Value& games = document["Games"];
        // The mask leaves only the kind of the value. It is checked first because the steps below
        // take the value as a vector and use its first element.
        ASSERT_EQ(games.getType() & kiln::Value::KindMask, kiln::Value::Vector);
        kiln::ValueMap collected;
        // Quests 1 to 45 are marked as collected, so the dialog's first row is the 46th. This
        // bound has to move with the number of quests, or the first row asks for something else.
        for (int quest = 1; quest <= 45; ++quest)
            collected["Quest" + std::to_string(quest)] = kiln::Value(true);
        games.asValueVector().front().asValueMap()["QuestCompleteKey"] = kiln::Value(std::move(collected));
        ASSERT_TRUE(file.Write(document));
    }
    std::vector<std::string> screens;
    const std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "quests-go-01-main"));
    ASSERT_TRUE(player->Tap("QuestSceneButton"));
    ASSERT_TRUE(player->WaitFor("QuestTitle"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("QuestTitle"); }, 120));
    player->Step(60);
    // The first row's quest: "Food12", the last food.
    ASSERT_TRUE(player->Tap("TransferButton"));
    ASSERT_TRUE(player->WaitFor("ListPlacement"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("Title"); }, 120));
    player->Step(60);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quests-go-02-food"));

    const Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player->GetScene());
    ASSERT_NE(root, nullptr);
    // Kept in a local variable because the iterator found in it is used below. The wanted name
    // comes from the game's own texts, so renaming the food does not break the test.
    const Velmora::Text::TextDictionary titles =
        root->GetSceneContext()->applicationContext->text->GetLocalization()->GetMap("ItemsTitles");
    const auto name = titles.find("Food12");
    ASSERT_NE(name, titles.end());
    const std::string wanted = Capitals(std::string(name->second));
    kiln::Node* list = player->Find("List", "ListPlacement");
    ASSERT_NE(list, nullptr);
    // Turns a node's own rectangle, from (0, 0) to its size, into world coordinates. Boxes of
    // nodes with different parents, such as a label deep in a row and the list around it, can then
    // be compared.
    const auto box = [](const kiln::Node* node)
    {
        const kiln::Size& size = node->getContentSize();
        return kiln::RectApplyTransform({0.f, 0.f, size.width, size.height}, node->getNodeToWorldTransform());
    };
    const kiln::Rect shown = box(list);
    bool seen = false;
    // A std::function and not auto, because the lambda has to call itself for the children.
    const std::function<void(kiln::Node*)> look = [&](kiln::Node* node)
    {
        // A hidden node hides everything beneath it, so the whole branch is left out.
        if (!node->isVisible())
            return;
        // A row scrolled out of view can still be in the tree with the right text, so the text
        // alone is not enough: the label's centre also has to lie inside the list's area. Both
        // texts are put in capitals, so a row may show the name either way.
        if (Capitals(Player::Text(node)) == wanted &&
            shown.containsPoint({box(node).getMidX(), box(node).getMidY()}))
            seen = true;
        for (kiln::Node* child : node->getChildren())
            look(child);
        // Protected children are kept in a list of their own that getChildren does not return.
        // Without this step, a text held by such a child would be missed.
        if (const auto* guarded = dynamic_cast<const kiln::ProtectedNode*>(node))
            for (kiln::Node* child : guarded->getProtectedChildren())
                look(child);
    };
    look(list);
    EXPECT_TRUE(seen) << "the food list opens without " << wanted << " in view";
}

} // namespace
