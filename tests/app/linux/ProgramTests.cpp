// The program's run headless on surfaceless EGL: a red launch layer that completes itself a few frames
// in, then a blue root; the screenshot is the frame the options name.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/linux/Program.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "platform/filesystem/Bundle.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TimeZone.h"
#include "platform/http/Http.h"
#include "tests/app/linux/AppShellTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle.write("Info.plist", velmora::test::kInfoPlist);
        platform::filesystem::setResourceRoot(bundle.path());
        platform::filesystem::setDocumentsDirectory(bundle / "Documents");
        kiln::FileUtils::destroyInstance();
        screens.launchLayer = [this](const kiln::Vec2& size, std::function<void()> completion) -> kiln::Node*
        {
            launchSize = size;
            kiln::LayerColor* layer = kiln::LayerColor::create(kiln::Color4B(255, 0, 0, 255), size.x, size.y);
            // Done after three frames, as the launch layer is once its textures have loaded.
            layer->scheduleOnce([done = std::move(completion)](float) { done(); }, 2.5f / 60.f, "loaded");
            return layer;
        };
        screens.rootWidget = []() -> kiln::Node*
        {
            const kiln::Size visible = kiln::Director::getInstance()->getVisibleSize();
            return kiln::LayerColor::create(kiln::Color4B(0, 0, 255, 255), visible.width, visible.height);
        };
    }

    void TearDown() override
    {
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        platform::foundation::setMainBundle({});
        platform::filesystem::setResourceRoot("");
        platform::filesystem::setDocumentsDirectory("");
        kiln::FileUtils::destroyInstance();
    }

    // The options of a headless run of `frames` frames on a 207 x 448 point screen at scale 1: a quarter
    // of the design's 828 points to the pixel.
    ProgramOptions headless(int frames, const std::string& screenshot = {}) const
    {
        ProgramOptions options;
        options.width = 207;
        options.height = 448;
        options.scale = 1.0;
        options.headless = true;
        options.frames = frames;
        options.screenshot = screenshot.empty() ? std::string() : bundle / screenshot;
        return options;
    }

    // The colour in the middle of a PNG file written by the run, its size and whether every pixel has it.
    struct Picture
    {
        int width = 0, height = 0;
        unsigned char r = 0, g = 0, b = 0, a = 0;
        bool uniform = false;
    };
    static Picture middleOf(const std::string& path)
    {
        Picture picture;
        kiln::Image image;
        if (!image.initWithImageFile(path) || image.getPixelFormat() != kiln::backend::PixelFormat::RGBA8)
            return picture;
        picture.width = image.getWidth();
        picture.height = image.getHeight();
        const unsigned char* pixel =
            image.getData() +
            (static_cast<std::size_t>(picture.height / 2) * picture.width + picture.width / 2) * 4;
        picture.r = pixel[0];
        picture.g = pixel[1];
        picture.b = pixel[2];
        picture.a = pixel[3];
        const unsigned char* end =
            image.getData() + static_cast<std::size_t>(picture.width) * picture.height * 4;
        picture.uniform = true;
        for (const unsigned char* p = image.getData(); p != end; p += 4)
            picture.uniform = picture.uniform && std::equal(p, p + 4, pixel);
        return picture;
    }

    kiln::testing::TempFolder bundle;
    AppDelegate::Screens screens;
    kiln::Vec2 launchSize;
};

