/*
 * Drives the launch layer without a window: its two texture loads, the completion it reports, the
 * turning loader picture and the drawn result. The fixture writes the pictures to a temporary
 * bundle, and Make creates the layer, enters it and sets a completion that counts its runs. Tests
 * either hold the loads in a fake cache and end them by hand, or pass no cache and let real loads
 * run. Time moves only when a test steps the scheduler, so the animation checks do not depend on
 * the speed of the machine.
 */
#include "game/Launch/LauncherLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace Velmora::Launch
{
namespace
{

using kiln::Color4B;

// Keeps every asked load for the test to end, in any order.
class HeldTextureCache : public kiln::TextureCache
{
public:
    using kiln::TextureCache::addImageAsync;
    void addImageAsync(std::string_view path, Callback callback) override
    {
        // The path arrives as a view that may not outlive the call, so it is stored as a string of
        // its own. Paths and callbacks grow together and share their index.
        paths.emplace_back(path);
        callbacks.push_back(std::move(callback));
    }

    // Ends a load with a null texture, as a failed one would; the layer must count it as ended all
    // the same. The callback stays in the list, so later indices do not shift, and an index that
    // was never asked for throws.
    void End(std::size_t index) { callbacks.at(index)(nullptr); }

    std::vector<std::string> paths;
    std::vector<Callback> callbacks;
};

// A 200 x 200 headless view over Mesa, with the launch pictures as plain colour blocks in a bundle folder of
// its own: a red 100 x 60 logo and a blue 20 x 20 loader.
class LauncherLayerTest : public kiln::testing::OffscreenPixelTest
{
protected:
    LauncherLayerTest() : OffscreenPixelTest(200) {}

    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        // The pictures are written before the bundle is pointed at the folder, so the first lookup
        // already finds them.
        ASSERT_TRUE(kiln::test::writeSolidPng(folder / "PreloadLogo.png", 100, 60, {255, 0, 0, 255}));
        ASSERT_TRUE(kiln::test::writeSolidPng(folder / "PreloadLoader.png", 20, 20, {0, 0, 255, 255}));
        UseBundle(folder.path());
    }

    void TearDown() override
    {
        // The layer goes first because it was created with the held cache, and both go before the
        // base fixture takes down what they were built on.
        layer = nullptr;
        held = nullptr;
        OffscreenPixelTest::TearDown();
        kiln::FileUtils::destroyInstance();
    }

    static void UseBundle(const std::string& path)
    {
        ::platform::filesystem::setResourceRoot(path);
        // Dropping the file utilities makes the next user build them anew under the new root,
        // instead of going on with an instance made for the old one.
        kiln::FileUtils::destroyInstance();
    }

    // A null cache makes the layer load through the director's own texture cache. The completion
    // is set only after create and onEnter, so loads that end inside create are over before it is
    // known. A failed ASSERT here leaves this helper but not the test that called it.
    void Make(kiln::TextureCache* cache)
    {
        layer = kiln::RefPtr<LauncherLayer>(LauncherLayer::create(kiln::Vec2(200.0f, 200.0f), cache));
        ASSERT_NE(layer, nullptr);
        layer->onEnter();
        layer->SetCompletion([this] { ++completions; });
    }

    void Frames(int count)
    {
        // Each step is a sixtieth of a second of scheduler time, whatever the real time; nothing
        // is drawn.
        for (int i = 0; i < count; ++i)
            director->getScheduler()->update(1.0f / 60.0f);
    }

    // Runs frames until `done` holds (at most five seconds).
    template <typename Done> bool FramesUntil(Done done)
    {
        // The limit is real time, as the loads waited for run on another thread, whose progress
        // the simulated frames cannot measure.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            Frames(1);
            std::this_thread::yield();
        }
        // The condition is asked once more, so one that came true just as the time ran out still
        // counts.
        return done();
    }

    // Declared first and so destroyed last: the folder outlasts the cache and the layer.
    kiln::testing::TempFolder folder;
    kiln::RefPtr<HeldTextureCache> held = kiln::RefPtr<HeldTextureCache>::adopt(new HeldTextureCache());
    kiln::RefPtr<LauncherLayer> layer;
    int completions = 0;
};

TEST_F(LauncherLayerTest, TheCompletionRunsOnceAfterTheLastLoadInEitherOrder)
{
    for (const std::vector<std::size_t>& order :
         {std::vector<std::size_t>{0, 1}, std::vector<std::size_t>{1, 0}})
    {
        SCOPED_TRACE(order[0]);
        held = kiln::RefPtr<HeldTextureCache>::adopt(new HeldTextureCache());
        completions = 0;
        Make(held.get());
        EXPECT_EQ(held->paths, (std::vector<std::string>{"IconsGUI.png", "StretchGUI.png"}));
        EXPECT_EQ(layer->GetPendingLoads(), 2);
        Frames(3);
        held->End(order[0]);
        Frames(3);
        // One load is still open, and frames alone must not bring the completion on.
        EXPECT_EQ(completions, 0);
        held->End(order[1]);
        // No frame is run in between: the completion is called from within the callback of the
        // last load.
        EXPECT_EQ(completions, 1);
        Frames(3);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(layer->GetPendingLoads(), 0);
    }
}

TEST_F(LauncherLayerTest, ACompletionSetTooLateNeverRuns)
{
    layer = kiln::RefPtr<LauncherLayer>(LauncherLayer::create(kiln::Vec2(200.0f, 200.0f), held.get()));
    ASSERT_NE(layer, nullptr);
    layer->onEnter();
    // Unlike loads that end inside create, these end after it, so the launch finishes at once with
    // no completion to call. One set afterwards is not made up for, even after several frames.
    held->End(0);
    held->End(1);
    layer->SetCompletion([this] { ++completions; });
    Frames(5);
    EXPECT_EQ(completions, 0);
}

