// The start-up on headless OpenGL (Mesa) and the recording device: the view's size, scale and design
// resolution as pixels show them, frames stepped and run, frames read back and written as PNG, refusals,
// and the process put back as it was after the shutdown.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/startup/Startup.h"
#include "platform/filesystem/Bundle.h"
#include "platform/metal/Metal.h"
#include "platform/uiscreen/Screen.h"

namespace kiln::testing
{
namespace
{

namespace fs = std::filesystem;

// Writes the lines with which the shutdown test probes the log threshold; its tag comes back in
// front of each captured line, as in "TEST: at the threshold".
constexpr Logger logger{"TEST"};

// Holds the channels as int, so that they print as numbers and not as characters.
struct Rgba
{
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// Found by GoogleTest through the namespace of Rgba, so a failed comparison prints (255, 0, 0,
// 255) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// x from the left, y from the top (the rows of a read-back come top first).
Rgba pixelAt(const unsigned char* rgba, int width, int x, int y)
{
    // Rows follow each other without padding, four bytes a pixel: in a picture 80 wide, pixel (70,
    // 5) starts at byte (5 * 80 + 70) * 4 = 1880. Nothing checks the range here, so x and y must
    // lie inside the picture.
    const unsigned char* p = rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Rgba pixelAt(const backend::PixelBuffer& pixels, int x, int y)
{
    // Needs a buffer that holds pixels; a refused capture gives null data, so tests that may meet
    // one look at the data or the size first.
    return pixelAt(pixels.data.getBytes(), pixels.width, x, y);
}

// A scene of 40 x 30 design points: red all over, a blue quarter at the top right.
Scene* quarterScene(float width = 40, float height = 30)
{
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), width, height));
    LayerColor* quarter = LayerColor::create(Color4B(0, 0, 255, 255), width / 2, height / 2);
    // Design points count from the bottom, read-back rows from the top. At 40 x 30 the quarter's
    // origin (20, 15) therefore puts blue in columns 20 to 39 and rows 0 to 14.
    quarter->setPosition(width / 2, height / 2);
    scene->addChild(quarter);
    return scene;
}

// Gives each test a folder of its own, named after the test, so that tests run side by side do not
// meet in their files.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::path(::testing::TempDir()) /
                 ("startup-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that broke off may have left, since several tests check that a file
        // does not exist. A folder that is not there is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        // Keeps the pictures for a look when VELMORA_FRAME_DIR names a folder.
        if (const char* keep = std::getenv("VELMORA_FRAME_DIR"); keep != nullptr && *keep != '\0')
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".png")
                    fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(),
                                  fs::copy_options::overwrite_existing);
        // Comes after the copies, as it deletes the pictures too. The copying does not create the
        // folder it copies to, and a picture of the same name there is replaced.
        fs::remove_all(folder);
    }

    fs::path folder;
};

