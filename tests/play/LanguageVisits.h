#pragma once

// What the visits in other languages share: the start screen reached, the settings and language dialogs
// opened, a new life started, the store and the pause dialog visited, and a life's last chance declined to
// its game over, each screen handed to a check on the way.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"

namespace Velmora::Play::Testing
{

// The start screen once the first start's consent is given (the dialog checked as "consent" first), or at
// once when it was given before.
inline void ReachStart(Player& player, const std::function<void(const std::string&)>& check = {})
{
    ASSERT_TRUE(player.StepUntil(
        [&] { return player.Find(kConsentDialogNode) != nullptr || player.OnScreen("SettingsButton"); }));
    if (player.Find(kConsentDialogNode) != nullptr)
    {
        player.Step(30);
        if (check)
            check("consent");
        ASSERT_TRUE(player.Tap(player.Find("ContinueButton", kConsentDialogNode)));
    }
    ASSERT_TRUE(player.StepUntil(
        [&] { return player.Find(kConsentDialogNode) == nullptr && player.OnScreen("SettingsButton"); }));
    player.Step(30);
}

// The settings dialog opened from the start or the main screen.
inline void OpenSettings(Player& player)
{
    ASSERT_TRUE(player.Tap("SettingsButton"));
    ASSERT_TRUE(player.WaitFor("SettingsDialog"));
    player.Step(40);
}

// The language dialog opened from the settings dialog.
inline void OpenLanguages(Player& player)
{
    ASSERT_TRUE(player.Tap("LanguageButton"));
    ASSERT_TRUE(player.WaitFor("LanguageDialog"));
    player.Step(40);
}

// From the start screen to the main screen of a new life, the new-game screen checked on the way.
inline void StartNewLife(Player& player, const std::function<void(const std::string&)>& check)
{
    ASSERT_TRUE(player.Tap(kStartSceneNode));
    ASSERT_TRUE(player.WaitFor(kNewGameSceneNode));
    player.Step(40);
    check("new-game");
    ASSERT_TRUE(player.Tap("ModelButton"));
    player.Step(30);
    kiln::Node* tutorial = player.Find("TutorialCheckBox");
    const auto* box = dynamic_cast<const QethGames::Kiln::ISelectable*>(tutorial);
    if (box != nullptr && box->IsSelected())
    {
        ASSERT_TRUE(player.Tap(tutorial));
        player.Step(5);
    }
    ASSERT_TRUE(player.Tap("StartButton"));
    ASSERT_TRUE(player.WaitFor(kMainSceneNode));
    player.Step(60);
    ASSERT_TRUE(Velmora::Play::CloseArrivalDialogs(player));
    if (player.FinishTutorial())
    {
        player.Step(30);
        ASSERT_TRUE(Velmora::Play::CloseArrivalDialogs(player));
    }
    player.Step(30);
}

// The store opened from the main screen, checked, and left with the back key.
inline void OpenStoreAndBack(Player& player, const std::function<void(const std::string&)>& check)
{
    ASSERT_TRUE(player.Tap("StoreSceneButton"));
    ASSERT_TRUE(player.WaitFor("TabBar"));
    player.Step(90);
    check("store");
    player.Back();
    ASSERT_TRUE(player.StepUntil(
        [&] { return player.OnScreen(kMainSceneNode) && player.Find("TabBar") == nullptr; }));
    player.Step(40);
}

// The pause dialog opened from the main screen's speed buttons, checked, and closed.
inline void OpenPauseAndClose(Player& player, const std::function<void(const std::string&)>& check)
{
    kiln::Node* group = player.Find("PauseButtonGroup");
    ASSERT_NE(group, nullptr);
    std::vector<kiln::Node*> buttons;
    (void)QethGames::Kiln::FindNodes(group, "Button", buttons);
    ASSERT_FALSE(buttons.empty());
    // The first is the pause's.
    ASSERT_TRUE(player.Tap(buttons.front()));
    ASSERT_TRUE(player.WaitFor("PauseDialog"));
    player.Step(40);
    check("pause");
    ASSERT_TRUE(player.Tap(player.Find("CloseButton", "PauseDialog")));
    ASSERT_TRUE(player.StepUntil([&] { return player.Find("PauseDialog") == nullptr; }, 120));
    player.Step(30);
}

// A saved life in its last days continued: the last chance offered when it runs out, declined, and the
// game-over screen, each checked.
inline void PlayLastChanceToTheGameOver(Player& player, const std::function<void(const std::string&)>& check)
{
    std::vector<std::string> shots; // the visit's own pictures, not checked
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(player, &shots, kMainSceneNode, "last-days-main"));
    ASSERT_TRUE(player.WaitFor("LastChance", 10 * 60)) << "the life runs out within days";
    player.Step(30);
    check("last-chance");
    ASSERT_TRUE(player.Tap(player.Find("DeclineButton", "LastChance")));
    ASSERT_TRUE(player.WaitFor(kGameOverSceneNode, 240)) << "declined, the life ends";
    ASSERT_TRUE(player.StepUntil([&] { return player.OnScreen(kGameOverSceneNode); }, 120));
    player.Step(60); // the rest of its slide
    check("game-over");
}

} // namespace Velmora::Play::Testing
