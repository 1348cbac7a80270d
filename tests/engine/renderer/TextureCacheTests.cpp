/*
 * Drives the texture cache through synchronous and asynchronous loads, with image files in a
 * temporary folder and a device that records uploads. Synchronous tests look at the texture
 * returned and at what the cache then holds. Asynchronous ones queue requests and run scheduler
 * frames, because callbacks for files not yet cached arrive only from the completion step. A file
 * layer that counts reads and can block one of them lets a test act while the loader is inside a
 * decode, and shows how many decodes a group of requests cost. Process-wide singletons are
 * replaced for each test and torn down in order.
 */
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/apple/FileUtilsApple.h"
#include "engine/renderer/backend/metal/TextureMTL.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace kiln
{
namespace
{

// A file layer that counts the reads of every file and can hold the reads of one file until it is let go,
// so that a test finds the loader inside a decode.
class CountingFileUtils : public FileUtilsApple
{
public:
    using FileUtilsApple::getDataFromFile;

    // The read is counted and announced before it blocks, so waitForRead returns while the read is
    // still held. Waiting releases the mutex, and the real read runs outside the lock, so holding
    // one file does not keep another thread from reading a different one.
    Data getDataFromFile(std::string_view filename) const override
    {
        {
            std::unique_lock lock(_mutex);
            ++_reads[std::string(filename)];
            _changed.notify_all();
            _changed.wait(lock, [&] { return _held.empty() || filename != _held; });
        }
        return FileUtilsApple::getDataFromFile(filename);
    }

    // Counts are kept under the name the read was made with. The tests ask by full path; a name
    // that was not read gives 0.
    int reads(const std::string& fullPath) const
    {
        const std::lock_guard lock(_mutex);
        auto found = _reads.find(fullPath);
        return found != _reads.end() ? found->second : 0;
    }
    // Call this before making the request: a read that is past its wait is not stopped any more.
    // One name is held at a time, and a later call replaces it.
    void hold(const std::string& fullPath)
    {
        const std::lock_guard lock(_mutex);
        _held = fullPath;
    }
    void letGo()
    {
        const std::lock_guard lock(_mutex);
        // Cleared before the notification, so that a woken read finds its condition met and does
        // not go back to waiting.
        _held.clear();
        _changed.notify_all();
    }
    // Waits until a read of the file has begun (at most five seconds).
    bool waitForRead(const std::string& fullPath) const
    {
        std::unique_lock lock(_mutex);
        // Counts are not reset, so a read that began earlier satisfies this at once, even if it
        // has already ended.
        return _changed.wait_for(lock, std::chrono::seconds(5), [&] { return _reads.count(fullPath) != 0; });
    }

    // Makes this the shared file layer, which destroyInstance deletes.
    static CountingFileUtils* install()
    {
        // The layer in place is destroyed before the shared pointer is overwritten, or nothing
        // would delete it. The pointer returned is borrowed and ends with the fixture's TearDown.
        FileUtils::destroyInstance();
        auto* files = new CountingFileUtils();
        EXPECT_TRUE(files->init());
        s_sharedFileUtils = files;
        return files;
    }

private:
    // The overridden read is const, so what it records has to be mutable. The mutex guards the
    // counts and the held name, which the loader thread and the test's own thread both use.
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    mutable std::map<std::string, int> _reads;
    std::string _held;
};

class TextureCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::useRecordingDevice();
        // Set before the file layer is dropped, so that the layer made on next use starts with the
        // temporary folder as its root and finds "red.png" there.
        platform::filesystem::setResourceRoot(folder.path());
        FileUtils::destroyInstance();
        Director::setExitHandler([](int) {});
        director = Director::getInstance();
        // A cache made for this test alone, so counts of textures start from zero.
        cache = RefPtr<TextureCache>::adopt(new TextureCache());
        // The two files differ in size, 4 x 2 against 2 x 2, and only red has an alpha channel, so
        // the tests can tell their textures apart and cover both kinds of pixel.
        ASSERT_TRUE(test::writeSolidPng(folder / "red.png", 4, 2, {255, 0, 0, 255}));
        ASSERT_TRUE(test::writeSolidPng(folder / "blue.png", 2, 2, {0, 0, 255}));
    }
    void TearDown() override
    {
        // The cache goes first, while the scheduler that runs its completion step and the file
        // layer it reads through still exist. The device goes last, after the Director and the
        // pool have let go of their objects.
        cache = nullptr;
        Director::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::setExitHandler(nullptr);
        FileUtils::destroyInstance();
        test::releaseDevice();
    }

    // Runs frames until `done` holds (at most five seconds).
    template <typename Done> bool runFramesUntil(Done done)
    {
        // Limited by time and not by a number of frames, because the loader thread works at its
        // own pace; the yield gives it a chance to run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            director->getScheduler()->update(1.0f / 60);
            std::this_thread::yield();
        }
        // Asked once more, so that a condition met in the last frame before the deadline is not
        // reported as a timeout.
        return done();
    }

    // A callback that appends its name and texture to `calls`.
    TextureCache::Callback record(const char* name)
    {
        // The callback keeps the pointer `name`, not a copy of the text, and reads it when the
        // load completes: pass a literal.
        return [this, name](Texture2D* texture) { calls.emplace_back(name, texture); };
    }

    testing::TempFolder folder;
    Director* director = nullptr;
    RefPtr<TextureCache> cache;
    std::vector<std::pair<std::string, Texture2D*>> calls;
};