TEST_F(StartupTest, HeadlessFrameShowsTheSceneAtTheViewsScaleAndDesignResolution)
{
    struct Case
    {
        const char* name;
        ViewOptions view;
        float sceneWidth, sceneHeight;
        int pixelsWide, pixelsHigh;
    };
    // The pixels are the points times the scale, 40 x 30 at scale 2 giving 80 x 60. A design size
    // changes the layout but not the pixels: with 80 x 60 design points on 40 x 30 pixels, each
    // pixel shows 2 x 2 points.
    const Case cases[] = {
        {"points", {.kind = ViewKind::headless, .width = 40, .height = 30}, 40, 30, 40, 30},
        {"scale 2", {.kind = ViewKind::headless, .width = 40, .height = 30, .scale = 2}, 40, 30, 80, 60},
        // Twice the screen's points laid out on it: the scene of 80 x 60 fills the 40 x 30 screen.
        {"design",
         {.kind = ViewKind::headless, .width = 40, .height = 30, .designWidth = 80, .designHeight = 60},
         80,
         60,
         40,
         30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Lives for one turn of the loop. The engine has to end before the next start, which is
        // refused while another one runs.
        std::unique_ptr<Startup> engine = Startup::start({.view = c.view});
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->viewKind(), ViewKind::headless);
        ASSERT_NE(engine->view(), nullptr);
        engine->runScene(quarterScene(c.sceneWidth, c.sceneHeight));
        const backend::PixelBuffer pixels = engine->captureFrame();
        ASSERT_EQ(pixels.width, c.pixelsWide);
        ASSERT_EQ(pixels.height, c.pixelsHigh);
        const int w = pixels.width, h = pixels.height;
        // The corners are sampled one pixel in. Just the top right one is blue, so a picture
        // mirrored either way would fail.
        EXPECT_EQ(pixelAt(pixels, 1, 1), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(pixelAt(pixels, w - 2, 1), (Rgba{0, 0, 255, 255}));
        EXPECT_EQ(pixelAt(pixels, 1, h - 2), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(pixelAt(pixels, w - 2, h - 2), (Rgba{255, 0, 0, 255}));
        // The quarter's edges fall on the middle pixels.
        EXPECT_EQ(pixelAt(pixels, w / 2, h / 2 - 1), (Rgba{0, 0, 255, 255}));
        // With 40 x 30 pixels, (20, 14) is the quarter's lower left pixel; (19, 14) to its left
        // and (20, 15) below it are red already. A shift by a single pixel shows in one of the
        // three.
        EXPECT_EQ(pixelAt(pixels, w / 2 - 1, h / 2 - 1), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(pixelAt(pixels, w / 2, h / 2), (Rgba{255, 0, 0, 255}));
    }
}

TEST_F(StartupTest, CapturedFrameIsWrittenAsAPngThatDecodesToTheSamePixels)
{
    std::unique_ptr<Startup> engine =
        Startup::start({.view = {.kind = ViewKind::headless, .width = 40, .height = 30, .scale = 2}});
    ASSERT_NE(engine, nullptr);
    engine->runScene(quarterScene());
    const std::string path = (folder / "quarter.png").string();
    ASSERT_TRUE(engine->captureFrame(path));

    // Decoded by the engine's own reader, so writer and reader are checked against each other.
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(image->initWithImageFile(path));
    ASSERT_EQ(image->getWidth(), 80);
    ASSERT_EQ(image->getHeight(), 60);
    ASSERT_EQ(image->getDataLen(), 80 * 60 * 4);
    // Blue fills columns 40 to 79 and rows 0 to 29 of the 80 x 60 picture. The three points lie
    // inside it, to its left and below it, so a file written upside down would fail at (70, 5) and
    // (70, 50).
    EXPECT_EQ(pixelAt(image->getData(), 80, 70, 5), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image->getData(), 80, 10, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image->getData(), 80, 70, 50), (Rgba{255, 0, 0, 255}));
}

TEST_F(StartupTest, StepsAndRunsCountFramesAndPassTheDelta)
{
    // The recording view is enough, as frames and deltas are counted and no pixels are read.
    std::unique_ptr<Startup> engine =
        Startup::start({.view = {.kind = ViewKind::recording, .width = 40, .height = 30}});
    ASSERT_NE(engine, nullptr);
    engine->runScene(Scene::create());
    Director* director = engine->director();
    // Taken as the base, so the test does not depend on frames counted before it.
    const unsigned int start = director->getTotalFrames();
    engine->step(3, 0.25f);
    EXPECT_EQ(director->getTotalFrames(), start + 3);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);
    // Returns the number of frames run. They come on top of the 3 stepped ones, hence start + 7
    // below.
    EXPECT_EQ(engine->run(4), 4);
    EXPECT_EQ(director->getTotalFrames(), start + 7);
    // run() takes no delta here and passes a sixtieth of a second, replacing the 0.25 of the
    // steps.
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.f / 60.f);

    // A second scene takes the first one's place from the next frame on.
    Scene* second = Scene::create();
    engine->runScene(second);
    engine->step();
    EXPECT_EQ(director->getRunningScene(), second);
}

