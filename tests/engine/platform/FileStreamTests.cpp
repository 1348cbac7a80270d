/*
 * Runs PosixFileStream against real files in temporary folders and checks what each open, read,
 * write, seek, close and move returns and what it leaves on disk. No test shares a folder or a
 * stream with another. Contents written through a stream are read back by TempFolder only after
 * the stream is closed. Opens that might block on a FIFO run on a second thread through
 * finishesWithoutAWriter, so a blocking open shows up as a failed expectation instead of a hung
 * run.
 */
#include "engine/platform/FileStream.h"

#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/FifoSupport.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using kiln::FileStream;
using kiln::PosixFileStream;
using kiln::testing::TempFolder;

TEST(FileStream, ModesTruncateKeepOrAppend)
{
    struct Case
    {
        FileStream::Mode mode;
        std::string expected; // after writing "XY" to a file holding "abcdef"
    };
    // UPDATE starts at offset 0 without truncating, so the two bytes replace "ab" and "cdef"
    // survives. WRITE drops all six old bytes, and APPEND puts the new ones after them.
    const Case cases[] = {
        {FileStream::Mode::WRITE, "XY"},
        {FileStream::Mode::UPDATE, "XYcdef"},
        {FileStream::Mode::APPEND, "abcdefXY"},
    };
    for (const Case& c : cases)
    {
        // A new folder for each case restores the six starting bytes, so no mode sees what the one
        // before it wrote.
        TempFolder folder;
        const std::string path = folder.write("f.txt", "abcdef");
        PosixFileStream stream;
        ASSERT_TRUE(stream.open(path, c.mode));
        EXPECT_EQ(stream.write("XY", 2), 2);
        EXPECT_EQ(stream.close(), 0);
        EXPECT_EQ(TempFolder::read(path), c.expected) << static_cast<int>(c.mode);
    }
}

TEST(FileStream, OpenFailuresLeaveTheStreamClosed)
{
    TempFolder folder;
    PosixFileStream stream;
    EXPECT_FALSE(stream.open(folder / "missing", FileStream::Mode::READ));
    EXPECT_FALSE(stream.isOpen());
    EXPECT_FALSE(static_cast<bool>(stream));
    // A value cast from outside the tested modes has to be refused before anything is created,
    // which the exists() check below confirms.
    EXPECT_FALSE(stream.open(folder / "never", static_cast<FileStream::Mode>(4)));
    EXPECT_FALSE(stream.isOpen());
    EXPECT_FALSE(std::filesystem::exists(folder / "never"));
    EXPECT_EQ(stream.nativeHandle(), 0);
}

TEST(FileStream, OnlyRegularFilesOpenAndAFifoNeverHoldsTheOpen)
{
    TempFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_TRUE(kiln::testing::makeFifo(fifo));
    const std::string file = folder.write("file", "abc");
    ASSERT_EQ(::symlink(file.c_str(), (folder / "link").c_str()), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), (folder / "fifo-link").c_str()), 0);

    struct Case
    {
        std::string path;
        bool opens;
    };
    // Links are judged by what they lead to: the one to a regular file opens, the one to the FIFO
    // does not. Folders and devices are refused as well.
    const Case cases[] = {
        {file, true},           {folder / "link", true}, {fifo, false}, {folder / "fifo-link", false},
        {folder.path(), false}, {"/dev/null", false},
    };
    for (const FileStream::Mode mode : {FileStream::Mode::READ, FileStream::Mode::UPDATE})
        for (const Case& c : cases)
        {
            // Starts as true, the wrong answer for the refused paths, so those cases pass only if
            // the lambda really stored a false.
            bool opened = true;
            EXPECT_TRUE(kiln::testing::finishesWithoutAWriter(fifo,
                                                              [&]
                                                              {
                                                                  // The stream lives inside the lambda, so it is
                                                                  // destroyed on the worker thread before the helper
                                                                  // returns. The captured references stay valid
                                                                  // because the helper waits for the work on both of
                                                                  // its paths.
                                                                  PosixFileStream stream;
                                                                  opened = stream.open(c.path, mode);
                                                              }))
                << c.path << " held the open";
            EXPECT_EQ(opened, c.opens) << c.path << " in mode " << static_cast<int>(mode);
            EXPECT_EQ(kiln::FileUtils::getInstance()->isRegularFile(c.path), c.opens) << c.path;
        }

    // The whole-file reads refuse the FIFO as unreadable without waiting for a writer.
    kiln::Data data;
    EXPECT_TRUE(kiln::testing::finishesWithoutAWriter(
        fifo, [&] { data = kiln::FileUtils::getInstance()->getDataFromFile(fifo); }));
    EXPECT_TRUE(data.isNull());
    // The UPDATE opens of the file and of its link wrote nothing, so the content must be as it
    // was.
    EXPECT_EQ(TempFolder::read(file), "abc");
}

