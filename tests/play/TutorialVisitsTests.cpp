// The main tutorial in play: a new game with the tutorial opens on its start panel, whose nine texts the
// player confirms; the first home's stage then points at the accommodation button; the tutorial's
// progress survives a restart, and a finished tutorial puts no layer on the screens any more.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "game/FullVersion/GameContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Context.h"
#include "game/RootWidget.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext.h"
#include "game/TutorialV3/Layer.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/State.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"

namespace
{
using Velmora::Play::Player;
using Velmora::Play::Testing::kInWindow;
using Velmora::TutorialV3::Stage;

class TutorialVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                     "Scenes/TutorialV3/Layer.ksb"))
            GTEST_SKIP() << "the bundle has no tutorial layout";
    }

    Velmora::Play::PlayerOptions Options() const
    {
        Velmora::Play::PlayerOptions options;
        options.window = kInWindow;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "") + "/tutorial";
        options.tutorial = true;
        return options;
    }

    std::shared_ptr<Velmora::TutorialV3::Progress> Progress() const
    {
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        return game ? game->GetGame()->mainTutorialProgress : nullptr;
    }

    Velmora::TutorialV3::Layer* TutorialLayer() const
    {
        return dynamic_cast<Velmora::TutorialV3::Layer*>(player->Find("TutorialLayer"));
    }

    // Presses the tutorial's confirm control that is shown now.
    bool Confirm()
    {
        kiln::Node* button = player->Find("ConfirmButton", "TutorialLayer");
        return button != nullptr && player->Tap(button);
    }

    std::optional<Velmora::Scene::Location> Location() const
    {
        const Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player->GetScene());
        const auto& scenes = root ? root->GetSceneContext() : nullptr;
        return scenes && scenes->stack ? scenes->stack->GetLocation(0) : std::nullopt;
    }

    void Shoot(const std::string& name) { screens.push_back(player->Screenshot(name)); }

    void TearDown() override
    {
        if (!screens.empty())
            Velmora::Play::Testing::ExpectPhoneScreens(screens);
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player;
    std::vector<std::string> screens;
};

TEST_F(TutorialVisits, TheStartPanelLeadsToTheFirstHomeAndTheProgressOutlivesARestart)
{
    player = Player::Start(GameScreens(), Options());
    ASSERT_NE(player, nullptr);
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 0));
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(
        player->StepUntil([&] { return Progress() && Progress()->GetRunningStage() == Stage::Start; }, 120))
        << "a new game with the tutorial starts it";
    ASSERT_NE(TutorialLayer(), nullptr);
    EXPECT_TRUE(game->GetExecutor()->IsPaused()) << "no day passes while a stage runs";
    player->Step(60);
    EXPECT_EQ(Player::Text(player->Find(kMainSceneNode)), date);
    Shoot("tutorial-01-start-panel");

    // Nine texts, each until it is confirmed; a tap elsewhere changes nothing.
    ASSERT_TRUE(player->Tap("FullDate"));
    for (int text = 1; text <= 9; ++text)
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(player->StepUntil(
            [&] { return player->Find("ConfirmButton", "TutorialLayer") != nullptr; }, 120));
        player->Step(30);
        if (text == 2)
            Shoot("tutorial-02-start-panel-second-text");
        EXPECT_FALSE(Progress()->IsStageFinished(Stage::Start));
        ASSERT_TRUE(Confirm());
        player->Step(10);
    }
    ASSERT_TRUE(player->StepUntil([&] { return Progress()->IsStageFinished(Stage::Start); }, 120));
    ASSERT_TRUE(
        player->StepUntil([&] { return Progress()->GetRunningStage() == Stage::Accommodation; }, 120));
    EXPECT_EQ(game->GetExecutor()->GetPauseCount(), 1) << "one pause for the running stage";

    // The first home: its message, then the pointer at the accommodation button, the only control that
    // takes touches.
    ASSERT_TRUE(
        player->StepUntil([&] { return player->Find("ConfirmButton", "TutorialLayer") != nullptr; }, 240));
    player->Step(30);
    Shoot("tutorial-03-accommodation-message");
    ASSERT_TRUE(Confirm());
    ASSERT_TRUE(player->StepUntil(
        [&] { return TutorialLayer() && TutorialLayer()->GetBlocker()->GetTarget() != nullptr; }, 120));
    EXPECT_EQ(TutorialLayer()->GetBlocker()->GetTarget(), player->Find("AccommodationSceneButton"));
    EXPECT_TRUE(TutorialLayer()->GetPointer()->IsShown());
    player->Step(40);
    Shoot("tutorial-04-accommodation-pointer");
    ASSERT_TRUE(player->Tap("FoodSceneButton"));
    player->Step(20);
    EXPECT_EQ(Location(), Velmora::Scene::Location::MainScene) << "only the pointed control takes touches";
    ASSERT_TRUE(player->Tap("AccommodationSceneButton"));
    ASSERT_TRUE(
        player->StepUntil([&] { return Location() == Velmora::Scene::Location::AccommodationScene; }, 240));
    player->Step(60);
    Shoot("tutorial-05-accommodation-screen");
    player->Close();
    player.reset();

    // Started again: the tutorial goes on from the stage it reached.
    player = Player::Start(GameScreens(), Options());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(
        Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "tutorial-06-after-restart"));
    ASSERT_TRUE(player->StepUntil([&] { return Progress() && Progress()->GetRunningStage(); }, 120));
    EXPECT_TRUE(Progress()->IsStageFinished(Stage::Start));
    EXPECT_EQ(Progress()->GetRunningStage(), Stage::Accommodation);
    EXPECT_NE(TutorialLayer(), nullptr);
}

TEST_F(TutorialVisits, AFinishedTutorialPutsNoLayerOnTheScreensAndLetsTheDaysGo)
{
    Velmora::Play::Testing::WriteSavedGame(
        save.path(), "Ada", Velmora::Date{4, 2, 2005}, [](Velmora::Game::State&) {},
        [](Velmora::FullVersion::GameState& game)
        {
            for (Stage stage : Velmora::TutorialV3::GetStageOrder())
                game.GetMainTutorial()->SetFinished(stage, true);
        },
        Velmora::CharacterModel::Marcus, true);
    player = Player::Start(GameScreens(), Options());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "tutorial-07-finished"));
    player->Step(30);
    EXPECT_EQ(player->Find("TutorialLayer"), nullptr);
    EXPECT_EQ(Progress(), nullptr) << "a finished tutorial has no context";
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->GetExecutor()->IsPaused());
}

} // namespace
