#pragma once

// The first minutes of a life as a player new to the game plays them: a first launch to a new game with
// the tutorial (the consent, the start, new-game and main screens), the tutorial's first stage read
// message by message, and the home it points at opened. Played by a player started with
// FirstMinutesOptions; each moment is shot under the same name wherever it is played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play/Player.h"
#include "app/play/Session.h"
#include "game/Composition/GameContext.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Context.h"
#include "game/Tutorial/MainTutorialStage.h"
#include "game/TutorialV3/Progress.h"
#include "tests/play/PlayThroughSupport.h"

namespace Velmora::Play::Testing
{

// The options over `options` for the first minutes: a name of the player's own, the tutorial ticked, the
// dialogs that come on arriving at the main screen left to the tutorial.
inline PlayerOptions FirstMinutesOptions(PlayerOptions options)
{
    options.name = "Mira Vale";
    options.tutorial = true;
    options.keepArrivalDialogs = true;
    return options;
}

// The first minutes up to the first home's screen, which is left open; the shots are appended to
// `screens`.
inline void PlayFirstMinutes(Player& player, std::vector<std::string>& screens)
{
    std::string date;
    ASSERT_TRUE(PlayNewGameVisits(player, &screens, &date, 0));
    const auto game = OpenPlayThrough(player);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetCharacter(), nullptr);
    EXPECT_EQ(game->GetCharacter()->GetName(), "Mira Vale") << "the name typed over the proposal";
    const auto progress = game->GetGame()->mainTutorialProgress;
    ASSERT_NE(progress, nullptr) << "a new game with the tutorial starts it";
    ASSERT_TRUE(
        player.StepUntil([&] { return progress->GetRunningStage() == TutorialV3::Stage::Start; }, 120));
    player.Step(60);
    screens.push_back(player.Screenshot("won-01-tutorial-start"));
    ASSERT_TRUE(player.Tap("FullDate"));
    for (int text = 1; text <= 9; ++text)
    {
        ASSERT_TRUE(
            player.StepUntil([&] { return player.Find("ConfirmButton", "TutorialLayer") != nullptr; }, 120));
        player.Step(30);
        ASSERT_TRUE(player.Tap(player.Find("ConfirmButton", "TutorialLayer")));
        player.Step(10);
    }
    ASSERT_TRUE(player.StepUntil(
        [&] { return progress->GetRunningStage() == TutorialV3::Stage::Accommodation; }, 240));
    ASSERT_TRUE(
        player.StepUntil([&] { return player.Find("ConfirmButton", "TutorialLayer") != nullptr; }, 240));
    player.Step(30);
    ASSERT_TRUE(player.Tap(player.Find("ConfirmButton", "TutorialLayer")));
    player.Step(60);
    screens.push_back(player.Screenshot("won-02-tutorial-points-at-home"));
    ASSERT_TRUE(player.Tap("AccommodationSceneButton"));
    ASSERT_TRUE(player.WaitFor("ListPlacement"));
    player.Step(60);
    screens.push_back(player.Screenshot("won-03-tutorial-first-home"));
}

} // namespace Velmora::Play::Testing
