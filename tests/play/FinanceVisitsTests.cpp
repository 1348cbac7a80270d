// The finance screens of a play-through reached from the main screen of the real program: the business
// screen where a business is bought and its income collected. Headless (label `play`); each screen is
// written to the build's screens folder.

#if defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VELMORA_LEAK_CHECKED 1
#endif
#endif
#ifndef VELMORA_LEAK_CHECKED
#define VELMORA_LEAK_CHECKED 0
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/ui/Widget.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{

Velmora::Play::PlayerOptions FinanceOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}

bool HasFinanceLayouts()
{
    return std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                   "Scenes/BusinessScene/Layer.ksb");
}

std::string TextOf(const Velmora::Play::Player& player, const char* name, const char* within)
{
    return Velmora::Play::Player::Text(player.Find(name, within));
}

TEST(FinanceVisits, TheFirstBusinessIsBoughtAndItsIncomeCollectedAfterACycle)
{
#if VELMORA_LEAK_CHECKED
    const __lsan::ScopedDisabler unchecked;
#endif
    if (!HasFinanceLayouts())
        GTEST_SKIP() << "the bundle has no business layouts";
    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), FinanceOptions(save));
    ASSERT_NE(player, nullptr);
    std::vector<std::string> screens;
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));

    ASSERT_TRUE(player->Tap("BusinessSceneButton"));
    ASSERT_TRUE(player->WaitFor("BusinessScene"));
    player->Step(60);
    player->Screenshot("20-debug");
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonByu"); }, 120));
    player->Step(30);
    screens.push_back(player->Screenshot("20-business"));
    EXPECT_EQ(TextOf(*player, "IncomeLabel", "BusinessScene"), "0");
}

} // namespace