// ---- Synchronous loads ----------------------------------------------------------------------------------

TEST_F(TextureCacheTest, PathsToOneFileShareOneTexture)
{
    // The pointer is borrowed: it holds as long as the cache keeps the texture. A caller who needs
    // it longer takes a reference, as the purge test does.
    Texture2D* relative = cache->addImage("red.png");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(cache->addImage(folder / "red.png"), relative);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(relative->getReferenceCount(), 1u) << "the cache holds the only reference";
    EXPECT_EQ(relative->getPixelWidth(), 4);
    EXPECT_EQ(relative->getPath(), folder / "red.png");
    EXPECT_TRUE(relative->hasPremultipliedAlpha()) << "PNG decoding premultiplies";
    EXPECT_EQ(cache->getTextureForKey("red.png"), relative) << "found under the key's full path";
    EXPECT_EQ(cache->getTextureKey(relative), folder / "red.png");

    Texture2D* rgb = cache->addImageWithPixelFormat("blue.png", backend::PixelFormat::RGBA4);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->getPixelFormat(), backend::PixelFormat::RGBA4);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 2>");
}

TEST_F(TextureCacheTest, MissingAndUndecodableFilesGiveNull)
{
    ScopedLogCapture capture;
    // This file is found but fails in decoding, while missing.png already fails at the lookup;
    // neither may leave an entry behind.
    folder.write("broken.png", "not an image");
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(cache->addImageForKey(nullptr, "key"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_TRUE(capture.contains("TEXTURE: addImage: 'missing.png' not found"));
}

TEST_F(TextureCacheTest, ImagesAreCachedUnderTheCallersKey)
{
    // Two by two pixels of four bytes: the 16 passed as the data's length below.
    const std::vector<unsigned char> pixels(2 * 2 * 4, 9);
    auto image = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 16, 2, 2, 8));
    Texture2D* texture = cache->addImageForKey(image.get(), "glyphs", backend::PixelFormat::RGB5A1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelFormat(), backend::PixelFormat::RGB5A1);
    // The key is looked up before the image is needed, so null is fine here. With no entry under
    // the key, a null image gives null.
    EXPECT_EQ(cache->addImageForKey(nullptr, "glyphs"), texture) << "the cached one, whatever the image";
    EXPECT_EQ(cache->getTextureForKey("glyphs"), texture);
    cache->removeTextureForKey("glyphs");
    EXPECT_EQ(cache->getTextureForKey("glyphs"), nullptr);
}

