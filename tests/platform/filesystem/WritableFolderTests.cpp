/*
 * Checks the helpers that read and write files in the writable folder, first directly and then
 * through each store that keeps a file there. Every store meets the same two trials: a FIFO in
 * place of its file, which must not block the read, and a first write, whose steps and access
 * modes are compared. Log handlers, the write observer and the stores' paths are shared by the
 * process, so TearDown resets them before it removes the folder.
 */
#include "platform/filesystem/Bundle.h"
#include "platform/filesystem/WritableFile.h"

#include "platform/analytics/Device.h"
#include "platform/security/Keychain.h"
#include "platform/storekit/PaymentQueue.h"
#include "platform/usernotifications/UserNotifications.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace
{
namespace fs = platform::filesystem;

class WritableFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-writable-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // A FIFO in a file's place is refused on purpose.
        platform::security::setLogHandler([this](std::string_view line) { said.emplace_back(line); });
        // Both handlers capture this fixture, so TearDown has to clear them before the object is
        // gone.
        platform::analytics::setLogHandler([this](std::string_view line) { said.emplace_back(line); });
    }
    void TearDown() override
    {
        fs::setWriteObserver({});
        platform::security::setLogHandler({});
        platform::analytics::setLogHandler({});
        platform::security::setKeychainPath("");
        platform::usernotifications::NotificationCenter::current().reset();
        platform::analytics::resetDeviceAnswers();
        std::filesystem::remove_all(folder);
    }

    // The mask drops the file type and keeps the permission and special bits. A path that can't be
    // examined gives 0, so a missing file fails a comparison with 0600 as well.
    static unsigned Mode(const std::string& path)
    {
        struct stat info
        {
        };
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // Runs `read` with a FIFO (no writer) at `path`; false when it waited on it.
    static bool ReadsWithoutWaiting(const std::string& path, const std::function<void()>& read)
    {
        // The async policy is needed: a deferred task would not start before done.wait(), and
        // wait_for would never report it ready.
        auto done = std::async(std::launch::async, read);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return true;
        // Opening the write end releases a reader stuck in open, and closing it gives that reader
        // an end of file. O_NONBLOCK makes this open fail at once, instead of hanging, when no
        // reader is there.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); // lets the stuck reader go
        if (writer != -1)
            ::close(writer);
        // `read` refers to the caller's locals, so the thread must be finished before this
        // returns, even on failure.
        done.wait();
        return false;
    }

    std::string folder;
    std::vector<std::string> said;
};

TEST_F(WritableFolderTest, OnlyRegularFilesAreRead)
{
    const std::string file = folder + "/file";
    std::ofstream(file) << "bytes";
    ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "/folder");
    // Making a device node needs special rights, so a link to /dev/null puts a device under this
    // name.
    std::filesystem::create_symlink("/dev/null", folder + "/device");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder + "/socket";
    // sun_path is a short fixed array. The strict comparison leaves room for the closing NUL,
    // which the zeroed address already holds.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    // bind alone creates the socket file; no listen is needed for the type check.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    const struct
    {
        const char* name;
        fs::ReadStatus status;
    } cases[] = {
        {"file", fs::ReadStatus::ok},           {"missing", fs::ReadStatus::missing},
        {"fifo", fs::ReadStatus::notRegular},   {"folder", fs::ReadStatus::notRegular},
        {"device", fs::ReadStatus::notRegular}, {"socket", fs::ReadStatus::notRegular},
    };
    for (const auto& c : cases)
    {
        const std::string path = folder + "/" + c.name;
        // The read has to come before the open below: O_CREAT makes the file in the "missing"
        // case, after which it would no longer be missing.
        const fs::FileRead read = fs::readRegularFile(path);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.bytes, c.status == fs::ReadStatus::ok ? "bytes" : "") << c.name;
        const int descriptor = fs::openRegularFile(path, O_RDWR | O_CREAT);
        // A descriptor is expected for "file" and for "missing", which is created; the four other
        // kinds are refused.
        EXPECT_EQ(descriptor != -1, c.status != fs::ReadStatus::notRegular) << c.name;
        if (descriptor != -1)
            ::close(descriptor);
    }
    ::close(listener);
}

