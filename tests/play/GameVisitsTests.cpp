// The first visits of the game itself, on the build's bundle with a save folder of its own: the launch
// layer, the start scene, the back key on it, and a confirm dialog over it that the back key closes. Built
// with the game's screens (app/screens), headless (label `play`) and in a window (label `window`).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "engine/platform/Image.h"
#include "game/RootWidget.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{
#ifdef VELMORA_PLAY_IN_WINDOW
constexpr bool kInWindow = true;
#else
constexpr bool kInWindow = false;
#endif

// The application's root among the running scene's children.
Velmora::RootWidget* FindRoot(kiln::Node* scene)
{
    if (scene == nullptr)
        return nullptr;
    for (kiln::Node* child : scene->getChildren())
        if (auto* root = dynamic_cast<Velmora::RootWidget*>(child))
            return root;
    return nullptr;
}

TEST(GameVisits, LaunchLayerThenStartSceneWhichTheBackKeyLeavesInPlace)
{
    kiln::testing::TempFolder save;
    Velmora::Play::PlayerOptions options;
    options.window = kInWindow;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "");
    std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(GameScreens(), options);
    ASSERT_NE(player, nullptr);

    std::vector<std::string> screens;
    ASSERT_TRUE(Velmora::Play::PlayFirstVisits(*player, &screens));
    // The launch layer may be gone within the first frame; the start screen is always visited.
    ASSERT_GE(screens.size(), 1u);
    ASSERT_LE(screens.size(), 2u);
    EXPECT_NE(screens.back().find("02-start.png"), std::string::npos);
    EXPECT_EQ(player->Find(kLaunchLayerNode), nullptr) << "the launch layer goes with its scene";
    for (const std::string& path : screens)
    {
        kiln::Image image;
        ASSERT_TRUE(image.initWithImageFile(path)) << path;
        EXPECT_EQ(image.getWidth(), 1242);
        EXPECT_EQ(image.getHeight(), 2688);
    }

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
    const std::string dialog = player->Screenshot("confirm-dialog");
    EXPECT_FALSE(dialog.empty());
    player->Back();
    ASSERT_TRUE(player->StepUntil([&] { return scenes->presenter->GetOpenDialogs().empty(); }));
    EXPECT_TRUE(answered);
    EXPECT_NE(answer, std::optional<bool>(true)) << "the back key never accepts";
    EXPECT_EQ(scenes->stack->GetSize(), 1u);
    EXPECT_NE(player->Find(kStartSceneNode), nullptr);
}

} // namespace
