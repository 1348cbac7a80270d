// The settings dialog in the running game: opened on the start screen (no character section), music
// switched off and found off after a restart, the second language picked and the texts in it after the
// restart; inside a play-through, the character section leading back to the start screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{
#ifdef VELMORA_PLAY_IN_WINDOW
constexpr bool kInWindow = true;
#else
constexpr bool kInWindow = false;
#endif

using Velmora::Play::Player;

Velmora::Play::PlayerOptions SettingsOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.window = kInWindow;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "");
    return options;
}

bool IsSelected(const kiln::Node* node)
{
    const auto* button = dynamic_cast<const QethGames::Kiln::ISelectable*>(node);
    return button != nullptr && button->IsSelected();
}

// The start screen once the first start's consent is given, or at once when it was given before.
void ReachStart(Player& player)
{
    ASSERT_TRUE(player.StepUntil(
        [&] { return player.Find(kConsentDialogNode) != nullptr || player.OnScreen("SettingsButton"); }));
    if (player.Find(kConsentDialogNode) != nullptr)
    {
        player.Step(30);
        ASSERT_TRUE(player.Tap(player.Find("ContinueButton", kConsentDialogNode)));
    }
    ASSERT_TRUE(player.StepUntil(
        [&] { return player.Find(kConsentDialogNode) == nullptr && player.OnScreen("SettingsButton"); }));
    player.Step(30);
}

void OpenSettings(Player& player)
{
    ASSERT_TRUE(player.Tap("SettingsButton"));
    ASSERT_TRUE(player.WaitFor("SettingsDialog"));
    player.Step(40);
}

TEST(SettingsVisits, MusicSwitchedOffOnTheStartScreenStaysOffAndTheSecondLanguageIsSpokenAfterARestart)
{
    kiln::testing::TempFolder save;
    {
        std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
        ASSERT_NE(player, nullptr);
        ReachStart(*player);
        EXPECT_EQ(Player::Text(player->Find("Label", "NewGameButton")), "New game");
        OpenSettings(*player);
        EXPECT_EQ(player->Find("CharacterCreateBtn"), nullptr) << "no character section on the start screen";
        EXPECT_NE(player->Find("VersionLabel"), nullptr);
        ASSERT_TRUE(IsSelected(player->Find("MusicSwitch"))) << "music plays at a first start";
        EXPECT_FALSE(player->Screenshot("settings-01-start").empty());
        ASSERT_TRUE(player->Tap("MusicSwitch"));
        player->Step(5);
        EXPECT_FALSE(IsSelected(player->Find("MusicSwitch")));
        EXPECT_FALSE(player->Screenshot("settings-02-music-off").empty());

        ASSERT_TRUE(player->Tap("LanguageButton"));
        ASSERT_TRUE(player->WaitFor("LanguageDialog"));
        player->Step(40);
        kiln::Node* panel = player->Find("ButtonsPanel", "LanguageDialog");
        ASSERT_NE(panel, nullptr);
        std::vector<kiln::Node*> buttons;
        QethGames::Kiln::FindNodes(panel, "SupportButton", buttons);
        ASSERT_EQ(buttons.size(), 21u);
        EXPECT_TRUE(IsSelected(buttons[0]));
        EXPECT_EQ(Player::Text(QethGames::Kiln::FindNode(buttons[1], "Label")), "Deutsch");
        ASSERT_TRUE(player->Tap(buttons[1]));
        player->Step(5);
        EXPECT_TRUE(IsSelected(buttons[1]));
        EXPECT_FALSE(IsSelected(buttons[0]));
        EXPECT_FALSE(player->Screenshot("settings-03-language").empty());
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "LanguageDialog")));
        player->Step(40);
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SettingsDialog")));
        player->Step(40);
        player->Close();
    }

    std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
    ASSERT_NE(player, nullptr);
    ReachStart(*player);
    EXPECT_EQ(Player::Text(player->Find("Label", "NewGameButton")), "Neues Spiel");
    OpenSettings(*player);
    EXPECT_FALSE(IsSelected(player->Find("MusicSwitch"))) << "music stays off after the restart";
    EXPECT_EQ(Player::Text(player->Find("TitleText", "SettingsDialog")), "Einstellungen");
    EXPECT_FALSE(player->Screenshot("settings-04-after-restart").empty());
}

TEST(SettingsVisits, InAPlayThroughTheCharacterSectionLeadsBackToTheStartScreenAfterTheConfirmation)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/MainScene/Layer.ksb"))
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player = Player::Start(GameScreens(), SettingsOptions(save));
    ASSERT_NE(player, nullptr);
    std::vector<std::string> screens;
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));
    OpenSettings(*player);
    ASSERT_NE(player->Find("CharacterCreateBtn"), nullptr);
    EXPECT_EQ(player->Find("CharacterDeleteBtn"), nullptr);
    EXPECT_FALSE(player->Screenshot("settings-05-in-game").empty());
    ASSERT_TRUE(player->Tap("CharacterCreateBtn"));
    ASSERT_TRUE(player->WaitFor("LoadGameDialog"));
    player->Step(40);
    EXPECT_FALSE(player->Screenshot("settings-06-begin-anew").empty());
    ASSERT_TRUE(player->Tap(player->Find("AcceptButton", "LoadGameDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find(kMainSceneNode) == nullptr; }));
    ASSERT_TRUE(player->WaitFor(kStartSceneNode));
    player->Step(60);
    EXPECT_EQ(player->Find("SettingsDialog"), nullptr);
    EXPECT_FALSE(player->Screenshot("settings-07-back-at-start").empty());
}

} // namespace
