// The first visits of the game itself, on the build's bundle with a save folder of its own: the launch
// layer, the consent dialog, the start scene, the back key on it, a confirm dialog over it that the back
// key closes, and the new-game screen's start button waiting for a character. Built with the game's
// screens (app/screens), headless (label `play`) and in a window (label `window`).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "engine/math/AffineTransform.h"
#include "engine/platform/Image.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{
using Velmora::Play::Testing::kInWindow;

using Velmora::Play::Testing::ExpectPhoneScreens;
using Velmora::Play::Testing::FindRoot;

Velmora::Play::PlayerOptions Options(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.window = kInWindow;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "");
    return options;
}

TEST(GameVisits, LaunchLayerThenStartSceneWhichTheBackKeyLeavesInPlace)
{
    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), Options(save));
    ASSERT_NE(player, nullptr);

    std::vector<std::string> screens;
    ASSERT_TRUE(Velmora::Play::PlayFirstVisits(*player, &screens));
    // The launch layer may be gone before a frame shows it; a first start shows the consent dialog over
    // the start screen, and the start screen is visited once it has gone.
    ASSERT_GE(screens.size(), 2u);
    ASSERT_LE(screens.size(), 3u);
    EXPECT_NE(screens[screens.size() - 2].find("02-consent.png"), std::string::npos);
    EXPECT_NE(screens.back().find("03-start.png"), std::string::npos);
    EXPECT_EQ(player->Find(kConsentDialogNode), nullptr) << "closed by its continue button";
    EXPECT_EQ(player->Find(kLaunchLayerNode), nullptr) << "the launch layer goes with its scene";
    Velmora::Play::Testing::ExpectPhoneScreens(screens);

    // A confirm dialog over the start scene, closed by the back key: the start scene stays on top.
    Velmora::RootWidget* root = FindRoot(player->GetScene());
    ASSERT_NE(root, nullptr);
    const std::shared_ptr<Velmora::SceneContext>& scenes = root->GetSceneContext();
    ASSERT_NE(scenes, nullptr);
    bool answered = false;
    std::optional<bool> answer;
    ASSERT_NE(scenes->confirmDialogFactory("Leave the game?", "Your life will wait for you.",
                                           [&](std::optional<bool> given)
                                           {
                                               answered = true;
                                               answer = given;
                                           }),
              nullptr);
    player->Step(60);
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("TitleText")), "Leave the game?");
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("MessageText")), "Your life will wait for you.");
    const std::string dialog = Velmora::Play::Testing::CheckedScreenshot(*player, "confirm-dialog");
    EXPECT_FALSE(dialog.empty());
    player->Back();
    ASSERT_TRUE(player->StepUntil([&] { return scenes->presenter->GetOpenDialogs().empty(); }));
    EXPECT_TRUE(answered);
    EXPECT_NE(answer, std::optional<bool>(true)) << "the back key never accepts";
    EXPECT_EQ(scenes->stack->GetSize(), 1u);
    EXPECT_NE(player->Find(kStartSceneNode), nullptr);
}

// The main screen's visits need its layout in the bundle; a build without it skips them.
bool HasMainLayout()
{
    return std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/MainScene/Layer.ksb");
}

TEST(GameVisits, ANewGamePlaysForDaysIsSavedByTheWindowsCloseAndContinuesAtItsSavedDate)
{
    if (!HasMainLayout())
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    std::vector<std::string> screens;
    std::string date;
    {
        std::unique_ptr<Velmora::Play::Player> player =
            Velmora::Play::Player::Start(GameScreens(), Options(save));
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date));
        player->Close();
        EXPECT_TRUE(player->GetProgram().IsTerminated());
    }
    EXPECT_FALSE(date.empty());

    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), Options(save));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Find(kConsentDialogNode), nullptr) << "a returning player is not asked again";
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "09-main-continued"));
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find(kMainSceneNode)), date) << "the saved date";
    ExpectPhoneScreens(screens);
}

// The text the running application's localization holds for the key; empty when it holds none.
std::string Localized(Velmora::Play::Player& player, std::string_view key)
{
    Velmora::RootWidget* root = FindRoot(player.GetScene());
    if (root == nullptr || root->GetComposition() == nullptr ||
        root->GetComposition()->GetApplicationContext() == nullptr)
        return {};
    const auto texts = root->GetComposition()->GetApplicationContext()->GetTextContext();
    if (texts == nullptr || texts->GetLocalization() == nullptr)
        return {};
    return std::string(texts->GetLocalization()->Find(key).value_or(""));
}

