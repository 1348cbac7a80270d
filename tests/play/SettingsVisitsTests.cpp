// The settings dialog in the running game: opened on the start screen (no character section), music
// switched off and found off after a restart, the second language picked and the texts in it after the
// restart; "Write to support" with nothing to open the mail link telling the player where to write; inside a
// play-through, the character section leading back to the start screen; a player back after an hour
// collecting the return reward once, and not again after a restart; the rate-app dialog offered after a
// change of job, its five stars leading to the store page; the casino's slot machine reached from the main
// screen, its stake raised and a spin settled on the line the reels stop on.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/JobItem.h"
#include "game/Scene/ActivityIndicator.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/SlotScreen.h"
#include "game/Text/TextContext.h"
#include "platform/uikit/UIApplication.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{
using Velmora::Play::Testing::kInWindow;

using Velmora::Play::Player;

// Builds the same options for every start, so two players given one TempFolder share their saved
// state. The restart tests depend on that: the second start reads what the first one saved. Each
// test declares the folder before its player, so the folder is destroyed last. In window mode the
// screenshots go to a "window" subfolder and do not overwrite those of a headless run.
Velmora::Play::PlayerOptions SettingsOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.window = kInWindow;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "");
    return options;
}

// Gives false for a null node and for a node that is not ISelectable, so a true answer also proves
// that the node was found and can be selected at all.
bool IsSelected(const kiln::Node* node)
{
    const auto* button = dynamic_cast<const QethGames::Kiln::ISelectable*>(node);
    return button != nullptr && button->IsSelected();
}

// The start screen once the first start's consent is given, or at once when it was given before.
void ReachStart(Player& player)
{
    // Waits for whichever comes first, the consent dialog or the start screen. A fatal assertion
    // in this helper returns from the helper only, so the calling test runs on to its own next
    // assertion.
    ASSERT_TRUE(player.StepUntil(
        [&] { return player.Find(kConsentDialogNode) != nullptr || player.OnScreen("SettingsButton"); }));
    if (player.Find(kConsentDialogNode) != nullptr)
    {
        player.Step(30);
        ASSERT_TRUE(player.Tap(player.Find("ContinueButton", kConsentDialogNode)));
    }
    // Both conditions are needed: the consent dialog has to be gone and the button on screen,
    // since either may come true before the other.
    ASSERT_TRUE(player.StepUntil(
        [&] { return player.Find(kConsentDialogNode) == nullptr && player.OnScreen("SettingsButton"); }));
    player.Step(30);
}

// Works wherever a SettingsButton can be tapped. The tests use it on the start screen and inside a
// play-through, and the dialog's content differs between the two.
void OpenSettings(Player& player)
{
    ASSERT_TRUE(player.Tap("SettingsButton"));
    ASSERT_TRUE(player.WaitFor("SettingsDialog"));
    player.Step(40);
}

// Plays two runs over one save folder. The first sits in its own block, so its player is destroyed
// before the second one starts and everything the second run knows comes from the folder.
TEST(SettingsVisits, MusicSwitchedOffOnTheStartScreenStaysOffAndTheSecondLanguageIsSpokenAfterARestart)
{
    kiln::testing::TempFolder save;
    {
        std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
        ASSERT_NE(player, nullptr);
        ReachStart(*player);
        // The English text is the baseline: the same label is read again after the language is
        // picked, when it must be unchanged, and after the restart, when it must be German.
        EXPECT_EQ(Player::Text(player->Find("Label", "NewGameButton")), "New game");
        OpenSettings(*player);
        EXPECT_EQ(player->Find("CharacterCreateBtn"), nullptr) << "no character section on the start screen";
        EXPECT_NE(player->Find("VersionLabel"), nullptr);
        // Checked before the tap so that the tap is known to switch music off. Had the switch
        // started off, the same tap would turn it on.
        ASSERT_TRUE(IsSelected(player->Find("MusicSwitch"))) << "music plays at a first start";
        EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "settings-01-start").empty());
        ASSERT_TRUE(player->Tap("MusicSwitch"));
        player->Step(5);
        EXPECT_FALSE(IsSelected(player->Find("MusicSwitch")));
        EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "settings-02-music-off").empty());

        ASSERT_TRUE(player->Tap("LanguageButton"));
        ASSERT_TRUE(player->WaitFor("LanguageDialog"));
        player->Step(40);
        // The language buttons share the name SupportButton with the settings dialog's own support
        // button. Searching only under this dialog's panel keeps that one out, and the buttons are
        // then told apart by their position in the list.
        kiln::Node* panel = player->Find("ButtonsPanel", "LanguageDialog");
        ASSERT_NE(panel, nullptr);
        std::vector<kiln::Node*> buttons;
        QethGames::Kiln::FindNodes(panel, "SupportButton", buttons);
        // Fatal because the lines below index into the list. The count covers every language
        // offered, so adding or removing a language means changing it here.
        ASSERT_EQ(buttons.size(), 21u);
        // The first button is the language in use and the second is the one the test picks. Its
        // label is checked too, so a changed order of languages fails here and not later in the
        // German texts.
        EXPECT_TRUE(IsSelected(buttons[0]));
        EXPECT_EQ(Player::Text(QethGames::Kiln::FindNode(buttons[1], "Label")), "Deutsch");
        ASSERT_TRUE(player->Tap(buttons[1]));
        player->Step(5);
        // A pick has to move the selection, not add to it, so both buttons are read. The pointers
        // were collected before the tap, which means the dialog must keep its button nodes when a
        // language is picked.
        EXPECT_TRUE(IsSelected(buttons[1]));
        EXPECT_FALSE(IsSelected(buttons[0]));
        EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "settings-03-language").empty());
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "LanguageDialog")));
        player->Step(40);
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SettingsDialog")));
        player->Step(40);
        // The pick waits for the next start: nothing of this run turns German.
        EXPECT_EQ(Player::Text(player->Find("Label", "NewGameButton")), "New game");
        // Opens the dialog afresh within the same run: a newly built title must still be English,
        // not just the label that was already on the start screen.
        OpenSettings(*player);
        EXPECT_EQ(Player::Text(player->Find("TitleText", "SettingsDialog")), "Settings");
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SettingsDialog")));
        player->Step(40);
        player->Close();
    }

    std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
    ASSERT_NE(player, nullptr);
    ReachStart(*player);
    EXPECT_EQ(Player::Text(player->Find("Label", "NewGameButton")), "Neues Spiel");
    OpenSettings(*player);
    // Reads the two choices back independently: the switch shows that the music setting was saved,
    // the title that the language was saved and applied to newly opened dialogs.
    EXPECT_FALSE(IsSelected(player->Find("MusicSwitch"))) << "music stays off after the restart";
    EXPECT_EQ(Player::Text(player->Find("TitleText", "SettingsDialog")), "Einstellungen");
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "settings-04-after-restart").empty());
}