TEST_F(ProgramTest, TheFirstFrameShowsTheLaunchLayerAndLaterOnesTheRoot)
{
    ASSERT_EQ(RunProgram(headless(1, "first.png"), screens), 0);
    const Picture first = middleOf(bundle / "first.png");
    EXPECT_EQ(first.width, 207);
    EXPECT_EQ(first.height, 448);
    EXPECT_EQ((std::array<int, 4>{first.r, first.g, first.b, first.a}), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_TRUE(first.uniform);
    EXPECT_EQ(launchSize, kiln::Vec2(828, 1792));

    ASSERT_EQ(RunProgram(headless(8, "later.png"), screens), 0);
    const Picture later = middleOf(bundle / "later.png");
    EXPECT_EQ((std::array<int, 4>{later.r, later.g, later.b, later.a}), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_TRUE(later.uniform);
}

TEST_F(ProgramTest, TheBundlesInformationIsReadAtStart)
{
    ASSERT_EQ(RunProgram(headless(1), screens), 0);
    EXPECT_EQ(platform::foundation::mainBundleObjectForInfoDictionaryKey("RemoteTimerURL"), "local:clock");
}

TEST_F(ProgramTest, FailuresEndTheRunWithStatusOne)
{
    kiln::ScopedLogCapture log;
    screens.rootWidget = [] { return static_cast<kiln::Node*>(nullptr); };
    EXPECT_EQ(RunProgram(headless(8), screens), 1);
    EXPECT_TRUE(log.contains("LAUNCH: the application's root could not be built; the program ends"));

    // A screenshot into a folder that does not exist.
    AppDelegate::Screens drawn;
    drawn.rootWidget = [] { return static_cast<kiln::Node*>(kiln::Node::create()); };
    EXPECT_EQ(RunProgram(headless(2, "missing/shot.png"), drawn), 1);
    EXPECT_TRUE(log.contains("missing/shot.png\" cannot be opened for writing"));

    // Without an information dictionary the program runs on, every key absent.
    std::filesystem::remove(bundle / "Info.plist");
    EXPECT_EQ(RunProgram(headless(1), drawn), 0);
    EXPECT_TRUE(log.contains("VELMORA: the bundle's information dictionary could not be read"));
    EXPECT_FALSE(platform::foundation::mainBundleObjectForInfoDictionaryKey("RemoteTimerURL"));
}

// Sets a variable of the environment (null: unsets it) until the end of the scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            saved_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST_F(ProgramTest, AWindowWithoutADisplayEndsTheRunBeforeTheEngineStarts)
{
    const struct
    {
        const char* display;
        const char* wayland;
    } cases[] = {{nullptr, nullptr}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases)
    {
        const ScopedVariable display("DISPLAY", c.display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        kiln::ScopedLogCapture log;
        ProgramOptions window = headless(1);
        window.headless = false;
        EXPECT_EQ(RunProgram(window, screens), 1);
        EXPECT_TRUE(
            log.contains("VELMORA: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; --headless "
                         "--frames N runs without a window"));
        EXPECT_EQ(launchSize, kiln::Vec2()) << "nothing of the game was launched";

        // Headless needs no display.
        EXPECT_EQ(RunProgram(headless(1), screens), 0);
        EXPECT_EQ(launchSize, kiln::Vec2(828, 1792));
        launchSize = kiln::Vec2();
    }
}

TEST_F(ProgramTest, ASteppedRunsDateAndLocalTimeGoByItsClockFromTheRealDateOrTheOneAskedFor)
{
    const long long before = platform::foundation::systemWallClock()->seconds();
    ProgramOptions options = headless(0);
    options.frames.reset();
    std::unique_ptr<Program> program = Program::Start(options, screens, Program::Clock::Stepped);
    ASSERT_NE(program, nullptr);
    const std::shared_ptr<const platform::foundation::WallClock> date =
        platform::foundation::systemWallClock();
    const long long start = date->microseconds();
    EXPECT_GE(start / 1000000, before) << "from the real date";
    EXPECT_LE(start / 1000000, before + 60);
    // Ten turns of a game day each move the date ten seconds, whatever the time they took.
    for (int turn = 0; turn < 10; ++turn)
        program->Turn(1.0);
    EXPECT_EQ(date->microseconds() - start, 10000000);
    EXPECT_NEAR(platform::http::localClockSeconds(), static_cast<double>(date->microseconds()) / 1e6, 1e-3)
        << "the local time server answers the same date";
    program->Turn();
    EXPECT_EQ(date->microseconds() - start, 10000000 + 1000000 / 60);

    program.reset();
    // Ended, the program leaves the system's date in place; a clock kept past the end stands still.
    const long long kept = date->microseconds();
    EXPECT_NE(platform::foundation::systemWallClock(), date);
    EXPECT_EQ(date->microseconds(), kept);
    EXPECT_NEAR(platform::http::localClockSeconds(),
                static_cast<double>(platform::foundation::systemWallClock()->microseconds()) / 1e6, 5.0);

    // A date asked for is where the next one starts.
    options.date = 1'000'000'000'250'000;
    program = Program::Start(options, screens, Program::Clock::Stepped);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(platform::foundation::systemWallClock()->microseconds(), *options.date);
    program->Turn(2.0);
    EXPECT_EQ(platform::foundation::systemWallClock()->microseconds(), *options.date + 2000000);
}

} // namespace