// A first launch of the game, up to its consent dialog shown whole; null (with a failure) when that does
// not come.
std::unique_ptr<Velmora::Play::Player> StartAtTheConsent(const kiln::testing::TempFolder& save)
{
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), Options(save));
    if (player == nullptr || !player->WaitFor(kConsentDialogNode))
    {
        ADD_FAILURE() << "the first launch does not show the consent dialog";
        return nullptr;
    }
    player->Step(30);
    return player;
}

TEST(GameVisits, AFirstLaunchTellsOfTheConsentAndTheMainScreenKeepsOnlyButtonsThatAct)
{
    if (!HasMainLayout())
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player = StartAtTheConsent(save);
    ASSERT_NE(player, nullptr);
    const std::pair<const char*, const char*> texts[] = {{"TitleText", "Consent.Title"},
                                                         {"MessageText", "Consent.Message"}};
    for (const auto& [node, key] : texts)
    {
        SCOPED_TRACE(node);
        const std::string shown = Velmora::Play::Player::Text(player->Find(node, kConsentDialogNode));
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, Localized(*player, key));
    }
    EXPECT_FALSE(Velmora::Play::Player::Text(player->Find("Label", "ContinueButton")).empty());

    std::vector<std::string> screens;
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date));
    player->Step(2);
    // No screen is built for the tower, and the developer's buttons leave a game not in development mode.
    for (const char* gone : {"HeroTowerSceneButton", "SpeedUp", "Testers", "SkipTutorial", "NotTester"})
        EXPECT_EQ(QethGames::Kiln::FindNode(player->GetScene(), gone), nullptr) << gone;
    // The speed-up not bought shows its locked cover, which tells where to get it.
    EXPECT_EQ(player->Find("Panel", "SpeedAlert"), nullptr);
    ASSERT_TRUE(player->Tap(player->Find("ButtonDisable", "PauseButtonGroup")));
    EXPECT_TRUE(player->StepUntil([&] { return player->Find("Panel", "SpeedAlert") != nullptr; }, 60));
}

// A new life as the README tells it: 17 years old, 1,000 coins, both bars full, the header with the date,
// the age, the years left and the coins; the arrival's daily bonus is left uncollected.
TEST(GameVisits, ANewLifeStartsAtSeventeenWithAThousandCoinsAndBothBarsFull)
{
    if (!HasMainLayout())
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    Velmora::Play::PlayerOptions options = Options(save);
    options.keepArrivalDialogs = true;
    std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(GameScreens(), options);
    ASSERT_NE(player, nullptr);
    std::vector<std::string> screens;
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date));
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("Age")), "17 years");
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("Balance")), "1K");
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("Procent", "HealthPanel")), "100%");
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("Procent", "HappinessPanel")), "100%");
    EXPECT_FALSE(Velmora::Play::Player::Text(player->Find("FullDate")).empty());
    EXPECT_FALSE(Velmora::Play::Player::Text(player->Find("YearsLeft")).empty());
}

// The consent dialog is the whole of it: it tells of the ads and announces no choice, since none follows
// it before the start screen's buttons act.
TEST(GameVisits, TheConsentSaysWhatTheAdsAreAndAnnouncesNoChoiceThatNeverComes)
{
    if (!HasMainLayout())
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player = StartAtTheConsent(save);
    ASSERT_NE(player, nullptr);
    const std::string message = Velmora::Play::Player::Text(player->Find("MessageText", kConsentDialogNode));
    for (const char* told : {"banner", "between screens", "videos"})
        EXPECT_NE(message.find(told), std::string::npos) << "the ads it shows: " << message;
    for (const char* promise : {"Next", "choose", "decide"})
        EXPECT_EQ(message.find(promise), std::string::npos) << "it announces a choice: " << message;
    ASSERT_TRUE(player->Tap(player->Find("ContinueButton", kConsentDialogNode)));
    ASSERT_TRUE(player->StepUntil(
        [&]
        {
            const auto* start = dynamic_cast<const kiln::ui::Widget*>(player->Find(kStartSceneNode));
            return start != nullptr && start->isEnabled();
        },
        600))
        << "the start screen's buttons act";
    EXPECT_TRUE(Velmora::Play::Testing::NoDialogOpen(*player)) << "no other dialog asks anything after it";
}