TEST(SettingsVisits, WriteToSupportWithNothingToOpenTheMailLinkShowsTheAddressToWriteTo)
{
    // Both variables are captured by reference in the opener below. They are declared first so
    // that they are destroyed after the guard has taken the opener out and after the player is
    // gone.
    std::vector<std::string> opened;
    bool opens = false;
    platform::uikit::setURLOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return opens;
        });
    // A failed ASSERT leaves the test body at once, so the opener is removed by a destructor,
    // which runs on every way out. Left in place, it would refer to this test's dead variables.
    // The player is declared later and so destroyed earlier, with the opener still set.
    struct OpenerReset
    {
        ~OpenerReset() { platform::uikit::setURLOpener(nullptr); }
    } reset;
    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
    ASSERT_NE(player, nullptr);
    ReachStart(*player);
    OpenSettings(*player);
    ASSERT_TRUE(player->Tap("SupportButton"));
    ASSERT_TRUE(player->WaitFor("InfoDialog"));
    player->Step(40);
    // Fatal because the next line reads the first element. It also shows that one tap asks for one
    // link.
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Whatever follows "Version:" in the mail body is left open.
    EXPECT_EQ(opened[0].rfind("mailto:support@velmora.example?body=Version:", 0), 0u) << opened[0];
    EXPECT_EQ(Player::Text(player->Find("TitleText", "InfoDialog")), "Write to support");
    EXPECT_EQ(Player::Text(player->Find("MessageText", "InfoDialog")),
              "No mail program could be opened. Please write to us at support@velmora.example.");
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "support-01-not-opened").empty());
    ASSERT_TRUE(player->Tap(player->Find("OkButton", "InfoDialog")));
    // Waits for the message to go and then for the settings dialog's button to be on screen again,
    // because the second half of the test taps that same button.
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("InfoDialog") == nullptr; }));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("SupportButton"); }))
        << "back on the settings dialog";

    // A link that opens shows nothing more.
    opens = true;
    player->Step(20);
    ASSERT_TRUE(player->Tap("SupportButton"));
    // Gives an unwanted dialog time to appear before its absence is checked.
    player->Step(60);
    // The second entry proves that this tap reached the opener as well. Without it, a tap that did
    // nothing would also leave the screen free of a message.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(player->Find("InfoDialog"), nullptr);
}

// The running game on the main screen of a new life, or null when it did not get there.
std::unique_ptr<Player> StartNewLife(const kiln::testing::TempFolder& save)
{
    std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
    std::vector<std::string> screens;
    std::string date;
    // The null check comes first because the visits dereference the player. The visited screens
    // and the date are filled in by the call but not used here. Callers get null for a failed
    // start and for visits that did not finish, so each of them asserts the result before using
    // it.
    if (player == nullptr || !Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1))
        return nullptr;
    return player;
}