TEST_F(StartupTest, RefusalsAreLoggedAndLeaveTheEngineAsItWas)
{
    // Declared before the engine, so it also collects what the start writes.
    ScopedLogCapture log;
    std::unique_ptr<Startup> engine =
        Startup::start({.view = {.kind = ViewKind::recording, .width = 40, .height = 30}});
    ASSERT_NE(engine, nullptr);

    // The refused start returns null and must leave the first engine working, which the rest of
    // the test goes on using.
    EXPECT_EQ(Startup::start(), nullptr);
    EXPECT_TRUE(log.contains("STARTUP: refused: the engine is started already"));

    // The recording device draws no pixels.
    EXPECT_TRUE(engine->captureFrame().data.isNull());
    EXPECT_TRUE(log.contains("STARTUP: no frame captured: only a headless or window view has pixels"));
    EXPECT_FALSE(engine->captureFrame((folder / "none.png").string()));
    EXPECT_FALSE(fs::exists(folder / "none.png"));
    // Refused although a number of frames is given, because the picture asked for at the end
    // cannot be had. The result is -1 and not a count, and no empty file is left behind.
    EXPECT_EQ(engine->run(3, (folder / "none.png").string()), -1);
    EXPECT_FALSE(fs::exists(folder / "none.png"));
    // Without a number of frames there is nothing to end the run: no window is there to be closed.
    EXPECT_EQ(engine->run(), -1);
    EXPECT_TRUE(log.contains("STARTUP: run refused: without a window it needs a number of frames"));

    GLView* before = engine->view();
    // The size is refused before the old view is given up, so both the view's pointer and its kind
    // stay as they were.
    EXPECT_FALSE(engine->attachView({.kind = ViewKind::plain, .width = 0, .height = 30}));
    EXPECT_TRUE(log.contains("STARTUP: a view of 0 x 30 points at scale 1 refused"));
    EXPECT_EQ(engine->view(), before);
    EXPECT_EQ(engine->viewKind(), ViewKind::recording);
}

TEST_F(StartupTest, ShutdownPutsBackWhatTheStartChanged)
{
    // The state before the start is noted here and compared after the engine's end. The test thus
    // holds whatever the process was set to earlier.
    const platform::uiscreen::ScreenAnswers screen = platform::uiscreen::screenAnswers();
    const platform::metal::DeviceKind deviceKind = platform::metal::defaultDeviceKind();
    const std::string resources = platform::filesystem::resourceRoot();
    const std::string writable = platform::filesystem::documentsDirectory();
    int exits = 0;
    // Counts the calls that reach a handler set from outside; the one it replaces is kept, to be
    // put back at the end. It refers to exits and so must not outlive this test.
    const Director::ExitHandler previous = Director::setExitHandler([&exits](int) { ++exits; });
    // A fixed time point, so that Director::now() can be compared for equality.
    const auto fixed = std::chrono::steady_clock::time_point(std::chrono::hours(5));

    fs::create_directories(folder / "res");
    fs::create_directories(folder / "docs");
    {
        // The block's end destroys the engine, and with it comes the shutdown that the checks
        // after it look at.
        std::unique_ptr<Startup> engine = Startup::start({
            .view = {.kind = ViewKind::recording, .width = 50, .height = 70, .scale = 3},
            .resourceRoot = (folder / "res").string(),
            .writablePath = (folder / "docs").string(),
            .clock = [fixed] { return fixed; },
            .logThreshold = LogLevel::error,
        });
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(platform::uiscreen::screenAnswers().scale, 3);
        EXPECT_EQ(platform::metal::defaultDeviceKind(), platform::metal::DeviceKind::RECORDING);
        EXPECT_EQ(platform::filesystem::resourceRoot(), (folder / "res").string());
        // The empty last part adds a trailing separator, which counts when paths are compared: the
        // writable path ends in one.
        EXPECT_EQ(fs::path(FileUtils::getInstance()->getWritablePath()), folder / "docs" / "");
        EXPECT_EQ(Director::now(), fixed);
        // The frame size is in pixels: 50 x 70 points at scale 3 are 150 x 210.
        EXPECT_EQ(engine->view()->getFrameSize().width, 150);
        EXPECT_EQ(engine->view()->getFrameSize().height, 210);

        ScopedLogCapture log;
        logger.warning("below the threshold");
        logger.error("at the threshold");
        // Compares the full list, so it shows both that the warning was dropped and that the error
        // passed at the threshold itself.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"TEST: at the threshold"});
    }
    EXPECT_FALSE(Director::hasInstance());
    EXPECT_EQ(exits, 0); // the start-up's own handler ended its director
    EXPECT_EQ(platform::uiscreen::screenAnswers().scale, screen.scale);
    EXPECT_EQ(platform::uiscreen::screenAnswers().answersScale, screen.answersScale);
    EXPECT_EQ(platform::metal::defaultDeviceKind(), deviceKind);
    EXPECT_EQ(platform::filesystem::resourceRoot(), resources);
    EXPECT_EQ(platform::filesystem::documentsDirectory(), writable);
    EXPECT_NE(Director::now(), fixed);
    {
        // A new capture, so the one line it holds is the warning that the engine's threshold would
        // have stopped.
        ScopedLogCapture log;
        logger.warning("above the threshold again");
        EXPECT_EQ(log.lines().size(), 1u);
    }

    // A new start after the end works as the first did.
    std::unique_ptr<Startup> again =
        Startup::start({.view = {.kind = ViewKind::headless, .width = 8, .height = 8}});
    ASSERT_NE(again, nullptr);
    again->runScene(quarterScene(8, 8));
    // In the 8 x 8 scene blue fills columns 4 to 7 and rows 0 to 3, which includes the top right
    // pixel.
    EXPECT_EQ(pixelAt(again->captureFrame(), 7, 0), (Rgba{0, 0, 255, 255}));
    // The order matters: an engine works with an exit handler of its own, so it is ended first and
    // the earlier handler is put back after it.
    again.reset();
    Director::setExitHandler(previous);
}

