/*
 * Checks logging by catching the lines and comparing them exactly: prefixes, levels, the
 * threshold, once-only lines and the swapping of sinks. The sink and the threshold are shared
 * settings, so each test puts back what it found, either through the destructor of a capture or by
 * hand. Two small helpers exist to drive the check-and-return macro through both of its outcomes.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr kiln::Logger logger{"TEST"};

int refuseNegative(int value)
{
    // The macro returns from the enclosing function when the condition is false, so the doubling
    // runs only for values of 0 and up: 3 gives 6, while -4 gives -1 and one logged line.
    KILN_CHECK_RETURN(value >= 0, -1, "TEST: negative value {} refused", value);
    return value * 2;
}

bool refuseEmpty(const std::string& text)
{
    // Without a level the refusal is logged as a warning; the next check names error itself.
    // "long" has 4 bytes, so it passes this check and fails the next one.
    KILN_CHECK_RETURN(!text.empty(), false, logger, "empty text refused");
    KILN_CHECK_RETURN(text.size() < 4, false, logger, kiln::LogLevel::error, "text of {} bytes lost",
                      text.size());
    return true;
}

TEST(Log, CheckReturnLogsOneLineAndReturnsTheValue)
{
    kiln::ScopedLogCapture capture;
    EXPECT_EQ(refuseNegative(3), 6);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(refuseNegative(-4), -1);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "TEST: negative value -4 refused");
}

TEST(Log, CapturesNestAndRestoreTheOuterSink)
{
    kiln::ScopedLogCapture outer;
    {
        // The inner capture takes over the sink and gives it back at the end of its scope, so the
        // outer one sees only the line logged afterwards.
        kiln::ScopedLogCapture inner;
        kiln::log("inner line");
        EXPECT_TRUE(inner.contains("inner"));
    }
    kiln::log("outer line");
    ASSERT_EQ(outer.lines().size(), 1u);
    EXPECT_EQ(outer.lines()[0], "outer line");
}

TEST(Log, ModuleNamePrefixesTheTextAtEachLevel)
{
    kiln::ScopedLogCapture capture;
    logger.info("started");
    logger.warning("value {} refused", 7);
    logger.error("device {} lost", "gl");
    // The free function adds no module name, and without a level it logs a warning.
    kiln::log(kiln::LogLevel::info, "Fixed words {}", 1);
    kiln::log("plain {}", 2);
    EXPECT_FALSE(refuseEmpty(""));
    EXPECT_FALSE(refuseEmpty("long"));
    EXPECT_TRUE(refuseEmpty("ok"));

    using kiln::LogLevel;
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::info, "TEST: started"},
        {LogLevel::warning, "TEST: value 7 refused"},
        {LogLevel::error, "TEST: device gl lost"},
        {LogLevel::info, "Fixed words 1"},
        {LogLevel::warning, "plain 2"},
        {LogLevel::warning, "TEST: empty text refused"},
        {LogLevel::error, "TEST: text of 4 bytes lost"},
    };
    const std::vector<kiln::LogEntry> entries = capture.entries();
    // Stops the test on a mismatch, because the loop indexes both vectors with the same i.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(entries[i].level, expected[i].first) << entries[i].line;
        EXPECT_EQ(entries[i].line, expected[i].second);
    }
    EXPECT_EQ(kiln::logLevelName(LogLevel::warning), "warning");
}

TEST(Log, TextWithBracesAndNoArgumentsIsKeptAsItIs)
{
    kiln::ScopedLogCapture capture;
    // Without arguments the text is not treated as a format string, so braces in text made at run
    // time need no escaping.
    const std::string runtime = "a {} b";
    logger.warning(runtime);
    kiln::log(runtime);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"TEST: a {} b", "a {} b"}));
}

TEST(Log, ThresholdDropsLowerLevels)
{
    kiln::ScopedLogCapture capture;
    // The setter returns the old threshold, which is needed to restore it; the last info line
    // shows that the restore took effect.
    const kiln::LogLevel previous = kiln::setLogThreshold(kiln::LogLevel::warning);
    logger.info("dropped");
    logger.warning("kept");
    logger.error("kept too");
    kiln::setLogThreshold(previous);
    logger.info("kept again");
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"TEST: kept", "TEST: kept too", "TEST: kept again"}));
}

TEST(Log, OnceOnlyLinesAreSaidOnceUntilTheNextCapture)
{
    {
        kiln::ScopedLogCapture capture;
        // These 496 once-only calls produce just three different texts. They share one format
        // string, so repeats are recognised by the finished text and not by the format.
        for (int i = 0; i < 248; ++i)
        {
            logger.warningOnce("image \"{}\" not found", "t.png");
            logger.warningOnce("image \"{}\" not found", i % 2 == 0 ? "a.png" : "b.png");
        }
        logger.warning("image \"{}\" not found", "t.png"); // the plain form is said every time
        EXPECT_EQ(
            capture.lines(),
            (std::vector<std::string>{"TEST: image \"t.png\" not found", "TEST: image \"a.png\" not found",
                                      "TEST: image \"b.png\" not found", "TEST: image \"t.png\" not found"}));
    }
    // t.png was already reported under the first capture; under this one it is logged again, and
    // again only once.
    kiln::ScopedLogCapture next;
    logger.errorOnce("image \"{}\" not found", "t.png");
    logger.errorOnce("image \"{}\" not found", "t.png");
    EXPECT_EQ(next.lines().size(), 1u);
}

TEST(Log, OnceOnlyMemoryIsBoundedAndThenLinesAreSaidEveryTime)
{
    kiln::ScopedLogCapture capture;
    for (int i = 0; i < 4096; ++i)
        logger.infoOnce("line {}", i);
    logger.infoOnce("line {}", 0);
    logger.infoOnce("one more");
    logger.infoOnce("one more");
    EXPECT_EQ(capture.lines().size(), 4096u + 2u);
}

TEST(Log, SinksTakeTheLineOrTheLevelAndTheLine)
{
    std::vector<std::string> lines;
    std::vector<kiln::LogLevel> levels;
    kiln::LogSink previous = kiln::setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    logger.error("one");
    // The sink returned here is the line-only one and is dropped on purpose; previous keeps the
    // sink from before the test.
    kiln::setLogSink([&levels](kiln::LogLevel level, std::string_view) { levels.push_back(level); });
    logger.info("two");
    {
        // A capture restores the sink it found, levels and all.
        kiln::ScopedLogCapture capture;
        logger.info("captured");
    }
    logger.error("three");
    // Both sinks refer to local vectors, so the original has to be back before those go out of
    // scope.
    kiln::setLogSink(std::move(previous));
    EXPECT_EQ(lines, (std::vector<std::string>{"TEST: one"}));
    // "captured" adds no level because the capture took it, and the error from "three" shows that
    // the level-taking sink came back.
    EXPECT_EQ(levels, (std::vector<kiln::LogLevel>{kiln::LogLevel::info, kiln::LogLevel::error}));
}

TEST(Log, DefaultSinkIsStandardErrorAndLeavesStandardOutputAlone)
{
    // A null sink selects the default one, whose output is then caught from the real streams.
    kiln::LogSink previous = kiln::setLogSink(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    logger.warning("to standard error");
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    kiln::setLogSink(std::move(previous));
    EXPECT_EQ(err, "TEST: to standard error\n");
    EXPECT_EQ(out, "");
}

} // namespace
