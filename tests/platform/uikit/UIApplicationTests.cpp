/*
 * Checks the opening of URLs at two levels. First an opener set by the test shows which texts
 * reach it and how its answer comes back, both as the result and through the completion. Then the
 * default opener runs a script named xdg-open from a PATH made for the test, so nothing opens on
 * the desktop. The opener, the log handler and PATH belong to the whole process, so each test puts
 * back what it changed.
 */
#include "platform/uikit/UIApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/Log.h"

namespace platform::uikit
{
namespace
{

using ::testing::ElementsAre;

TEST(UIApplicationTest, OnlyURLsReachTheOpener)
{
    std::vector<std::string> opened;
    std::vector<std::string> logged;
    // Both handlers refer to vectors local to this test, so they must be taken out again before it
    // ends.
    setURLOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    setLogHandler([&](std::string_view line) { logged.emplace_back(line); });

    struct Case
    {
        const char* text;
        bool accepted;
    };
    // An accepted text has a scheme, a colon and something after it, with no space or newline
    // anywhere. One that begins with a dash is refused even with a colon in it, since a command
    // would read it as an option.
    const Case cases[] = {
        {"https://example.org/a?b=c", true},
        {"itms-apps://apps.example/app/id1", true},
        {"mailto:someone@example.org", true},
        {"", false},
        {"example.org", false},
        {"--help", false},
        {"-x:y", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"https:", false},
        {"ht tp://a", false},
        {"https://example.org/$(reboot)", true}, // one argument, no shell: harmless text
    };
    for (const Case& c : cases)
        EXPECT_EQ(openURL(c.text), c.accepted) << c.text;

    EXPECT_THAT(opened, ElementsAre("https://example.org/a?b=c", "itms-apps://apps.example/app/id1",
                                    "mailto:someone@example.org", "https://example.org/$(reboot)"));
    // One line for each of the eight refused texts and none for the four accepted.
    EXPECT_EQ(logged.size(), 8u);
    EXPECT_EQ(logged.front(), "UIKIT: openURL refused: not a URL");
    setURLOpener(nullptr);
    setLogHandler(nullptr);
}

TEST(UIApplicationTest, TheOpenersAnswerIsReturnedAndCompletesTheOpening)
{
    for (const bool answer : {true, false})
    {
        setURLOpener([answer](const std::string&) { return answer; });
        std::vector<bool> outcomes;
        EXPECT_EQ(openURL("https://example.org", [&](bool opened) { outcomes.push_back(opened); }), answer);
        // Checked straight after the call: the completion has run exactly once by the time
        // openURL() returns.
        EXPECT_EQ(outcomes, std::vector<bool>{answer});
    }
    // A refused text completes too, without reaching the opener.
    std::vector<bool> outcomes;
    setURLOpener([](const std::string&) { return true; });
    setLogHandler([](std::string_view) {});
    EXPECT_FALSE(openURL("not a url", [&](bool opened) { outcomes.push_back(opened); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    setURLOpener(nullptr);
    setLogHandler(nullptr);
}

// The desktop's opener as the program starts it, found on a PATH of the test's own: an "xdg-open" that
// writes its arguments one a line and exits with the status asked for, or none at all.
class DesktopOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp() writes the chosen name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/velmora-opener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        // PATH holds this folder alone, so an xdg-open installed on the machine cannot be found.
        setenv("PATH", folder.c_str(), 1);
        setLogHandler([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        setLogHandler(nullptr);
        std::filesystem::remove_all(folder);
    }

    void InstallOpener(int status) const
    {
        const std::filesystem::path script = std::filesystem::path(folder) / "xdg-open";
        // The script writes beside itself, to the file Arguments() reads, and uses only the
        // shell's own commands because PATH offers no others. The temporary stream closes at the
        // end of this statement, which matters because Linux refuses to run a file still open for
        // writing.
        std::ofstream(script)
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nexit " << status
            << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> lines;
        std::ifstream file(folder + "/xdg-open.args");
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // The outcome the completion reports, waited for a while.
    static std::optional<bool> Open(const std::string& url, bool& started)
    {
        // The completion shares ownership of the promise, so one that comes after the wait has run
        // out still finds it alive.
        auto outcome = std::make_shared<std::promise<bool>>();
        std::future<bool> reported = outcome->get_future();
        // The immediate result, whether the opener started, is kept apart from the outcome, which
        // is known only once it has exited.
        started = openURL(url, [outcome](bool opened) { outcome->set_value(opened); });
        // An empty result means that no completion came in time, which a test can tell from a
        // reported false.
        if (reported.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
            return std::nullopt;
        return reported.get();
    }

    std::string folder;
    std::string savedPath;
    std::vector<std::string> logged;
};

TEST_F(DesktopOpenerTest, TheOpenersExitStatusIsTheOutcomeAndTheURLItsOneArgument)
{
    // The percent signs, "$(", ")" and ";" would be altered or acted on by a shell or a format
    // string, so their unchanged arrival shows that the URL is passed as it stands.
    const std::string url = "mailto:help@example.org?body=a%20b$(touch%20x);c";
    const struct
    {
        int status;
        bool opened;
    } cases[] = {{0, true}, {1, false}, {3, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        InstallOpener(c.status);
        bool started = false;
        EXPECT_EQ(Open(url, started), c.opened);
        // Starting succeeds in all three cases; a nonzero exit status shows only in the outcome.
        EXPECT_TRUE(started);
        // The outcome follows the script's exit, so its file is complete by now, and each run
        // overwrites the last one's.
        EXPECT_THAT(Arguments(), ElementsAre(url));
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(DesktopOpenerTest, AnOpenerThatCannotStartIsAFailureAtOnce)
{
    // Begins as true so that the check below proves openURL() returned false. No script is
    // installed here, so the PATH folder is empty.
    bool started = true;
    EXPECT_EQ(Open("https://example.org", started), false);
    EXPECT_FALSE(started);
    EXPECT_THAT(logged, ElementsAre("UIKIT: openURL: cannot start xdg-open"));
}

} // namespace
} // namespace platform::uikit