TEST_F(TextureCacheTest, PurgeKeepsTexturesHeldElsewhere)
{
    // This second reference is what saves red: removeUnusedTextures drops textures that only the
    // cache refers to, so red with 2 stays and blue with 1 goes.
    RefPtr<Texture2D> kept(cache->addImage("red.png"));
    ASSERT_NE(cache->addImage("blue.png"), nullptr);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("red.png"), kept.get());
    EXPECT_EQ(cache->getTextureForKey("blue.png"), nullptr);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    // The cache has given up its reference, and the one held here keeps the texture alive.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, ReloadDecodesTheFileAgainIntoTheSameTexture)
{
    Texture2D* texture = cache->addImage("red.png");
    ASSERT_NE(texture, nullptr);
    // The file now has another size and no alpha: the texture takes both.
    ASSERT_TRUE(test::writeSolidPng(folder / "red.png", 8, 3, {0, 255, 0}));
    ASSERT_TRUE(cache->reloadTexture("red.png"));
    // The object stays the same and only its content is replaced, so pointers to it held elsewhere
    // show the new image without being looked up again.
    EXPECT_EQ(cache->getTextureForKey("red.png"), texture);
    EXPECT_EQ(texture->getPixelWidth(), 8);
    EXPECT_EQ(texture->getPixelHeight(), 3);
    EXPECT_EQ(texture->getBackendTexture()->getWidth(), 8u);
    std::vector<unsigned char> texels(8 * 3 * 4);
    // Rows are 32 bytes apart, 8 pixels of 4 bytes, and the three rows fill the 96 bytes of the
    // buffer.
    ASSERT_TRUE(static_cast<const backend::TextureMTL*>(texture->getBackendTexture())
                    ->getMTLTexture()
                    ->getBytes(texels.data(), 32, {0, 0, 8, 3}, 0));
    // The last texel, the final four bytes: the file has no alpha, so 255 is filled in.
    EXPECT_EQ(std::vector<unsigned char>(texels.end() - 4, texels.end()),
              (std::vector<unsigned char>{0, 255, 0, 255}));

    EXPECT_TRUE(cache->reloadTexture("blue.png")) << "an uncached file is loaded";
    EXPECT_NE(cache->getTextureForKey("blue.png"), nullptr);
    ScopedLogCapture capture;
    EXPECT_FALSE(cache->reloadTexture("missing.png"));
}

TEST_F(TextureCacheTest, NinePatchFilesGetCapInsets)
{
    // A 5 x 5 image whose border marks the middle pixel in both directions.
    std::vector<unsigned char> pixels(5 * 5 * 4, 0);
    // Sets only the alpha byte, which makes the pixel opaque black since its colours are 0. For
    // (2, 0) that is byte (0 * 5 + 2) * 4 + 3 = 11, in the top row; for (0, 2) it is byte 43, in
    // the left column.
    auto mark = [&pixels](int x, int y)
    {
        unsigned char* pixel = &pixels[static_cast<std::size_t>((y * 5 + x) * 4)];
        pixel[3] = 255;
    };
    mark(2, 0);
    mark(0, 2);
    ASSERT_TRUE(test::writePng(folder / "button.9.png", pixels.data(), 5, 5));
    // The same pixels under a plain name: it is the ".9.png" ending, not the marked border, that
    // makes the cache look for insets.
    ASSERT_TRUE(test::writePng(folder / "button.png", pixels.data(), 5, 5));
    Texture2D* ninePatch = cache->addImage("button.9.png");
    Texture2D* plain = cache->addImage("button.png");
    ASSERT_NE(ninePatch, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(ninePatch->hasNinePatchInfo());
    EXPECT_FALSE(plain->hasNinePatchInfo());
    EXPECT_GT(ninePatch->getCapInsets(nullptr).size.width, 0.0f);
}

// ---- Asynchronous loads ---------------------------------------------------------------------------------

TEST_F(TextureCacheTest, CachedAndMissingFilesCallBackAtOnce)
{
    ScopedLogCapture capture;
    Texture2D* cached = cache->addImage("red.png");
    // Hides the fixture's list of the same name.
    std::vector<Texture2D*> calls;
    cache->addImageAsync("red.png", [&calls](Texture2D* texture) { calls.push_back(texture); });
    cache->addImageAsync("missing.png", [&calls](Texture2D* texture) { calls.push_back(texture); });
    EXPECT_EQ(calls, (std::vector<Texture2D*>{cached, nullptr})) << "both before addImageAsync returns";
    EXPECT_FALSE(director->getScheduler()->isScheduled(
        static_cast<SEL_SCHEDULE>(&TextureCache::completeAsyncLoads), cache.get()))
        << "nothing is pending";
}

TEST_F(TextureCacheTest, AsyncRequestsCompleteInOrderOnTheMainThread)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<std::string, Texture2D*>> calls;
    bool onMainThread = true;
    auto record = [&](const char* name)
    {
        return [&, name](Texture2D* texture)
        {
            // Once a callback has run on another thread this stays false, whatever the later ones
            // do.
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
            calls.emplace_back(name, texture);
        };
    };
    cache->addImageAsync("red.png", record("first"));
    cache->addImageAsync("blue.png", record("second"));
    cache->addImageAsync("red.png", record("third"));
    // No frame has run yet, so this holds even if the loader has already finished: decoded images
    // wait for the scheduler.
    EXPECT_TRUE(calls.empty()) << "decoding happens on the loader thread";

    ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 3; }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(calls[0].first, "first");
    EXPECT_EQ(calls[1].first, "second");
    EXPECT_EQ(calls[2].first, "third");
    ASSERT_NE(calls[0].second, nullptr);
    EXPECT_EQ(calls[2].second, calls[0].second)
        << "the second request for a file finds the first one's texture";
    EXPECT_EQ(calls[1].second, cache->getTextureForKey("blue.png"));
    EXPECT_EQ(calls[1].second->getPixelFormat(), backend::PixelFormat::RGBA8) << "RGB images become RGBA8";
    EXPECT_EQ(cache->getTextureCount(), 2u);
    EXPECT_FALSE(director->getScheduler()->isScheduled(
        static_cast<SEL_SCHEDULE>(&TextureCache::completeAsyncLoads), cache.get()))
        << "the completion step ends with the last request";
}