TEST(SettingsVisits, InAPlayThroughTheCharacterSectionLeadsBackToTheStartScreenAfterTheConfirmation)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    // A bundle without this layout skips the test instead of failing it. GTEST_SKIP returns from
    // the test body, so nothing below is started.
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/MainScene/Layer.ksb"))
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player = StartNewLife(save);
    ASSERT_NE(player, nullptr);
    OpenSettings(*player);
    // The counterpart of the start screen test, which expects this button to be missing. Together
    // they tie the character section to a running play-through.
    ASSERT_NE(player->Find("CharacterCreateBtn"), nullptr);
    EXPECT_EQ(player->Find("CharacterDeleteBtn"), nullptr);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "settings-05-in-game").empty());
    ASSERT_TRUE(player->Tap("CharacterCreateBtn"));
    ASSERT_TRUE(player->WaitFor("LoadGameDialog"));
    player->Step(40);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "settings-06-begin-anew").empty());
    ASSERT_TRUE(player->Tap(player->Find("AcceptButton", "LoadGameDialog")));
    // Leaving the main scene and arriving at the start scene are waited for separately, so a
    // failure tells which half of the change did not happen.
    ASSERT_TRUE(player->StepUntil([&] { return player->Find(kMainSceneNode) == nullptr; }));
    ASSERT_TRUE(player->WaitFor(kStartSceneNode));
    player->Step(60);
    // The settings dialog was open when the player confirmed, so it must have gone along with the
    // play-through and not be left over the start screen.
    EXPECT_EQ(player->Find("SettingsDialog"), nullptr);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "settings-07-back-at-start").empty());
}

} // namespace

namespace
{

// Looks at the scene's direct children only and returns the first match, or null when there is no
// scene or no such child. The pointer is borrowed from the scene, so look it up again after a
// restart.
Velmora::RootWidget* FindRootWidget(kiln::Node* scene)
{
    if (scene == nullptr)
        return nullptr;
    for (kiln::Node* child : scene->getChildren())
        if (auto* root = dynamic_cast<Velmora::RootWidget*>(child))
            return root;
    return nullptr;
}

// A saved game of a new life, written as the game writes it after the edit of its dictionary.
void SaveGame(const std::string& folder, const std::function<void(kiln::ValueMap&)>& edit)
{
    // The name and date are fixed, so the saved games of these tests differ only in what the edit
    // changes in the dictionary.
    Velmora::Play::Testing::WriteEditedSavedGame(folder, "Ada Ash", Velmora::Date{4, 0, 2000}, edit);
}

// A saved game whose last save was an hour ago.
void SaveGameLeftAnHourAgo(const std::string& folder)
{
    SaveGame(folder,
             [](kiln::ValueMap& game)
             {
                 // The time is counted back from the Player's own clock: 3600 seconds is the hour
                 // that the return reward test relies on. The dictionary holds it as a double,
                 // hence the cast.
                 game["ReturnRewardTime"] =
                     kiln::Value(static_cast<double>(Velmora::Play::Player::DeviceSeconds() - 3600));
             });
}

// Walks from the scene to the game being played and gives null as soon as one link is missing, for
// instance on the start screen with no play-through. The result does not own the game: it must not
// be used after the play-through ends or the player is closed.
Velmora::Game::Context* PlayedGame(Player& player)
{
    Velmora::RootWidget* root = FindRootWidget(player.GetScene());
    const auto composition = root != nullptr ? root->GetComposition() : nullptr;
    const auto& launcher = composition != nullptr ? composition->GetGameLauncher() : nullptr;
    const auto& playThrough = launcher != nullptr ? launcher->GetPlayThrough() : nullptr;
    return playThrough != nullptr ? playThrough->GetGame().get() : nullptr;
}

// Sets the job directly, without going through any screen, and fills in only the id and the
// salary. The rate-app test uses it as the change of job that triggers the dialog, the slot tests
// for the salary from which the stakes are worked out.
void GiveJob(Velmora::Game::Context& game, const char* id, long long salary)
{
    Velmora::Game::JobItem job;
    job.id = id;
    job.salary = Velmora::Coins(salary);
    game.job->Set(job);
}

// Gives -1 when there is no game or no balance to read, which keeps that case apart from a player
// who has 0 coins.
long long Coins(Player& player)
{
    const Velmora::Game::Context* game = PlayedGame(player);
    return game != nullptr && game->balance != nullptr ? game->balance->GetCoins().Get() : -1;
}

// The saved game makes two dialogs due on arrival, the day's bonus and the return reward. The
// bonus is cleared away first so that the coins counted afterwards change by the return reward
// alone.
TEST(SettingsVisits, APlayerBackAfterAnHourCollectsTheReturnRewardOnce)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/MainScene/Layer.ksb"))
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    // Has to be written before the player starts, since ContinueButton is tapped to go on with
    // this saved life.
    SaveGameLeftAnHourAgo(save.path());
    std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
    ASSERT_NE(player, nullptr);
    std::vector<std::string> screens;
    ReachStart(*player);
    ASSERT_TRUE(player->Tap("ContinueButton"));
    ASSERT_TRUE(player->WaitFor("ReturnRewardDialog"));
    player->Step(40);
    // The day's bonus, due on the same arrival, comes over it: taken first.
    ASSERT_TRUE(player->WaitFor("DailyBonusDialog"));
    player->Step(40);
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "DailyBonusDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("DailyBonusDialog") == nullptr; }));
    // Then its coins' show; the reward for coming back is on top again after it.
    ASSERT_TRUE(player->WaitFor("AnimationGain"));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AnimationGain") == nullptr; }));
    ASSERT_TRUE(
        player->StepUntil([&] { return player->Find("TextDetails", "ReturnRewardDialog") != nullptr; }));
    player->Step(40);
    // Read only after the bonus and its show are over, so the bonus is already in this figure and
    // the checks below can ask for exactly 500 more.
    const long long before = Coins(*player);
    // Rules out the -1 that Coins gives without a game, on which the sums below would mean
    // nothing.
    ASSERT_GE(before, 0);
    EXPECT_EQ(Player::Text(player->Find("TextDetails", "ReturnRewardDialog")), "Coins for coming back: 500");
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "return-reward-01-dialog").empty());
    kiln::Node* activate = player->Find("ActivateButton", "ReturnRewardDialog");
    ASSERT_TRUE(player->Tap(activate));
    // A second tap, while the dialog may still be there, pays nothing more.
    (void)player->Tap(player->Find("ActivateButton", "ReturnRewardDialog"));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("ReturnRewardDialog") == nullptr; }));
    // The extra steps give a second payment or a reopened dialog time to show up before the two
    // checks.
    player->Step(120);
    EXPECT_EQ(Coins(*player), before + 500);
    EXPECT_EQ(player->Find("ReturnRewardDialog"), nullptr) << "offered once";
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "return-reward-02-collected").empty());
    player->Close();
    // Destroys the first player before the next is started. The assignment below evaluates
    // Player::Start first, so without this reset both players would exist at once over the same
    // save folder.
    player.reset();

    // Opened again at once: the reward was saved with the coins and is not due again.
    player = Player::Start(GameScreens(), SettingsOptions(save));
    ASSERT_NE(player, nullptr);
    ReachStart(*player);
    ASSERT_TRUE(player->Tap("ContinueButton"));
    ASSERT_TRUE(player->WaitFor(kMainSceneNode));
    // An absence proves something only after a wait, so the main scene runs on for a while in case
    // the dialog is still coming.
    player->Step(180);
    EXPECT_EQ(player->Find("ReturnRewardDialog"), nullptr) << "not due again after the restart";
    EXPECT_EQ(Coins(*player), before + 500) << "paid once across the restart";
    EXPECT_FALSE(
        Velmora::Play::Testing::CheckedScreenshot(*player, "return-reward-03-after-restart").empty());
}

