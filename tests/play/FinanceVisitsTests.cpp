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

#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The coins the screen's balance label shows ("1.05K" is 1050); -1 without a number.
double Coins(const Velmora::Play::Player& player)
{
    const std::string text = Velmora::Play::Player::Text(player.Find("Balance", "BusinessScene"));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return -1.0;
    const std::string suffix(end);
    return suffix == "K" ? value * 1e3 : suffix == "M" ? value * 1e6 : value;
}

// Days pass a frame each until `done` holds; false when it still does not after `days`.
bool PassDaysUntil(Velmora::Play::Player& player, const std::function<bool()>& done, int days)
{
    for (int day = 0; day < days; ++day)
    {
        if (done())
            return true;
        player.PassSeconds(1);
    }
    return done();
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
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonByu"); }, 120));
    player->Step(30);
    screens.push_back(player->Screenshot("20-business"));
    EXPECT_EQ(TextOf(*player, "IncomeLabel", "BusinessScene"), "0") << "nothing is owned yet";
    EXPECT_EQ(TextOf(*player, "Description", "BusinessItem"), "Lemonade stand");

    // The first business costs nothing; once bought its cycle runs and the next one waits.
    const double before = Coins(*player);
    ASSERT_GT(before, 0.0);
    ASSERT_TRUE(player->Tap("ButtonByu"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ProgressBar"); }, 60));
    EXPECT_EQ(TextOf(*player, "IncomeLabel", "BusinessScene"), "50");
    EXPECT_EQ(Coins(*player), before);
    player->PassSeconds(5);
    player->Step(2);
    screens.push_back(player->Screenshot("21-business-bought"));

    // A cycle of thirty days fills the income; collecting it adds the month's income to the coins.
    ASSERT_TRUE(PassDaysUntil(
        *player, [&] { return player->OnScreen("ButtonConsume"); }, 32))
        << "the cycle completes within a month";
    player->Step(2);
    screens.push_back(player->Screenshot("22-business-cycle-done"));
    const double full = Coins(*player);
    ASSERT_TRUE(player->Tap("ButtonConsume"));
    player->Step(2);
    EXPECT_GT(Coins(*player), full) << "the month's income of the lemonade stand is paid";
    EXPECT_EQ(player->Find("ButtonConsume"), nullptr) << "a new cycle starts";
    player->Step(30);
    screens.push_back(player->Screenshot("23-business-collected"));
}

} // namespace