// Decoded on the caller, within the call (the files may go at once), requests still complete in the
// completion step, every one at its first run, in order; the broken one with null.
TEST_F(TextureCacheTest, RequestsDecodedOnTheCallerCompleteTogetherInTheCompletionStep)
{
    folder.write("broken.png", "not an image");
    // The setting is static and outlasts the test's cache. The guard resets it even when an ASSERT
    // leaves the test early, so the next test gets its loader thread back.
    struct Reset
    {
        ~Reset() { TextureCache::setDecodingOnCaller(false); }
    } reset;
    TextureCache::setDecodingOnCaller(true);
    std::vector<std::pair<std::string, Texture2D*>> calls;
    auto record = [&calls](const char* name)
    { return [&calls, name](Texture2D* texture) { calls.emplace_back(name, texture); }; };
    {
        ScopedLogCapture capture;
        cache->addImageAsync("red.png", record("red"));
        cache->addImageAsync("broken.png", record("broken"));
        cache->addImageAsync("blue.png", record("blue"));
    }
    // With the files gone a later read would fail, so textures that still turn up must come from
    // pixels decoded during the calls.
    std::filesystem::remove(folder / "red.png");
    std::filesystem::remove(folder / "blue.png");
    EXPECT_TRUE(calls.empty()) << "the callbacks wait for the completion step";
    EXPECT_EQ(cache->getTextureCount(), 0u);

    {
        ScopedLogCapture capture;
        // Stops after the first frame that brings a callback, so finding three calls afterwards
        // means that one frame brought them all. Up to three frames are allowed for the step to
        // get its first run.
        for (int frame = 0; frame < 3 && calls.empty(); ++frame)
            director->getScheduler()->update(1.0f / 60);
    }
    ASSERT_EQ(calls.size(), 3u) << "the frame that completes one completes every request";
    EXPECT_EQ(calls[0].first, "red");
    ASSERT_NE(calls[0].second, nullptr);
    EXPECT_EQ(calls[0].second, cache->getTextureForKey("red.png"));
    // A failed decode keeps its place in the order and does not hold up the request after it.
    EXPECT_EQ(calls[1].first, "broken");
    EXPECT_EQ(calls[1].second, nullptr);
    EXPECT_EQ(calls[2].first, "blue");
    ASSERT_NE(calls[2].second, nullptr);
    EXPECT_EQ(calls[2].second->getPixelWidth(), 2);
    EXPECT_FALSE(director->getScheduler()->isScheduled(
        static_cast<SEL_SCHEDULE>(&TextureCache::completeAsyncLoads), cache.get()));

    // Back on the loader thread, requests complete as before.
    TextureCache::setDecodingOnCaller(false);
    calls.clear();
    // A file the cache does not know yet: a cached one would call back at once and not reach the
    // loader.
    ASSERT_TRUE(test::writeSolidPng(folder / "green.png", 1, 1, {0, 255, 0}));
    cache->addImageAsync("green.png", record("green"));
    EXPECT_TRUE(runFramesUntil([&] { return calls.size() == 1; }));
    EXPECT_NE(calls.front().second, nullptr);
}

