/*
 * Drives SpriteAtlas against a real sheet and texture on disk, covering loading on demand and
 * loading in the background. A frame lookup loads the sheet synchronously through the shared
 * SpriteFrameCache, so atlases with the same path become loaded together. A background load
 * finishes only while the scheduler is updated, which is why the fixture has a loop that runs
 * frames. The fixture gives its tests a temporary resource root, and the order of its set-up and
 * tear-down matters because the caches and FileUtils are singletons.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/SpriteTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace QethGames::Kiln
{
namespace
{

using kiln::SpriteFrameCache;

constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>coin.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{4,4}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>sourceSize</key><string>{4,4}</string>
            <key>rotated</key><false/>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
    </dict>
</dict>
</plist>
)";

// A sheet "Icons.plist" with its texture "Icons.png" in the resource root.
class SpriteAtlasTest : public kiln::testing::SpriteTest
{
protected:
    // The files are written before the resource root points at them. FileUtils is dropped last, so
    // that the instance made on next use starts with the new root.
    void SetUp() override
    {
        SpriteTest::SetUp();
        std::ofstream(folder / "Icons.plist") << kSheet;
        ASSERT_TRUE(kiln::test::writeSolidPng(folder / "Icons.png", 8, 8, {255, 0, 0, 255}));
        platform::filesystem::setResourceRoot(folder.path());
        kiln::FileUtils::destroyInstance();
    }
    void TearDown() override
    {
        // The engine goes down while the resource root still names the temporary folder. The
        // folder is a member, so it outlives this call and goes with the fixture.
        SpriteTest::TearDown();
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    // Runs frames until done holds (at most five seconds).
    template <typename Done> bool runFramesUntil(Done done)
    {
        // The limit is real time, although the scheduler is told that 1/60 second passes per
        // round, because a background load takes real time however many frames run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            director->getScheduler()->update(1.0f / 60);
            std::this_thread::yield();
        }
        // Asking again, rather than returning true after the loop, tells a finished load from an
        // expired deadline.
        return done();
    }

    kiln::testing::TempFolder folder;
};

TEST_F(SpriteAtlasTest, TheSheetLoadsOnTheFirstFrameAskedForAndIsSharedByPath)
{
    auto atlas = SpriteAtlas::Create("Icons.plist");
    EXPECT_EQ(atlas->GetTexturePath(), "Icons.png");
    // Both atlases exist before anything is loaded, so the twin's later IsLoaded can come only
    // from shared state, not from its own creation.
    auto twin = SpriteAtlas::Create("Icons.plist");
    EXPECT_FALSE(atlas->IsLoaded());
    EXPECT_EQ(atlas->GetSpriteFrame("missing.png"), nullptr);
    EXPECT_TRUE(atlas->IsLoaded()) << "loaded whether or not the name exists";
    EXPECT_TRUE(twin->IsLoaded());

    // Loaded: nothing more is read from the files.
    std::filesystem::remove(folder / "Icons.plist");
    kiln::SpriteFrame* coin = twin->GetSpriteFrame("coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getRect(), kiln::Rect(0, 0, 4, 4));
}

TEST_F(SpriteAtlasTest, FrameNamesAreTheCachesAndAMissingSheetStaysUnloaded)
{
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Icons.plist");
    auto other = SpriteAtlas::Create("Other.plist");
    {
        kiln::ScopedLogCapture quiet; // the cache says why it cannot read the sheet
        EXPECT_NE(other->GetSpriteFrame("coin.png"), nullptr) << "frames are global to the cache";
    }
    // A frame that is found does not prove that the atlas's own sheet was read: coin.png came from
    // Icons.plist.
    EXPECT_FALSE(other->IsLoaded());
    // The texture path swaps the sheet's extension for .png, and a name without a dot gets .png
    // appended.
    EXPECT_EQ(SpriteAtlas::Create("NoDot")->GetTexturePath(), "NoDot.png");
}

TEST_F(SpriteAtlasTest, ABackgroundLoadCallsBackOnceTheTextureIsThere)
{
    auto atlas = SpriteAtlas::Create("Icons.plist");
    int done = 0;
    atlas->Load([&] { ++done; });
    // No frame has run yet, so a completion here would mean that Load did its work synchronously.
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(runFramesUntil([&] { return done > 0; }));
    EXPECT_TRUE(atlas->IsLoaded());
    EXPECT_NE(director->getTextureCache()->getTextureForKey("Icons.png"), nullptr);

    // With the texture cached the completion runs before Load returns.
    SpriteFrameCache::getInstance()->clear();
    auto again = SpriteAtlas::Create("Icons.plist");
    again->Load([&] { ++done; });
    // The count goes from 1 to 2 without a scheduler update in between. Callers must therefore be
    // ready for the callback to run inside Load.
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(again->IsLoaded());
}

TEST_F(SpriteAtlasTest, ABackgroundLoadOfAGoneAtlasDoesNothing)
{
    int done = 0;
    // The temporary shared pointer is the atlas's sole owner and dies at the end of this
    // statement, before the texture arrives.
    SpriteAtlas::Create("Icons.plist")->Load([&] { ++done; });
    runFramesUntil([&] { return director->getTextureCache()->getTextureForKey("Icons.png") != nullptr; });
    // Ten further frames give a completion that is merely late the chance to show itself.
    for (int i = 0; i < 10; ++i)
        director->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(SpriteAtlas("Icons.plist").IsLoaded());
}

TEST_F(SpriteAtlasTest, ABackgroundLoadNeedsSharedOwnership)
{
    // An object on the stack has no shared owner, so the weak reference that Load needs cannot be
    // made and it throws.
    SpriteAtlas plain("Icons.plist");
    EXPECT_THROW(plain.Load([] {}), std::bad_weak_ptr);
    for (int i = 0; i < 10; ++i)
        director->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("Icons.png"), nullptr) << "nothing was requested";
}

} // namespace
} // namespace QethGames::Kiln
