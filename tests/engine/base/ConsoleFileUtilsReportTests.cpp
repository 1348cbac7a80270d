/*
 * Runs the console's fileutils command over a local socket pair and checks the text it sends back.
 * The test passes a command to the console with one end, steps the director once and reads the
 * reply from the other end. A real file lookup fills the full path cache beforehand, so the report
 * has a known entry to show and the flush has something to remove.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/base/Console.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln
{
namespace
{

using ::testing::HasSubstr;
using ::testing::Not;

class ConsoleFileUtilsReportTest : public kiln::testing::DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        int fds[2];
        // A connected pair stands in for a console client, so no port is opened.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        consoleFd = fds[0];
        peerFd = fds[1];
        ::fcntl(peerFd, F_SETFL, ::fcntl(peerFd, F_GETFL) | O_NONBLOCK);
        director = startDirector(false);
        // The report names the writable folder: one of the test's own, not the user's documents.
        FileUtils::getInstance()->setWritablePath(writable.path() + "/");
    }
    void TearDown() override
    {
        ::close(consoleFd);
        ::close(peerFd);
        DirectorTest::TearDown();
    }

    std::string run(const std::string& line)
    {
        director->getConsole()->performCommand(consoleFd, line);
        // One step of the main loop gives work the command left for that thread its turn before
        // the reply is read.
        director->mainLoop(0.01f);
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        // The peer end is non-blocking, so recv returns -1 once the reply is drained. A blocking
        // read would hang, because the console's end stays open.
        while ((n = ::recv(peerFd, buffer, sizeof(buffer), 0)) > 0)
        {
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    kiln::testing::TempFolder writable;
    Director* director = nullptr;
    int consoleFd = -1;
    int peerFd = -1;
};

TEST_F(ConsoleFileUtilsReportTest, ListsTheFullPathCacheEntries)
{
    FileUtils* fileUtils = FileUtils::getInstance();
    // The trailing slash lets the folder and file name join directly into the path expected below.
    const std::string folder = std::string(VELMORA_FIXTURES_DIR) + "/";
    fileUtils->setSearchPaths({folder});
    const std::string found = fileUtils->fullPathForFilename("search-probe.txt");
    ASSERT_EQ(found, folder + "search-probe.txt");
    // The single lookup left a single entry, which the report must then list.
    EXPECT_EQ(fileUtils->getFullPathCache().size(), 1u);

    const std::string report = run("fileutils");
    EXPECT_THAT(report, HasSubstr("\nSearch Paths:\n" + folder + "\n"));
    EXPECT_THAT(report, HasSubstr("\nWritable Path:\n" + writable.path() + "/\n"));
    // Matching on through the "> " prompt shows that this entry is the last one in the report.
    EXPECT_THAT(report, HasSubstr("\nFull Path Cache:\nsearch-probe.txt -> " + found + "\n> "));

    run("fileutils flush");
    EXPECT_TRUE(fileUtils->getFullPathCache().empty());
    // The arrow ties the check to a cache entry, not to a mention of the name elsewhere.
    EXPECT_THAT(run("fileutils"), Not(HasSubstr("search-probe.txt ->")));
}

} // namespace
} // namespace kiln
