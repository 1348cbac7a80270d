// The victory's visits in the game itself: a game whose victory was shown continues on the win dialog,
// whose close button returns to the start screen; continuing again opens the win dialog again. The
// dialog shows the saved game's character.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/State.h"
#include "game/Storage/KeptRecord.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

constexpr const char* kWinDialogNode = "ButtonStart";

bool VictoryBundleReady()
{
    const std::filesystem::path bundle(VELMORA_BUNDLE_DIR);
    return std::filesystem::exists(bundle / "Scenes/Dialog/WinDialog.ksb");
}

Velmora::Play::PlayerOptions VictoryOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}

// A long, won life whose win-game dialog was presented, as the game writes it.
void WriteWonSave(const std::string& folder)
{
    Velmora::Play::Testing::WriteSavedGame(
        folder, "Ada Victor", Velmora::Date{4, 0, 1970},
        [](Velmora::Game::State& state) { state.balance = 5000000; },
        [](Velmora::FullVersion::GameState& game)
        {
            const std::shared_ptr<Velmora::Storage::KeptRecord> victory = game.GetKeptRecord("WinGameKey");
            ASSERT_NE(victory, nullptr);
            victory->document["WinGameWasPresented"] = kiln::Value(true);
        });
}

TEST(VictoryVisits, AWonGameContinuesOnTheWinDialogWhoseCloseReturnsToTheStartScreen)
{
    if (!VictoryBundleReady())
        GTEST_SKIP() << "the bundle has no win dialog";
    kiln::testing::TempFolder save;
    WriteWonSave(save.path());
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), VictoryOptions(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kWinDialogNode, "victory-00-win-dialog"));
    EXPECT_FALSE(player->OnScreen(kMainSceneNode)) << "a won game does not open on its main screen";
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("Label", "CloseButton")), "Close");
    // No play-through is open here: the saved game's character stands in the middle, head and clothes.
    for (const char* part : {"Head", "Clothes", "Body"})
    {
        const auto* sprite = dynamic_cast<const kiln::Sprite*>(player->Find(part, "Character"));
        ASSERT_NE(sprite, nullptr) << part;
        // A part without its picture has no size: the layout gives it none.
        EXPECT_GT(sprite->getContentSize().width, 0.0f) << part << " of the character is not drawn";
    }

    ASSERT_TRUE(player->Tap("CloseButton"));
    ASSERT_TRUE(player->WaitFor(kStartSceneNode));
    ASSERT_TRUE(player->StepUntil([&] { return !player->OnScreen(kWinDialogNode); }, 120));
    player->Step(60); // the rest of the slide
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "victory-01-start-after-close"));

    // Continuing again opens the win dialog again.
    ASSERT_TRUE(player->Tap("ContinueButton"));
    ASSERT_TRUE(player->WaitFor(kWinDialogNode));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kWinDialogNode); }, 120));
    EXPECT_FALSE(player->OnScreen(kMainSceneNode));
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "victory-02-win-dialog-again"));
    Velmora::Play::Testing::ExpectPhoneScreens(screens);
}

} // namespace
