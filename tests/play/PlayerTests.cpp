// The scripted player over screens of its own: a black launch layer done on its third frame, then a grey
// root with a green button that counts its taps into a text, a hidden button, a button off the screen and
// a blue mark under the start scene's name. Built twice: headless (label `play`) and in a window (label
// `window`).

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PreferredLanguages.h"
#include "platform/foundation/TimeZone.h"
#include "platform/uikit/ApplicationMain.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{
using Velmora::Play::Player;

// With VELMORA_PLAY_IN_WINDOW set (the `window` label) these tests play in an SDL window.
const bool kInWindow = std::getenv("VELMORA_PLAY_IN_WINDOW") != nullptr;
const char* const kScreenshot = kInWindow ? "player-harness-window" : "player-harness";

struct Counts
{
    int taps = 0;
    int backs = 0;
};

// A touchable widget of the given size and colour whose middle is at `middle` (design points).
kiln::ui::Widget* MakeButton(const std::string& name, const kiln::Vec2& middle, const kiln::Color4B& colour)
{
    kiln::ui::Widget* button = kiln::ui::Widget::create();
    button->setName(name);
    button->setTouchEnabled(true);
    button->setContentSize(kiln::Size(300, 150));
    button->setPosition(middle);
    button->addChild(kiln::LayerColor::create(colour, 300, 150));
    return button;
}

// The launch layer is done `launchSeconds` after its first frame; with `consent` the root opens a white
// consent dialog over its top third that fades in over half a second and out over a quarter, removed by
// its continue button.
AppDelegate::Screens TestScreens(Counts* counts, float launchSeconds = 2.5f / 60.f, bool consent = false)
{
    AppDelegate::Screens screens;
    screens.launchLayer = [launchSeconds](const kiln::Vec2& size,
                                          std::function<void()> completion) -> kiln::Node*
    {
        kiln::LayerColor* layer = kiln::LayerColor::create(kiln::Color4B(0, 0, 0, 255), size.x, size.y);
        layer->setName(kLaunchLayerNode);
        layer->scheduleOnce([done = std::move(completion)](float) { done(); }, launchSeconds, "loaded");
        return layer;
    };
    screens.rootWidget = [counts, consent]() -> kiln::Node*
    {
        const kiln::Size visible = kiln::Director::getInstance()->getVisibleSize();
        kiln::LayerColor* root =
            kiln::LayerColor::create(kiln::Color4B(128, 128, 128, 255), visible.width, visible.height);
        root->setName("Root");
        kiln::ui::Text* count = kiln::ui::Text::create("0", "Fonts/RobotoCondensed-Regular.ttf", 48);
        count->setName("Count");
        count->setPosition(kiln::Vec2(414, 1200));
        root->addChild(count);
        kiln::ui::Widget* tapMe = MakeButton("TapMe", kiln::Vec2(414, 875), kiln::Color4B(0, 255, 0, 255));
        tapMe->addClickEventListener([counts, count](kiln::Ref*)
                                     { count->setString(std::to_string(++counts->taps)); });
        root->addChild(tapMe);
        kiln::ui::Widget* hidden = MakeButton("Hidden", kiln::Vec2(414, 400), kiln::Color4B(255, 0, 0, 255));
        hidden->setVisible(false);
        root->addChild(hidden);
        root->addChild(MakeButton("Outside", kiln::Vec2(414, 5000), kiln::Color4B(255, 0, 0, 255)));
        root->addChild(MakeButton(kStartSceneNode, kiln::Vec2(150, 150), kiln::Color4B(0, 0, 255, 255)));
        if (consent)
        {
            // 400 x 300 points from (214, 1300); its button in its lower part.
            kiln::LayerColor* dialog = kiln::LayerColor::create(kiln::Color4B(255, 255, 255, 255), 400, 300);
            dialog->setName(kConsentDialogNode);
            dialog->setPosition(kiln::Vec2(214, 1300));
            dialog->setCascadeOpacityEnabled(true);
            kiln::ui::Widget* accept =
                MakeButton("ContinueButton", kiln::Vec2(200, 60), kiln::Color4B(255, 255, 255, 255));
            accept->addClickEventListener(
                [dialog](kiln::Ref*)
                {
                    dialog->runAction(kiln::Sequence::create(kiln::FadeOut::create(0.25f),
                                                             kiln::RemoveSelf::create(), nullptr));
                });
            dialog->addChild(accept);
            dialog->setOpacity(0);
            dialog->runAction(kiln::FadeIn::create(0.5f));
            root->addChild(dialog);
        }
        return root;
    };
    return screens;
}