TEST(SettingsVisits, AJobChangeBringsTheRateAppDialogAndFiveStarsOpenTheStorePage)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                 "Scenes/RateAppDialog/RateLikePanel.ksb"))
        GTEST_SKIP() << "the bundle has no rate-app panels";
    std::vector<std::string> opened;
    platform::uikit::setURLOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player = StartNewLife(save);
    ASSERT_NE(player, nullptr);
    player->Step(60);
    // Runs a while without a job change and finds no dialog, so the one that appears below can be
    // put down to GiveJob.
    EXPECT_EQ(player->Find("RateLikePanel"), nullptr) << "never before a change of job";
    Velmora::Game::Context* game = PlayedGame(*player);
    ASSERT_NE(game, nullptr);
    GiveJob(*game, "Job1.6", 900);
    ASSERT_TRUE(player->WaitFor("RateLikePanel"));
    player->Step(40);
    // The same change of job asks whether reminders may come, once the rate-app dialog is done.
    EXPECT_EQ(player->Find("ConfirmDialog"), nullptr) << "one dialog at a time";
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "rate-app-01-like").empty());
    ASSERT_TRUE(player->Tap(player->Find("ButtonYes", "RateLikePanel")));
    ASSERT_TRUE(player->WaitFor("RateStarsDialogPanel"));
    player->Step(40);
    kiln::Node* stars = player->Find("RateStarsDialogPanel");
    // The tap goes to the Panel inside the fifth star. Looking for it under Star5 keeps the search
    // from finding a node of that name elsewhere in the dialog.
    kiln::Node* fifth = QethGames::Kiln::FindNode(QethGames::Kiln::FindNode(stars, "Star5"), "Panel");
    ASSERT_NE(fifth, nullptr);
    ASSERT_TRUE(player->Tap(fifth));
    player->Step(40);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "rate-app-02-five-stars").empty());
    ASSERT_TRUE(player->Tap(player->Find("ButtonYes", "RateStarsDialogPanel")));
    ASSERT_TRUE(player->WaitFor("RateEndDialogPanel"));
    player->Step(40);
    // Comparing the whole list checks the address and also that nothing else was opened on the way
    // here.
    EXPECT_EQ(opened, std::vector<std::string>{"https://velmora.example/rate"});
    // The reminders question comes once the rating is given, over the thanks: answered first.
    ASSERT_TRUE(player->WaitFor("ConfirmDialog")) << "the reminders question comes next";
    player->Step(40);
    EXPECT_FALSE(
        Velmora::Play::Testing::CheckedScreenshot(*player, "rate-app-03-reminders-question").empty());
    ASSERT_TRUE(player->Tap(player->Find("CancelButton", "ConfirmDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("ConfirmDialog") == nullptr; }, 120));
    // The rate-app panels all call their button ButtonYes. Here it is only asked whether one is on
    // screen again, which shows that the thanks are no longer covered; the taps name their panel
    // to hit the right one.
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonYes"); }, 120));
    player->Step(40);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "rate-app-04-thanks").empty());
    ASSERT_TRUE(player->Tap(player->Find("ButtonYes", "RateEndDialogPanel")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("RateEndDialogPanel") == nullptr; }));

    // A final answer: the next job change asks nothing.
    GiveJob(*game, "Job1.7", 1000);
    // The id differs from the first one, so this is a change of job again. Both questions get time
    // to appear before they are found missing, and the list of opened links must still hold just
    // the one.
    player->Step(120);
    EXPECT_EQ(player->Find("RateLikePanel"), nullptr);
    EXPECT_EQ(player->Find("ConfirmDialog"), nullptr) << "the reminders were asked once in this game";
    EXPECT_EQ(opened.size(), 1u);
    platform::uikit::setURLOpener(nullptr);
}