// A saved game on the last days of its life, written as the game writes it.
void SaveGameNearItsEnd(const std::string& folder)
{
    Velmora::Play::Testing::WriteSavedGame(folder, "Old Tom", Velmora::Date{4, 0, 1950},
                                           [](Velmora::Game::State& state)
                                           {
                                               // two days before the month's end
                                               state.currentDate = Velmora::Date{28, 0, 2036};
                                               state.age = 86;
                                               state.life = 0.01;
                                           });
}

TEST(GameVisits, ALifeThatEndsShowsTheGameOverScreenWhoseButtonLeadsToANewGame)
{
    if (!HasMainLayout())
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    SaveGameNearItsEnd(save.path());
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), Options(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "10-main-last-days"));
    // Within days, or ten seconds later when a loaded video offers the last chance first.
    ASSERT_TRUE(player->WaitFor(kGameOverSceneNode, 20 * 60)) << "the life ends within days";
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kGameOverSceneNode); }, 120))
        << "the game-over screen comes onto the screen";
    player->Step(60); // the rest of its slide
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "11-game-over"));
    ASSERT_TRUE(player->Tap(kGameOverSceneNode));
    ASSERT_TRUE(player->WaitFor(kNewGameSceneNode));
    // After a life the tutorial is the player's choice: its box is shown, not ticked.
    kiln::Node* tutorial = player->Find("TutorialCheckBox");
    ASSERT_NE(tutorial, nullptr);
    bool shown = true;
    for (const kiln::Node* node = tutorial; node != nullptr; node = node->getParent())
        shown = shown && node->isVisible();
    EXPECT_TRUE(shown) << "the tutorial box is offered";
    const auto* box = dynamic_cast<const QethGames::Kiln::ISelectable*>(tutorial);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsSelected()) << "a second life does not replay the tutorial unless asked";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "12-new-game-after-a-life"));
    ExpectPhoneScreens(screens);
}

// The world box of a node's content.
kiln::Rect WorldBox(const kiln::Node* node)
{
    const kiln::Size& size = node->getContentSize();
    return kiln::RectApplyTransform({0.f, 0.f, size.width, size.height}, node->getNodeToWorldTransform());
}

// While no character is chosen the start button waits greyed, and a hint just above it says what for;
// choosing one takes the hint away and lets the button act.
TEST(GameVisits, WithNoCharacterChosenTheStartButtonIsGreyedAndSaysWhatItWaitsFor)
{
    if (!HasMainLayout())
        GTEST_SKIP() << "the bundle has no main layout";
    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player = StartAtTheConsent(save);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Tap(player->Find("ContinueButton", kConsentDialogNode)));
    ASSERT_TRUE(player->StepUntil(
        [&]
        {
            const auto* button = dynamic_cast<const kiln::ui::Widget*>(player->Find(kStartSceneNode));
            return button != nullptr && button->isEnabled();
        },
        600));
    ASSERT_TRUE(player->Tap(kStartSceneNode));
    ASSERT_TRUE(player->WaitFor(kNewGameSceneNode));
    player->Step(30);

    auto* start = dynamic_cast<kiln::ui::Widget*>(player->Find("StartButton"));
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isEnabled());
    const std::string wanted = Localized(*player, "NewGameStartNeedsCharacter");
    ASSERT_FALSE(wanted.empty());
    // The hint: a shown text whose box ends less than 80 units above the button, across its width.
    const kiln::Rect button = WorldBox(start);
    std::vector<kiln::Node*> texts;
    QethGames::Kiln::FindNodes(player->GetScene(), "Block", texts);
    kiln::Node* hint = nullptr;
    for (kiln::Node* text : texts)
    {
        const kiln::Rect box = WorldBox(text);
        bool shown = true;
        for (const kiln::Node* up = text; up != nullptr; up = up->getParent())
            shown = shown && up->isVisible();
        if (Velmora::Play::Player::Text(text) == wanted && shown && box.getMinY() >= button.getMaxY() &&
            box.getMinY() - button.getMaxY() < 80.f && box.getMidX() > button.getMinX() &&
            box.getMidX() < button.getMaxX())
            hint = text;
    }
    ASSERT_NE(hint, nullptr) << "nothing by the start button says what it waits for";
    EXPECT_FALSE(Velmora::Play::Testing::CheckedScreenshot(*player, "new-game-start-waits").empty());

    ASSERT_TRUE(player->Tap("ModelButton"));
    player->Step(30);
    EXPECT_FALSE(hint->isVisible()) << "a character chosen, nothing is missing";
    EXPECT_TRUE(start->isEnabled());
}

} // namespace