class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::foundation::NotificationCenter::defaultCenter().addObserver(
            this, std::string(platform::uikit::UIApplicationBackRequestNotification),
            [this] { ++counts.backs; });
        player = Player::Start(TestScreens(&counts), Options());
        ASSERT_NE(player, nullptr);
    }
    Velmora::Play::PlayerOptions Options() const
    {
        Velmora::Play::PlayerOptions options;
        options.window = kInWindow;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = save.path() + "/screens"; // tests run side by side: each writes its own
        return options;
    }
    void TearDown() override
    {
        player.reset();
        platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
    }

    kiln::testing::TempFolder save;
    Counts counts;
    std::unique_ptr<Player> player;
};

std::array<int, 4> PixelAt(const kiln::Image& image, int x, int y)
{
    const unsigned char* pixel = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST_F(PlayerTest, FindsTapsPressesBackAndReadsTheScreenTheProgramShows)
{
    ASSERT_TRUE(player->WaitFor(kLaunchLayerNode, 1));
    EXPECT_EQ(player->Find("TapMe"), nullptr);
    ASSERT_TRUE(player->WaitFor("TapMe", 10));
    EXPECT_EQ(player->Find(kLaunchLayerNode), nullptr);
    EXPECT_EQ(player->Find("Hidden"), nullptr) << "hidden nodes are not found";
    EXPECT_EQ(Player::Text(player->Find("Count")), "0");

    ASSERT_TRUE(player->Tap("TapMe"));
    EXPECT_EQ(Player::Text(player->Find("Count")), "1");
    ASSERT_TRUE(player->Tap("TapMe"));
    EXPECT_EQ(counts.taps, 2);
    EXPECT_EQ(Player::Text(player->Find("Count")), "2");

    const std::string path = player->Screenshot(kScreenshot);
    ASSERT_FALSE(path.empty());
    kiln::Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    ASSERT_EQ(image.getPixelFormat(), kiln::backend::PixelFormat::RGBA8);
    EXPECT_EQ(image.getWidth(), 1242);
    EXPECT_EQ(image.getHeight(), 2688);
    // 1.5 pixels a point: the button's middle (414, 875) is 917 points from the top, its sides 150 and
    // 75 points away.
    EXPECT_EQ(PixelAt(image, 621, 1375), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(image, 621 - 220, 1375 + 110), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(image, 621 - 230, 1375), (std::array<int, 4>{128, 128, 128, 255}));
    EXPECT_EQ(PixelAt(image, 621, 1375 - 115), (std::array<int, 4>{128, 128, 128, 255}));
    EXPECT_EQ(PixelAt(image, 10, 10), (std::array<int, 4>{128, 128, 128, 255}));

    // The back key posts the back request once a press.
    player->Back();
    player->Back();
    EXPECT_EQ(counts.backs, 2);
}

// A process opens one window: the `window` label runs the test above and the last one only.
TEST_F(PlayerTest, TheFirstVisitsSessionWritesTheLaunchAndStartScreens)
{
    std::vector<std::string> screens;
    ASSERT_TRUE(Velmora::Play::PlayFirstVisits(*player, &screens));
    ASSERT_EQ(screens.size(), 2u) << "no consent dialog here";
    EXPECT_EQ(screens[0], save.path() + "/screens/01-launch.png");
    EXPECT_EQ(screens[1], save.path() + "/screens/03-start.png");
    EXPECT_EQ(counts.backs, 1) << "the session ends with the back key";
    kiln::Image launch;
    ASSERT_TRUE(launch.initWithImageFile(screens[0]));
    EXPECT_EQ(PixelAt(launch, 621, 1344), (std::array<int, 4>{0, 0, 0, 255}));
    kiln::Image start;
    ASSERT_TRUE(start.initWithImageFile(screens[1]));
    // The blue mark's middle (150, 150): 225 pixels from the left and from the bottom.
    EXPECT_EQ(PixelAt(start, 225, 2688 - 225), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(start, 10, 10), (std::array<int, 4>{128, 128, 128, 255}));
}

// As the game's: the launch layer goes in the frame after its first, and the consent dialog fades in over
// the start screen. Each picture shows its screen once it has stopped moving: the launch layer, the dialog
// whole, the start screen without it.
TEST_F(PlayerTest, EachFirstVisitPictureShowsItsScreenOnceItStoppedMoving)
{
    player.reset();
    player = Player::Start(TestScreens(&counts, 0.5f / 60.f, true), Options());
    ASSERT_NE(player, nullptr);
    std::vector<std::string> screens;
    ASSERT_TRUE(Velmora::Play::PlayFirstVisits(*player, &screens));
    const std::string folder = save.path() + "/screens/";
    ASSERT_EQ(screens, (std::vector<std::string>{folder + "01-launch.png", folder + "02-consent.png",
                                                 folder + "03-start.png"}));
    EXPECT_EQ(player->Find(kConsentDialogNode), nullptr) << "closed by its continue button";
    // 1.5 pixels a point: the dialog's upper part (414, 1550) is 363 pixels from the top.
    const std::array<int, 4> black{0, 0, 0, 255};
    const std::array<int, 4> white{255, 255, 255, 255};
    const std::array<int, 4> grey{128, 128, 128, 255};
    const struct
    {
        const char* picture;
        std::array<int, 4> dialog;
        std::array<int, 4> corner;
    } cases[] = {
        {"01-launch", black, black},
        {"02-consent", white, grey},
        {"03-start", grey, grey},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].picture);
        kiln::Image image;
        ASSERT_TRUE(image.initWithImageFile(screens[i]));
        EXPECT_EQ(PixelAt(image, 621, 363), cases[i].dialog);
        EXPECT_EQ(PixelAt(image, 10, 10), cases[i].corner);
    }
}