TEST(SettingsVisits, ATestersGameOpensItsDialogWhoseSkipAndCoinsLastAcrossARestart)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                 "Scenes/TestersDialog/Dialog.ksb"))
        GTEST_SKIP() << "the bundle has no testers dialog";
    kiln::testing::TempFolder save;
    // This flag in the saved game is what makes it a tester's game: the loaded state is asked for
    // it below, before the Testers button is used.
    SaveGame(save.path(), [](kiln::ValueMap& game) { game["DevelopmentMode"] = kiln::Value(true); });
    // Declared outside the block because the second run compares against it after the first player
    // is gone.
    long long coins = 0;
    {
        std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
        ASSERT_NE(player, nullptr);
        ReachStart(*player);
        ASSERT_TRUE(player->Tap("ContinueButton"));
        ASSERT_TRUE(player->WaitFor(kMainSceneNode));
        // The day's bonus comes first.
        ASSERT_TRUE(player->WaitFor("DailyBonusDialog"));
        player->Step(40);
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "DailyBonusDialog")));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("DailyBonusDialog") == nullptr; }));
        // Then its money show.
        ASSERT_TRUE(player->StepUntil([&] { return Velmora::Play::Testing::NoDialogOpen(*player); }));
        player->Step(30);
        Velmora::RootWidget* root = FindRootWidget(player->GetScene());
        ASSERT_NE(root, nullptr);
        const auto& game = root->GetComposition()->GetGameLauncher()->GetPlayThrough()->GetGameState();
        ASSERT_TRUE(game->IsDevelopmentMode());
        ASSERT_TRUE(player->Tap("Testers"));
        ASSERT_TRUE(player->WaitFor("TestersDialog"));
        player->Step(40);
        EXPECT_FALSE(Player::Text(player->Find("VersionLabel", "TestersDialog")).empty());
        EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "testers-01-dialog").empty());
        // Taken once the day's bonus and its money show are over, so only the testers' button adds
        // to it before the next reading.
        const long long before = Coins(*player);
        ASSERT_TRUE(player->Tap(player->Find("DevAddMoney", "TestersDialog")));
        ASSERT_TRUE(player->Tap(player->Find("1hSkip", "TestersDialog")));
        ASSERT_TRUE(player->Tap(player->Find("1hSkip", "TestersDialog")));
        player->Step(10);
        coins = Coins(*player);
        EXPECT_EQ(coins, before + 100000);
        // Two taps of one hour each add up: 2 x 3600 = 7200 seconds. Whole numbers of this size
        // are exact in a double, so comparing for equality is fine.
        EXPECT_EQ(game->GetTimeShift(), 7200.0);
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "TestersDialog")));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("TestersDialog") == nullptr; }));
        EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "testers-02-closed").empty());
        player->Close();
    }

    std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
    ASSERT_NE(player, nullptr);
    ReachStart(*player);
    ASSERT_TRUE(player->Tap("ContinueButton"));
    ASSERT_TRUE(player->WaitFor(kMainSceneNode));
    player->Step(30);
    // Looked up again from the new player's scene, because the state read in the block above
    // belonged to the first player.
    Velmora::RootWidget* root = FindRootWidget(player->GetScene());
    ASSERT_NE(root, nullptr);
    const auto& game = root->GetComposition()->GetGameLauncher()->GetPlayThrough()->GetGameState();
    EXPECT_EQ(game->GetTimeShift(), 7200.0) << "the shift is kept with the game";
    // A lower bound, not an exact sum: it proves that the added coins were kept, while coins this
    // second run brings in by itself do not fail the test.
    EXPECT_GE(Coins(*player), coins);
}

