// The first visits of the game itself, on the build's bundle with a save folder of its own: the launch
// layer, the start scene, the back key on it. Built with the game's screens (app/screens), headless
// (label `play`) and in a window (label `window`).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/platform/Image.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{
#ifdef VELMORA_PLAY_IN_WINDOW
constexpr bool kInWindow = true;
#else
constexpr bool kInWindow = false;
#endif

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
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(player->Find(kLaunchLayerNode), nullptr) << "the launch layer goes with its scene";
    for (const std::string& path : screens)
    {
        kiln::Image image;
        ASSERT_TRUE(image.initWithImageFile(path)) << path;
        EXPECT_EQ(image.getWidth(), 1242);
        EXPECT_EQ(image.getHeight(), 2688);
    }
}

} // namespace
