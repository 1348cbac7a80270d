// The engine window's command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/EngineWindow.h"

namespace
{

// Puts a name at index 0, as main's argv has it, and returns the parser's answer. Neither options
// nor error is cleared here, so a caller that reuses them passes in what the last call left.
bool parse(std::vector<const char*> args, EngineWindowOptions& options, std::string& error)
{
    args.insert(args.begin(), "velmora_window");
    return parseEngineWindowOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(EngineWindowOptionsTest, OptionsSetTheWindowAndHowItDraws)
{
    EngineWindowOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error)) << error;
    EXPECT_EQ(options.width, 414);
    EXPECT_EQ(options.height, 896);
    EXPECT_EQ(options.scale, 3);
    EXPECT_FALSE(options.redrawEveryFrame) << "unchanged frames are skipped by default";
    EXPECT_FALSE(options.firstFrame);

    // Parses into the object that holds the defaults. Every field checked below is expected to
    // differ from its default, so a leftover value cannot pass.
    ASSERT_TRUE(parse({"--size", "828x1792", "--scale", "1.5", "--redraw-every-frame", "--first-frame"},
                      options, error))
        << error;
    EXPECT_EQ(options.width, 828);
    EXPECT_EQ(options.height, 1792);
    EXPECT_EQ(options.scale, 1.5);
    EXPECT_TRUE(options.redrawEveryFrame);
    EXPECT_TRUE(options.firstFrame);
}

TEST(EngineWindowOptionsTest, AScreenshotEndsTheRunAfterItsFramesOrAfterTheFirst60)
{
    EngineWindowOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--screenshot", "w.png"}, options, error)) << error;
    EXPECT_EQ(options.screenshot, "w.png");
    // No --frames was given, so the 60 comes with the screenshot.
    EXPECT_EQ(options.frames, 60);

    EngineWindowOptions counted;
    // The count stands before --screenshot, which must not replace it with 60.
    ASSERT_TRUE(parse({"--frames", "5", "--screenshot", "w.png"}, counted, error)) << error;
    EXPECT_EQ(counted.frames, 5);
    EngineWindowOptions unbounded;
    ASSERT_TRUE(parse({}, unbounded, error)) << error;
    // Zero means no limit as a default, while an explicit --frames 0 is refused in the next test.
    EXPECT_EQ(unbounded.frames, 0) << "without --frames the window runs until it is closed";
}

TEST(EngineWindowOptionsTest, MalformedOrOutOfRangeOptionsAreRefusedWithTheReason)
{
    // Not all of these are malformed: 9 is a proper number but too large a scale, and 8000x8000 at
    // the default scale of 3 would be 24000 pixels a side.
    const std::vector<std::vector<const char*>> refused = {
        {"--size"},
        {"--size", "414"},
        {"--size", "0x896"},
        {"--size", "414x896x2"},
        {"--size", "-4x8"},
        {"--size", "99999999999999999999x8"},
        {"--scale", "0"},
        {"--scale", "nan"},
        {"--scale", "3x"},
        {"--scale", "9"},
        {"--size", "8000x8000"},
        {"--fullscreen"},
        {"--frames", "0"},
        {"--frames", "12x"},
        {"--frames", "99999999999"},
        {"--screenshot", ""},
        {"--screenshot"},
    };
    for (const auto& args : refused)
    {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the last check.
        EngineWindowOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error)) << args.front() << ' ' << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