// The dealt line is not fixed by the test, so every check is worked out from the line the machine
// reports and has to hold for a win and for a loss alike.
TEST(SettingsVisits, TheSlotMachineTakesTheRaisedStakeAndPaysTheLineItsReelsStopOn)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/Slots/Layer2.ksb"))
        GTEST_SKIP() << "the bundle has no slot layout";
    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player = StartNewLife(save);
    ASSERT_NE(player, nullptr);
    // Stakes follow the salary: the new life is given a job paying 2000 and coins to play with.
    Velmora::Game::Context* game = PlayedGame(*player);
    ASSERT_NE(game, nullptr);
    GiveJob(*game, "slots-visit-job", 2000);
    game->balance->Add(Velmora::Coins(5000), true, false);
    player->Step(10);

    ASSERT_TRUE(player->Tap("CasinoSceneButton"));
    ASSERT_TRUE(player->WaitFor("WaitingScene"));
    player->Step(40);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-01-waiting").empty());
    ASSERT_TRUE(player->Tap("PlayButton"));
    ASSERT_TRUE(player->WaitFor("SlotsScene"));
    player->Step(40);
    // The node named SlotsScene is the machine's layer itself. The cast gives access to its state,
    // so the test can compare what the labels show with what the game holds.
    auto* machine = dynamic_cast<Velmora::OLSlots::SlotGameLayer*>(player->Find("SlotsScene"));
    ASSERT_NE(machine, nullptr);
    // A reference into the machine, usable only while its scene is open. Once the player leaves,
    // the test works with values copied beforehand.
    const Velmora::OLSlots::Game& slots = *machine->GetGame();
    // The default stake is a tenth of the salary, a step a twentieth.
    EXPECT_EQ(Player::Text(player->Find("BetLabel")), "200");
    // With a salary of 2000 the default stake is 200 and a step is 100, so one tap gives 300. The
    // sums for the first spin use that 300 directly.
    ASSERT_TRUE(player->Tap("PlusBtn"));
    player->Step(5);
    EXPECT_EQ(Player::Text(player->Find("BetLabel")), "300");
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-02-machine").empty());

    // Coins less any salary: a month may end while the machine plays.
    const Velmora::Date from = game->calendar->GetCurrentDate();
    // Takes the pay of every month ended since `from` off the balance. If one month ends during
    // play, the balance is 2000 higher and 2000 is subtracted again, so differences between two
    // readings come from the machine alone.
    const auto coins = [&] { return Coins(*player) - Velmora::Play::Testing::PayOfMonthsSince(*game, from); };
    // Kept to the end of the test, where the net result of all spins is measured from it. The 5000
    // coins given above are already in it and do not count as winnings.
    const long long start = coins();
    const long long before = start;
    ASSERT_TRUE(player->Tap("SpinButton"));
    ASSERT_TRUE(machine->IsRunning());
    // The tap is expected to report failure, which shows that a second stake cannot be placed
    // during a spin.
    EXPECT_FALSE(player->Tap("SpinButton")) << "hidden while the reels run";
    player->Step(20);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-03-spinning").empty());
    ASSERT_TRUE(player->StepUntil([&] { return !machine->IsRunning(); }));
    player->Step(10);
    ASSERT_NE(slots.GetLine(), nullptr);
    EXPECT_EQ(machine->GetShownLine(), slots.GetLine()->GetCells()) << "the reels rest on the dealt line";
    // A multiplier of 0 is a losing line. With 5, for example, the win is 1500 and the coins end
    // 1200 above `before`, as the stake of 300 has been taken off.
    const long long win = slots.GetLine()->GetMultiplier() * 300;
    EXPECT_EQ(coins(), before - 300 + win) << "one spin, paid once";
    // A losing line returns a tenth of the stake as cashback, which its button offers.
    EXPECT_EQ(slots.GetCashback(), win == 0 ? 30 : 0);
    EXPECT_EQ(player->Find("ButtonCashback") != nullptr, win == 0) << "shown only with cashback";
    player->Step(40);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-04-settled").empty());
    if (win > 0)
    {
        // In the machine's short coins ("1.5K" from a thousand on).
        const Velmora::RootWidget* shown = FindRootWidget(player->GetScene());
        ASSERT_NE(shown, nullptr);
        const auto& slotsTexts = shown->GetComposition()->GetApplicationContext()->olSlotsContext;
        ASSERT_NE(slotsTexts, nullptr);
        // The expected text comes from the formatter in the machine's own context, so the test
        // does not repeat its rules for shortening.
        EXPECT_EQ(Player::Text(player->Find("WinLabel")),
                  slotsTexts->shortCoinsFormatter(Velmora::Coins(win)));
        // The win was already in the balance at the check above, so this tap is not what pays it.
        // It puts the win away before the next spin.
        ASSERT_TRUE(player->Tap("ConsumeButton"));
        player->Step(5);
    }
    // Spins, stopping the reels at once, until a losing line leaves cashback to offer.
    for (int spin = 0; spin < 20 && slots.GetCashback() == 0; ++spin)
    {
        // The loop runs only while no line has lost: if the first spin lost, there is cashback
        // already and the body is skipped. Twenty spins is the upper limit, so a long run of wins
        // cannot keep the test going.
        ASSERT_TRUE(player->Tap("SpinButton"));
        ASSERT_TRUE(player->Tap("StopButton"));
        ASSERT_TRUE(player->StepUntil([&] { return !machine->IsRunning(); }));
        player->Step(5);
        // Present after a winning line only, so a losing spin goes straight on to the loop's
        // condition.
        if (player->Find("ConsumeButton") != nullptr)
        {
            ASSERT_TRUE(player->Tap("ConsumeButton"));
        }
        player->Step(5);
    }
    const long long cashback = slots.GetCashback();
    // Fails here if every spin won, because the rest of the test needs cashback to offer. A single
    // lost spin at 300 leaves 30.
    ASSERT_GE(cashback, 1);

    // The cashback dialog shows what the losing spins gave back; closed, it pays nothing.
    ASSERT_TRUE(player->Tap("ButtonCashback"));
    ASSERT_TRUE(player->WaitFor("SlotCashbackDialog"));
    player->Step(40);
    EXPECT_EQ(Player::Text(player->Find("CoinsText", "SlotCashbackDialog")), "+" + std::to_string(cashback));
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-05-cashback").empty());
    const long long withCashback = coins();
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SlotCashbackDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return Velmora::Play::Testing::NoDialogOpen(*player); }));
    player->Step(10);
    EXPECT_EQ(coins(), withCashback);
    // The cashback has to survive closing the dialog, since leaving the machine below is expected
    // to offer it once more.
    EXPECT_EQ(slots.GetCashback(), cashback);

    // Leaving while the reels run offers the cashback first; closed, the player leaves and that spin is
    // still settled on its line.
    const long long second = coins();
    ASSERT_TRUE(player->Tap("SpinButton"));
    ASSERT_TRUE(machine->IsRunning());
    // The stake and the multiplier are copied now, while the spin is running: the line is already
    // dealt, and after BackButton the scene they are read from goes away.
    const long long stake = slots.GetBet();
    const long long multiplier = slots.GetLine()->GetMultiplier();
    ASSERT_TRUE(player->Tap("BackButton"));
    ASSERT_TRUE(player->WaitFor("SlotCashbackDialog"));
    player->Step(30);
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SlotCashbackDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("SlotsScene") == nullptr; }));
    player->Step(10);
    // With a stake of 300 a losing line leaves 300 less than before the spin, and a multiplier of
    // 2 leaves 300 more. Either way the spin counts once, although the player did not see it end.
    EXPECT_EQ(coins(), second - stake + multiplier * stake);

    // The information screen's mini-game page counts the machine's net coins: the wins less the stakes.
    const long long net = coins() - start;
    ASSERT_TRUE(player->WaitFor("WaitingScene"));
    player->Step(30);
    ASSERT_TRUE(player->Tap(player->Find("BackButton", "WaitingScene")));
    ASSERT_TRUE(player->WaitFor("InfoSceneButton"));
    player->Step(20);
    ASSERT_TRUE(player->Tap("InfoSceneButton"));
    ASSERT_TRUE(player->WaitFor("BalanceInfoScene"));
    player->Step(30);
    ASSERT_TRUE(player->Tap("MiniGamesLabel")); // the info screen's Mini-games tab
    ASSERT_TRUE(player->WaitFor("MiniGameInfoScene"));
    player->Step(30);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-06-information").empty());
    // The plus is put in front of a gain only; zero and losses are shown as AbbreviateAmount gives
    // them. The cashback was never taken, so it is not part of the sum: two lost spins at 300 make
    // a net of -600.
    EXPECT_EQ(Player::Text(player->Find("ValueLabel", "SlotsItem")),
              (net > 0 ? "+" : "") + Velmora::Text::AbbreviateAmount(net));
}