TEST(FileStream, CreatedFilesGetOwnerOnlyPermissions)
{
    TempFolder folder;
    // Under a mask of 022 a request for 0666 would give 0644, so the 0600 expected below has to
    // come from the mode the stream asks for, not from a strict mask in the environment.
    const mode_t mask = ::umask(022);
    PosixFileStream stream;
    ASSERT_TRUE(stream.open(folder / "new", FileStream::Mode::WRITE));
    ::umask(mask);
    struct stat info
    {
    };
    ASSERT_EQ(::stat((folder / "new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u); // never executable
}

TEST(FileStream, PositionsAndSizes)
{
    TempFolder folder;
    const std::string empty = folder.write("empty", "");
    const std::string longer = folder.write("long", "0123456789abcdefghij");
    PosixFileStream stream;
    ASSERT_TRUE(stream.open(empty, FileStream::Mode::READ));
    EXPECT_EQ(stream.size(), 0);
    EXPECT_EQ(stream.tell(), 0);

    // Opening again closes the first file.
    ASSERT_TRUE(stream.open(longer, FileStream::Mode::READ));
    char buffer[16] = {};
    EXPECT_EQ(stream.read(buffer, 10), 10);
    EXPECT_EQ(stream.tell(), 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // Three bytes before the end of a 20-byte file is offset 17. The next read asks for 16 bytes,
    // gets the 3 that remain, and leaves the position at 20.
    EXPECT_EQ(stream.seek(-3, SEEK_END), 0);
    EXPECT_EQ(stream.read(buffer, 16), 3);
    EXPECT_EQ(std::string(buffer, 3), "hij");
    EXPECT_EQ(stream.read(buffer, 16), 0); // end of file
    EXPECT_EQ(stream.seek(-100, SEEK_SET), -1);
    EXPECT_EQ(stream.tell(), 20);        // a failed move leaves the position
    EXPECT_EQ(stream.write("x", 1), -1); // read-only
    EXPECT_EQ(stream.size(), 20);
}

TEST(FileStream, ClosedStreamsAnswerWithErrors)
{
    PosixFileStream stream;
    char buffer[4];
    EXPECT_EQ(stream.read(buffer, 4), -1);
    EXPECT_EQ(stream.write("abcd", 4), -1);
    EXPECT_EQ(stream.seek(0, SEEK_SET), -1);
    EXPECT_EQ(stream.tell(), -1);
    EXPECT_EQ(stream.size(), -1);
    // Closing a stream that was never opened counts as success, unlike the other calls here, which
    // answer -1.
    EXPECT_EQ(stream.close(), 0);
}

TEST(FileStream, MovingHandsTheFileOver)
{
    TempFolder folder;
    const std::string path = folder.write("f", "hello");
    PosixFileStream source;
    ASSERT_TRUE(source.open(path, FileStream::Mode::READ));
    const auto handle = source.nativeHandle();
    PosixFileStream target(std::move(source));
    EXPECT_FALSE(source.isOpen());
    // This close comes before the read through the target on purpose: had the source kept the
    // handle, it would close the file under the target and the read would fail.
    EXPECT_EQ(source.close(), 0);
    ASSERT_TRUE(target.isOpen());
    EXPECT_EQ(target.nativeHandle(), handle);
    char buffer[5];
    EXPECT_EQ(target.read(buffer, 5), 5); // still open: the moved-from stream closed nothing
    EXPECT_EQ(std::string(buffer, 5), "hello");
}

} // namespace