TEST_F(LauncherLayerTest, RealLoadsEndTheLaunchWhetherTheSheetsExistOrNot)
{
    // Missing sheets end their loads inside create; the completion set after it still runs, a frame
    // later.
    {
        kiln::ScopedLogCapture logs;
        Make(nullptr);
        EXPECT_EQ(layer->GetPendingLoads(), 0);
        // Nothing is pending, yet the completion has not run: for loads that ended inside create
        // it waits for a scheduler step, which gives the caller time to set it.
        EXPECT_EQ(completions, 0);
        Frames(2);
        EXPECT_EQ(completions, 1);
        Frames(3);
        EXPECT_EQ(completions, 1);
    }

    ASSERT_TRUE(kiln::test::writeSolidPng(folder / "IconsGUI.png", 8, 8, {1, 2, 3, 255}));
    ASSERT_TRUE(kiln::test::writeSolidPng(folder / "StretchGUI.png", 8, 8, {4, 5, 6, 255}));
    completions = 0;
    Make(nullptr);
    EXPECT_EQ(layer->GetPendingLoads(), 2) << "decoded on the loader thread";
    // How long decoding takes is not fixed, so frames are run until the completion comes rather
    // than for a set count.
    ASSERT_TRUE(FramesUntil([this] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
    EXPECT_NE(director->getTextureCache()->getTextureForKey("IconsGUI.png"), nullptr);
    EXPECT_NE(director->getTextureCache()->getTextureForKey("StretchGUI.png"), nullptr);
}

TEST_F(LauncherLayerTest, TheLoaderTurnsBy359DegreesASecond)
{
    Make(held.get());
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    // The children stand in drawing order: the gradient, the logo, then the loader.
    kiln::Node* loader = layer->getChildren().at(2);
    // An action's first step starts it; each later one moves it on.
    Frames(61);
    // Of the 61 steps the first only starts the action; the other 60 make up one second and so one
    // whole turn of 359 degrees.
    EXPECT_NEAR(loader->getRotation(), 359.0f, 0.01f);
    // Thirty more steps are half a second, or 179.5 degrees. The angle is not wrapped, so the sum
    // of 538.5 shows that the repeat starts from where the last turn ended.
    Frames(30);
    EXPECT_NEAR(loader->getRotation(), 359.0f + 179.5f, 0.01f) << "the repetition goes on from there";
}

TEST_F(LauncherLayerTest, MissingPicturesAreLeftOut)
{
    // This folder is never created, so neither picture can be found. The bundle has to change
    // before Make, since the layer looks for its pictures while it is created.
    UseBundle((folder / "empty").c_str());
    kiln::ScopedLogCapture logs;
    Make(held.get());
    EXPECT_TRUE(logs.contains("\"PreloadLogo.png\" is missing"));
    EXPECT_TRUE(logs.contains("\"PreloadLoader.png\" is missing"));
    // A missing picture adds no empty node in its place, so the gradient is the only child.
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<kiln::LayerGradient*>(layer->getChildren().at(0)), nullptr);
    EXPECT_EQ(held->paths.size(), 2u) << "the sheets still load";
}

TEST_F(LauncherLayerTest, TheGradientRunsDownBehindTheLogoAndTheLoader)
{
    Make(held.get());
    const kiln::backend::PixelBuffer pixels = frame(layer.get(), "launcher_layer");
    // The gradient: dark at the top, light at the bottom, the start and end colours at the edges.
    const Color4B top = pixelAt(pixels, 5, 199);
    // Row 0 is the bottom of the view and row 199 the top. Column 5 lies well to the left of both
    // pictures, so only the gradient shows there.
    const Color4B bottom = pixelAt(pixels, 5, 0);
    // The tolerance of 2 allows for rounding and for the edge rows being sampled slightly inside
    // the gradient's ends.
    EXPECT_NEAR(top.r, 28, 2);
    EXPECT_NEAR(top.g, 92, 2);
    EXPECT_NEAR(top.b, 109, 2);
    EXPECT_NEAR(bottom.r, 34, 2);
    EXPECT_NEAR(bottom.g, 180, 2);
    EXPECT_NEAR(bottom.b, 185, 2);
    // The logo at 0.7: 70 x 42 around the centre.
    EXPECT_EQ(pixelAt(pixels, 100, 100), Color4B(255, 0, 0, 255));
    // The logo covers x from 65 to 135 and y from 79 to 121, so this is just inside its lower left
    // corner, while 63 and 123 below are just outside.
    EXPECT_EQ(pixelAt(pixels, 66, 80), Color4B(255, 0, 0, 255));
    EXPECT_NE(pixelAt(pixels, 63, 100), Color4B(255, 0, 0, 255));
    EXPECT_NE(pixelAt(pixels, 100, 123), Color4B(255, 0, 0, 255));
    // The loader, 20 x 20 around (100, 50).
    EXPECT_EQ(pixelAt(pixels, 100, 50), Color4B(0, 0, 255, 255));
    // The loader covers x from 90 to 110 and y from 40 to 60: (91, 41) is inside its corner and
    // row 62 is above it.
    EXPECT_EQ(pixelAt(pixels, 91, 41), Color4B(0, 0, 255, 255));
    EXPECT_NE(pixelAt(pixels, 100, 62), Color4B(0, 0, 255, 255));
}

} // namespace
} // namespace Velmora::Launch