// One spin stopped at once and settled however it ends: a win collected, a double-win or jackpot dialog
// answered, the stand-in's interstitial card let go.
void SpinAndSettle(Player& player, const Velmora::OLSlots::SlotGameLayer& machine)
{
    // Its assertions return from this helper alone, so the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE to stop the test when a spin goes wrong.
    ASSERT_TRUE(player.Tap("SpinButton"));
    ASSERT_TRUE(player.Tap("StopButton"));
    ASSERT_TRUE(player.StepUntil([&] { return !machine.IsRunning(); }));
    player.Step(10);
    // The two dialogs depend on the line, so each is answered only if it is there. The double win
    // is declined, which leaves the plain win.
    if (player.Find("SlotWinX2Dialog") != nullptr)
    {
        ASSERT_TRUE(player.Tap(player.Find("CancelButton", "SlotWinX2Dialog")));
    }
    if (player.Find("SlotJackpotDialog") != nullptr)
    {
        ASSERT_TRUE(player.Tap(player.Find("Button", "SlotJackpotDialog")));
    }
    // The card and any remaining dialog must be gone before the win is collected, so that nothing
    // lies over the button when it is tapped.
    ASSERT_TRUE(player.StepUntil([&] { return player.Find("AdCard") == nullptr; }, 400));
    ASSERT_TRUE(player.StepUntil([&] { return Velmora::Play::Testing::NoDialogOpen(player); }));
    if (player.Find("ConsumeButton") != nullptr)
    {
        ASSERT_TRUE(player.Tap("ConsumeButton"));
    }
    player.Step(5);
}