TEST_F(TextureCacheTest, CancelledRequestsStillCacheTheirTextures)
{
    int called = 0;
    int kept = 0;
    cache->addImageAsync(
        "red.png", [&called](Texture2D*) { ++called; }, "menu");
    cache->addImageAsync(
        "blue.png", [&kept](Texture2D*) { ++kept; }, "game");
    // Drops the callback of the request made under "menu"; its decode goes on, and "game" is left
    // alone.
    cache->cancelAsync("menu");
    // Requests complete in order and blue was queued after red, so once blue's callback has run,
    // red's request is over and a call still to come is ruled out.
    ASSERT_TRUE(runFramesUntil([&] { return kept == 1; }));
    EXPECT_EQ(called, 0);
    EXPECT_NE(cache->getTextureForKey("red.png"), nullptr);

    ASSERT_TRUE(test::writeSolidPng(folder / "green.png", 1, 1, {0, 255, 0}));
    cache->addImageAsync("green.png", [&called](Texture2D*) { ++called; });
    cache->cancelAllAsync();
    // There is no callback left to wait for, so the texture's arrival in the cache marks the end
    // of the request.
    ASSERT_TRUE(runFramesUntil([&] { return cache->getTextureForKey("green.png") != nullptr; }));
    EXPECT_EQ(called, 0);
}

TEST_F(TextureCacheTest, ALoaderStoppedEarlierIsStartedAgain)
{
    Texture2D* loaded = nullptr;
    cache->addImageAsync("red.png", [&loaded](Texture2D* texture) { loaded = texture; });
    // Stops the loader with a request possibly still in its queue. Quitting means taking no new
    // work, not dropping what was accepted.
    cache->stopLoader();
    EXPECT_TRUE(cache->isQuitRequested());
    ASSERT_TRUE(runFramesUntil([&] { return loaded != nullptr; })) << "what was queued is still decoded";

    Texture2D* later = nullptr;
    cache->addImageAsync("blue.png", [&later](Texture2D* texture) { later = texture; });
    // The request itself clears the quit flag and brings a loader back, before any frame has run;
    // blue is not cached, so it needs one.
    EXPECT_FALSE(cache->isQuitRequested());
    EXPECT_TRUE(runFramesUntil([&] { return later != nullptr; }));
}

TEST_F(TextureCacheTest, RequestsForAFileBeingDecodedJoinTheDecode)
{
    CountingFileUtils* files = CountingFileUtils::install();
    // The full path, because hold and waitForRead compare the name that reaches the file layer,
    // not the name passed to the cache.
    const std::string red = folder / "red.png";
    files->hold(red);
    cache->addImageAsync("red.png", record("first"));
    ASSERT_TRUE(files->waitForRead(red)) << "the loader is inside the first decode";
    // The key given here only serves cancelling. Requests join by file, so another key does not
    // cause another decode.
    cache->addImageAsync("red.png", record("second"), "another key");
    cache->addImageAsync("blue.png", record("third"));
    cache->addImageAsync(red, record("fourth"));
    files->letGo();

    ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 4; }));
    const std::vector<std::string> order = {calls[0].first, calls[1].first, calls[2].first, calls[3].first};
    // Joined requests keep their own place: "fourth" comes after blue's "third", although its
    // texture was ready with "first".
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    Texture2D* texture = cache->getTextureForKey("red.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(calls[0].second, texture);
    EXPECT_EQ(calls[1].second, texture);
    EXPECT_EQ(calls[3].second, texture);
    EXPECT_EQ(calls[2].second, cache->getTextureForKey("blue.png"));
    EXPECT_EQ(files->reads(red), 1) << "one decode for the three requests";
    EXPECT_EQ(files->reads(folder / "blue.png"), 1);

    cache->addImageAsync("red.png", record("cached"));
    // Four calls became five without a frame in between: the cached file was answered inside the
    // call.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4].second, texture);
    EXPECT_EQ(files->reads(red), 1) << "a cached file is not read again";
}