TEST_F(PlayerTest, TheSessionStopsAtAScreenThatNeverComes)
{
    player.reset();
    AppDelegate::Screens screens = TestScreens(&counts);
    screens.launchLayer = [](const kiln::Vec2& size, std::function<void()>) -> kiln::Node*
    {
        kiln::LayerColor* layer = kiln::LayerColor::create(kiln::Color4B(0, 0, 0, 255), size.x, size.y);
        layer->setName(kLaunchLayerNode);
        return layer; // never done
    };
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = save.path() + "/screens";
    player = Player::Start(std::move(screens), options);
    ASSERT_NE(player, nullptr);
    kiln::ScopedLogCapture log;
    std::vector<std::string> written;
    EXPECT_FALSE(Velmora::Play::PlayFirstVisits(*player, &written, 20));
    EXPECT_TRUE(log.contains("PLAY: NewGameButton is not shown after 20 frames"));
    EXPECT_EQ(written, std::vector<std::string>{save.path() + "/screens/01-launch.png"});
}

TEST_F(PlayerTest, WhatCannotBeTouchedOrIsNotShownIsLoggedAndRefused)
{
    ASSERT_TRUE(player->WaitFor("TapMe", 10));
    kiln::ScopedLogCapture log;
    EXPECT_FALSE(player->Tap("Missing"));
    EXPECT_TRUE(log.contains("PLAY: tap: no Missing is shown"));
    EXPECT_FALSE(player->Tap("Outside"));
    EXPECT_TRUE(log.contains("PLAY: tap: the middle of Outside is off the screen"));
    kiln::Node* hidden = player->GetScene()->getChildByName("Root")->getChildByName("Hidden");
    EXPECT_FALSE(player->Tap(hidden));
    EXPECT_TRUE(log.contains("PLAY: tap: Hidden is hidden"));
    EXPECT_FALSE(player->WaitFor("Missing", 3));
    EXPECT_TRUE(log.contains("PLAY: Missing is not shown after 3 frames"));
    EXPECT_EQ(counts.taps, 0);
}

// The device's date: today, at least five hours from midnight both locally and in UTC whatever the hour
// the test runs at, and on from where the last program left it when the next starts.
TEST_F(PlayerTest, TheDevicesDateIsTodayFarFromMidnightAndGoesOnFromOneProgramToTheNext)
{
    const auto zone = platform::foundation::systemTimeZone();
    const long long date = platform::foundation::systemWallClock()->seconds();
    EXPECT_EQ(Player::DeviceSeconds() / 60, date / 60);
    const std::tm local = zone->toLocal(date);
    const long long localSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    const long long utcSeconds = date % 86400;
    for (const long long ofDay : {localSeconds, utcSeconds})
    {
        EXPECT_GE(ofDay, 5 * 3600);
        EXPECT_LE(ofDay, 19 * 3600);
    }
    // The process began today, or at worst just before midnight.
    const long long real = std::time(nullptr);
    bool today = false;
    for (const long long moment : {real, real - 600})
    {
        const std::tm day = zone->toLocal(moment);
        today = today || (day.tm_year == local.tm_year && day.tm_yday == local.tm_yday);
    }
    EXPECT_TRUE(today) << "the date's day is the real one";

    // Two hours of device time in one turn, then a new program: it starts after them.
    player->GetProgram().Turn(7200.0);
    const long long left = platform::foundation::systemWallClock()->seconds();
    EXPECT_GE(left, date + 7200);
    player.reset();
    player = Player::Start(TestScreens(&counts), Options());
    ASSERT_NE(player, nullptr);
    EXPECT_GE(platform::foundation::systemWallClock()->seconds(), left);
    EXPECT_GE(Player::DeviceSeconds(), left);
}

} // namespace

namespace
{
// A player given a language starts the program on a phone that prefers it, and gives the phone back to the
// environment's languages when it goes.
TEST_F(PlayerTest, ThePhonesPreferredLanguageIsTheOptionsWhileThePlayerLives)
{
    const std::vector<std::string> environment = platform::foundation::preferredLanguages();
    player.reset();
    Velmora::Play::PlayerOptions options = Options();
    options.language = "th";
    player = Player::Start(TestScreens(&counts), options);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(platform::foundation::preferredLanguages(), std::vector<std::string>{"th"});
    player.reset();
    EXPECT_EQ(platform::foundation::preferredLanguages(), environment);
}
} // namespace
