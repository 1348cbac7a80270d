// The wishes page in the game itself: from the main screen of a new game its button opens the page, which
// lists the character's current wishes with their debuffs and closes the list with the notice; the back
// button returns to the main screen. Each screen is written to the build's screens folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/platform/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/ScreenCheck.h"
#include "tests/play/ScreenReport.h"

namespace
{

bool WishesBundleReady()
{
    return std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                   "Scenes/WishesScene/Layer.ksb");
}

Velmora::Play::PlayerOptions WishesOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}

std::string TextOf(const Velmora::Play::Player& player, const char* name, const char* within)
{
    return Velmora::Play::Player::Text(player.Find(name, within));
}

// The contrast of the label's text colour against the median of the shot's pixels within the label's box
// (mostly what lies behind its glyphs); 0 when the shot cannot be read.
double ContrastBehind(const Velmora::Play::Player& player, const std::string& shot, const char* label,
                      const char* within)
{
    const auto* text = dynamic_cast<const kiln::ui::Text*>(player.Find(label, within));
    kiln::Image image;
    if (text == nullptr || !image.initWithImageFile(shot) || image.getWidth() <= 0)
        return 0;
    const int channels = image.hasAlpha() ? 4 : 3;
    const float scale = static_cast<float>(image.getWidth()) / player.GetScene()->getContentSize().width;
    const kiln::Vec2 low = text->convertToWorldSpace(kiln::Vec2(0, 0));
    const kiln::Vec2 high =
        text->convertToWorldSpace(kiln::Vec2(text->getContentSize().width, text->getContentSize().height));
    std::vector<int> r;
    std::vector<int> g;
    std::vector<int> b;
    for (int y = std::max(0, static_cast<int>(image.getHeight() - high.y * scale));
         y < std::min(image.getHeight(), static_cast<int>(image.getHeight() - low.y * scale)); ++y)
        for (int x = std::max(0, static_cast<int>(low.x * scale));
             x < std::min(image.getWidth(), static_cast<int>(high.x * scale)); ++x)
        {
            const unsigned char* pixel =
                image.getData() + (static_cast<long long>(y) * image.getWidth() + x) * channels;
            r.push_back(pixel[0]);
            g.push_back(pixel[1]);
            b.push_back(pixel[2]);
        }
    if (r.empty())
        return 0;
    for (std::vector<int>* channel : {&r, &g, &b})
        std::nth_element(channel->begin(), channel->begin() + channel->size() / 2, channel->end());
    const unsigned char back[] = {static_cast<unsigned char>(r[r.size() / 2]),
                                  static_cast<unsigned char>(g[g.size() / 2]),
                                  static_cast<unsigned char>(b[b.size() / 2])};
    const kiln::Color4B ink = text->getTextColor();
    const unsigned char front[] = {ink.r, ink.g, ink.b};
    return Velmora::Play::Check::Contrast(back, front);
}

} // namespace

TEST(WishesVisits, ThePageListsNothingAtSeventeenAndTheHomeWishFromEighteen)
{
    if (!WishesBundleReady())
        GTEST_SKIP() << "the bundle has no wishes layouts";
    kiln::testing::TempFolder save;
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), WishesOptions(save));
    ASSERT_NE(player, nullptr);
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));
    // The collected bonus's coins fly to the balance over the screen first.
    player->Step(120);

    ASSERT_TRUE(player->Tap("WishesButton"));
    ASSERT_TRUE(player->WaitFor("WishesScene"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("Placeholder"); }, 120))
        << "a life of seventeen has no open wish and no job to lose";
    player->Step(60);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "60-wishes-none"));
    EXPECT_GE(ContrastBehind(*player, screens.back(), "MsgLabel", "Placeholder"), 3.0)
        << "the placeholder's text reads against what is behind it";
    EXPECT_EQ(player->Find("DebuffNotify"), nullptr);
    EXPECT_EQ(player->Find("EvenDebuffItem"), nullptr);
    EXPECT_EQ(TextOf(*player, "Title", "WishesScene"), "Wishes");
    ASSERT_TRUE(player->Tap(player->Find("BackButton", "WishesScene")));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("WishesButton"); }, 120));
    player->Step(60);

    // A day a frame until the eighteenth birthday, when a home of one's own is wished for.
    bool adult = false;
    for (int second = 0; second < 4000 && !adult; ++second)
    {
        player->PassSeconds(1);
        adult = Velmora::Play::Player::Text(player->Find("Age")).rfind("18", 0) == 0;
    }
    ASSERT_TRUE(adult) << Velmora::Play::Player::Text(player->Find("Age"));
    // The year's alerts wait on the main screen; they are read and closed first.
    player->Step(60);
    for (int press = 0; press < 20 && player->Find("AlertDialog") != nullptr; ++press)
    {
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "AlertDialog")));
        (void)player->StepUntil([&] { return player->Find("AlertDialog") == nullptr; }, 90);
    }
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "61-main-at-eighteen"));
    ASSERT_TRUE(player->Tap("WishesButton"));
    ASSERT_TRUE(player->WaitFor("WishesScene"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("DebuffNotify"); }, 120))
        << "the notice closes the list of wishes";
    player->Step(60);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "62-wishes-home"));
    EXPECT_GE(ContrastBehind(*player, screens.back(), "MsgLabel", "DebuffNotify"), 3.0)
        << "the notice's text reads against what is behind it";
    EXPECT_EQ(player->Find("Placeholder"), nullptr);
    EXPECT_EQ(player->Find("JobItem"), nullptr) << "no job is held, so none can be lost";
    // Without a warning the first wish stands at index 0, on the even layout.
    EXPECT_EQ(TextOf(*player, "MsgLabel", "EvenDebuffItem"), "I dream of a better home.");
    const std::string value = TextOf(*player, "ValueLabel", "EvenDebuffItem");
    EXPECT_TRUE(value.size() > 1 && value[0] == 'x') << value;

    ASSERT_TRUE(player->Tap(player->Find("BackButton", "WishesScene")));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("WishesButton"); }, 120))
        << "back on the main screen";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "63-main-after-the-wishes"));
}