TEST_F(TextureCacheTest, RequestsDecodedOnTheCallerJoinAndAreTakenOverAsOnTheLoader)
{
    struct Reset
    {
        ~Reset() { TextureCache::setDecodingOnCaller(false); }
    } reset;
    TextureCache::setDecodingOnCaller(true);
    CountingFileUtils* files = CountingFileUtils::install();
    const std::string red = folder / "red.png";
    const std::string blue = folder / "blue.png";
    // Each call decodes before it returns, but the request stays open until a frame runs the
    // completion step. That is why the second can join the first here without any read being held.
    cache->addImageAsync("red.png", record("first"));
    cache->addImageAsync("red.png", record("second"), "another key");
    cache->addImageAsync("blue.png", record("third"));
    EXPECT_EQ(files->reads(red), 1) << "the second request joins the first one's decode";
    // A synchronous load of a file decoded on the caller takes that decode over.
    Texture2D* loaded = cache->addImage("blue.png");
    ASSERT_NE(loaded, nullptr);
    // Blue was requested and then loaded, yet read once. The open request later finds the texture
    // made by the load and calls back with that same one.
    EXPECT_EQ(files->reads(blue), 1);

    ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 3; }));
    Texture2D* texture = cache->getTextureForKey("red.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(calls[0].second, texture);
    EXPECT_EQ(calls[1].second, texture);
    EXPECT_EQ(calls[2].second, loaded);
}

TEST_F(TextureCacheTest, ARequestJoinedGetsTheTextureWhenTheFileLeftTheCacheMeanwhile)
{
    CountingFileUtils* files = CountingFileUtils::install();
    cache->addImageAsync("red.png",
                         [this](Texture2D* texture)
                         {
                             calls.emplace_back("first", texture);
                             // Gone from the cache before the joined request completes.
                             cache->removeTextureForKey("red.png");
                         });
    // No frame has run, so the first request is still open however far the loader has come, and
    // this one joins it. Its completion therefore comes after the callback that removed the file.
    cache->addImageAsync("red.png", record("second"));
    ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 2; }));
    ASSERT_NE(calls[0].second, nullptr);
    // The joined request gets its texture from the shared decode, not from a new lookup in the
    // cache. Only pointers are compared, as the cache has been told to drop the texture.
    EXPECT_EQ(calls[1].second, calls[0].second);
    EXPECT_EQ(files->reads(folder / "red.png"), 1);
}

TEST_F(TextureCacheTest, ASynchronousLoadTakesOverAQueuedDecode)
{
    CountingFileUtils* files = CountingFileUtils::install();
    const std::string blue = folder / "blue.png";
    const std::string red = folder / "red.png";
    // Keeps the loader busy with blue, so that the request for red stays in the queue and its
    // decode cannot have begun.
    files->hold(blue);
    cache->addImageAsync("blue.png", record("blue"));
    ASSERT_TRUE(files->waitForRead(blue));
    cache->addImageAsync("red.png", record("red"));
    // Has to decode on this thread and not wait for the loader: blue is let go only further down,
    // so waiting here would not end.
    Texture2D* loaded = cache->addImage("red.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelWidth(), 4);
    EXPECT_EQ(files->reads(red), 1) << "decoded on the main thread";
    files->letGo();

    ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 2; }));
    // The queued request still completes in its turn, after blue, and gets the texture made by the
    // synchronous load.
    EXPECT_EQ(calls[1], (std::pair<std::string, Texture2D*>("red", loaded)));
    EXPECT_EQ(files->reads(red), 1) << "the loader passed the request by";
    EXPECT_EQ(cache->getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, ASynchronousLoadUsesTheDecodeInFlight)
{
    CountingFileUtils* files = CountingFileUtils::install();
    const std::string red = folder / "red.png";
    // Taken before any decode, as the mark that the count must return to once the request has
    // completed.
    const long long pixelsBefore = Image::livePixelBytes();
    files->hold(red);
    cache->addImageAsync("red.png", record("async"));
    ASSERT_TRUE(files->waitForRead(red));
    // The load waits for the loader, which goes on once the file is let go.
    std::thread release(
        [files]
        {
            // The delay gives addImage time to start waiting on the held decode. If the release
            // came first, the decode would still be there to take over, since no frame has
            // completed it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            files->letGo();
        });
    Texture2D* loaded = cache->addImage("red.png");
    // Joined before the next ASSERT, which may return from the test: destroying a std::thread that
    // is still joinable ends the whole process.
    release.join();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelWidth(), 4);
    EXPECT_TRUE(loaded->hasPremultipliedAlpha());
    EXPECT_EQ(files->reads(red), 1) << "the loader's decode became the texture";

    ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 1; }));
    EXPECT_EQ(calls[0].second, loaded);
    EXPECT_EQ(Image::livePixelBytes(), pixelsBefore) << "no decoded copy is left";
}

