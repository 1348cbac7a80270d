// The first minutes of the well-played life in the real window against the same minutes headless: each
// played in a child process of its own from an empty save folder, on the program's stepped clock, with
// the same taps, and the frame of every moment they shoot compared pixel by pixel. The window's shots go
// to <build>/screens/window/first-minutes, the headless ones to <build>/screens/first-minutes. Built
// headless (label `play`, where the window's comparison skips) and for the window (label `window`, under
// Xvfb).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "engine/platform/Image.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/FirstMinutes.h"
#include "tests/play/LifeSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/SavedGames.h"

namespace
{
using Velmora::Play::Player;
using namespace Velmora::Play::Testing;

// How far one channel of a pixel may be from the other frame's: a step, where the two paths round a
// blend differently.
constexpr int kRoundingStep = 1;

// How two frames of the same size differ.
struct FrameDifference
{
    // Pixels with a channel a step apart, and pixels further apart than that.
    long long rounded = 0;
    long long differing = 0;
    // The box holding the differing pixels (columns and rows, inclusive); meaningless without any.
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

// Compares two frames of `width` x `height` pixels of `channels` bytes each, rows one after the other.
FrameDifference CompareFrames(const unsigned char* one, const unsigned char* other, int width, int height,
                              int channels)
{
    FrameDifference difference;
    difference.left = width;
    difference.top = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const long long at = (static_cast<long long>(y) * width + x) * channels;
            int furthest = 0;
            for (int channel = 0; channel < channels; ++channel)
                furthest = std::max(furthest, std::abs(one[at + channel] - other[at + channel]));
            if (furthest == 0)
                continue;
            if (furthest <= kRoundingStep)
            {
                ++difference.rounded;
                continue;
            }
            ++difference.differing;
            difference.left = std::min(difference.left, x);
            difference.top = std::min(difference.top, y);
            difference.right = std::max(difference.right, x);
            difference.bottom = std::max(difference.bottom, y);
        }
    return difference;
}

std::string Describe(const FrameDifference& difference)
{
    std::ostringstream text;
    text << difference.differing << " pixels differ by more than a step";
    if (difference.differing > 0)
        text << " (columns " << difference.left << "-" << difference.right << ", rows " << difference.top
             << "-" << difference.bottom << ")";
    text << ", " << difference.rounded << " by a step";
    return text.str();
}

// A table of small frames: the verdict on each change of the other one.
TEST(FirstMinutesWindow, FramesAreComparedChannelByChannelWithinARoundingStep)
{
    constexpr int kWidth = 3;
    constexpr int kHeight = 2;
    constexpr int kChannels = 4;
    struct Case
    {
        const char* name;
        // Changes of the other frame: byte index and amount.
        std::vector<std::pair<int, int>> changes;
        long long rounded;
        long long differing;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"equal", {}, 0, 0, 3, 2, -1, -1},
        {"a step up and a step down", {{0, 1}, {9, -1}}, 2, 0, 3, 2, -1, -1},
        {"two steps on one channel", {{14, 2}}, 0, 1, 0, 1, 0, 1},
        {"alpha far off", {{7, -200}}, 0, 1, 1, 0, 1, 0},
        {"a step and far off in one pixel", {{20, 1}, {21, 9}}, 0, 1, 2, 1, 2, 1},
        {"far off at two corners", {{0, 50}, {23, -50}}, 0, 2, 0, 0, 2, 1},
    };
    std::vector<unsigned char> one(kWidth * kHeight * kChannels);
    for (std::size_t i = 0; i < one.size(); ++i)
        one[i] = static_cast<unsigned char>(100 + i);
    for (const Case& test : cases)
    {
        std::vector<unsigned char> other = one;
        for (const auto& [index, amount] : test.changes)
            other[static_cast<std::size_t>(index)] = static_cast<unsigned char>(other[index] + amount);
        const FrameDifference difference =
            CompareFrames(one.data(), other.data(), kWidth, kHeight, kChannels);
        EXPECT_EQ(difference.rounded, test.rounded) << test.name;
        EXPECT_EQ(difference.differing, test.differing) << test.name;
        if (test.differing > 0)
        {
            EXPECT_EQ(difference.left, test.left) << test.name;
            EXPECT_EQ(difference.top, test.top) << test.name;
            EXPECT_EQ(difference.right, test.right) << test.name;
            EXPECT_EQ(difference.bottom, test.bottom) << test.name;
        }
    }
}

// Where the first minutes' shots go, played in the window or headless.
std::string ShotsFolder(bool window)
{
    return std::string(VELMORA_SCREENS_DIR) + (window ? "/window/first-minutes" : "/first-minutes");
}

// The names of the PNG files in the folder, sorted.
std::vector<std::string> Shots(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The first minutes played from an empty save folder in a child process, their shots in the folder of
// the window or the headless path (emptied first); whether they passed.
bool PlayTheFirstMinutes(bool window)
{
    const std::string shots = ShotsFolder(window);
    std::error_code error;
    std::filesystem::remove_all(shots, error);
    kiln::testing::TempFolder save;
    const PartOutcome outcome = PlayPart(
        [&](Moment&)
        {
            Velmora::Play::PlayerOptions options = FirstMinutesOptions(VisitOptions(save.path()));
            options.window = window;
            options.screens = shots;
            std::unique_ptr<Player> player = Player::Start(GameScreens(), options);
            ASSERT_NE(player, nullptr);
            ASSERT_EQ(player->GetProgram().GetWindow() != nullptr, window) << "the frames' path";
            std::vector<std::string> screens;
            ASSERT_NO_FATAL_FAILURE(PlayFirstMinutes(*player, screens));
            ExpectPhoneScreens(screens);
        });
    return outcome.passed;
}

// The same minutes, in the window and headless, shoot the same frames: equal pixels, or a channel a
// step apart where the paths round differently.
TEST(FirstMinutesWindow, TheWindowsFramesOfTheFirstMinutesEqualTheHeadlessOnes)
{
    if (!kInWindow)
        GTEST_SKIP() << "played in the window binary, under Xvfb";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/MainScene/Layer.ksb"))
        GTEST_SKIP() << "the bundle has no main layout";
    ASSERT_TRUE(PlayTheFirstMinutes(false)) << "headless";
    ASSERT_TRUE(PlayTheFirstMinutes(true)) << "in the window";

    const std::vector<std::string> moments = Shots(ShotsFolder(false));
    EXPECT_EQ(Shots(ShotsFolder(true)), moments) << "the same moments are shot";
    ASSERT_GE(moments.size(), 5u);
    for (const std::string& moment : moments)
    {
        kiln::Image headless;
        kiln::Image window;
        ASSERT_TRUE(headless.initWithImageFile(ShotsFolder(false) + "/" + moment)) << moment;
        ASSERT_TRUE(window.initWithImageFile(ShotsFolder(true) + "/" + moment)) << moment;
        ASSERT_EQ(window.getWidth(), headless.getWidth()) << moment;
        ASSERT_EQ(window.getHeight(), headless.getHeight()) << moment;
        ASSERT_EQ(window.getBitsPerPixel(), headless.getBitsPerPixel()) << moment;
        ASSERT_EQ(window.getDataLen(), headless.getDataLen()) << moment;
        const FrameDifference difference =
            CompareFrames(headless.getData(), window.getData(), headless.getWidth(), headless.getHeight(),
                          headless.getBitsPerPixel() / 8);
        EXPECT_EQ(difference.differing, 0) << moment << ": " << Describe(difference);
    }
}

} // namespace