// Follows the machine's panel through its states: the video offer, three boosted spins counted
// down, and the VIP guest's look once the boost is used up. The purchase is made while the boost
// still runs, so the VIP look is checked only after those spins.
TEST(SettingsVisits, AWatchedVideoBoostsTheSlotMachineAndTheVipGuestBoughtIsGreetedOnTheWaitingScreen)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/Slots/Layer2.ksb"))
        GTEST_SKIP() << "the bundle has no slot layout";
    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player = StartNewLife(save);
    ASSERT_NE(player, nullptr);
    Velmora::Game::Context* game = PlayedGame(*player);
    ASSERT_NE(game, nullptr);
    GiveJob(*game, "slots-visit-job", 2000);
    game->balance->Add(Velmora::Coins(50000), true, false);
    player->Step(10);

    ASSERT_TRUE(player->Tap("CasinoSceneButton"));
    ASSERT_TRUE(player->WaitFor("WaitingScene"));
    player->Step(30);
    // Exactly one of the two greetings is shown. The end of the test finds them the other way
    // round, which makes the purchase the cause of the change.
    EXPECT_TRUE(player->OnScreen("NodeNone")) << "the plain greeting before the VIP guest is bought";
    EXPECT_EQ(player->Find("NodeVip"), nullptr);
    ASSERT_TRUE(player->Tap("PlayButton"));
    ASSERT_TRUE(player->WaitFor("SlotsScene"));
    auto* machine = dynamic_cast<Velmora::OLSlots::SlotGameLayer*>(player->Find("SlotsScene"));
    ASSERT_NE(machine, nullptr);
    player->PassSeconds(2); // the client starts and the video loads

    // The boost panel offers three boosted spins for the stand-in's video, watched to its end.
    EXPECT_NE(player->Find("OfferText", "AdsPanel"), nullptr);
    ASSERT_TRUE(player->Tap(player->Find("Button", "AdsPanel")));
    ASSERT_TRUE(player->WaitFor("AdCard", 30)) << "the stand-in's card covers the game";
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 400));
    player->Step(10);
    // These three spins are used up by the three SpinAndSettle calls below; until then the panel
    // must not offer another video.
    EXPECT_EQ(Player::Text(player->Find("TextSpins", "AdsPanel")), "Boosted spins left: 3");
    EXPECT_EQ(player->Find("Button", "AdsPanel"), nullptr) << "no second boost while one runs";
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-07-boosted").empty());

    // The VIP guest's dialog prices the product and buys it through the store.
    ASSERT_TRUE(player->Tap("VipButton"));
    ASSERT_TRUE(player->WaitFor("VipSlotDialog"));
    // The label shows "..." until the store has answered, so the test waits for the text to change
    // before comparing the price.
    ASSERT_TRUE(
        player->StepUntil([&] { return Player::Text(player->Find("PriceLabel", "VipSlotDialog")) != "..."; }))
        << "the price comes from the store";
    player->Step(30);
    EXPECT_EQ(Player::Text(player->Find("PriceLabel", "VipSlotDialog")), "$4.99");
    // The boost's cooldown counts down on the wall clock from 12 hours.
    const std::string cooldown = Player::Text(player->Find("TimerText", "VipSlotDialog"));
    // Some seconds may pass between the start of the boost and this reading. A full 12:00:00 and
    // anything from 11:59:59 down to 11:59:00 are accepted, which leaves room for about a minute.
    EXPECT_TRUE(cooldown == "12:00:00" || cooldown.rfind("11:59:", 0) == 0) << cooldown;
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-08-vip-guest").empty());
    ASSERT_TRUE(player->Tap(player->Find("ActivateButton", "VipSlotDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("VipSlotDialog") == nullptr; }))
        << "closed at once, whatever the purchase does";
    const Velmora::RootWidget* root = FindRootWidget(player->GetScene());
    ASSERT_NE(root, nullptr);
    const std::shared_ptr<Velmora::SceneContext> scenes = root->GetSceneContext();
    // Has to be checked before the wait below. If the indicator never came up, waiting for it to
    // be gone would succeed at once and prove nothing.
    ASSERT_NE(scenes->activityIndicator->GetNode(), nullptr) << "the indicator shows while the purchase runs";
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("LoadIndicatorLayer") == nullptr; }, 900))
        << "the purchase completes and the indicator goes";

    // The boosted spins played, the panel shows the VIP guest's look.
    for (int spin = 0; spin < 3; ++spin)
        ASSERT_NO_FATAL_FAILURE(SpinAndSettle(*player, *machine));
    // Three boosted spins less the three just played leaves none, so the counter is gone and the
    // panel can change its look.
    EXPECT_EQ(player->Find("TextSpins", "AdsPanel"), nullptr);
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("VipBadge", "AdsPanel") != nullptr; }));
    EXPECT_NE(player->Find("Button", "AdsPanel"), nullptr) << "the VIP guest boosts whenever he likes";
    player->Step(20);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-09-vip-panel").empty());

    // Back on the waiting screen, the VIP guest is greeted.
    ASSERT_TRUE(player->Tap("BackButton"));
    // The dialog comes only when the spins left cashback, which depends on the lines dealt. The
    // short wait may therefore end without it, and that is not a failure.
    if (player->WaitFor("SlotCashbackDialog", 60))
    {
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SlotCashbackDialog")));
    }
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("SlotsScene") == nullptr; }));
    // An interstitial card may come up on leaving the machine. It is let go first, so that the
    // greeting is looked for on an uncovered screen.
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 400));
    ASSERT_TRUE(player->WaitFor("WaitingScene"));
    player->Step(30);
    EXPECT_TRUE(player->OnScreen("NodeVip"));
    EXPECT_EQ(player->Find("NodeNone"), nullptr);
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "slots-10-waiting-vip").empty());
}

} // namespace