TEST_F(TextureCacheTest, LargePngsGoToTheirTexturesInBands)
{
    // 1024 x 520 RGBA is past the size uploaded in bands; a band holds 256 rows.
    const int width = 1024;
    // 1024 * 520 * 4 = 2,129,920 bytes.
    const int height = 520;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    // i * 7 alone repeats every 256 bytes and would make all rows of 4096 bytes equal. The second
    // term changes about once a row, and dividing by 4099 instead of 4096 keeps rows 256 apart,
    // the height of a band, from being equal again, so a band written to the wrong place shows.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 7 + i / 4099);
    ASSERT_TRUE(test::writePng(folder / "large.png", pixels.data(), width, height));
    // Checks the test's own premise: if the threshold rises above this image, it fails here and
    // not at the list of bands.
    ASSERT_GE(static_cast<long long>(pixels.size()), TextureCache::kStripUploadBytes);
    const platform::metal::Recording& recording = test::recording();
    // The recording keeps growing and already holds earlier uploads; those before this count are
    // skipped below.
    const std::size_t before = recording.ofKind(platform::metal::RecordKind::REPLACE_REGION).size();

    Texture2D* texture = cache->addImage("large.png");
    ASSERT_NE(texture, nullptr);
    const auto uploads = recording.ofKind(platform::metal::RecordKind::REPLACE_REGION);
    std::vector<std::pair<std::size_t, std::size_t>> bands;
    for (std::size_t i = before; i < uploads.size(); ++i)
        bands.emplace_back(uploads[i]->region.y, uploads[i]->region.height);
    // Each pair is a first row and a height. 520 = 256 + 256 + 8, so the last band is short and
    // must not run past the image.
    EXPECT_EQ(bands, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 256}, {256, 256}, {512, 8}}));
    EXPECT_EQ(texture->getPath(), folder / "large.png");

    // The reference: the same file decoded whole and uploaded without the cache. Going by bands
    // may change neither the texels nor the format nor the alpha flag.
    Image image;
    ASSERT_TRUE(image.initWithImageFile(folder / "large.png"));
    auto whole = RefPtr<Texture2D>::adopt(new Texture2D());
    ASSERT_TRUE(whole->initWithImage(&image, Texture2D::getDefaultPixelFormat()));
    // Reads four bytes a texel with rows of 4096 bytes, so it suits only textures in a 32-bit
    // format.
    const auto texels = [&](Texture2D* of)
    {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(width * height * 4));
        EXPECT_TRUE(static_cast<const backend::TextureMTL*>(of->getBackendTexture())
                        ->getMTLTexture()
                        ->getBytes(bytes.data(), static_cast<std::size_t>(width * 4),
                                   {0, 0, static_cast<std::size_t>(width), static_cast<std::size_t>(height)},
                                   0));
        return bytes;
    };
    EXPECT_EQ(texels(texture), texels(whole.get()));
    EXPECT_EQ(texture->getPixelFormat(), whole->getPixelFormat());
    EXPECT_EQ(texture->hasPremultipliedAlpha(), whole->hasPremultipliedAlpha());
}

TEST_F(TextureCacheTest, UndecodableAsyncFilesCallBackWithNull)
{
    ScopedLogCapture capture;
    folder.write("broken.png", "not an image");
    bool called = false;
    // A pointer that is neither null nor ever followed: finding null afterwards proves that the
    // callback delivered it.
    Texture2D* result = reinterpret_cast<Texture2D*>(1);
    cache->addImageAsync("broken.png",
                         [&](Texture2D* texture)
                         {
                             called = true;
                             result = texture;
                         });
    ASSERT_TRUE(runFramesUntil([&] { return called; }));
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, DebugInfoListsEveryTexture)
{
    ASSERT_NE(cache->addImage("red.png"), nullptr);
    const std::string info = cache->getDebugInfo();
    // The text is matched in pieces around the id, whose value the test does not know. The count
    // of 1 is the cache's own reference.
    EXPECT_NE(info.find("\"" + (folder / "red.png") + "\" rc=1 id="), std::string::npos) << info;
    // 4 x 2 texels of 4 bytes are 32 bytes, which shows as 0 KB.
    EXPECT_NE(info.find(" 4 x 2 @ 32 bpp => 0 KB\n"), std::string::npos) << info;
    EXPECT_NE(info.find("TextureCache dumpDebugInfo: 1 textures, for 0 KB (0.00 MB)\n"), std::string::npos)
        << info;
}

} // namespace
} // namespace kiln