// Each file the stand-ins keep in the writable folder: read only when it is a regular file (a FIFO in
// its place is never waited on), written whole (write, sync, rename, then the folder synced), created
// 0600 in a folder made 0700.
TEST_F(WritableFolderTest, EveryFileOfTheStandInsIsReadSafelyAndWrittenWholeAndPrivately)
{
    using platform::storekit::PaymentQueue;
    const std::vector<platform::storekit::ProductInfo> catalogue =
        platform::storekit::CatalogueFromConfiguration({{"Coins", "demo.coins"}}, {}, {{"demo.coins", 0.99}});
    // Builds a new queue on each call, so what it reports has to come from the files in `at` and
    // not from an earlier queue.
    const auto store = [&](const std::string& at)
    { return std::make_unique<PaymentQueue>(catalogue, std::filesystem::path(at), nullptr); };
    auto& center = platform::usernotifications::NotificationCenter::current();
    // The answers are reset before the path is set, so each row action starts with a fresh request
    // to the file at `path`.
    const auto vendorAt = [](const std::string& path)
    {
        platform::analytics::resetDeviceAnswers();
        platform::analytics::deviceAnswers().vendorIdentifierPath = path;
    };

    const struct Case
    {
        const char* name;
        // The file, under a folder that the write creates when `makesFolder`.
        const char* file;
        // False when the store expects its folder to exist; the test then creates it with
        // createDirectoryAtPath, so the mode checks below cover that call instead.
        bool makesFolder;
        // Run with a FIFO at `path`. Besides not waiting, the store must act as if it had no saved
        // data: no transactions, no pending requests, no keychain item.
        std::function<void(const std::string& folder, const std::string& path)> read;
        std::function<void(const std::string& folder, const std::string& path)> write;
    } cases[] = {
        {"the unfinished transactions", PaymentQueue::UnfinishedFile, true,
         [&](const std::string& at, const std::string&)
         { EXPECT_TRUE(store(at)->GetTransactions().empty()); },
         [&](const std::string& at, const std::string&)
         { EXPECT_TRUE(store(at)->AddPayment("demo.coins")); }},
        {"the receipts", PaymentQueue::ReceiptsFile, true,
         [&](const std::string& at, const std::string&)
         { EXPECT_TRUE(store(at)->GetOwnedIdentifiers().empty()); },
         [&](const std::string& at, const std::string&)
         { EXPECT_TRUE(store(at)->AddPayment("demo.coins")); }},
        {"the notification schedule", platform::usernotifications::NotificationCenter::ScheduleFile, true,
         [&](const std::string&, const std::string& path)
         {
             center.reset();
             center.setSchedulePath(path);
             EXPECT_TRUE(center.pending().empty());
         },
         [&](const std::string&, const std::string& path)
         {
             center.reset();
             center.setSchedulePath(path);
             platform::usernotifications::Request request;
             request.identifier = "Daily";
             request.interval = 60.0;
             center.add(request);
         }},
        {"the keychain", "Keychain", true,
         [&](const std::string&, const std::string& path)
         {
             platform::security::setKeychainPath(path);
             std::string data;
             EXPECT_EQ(platform::security::copyItem("service", "account", data),
                       platform::security::Status::itemNotFound);
         },
         [&](const std::string&, const std::string& path)
         {
             platform::security::setKeychainPath(path);
             EXPECT_EQ(platform::security::addItem("service", "account", "data"),
                       platform::security::Status::success);
         }},
        {"the vendor identifier", "VendorIdentifier", false,
         [&](const std::string&, const std::string& path)
         {
             vendorAt(path);
             // 36 is the length of a UUID in text form, 32 hex digits and 4 hyphens. An identifier
             // is still given when its file can't be used.
             EXPECT_EQ(platform::analytics::identifierForVendor().size(), 36u);
         },
         [&](const std::string&, const std::string& path)
         {
             // Asking for the identifier is what writes the file, so this does the same as the
             // read action; only the folder differs.
             vendorAt(path);
             EXPECT_EQ(platform::analytics::identifierForVendor().size(), 36u);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string fifoFolder = folder + "/fifo-" + c.file;
        std::filesystem::create_directory(fifoFolder);
        const std::string fifo = fifoFolder + "/" + c.file;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // The lambda can capture locals by reference because ReadsWithoutWaiting returns only once
        // the read has ended.
        EXPECT_TRUE(ReadsWithoutWaiting(fifo, [&] { c.read(fifoFolder, fifo); }));

        // Two levels are missing here, so the mode of a parent folder made on the way is checked
        // too.
        const std::string writeFolder = folder + "/new-" + c.file + "/inner";
        if (!c.makesFolder)
        {
            ASSERT_TRUE(fs::createDirectoryAtPath(writeFolder));
        }
        const std::string path = writeFolder + "/" + c.file;
        std::vector<fs::WriteStep> steps;
        fs::setWriteObserver(
            [&](const fs::WriteProgress& progress)
            {
                // One action may write several files, so only the steps for this row's file are
                // collected.
                if (progress.target == path)
                    steps.push_back(progress.step);
            });
        c.write(writeFolder, path);
        // The observer refers to `steps` and `path`, which end with this pass of the loop, so it
        // is removed straight after the write.
        fs::setWriteObserver({});
        // The whole list is compared, so a step left out, a changed order or a second write of the
        // same file fails. Syncing before the rename keeps a crash from leaving the final name on
        // unfinished bytes; syncing the folder makes the rename itself last.
        EXPECT_EQ(steps, (std::vector<fs::WriteStep>{fs::WriteStep::written, fs::WriteStep::synced,
                                                     fs::WriteStep::renamed, fs::WriteStep::folderSynced}));
        EXPECT_EQ(Mode(path), 0600u);
        EXPECT_EQ(Mode(writeFolder), 0700u);
        EXPECT_EQ(Mode(folder + "/new-" + c.file), 0700u);
    }
}

// A damaged file's bytes are kept once beside it, numbered on, and only the last copies stay.
TEST_F(WritableFolderTest, DamagedCopiesAreKeptOncePerBytesAndTheLastThreeStay)
{
    const std::string path = folder + "/Store";
    EXPECT_EQ(fs::keepDamagedCopy(path, "one"), path + ".damaged.1");
    EXPECT_EQ(fs::keepDamagedCopy(path, "one"), path + ".damaged.1") << "the same bytes are not copied twice";
    // The numbers go on from 1: "two", "three" and "four" become copies 2, 3 and 4. The fourth
    // pushes out copy 1, and its number is not used again.
    for (const char* bytes : {"two", "three", "four"})
        fs::keepDamagedCopy(path, bytes);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged.1"));
    EXPECT_EQ(fs::readRegularFile(path + ".damaged.4").bytes, "four");
    // A copy holds the same private data as the file it came from, so it has to be closed to other
    // users too.
    EXPECT_EQ(Mode(path + ".damaged.4"), 0600u);
}

} // namespace