TEST_F(StartupTest, EndingTheDirectorStopsTheFramesAndCallsTheExitHandler)
{
    // Starts at a value the handler is not expected to pass, so that 0 proves the call. It is
    // declared before the engine because the handler writes to it by reference.
    int status = -1;
    std::unique_ptr<Startup> engine =
        Startup::start({.view = {.kind = ViewKind::recording, .width = 40, .height = 30},
                        .exitHandler = [&](int s) { status = s; }});
    ASSERT_NE(engine, nullptr);
    engine->runScene(Scene::create());
    engine->director()->end();
    // Two frames are asked for, yet the director is gone after the call: stepping has to cope with
    // its end on the way.
    engine->step(2);
    EXPECT_EQ(engine->director(), nullptr);
    EXPECT_EQ(engine->view(), nullptr);
    EXPECT_EQ(status, 0);
    // Refused even with a number of frames, as there is no director left to draw them.
    EXPECT_EQ(engine->run(5), -1);
    engine->step(); // nothing to draw: no crash
}

TEST_F(StartupTest, PngWriterRefusesWhatItCannotWrite)
{
    // Four bytes: exactly a 2 x 2 picture of one channel.
    const unsigned char grey[] = {0, 64, 128, 255};
    ScopedLogCapture log;
    struct Case
    {
        const char* name;
        const unsigned char* pixels;
        int width, height, channels;
        fs::path path;
        const char* logged;
    };
    // A null pointer and a width of 0 get the same message. Five channels at 1 x 1 would need five
    // bytes where the array has four, so that refusal must come before a pixel is read. The last
    // case shows that a missing folder is not created.
    const Case cases[] = {
        {"no pixels", nullptr, 2, 2, 1, folder / "a.png", "refused: no pixels"},
        {"no size", grey, 0, 2, 1, folder / "b.png", "refused: no pixels"},
        {"five channels", grey, 1, 1, 5, folder / "c.png", "refused: 5 channels"},
        {"no folder", grey, 2, 2, 1, folder / "missing" / "d.png", "cannot be opened for writing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the second case could pass on the first one's message, as the two expect
        // the same text.
        log.clear();
        EXPECT_FALSE(writePng(c.path.string(), c.pixels, c.width, c.height, c.channels));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_FALSE(fs::exists(c.path));
    }

    // Null data of 0 bytes, set against the 4 x 4 x 4 = 64 bytes that such a picture needs.
    backend::PixelBuffer tooFew{Data(), 4, 4};
    EXPECT_FALSE(writePng((folder / "e.png").string(), tooFew));
    EXPECT_TRUE(log.contains("refused: 0 bytes are too few for 4 x 4 pixels"));

    // Grey pixels decode as they were written.
    ASSERT_TRUE(writePng((folder / "grey.png").string(), grey, 2, 2, 1));
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(image->initWithImageFile((folder / "grey.png").string()));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
}

} // namespace
} // namespace kiln::testing
