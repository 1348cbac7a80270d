#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/platform/FileUtilsFixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
using kiln::Data;
using kiln::FileUtils;
using kiln::testing::TempFolder;
using Strings = std::vector<std::string>;

// A file layer plus a main-thread scheduler that the test updates by hand.
class AsyncFileTest : public kiln::testing::FileUtilsTest
{
protected:
    void SetUp() override
    {
        FileUtilsTest::SetUp();
        scheduler = new kiln::Scheduler();
        kiln::Scheduler::setMainThreadScheduler(scheduler);
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override
    {
        // Workers stop before the file layer they use goes away.
        kiln::AsyncTaskPool::destroyInstance();
        kiln::Scheduler::setMainThreadScheduler(nullptr);
        scheduler->release();
        FileUtilsTest::TearDown();
    }

    // Updates the scheduler until `done` holds; false when it does not within a generous wait.
    template <typename Predicate> bool pumpUntil(Predicate done)
    {
        return waitUntil(
            [&]
            {
                scheduler->update(0.016f);
                return done();
            });
    }

    // Polls `done` (without updating) until it holds; false when it does not within a generous wait.
    template <typename Predicate> static bool waitUntil(Predicate done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Records that a callback ran on the main thread.
    void onMain() { ranOffMain = ranOffMain || std::this_thread::get_id() != mainThread; }

    kiln::Scheduler* scheduler = nullptr;
    std::thread::id mainThread;
    bool ranOffMain = false;
};

TEST_F(AsyncFileTest, AWriteThenAReadOfTheSameFileAnswerInOrder)
{
    const std::string path = documents / "note.txt";
    Strings order;
    files->writeStringToFile("short text", path,
                             [&](bool ok)
                             {
                                 onMain();
                                 order.push_back(ok ? "write ok" : "write failed");
                             });
    files->getStringFromFile(path,
                             [&](std::string text)
                             {
                                 onMain();
                                 order.push_back("read " + text);
                             });
    EXPECT_TRUE(order.empty()); // callbacks never run inside the call
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (Strings{"write ok", "read short text"}));
    EXPECT_FALSE(ranOffMain);
}

TEST_F(AsyncFileTest, CallbacksWaitForASchedulerUpdate)
{
    bundle.write("ready.txt", "x");
    bool called = false;
    files->isFileExist("ready.txt", [&](bool exists) { called = exists; });
    // Once the worker has posted the answer, it still waits for an update.
    ASSERT_TRUE(waitUntil([&] { return scheduler->getMainThreadQueue()->size() > 0; }));
    EXPECT_FALSE(called);
    ASSERT_TRUE(pumpUntil([&] { return called; }));
}

TEST_F(AsyncFileTest, NamesThatDoNotResolveGiveTheNotFoundResults)
{
    int answered = 0;
    std::string text = "unset";
    long long relativeSize = 99;
    long long absoluteSize = 99;
    bool exists = true;
    bool removed = true;
    Strings listing = {"unset"};
    files->getStringFromFile("no/such.txt", [&](std::string value) { text = value, ++answered; });
    files->getFileSize("no/such.png", [&](long long size) { relativeSize = size, ++answered; });
    files->getFileSize(scratch / "nothing", [&](long long size) { absoluteSize = size, ++answered; });
    files->isFileExist("no/such.png", [&](bool value) { exists = value, ++answered; });
    files->removeFile("no/such.png", [&](bool value) { removed = value, ++answered; });
    files->listFilesRecursivelyAsync(scratch / "missing",
                                     [&](Strings value) { listing = value, ++answered; });
    ASSERT_TRUE(pumpUntil([&] { return answered == 6; }));
    EXPECT_EQ(text, "");
    EXPECT_EQ(relativeSize, 0);
    EXPECT_EQ(absoluteSize, -1);
    EXPECT_FALSE(exists);
    EXPECT_FALSE(removed);
    EXPECT_TRUE(listing.empty());
}

TEST_F(AsyncFileTest, EveryTwinRunsItsOperation)
{
    const std::string folder = scratch / "made/inner";
    Data bytes;
    bytes.resize(4);
    std::memcpy(bytes.getBytes(), "\0\1\2\3", 4);
    kiln::ValueMap map{{"k", kiln::Value(42)}};
    kiln::ValueVector vector{kiln::Value("v")};

    Strings log;
    auto record = [&](const std::string& what)
    { return [&log, what](bool ok) { log.push_back(what + (ok ? "" : "!")); }; };
    files->createDirectory(folder, record("mkdir"));
    files->isDirectoryExist(folder, record("isdir"));
    files->writeDataToFile(bytes, folder + "/a.bin", record("data"));
    files->writeValueMapToFile(map, folder + "/map.plist", record("map"));
    files->writeValueVectorToFile(vector, folder + "/list.plist", record("vector"));
    files->renameFile(folder + "/", "a.bin", "b.bin", record("rename3"));
    files->renameFile(folder + "/b.bin", folder + "/c.bin", record("rename2"));
    Data readBack;
    files->getDataFromFile(folder + "/c.bin",
                           [&](Data data)
                           {
                               readBack = std::move(data);
                               log.push_back("read");
                           });
    long long size = 0;
    files->getFileSize(folder + "/c.bin",
                       [&](long long value)
                       {
                           size = value;
                           log.push_back("size");
                       });
    Strings listed;
    files->listFilesAsync(folder,
                          [&](Strings value)
                          {
                              listed = value;
                              log.push_back("list");
                          });
    files->removeFile(folder + "/c.bin", record("remove"));
    files->removeDirectory(scratch / "made", record("rmdir"));
    ASSERT_TRUE(pumpUntil([&] { return log.size() == 12; }));

    EXPECT_EQ(log, (Strings{"mkdir", "isdir", "data", "map", "vector", "rename3", "rename2", "read", "size",
                            "list", "remove", "rmdir"}));
    ASSERT_EQ(readBack.getSize(), 4);
    EXPECT_EQ(std::memcmp(readBack.getBytes(), "\0\1\2\3", 4), 0);
    EXPECT_EQ(size, 4);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Strings{folder + "/c.bin", folder + "/list.plist", folder + "/map.plist"}));
    EXPECT_FALSE(std::filesystem::exists(scratch / "made"));
}

} // namespace
