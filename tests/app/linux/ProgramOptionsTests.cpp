/*
 * Runs ParseProgramOptions on argument lists and checks the variant it returns: filled options on
 * success, or a text with the reason for a refusal. The tests go through Parse, which supplies the
 * program's name.
 */
#include "app/linux/ProgramOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Puts a name at index 0, as main's argv has it, so callers list just the options; Parse({})
// passes a count of 1. Unlike main's array this one has no null at its end, so the parser must go
// by the count.
std::variant<ProgramOptions, std::string> Parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "velmora");
    return ParseProgramOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ProgramOptionsTest, DefaultsAreTheDesktopWindowOfAPhone)
{
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<ProgramOptions>(parsed));
    const ProgramOptions& options = std::get<ProgramOptions>(parsed);
    EXPECT_EQ(options.width, 414);
    EXPECT_EQ(options.height, 896);
    // An empty optional keeps "not given" apart from any number that was given.
    EXPECT_FALSE(options.scale.has_value());
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.frames.has_value());
    EXPECT_TRUE(options.screenshot.empty());
}

TEST(ProgramOptionsTest, EveryOptionIsRead)
{
    const auto parsed = Parse(
        {"--size", "828x1792", "--scale", "1.5", "--headless", "--frames", "30", "--screenshot", "a b.png"});
    // The streamed message is evaluated only when the check fails. On success the variant holds no
    // string, and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<ProgramOptions>(parsed)) << std::get<std::string>(parsed);
    const ProgramOptions& options = std::get<ProgramOptions>(parsed);
    EXPECT_EQ(options.width, 828);
    EXPECT_EQ(options.height, 1792);
    EXPECT_EQ(options.scale, 1.5);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 30);
    EXPECT_EQ(options.screenshot, "a b.png");
    EXPECT_TRUE(std::get<ProgramOptions>(Parse({"--help"})).help);
}

TEST(ProgramOptionsTest, MalformedValuesAreRefusedWithWhy)
{
    struct Case
    {
        std::vector<const char*> arguments;
        const char* why;
    };
    // Each reason is a part of the message, so the wording around it may change. Some values are
    // well formed but too large: 2147483648 is one over a 32-bit int, 1e999 overflows a double,
    // and 16384x16384 at scale 2 makes 32768 pixels a side.
    const std::vector<Case> cases = {
        {{"--size"}, "--size takes WxH"},
        {{"--size", "414"}, "--size takes WxH"},
        {{"--size", "414x"}, "--size takes WxH"},
        {{"--size", "x896"}, "--size takes WxH"},
        {{"--size", "0x896"}, "--size takes WxH"},
        {{"--size", "-414x896"}, "--size takes WxH"},
        {{"--size", "414x896x2"}, "--size takes WxH"},
        {{"--size", "99999999999x896"}, "--size takes WxH"},
        {{"--size", "414.5x896"}, "--size takes WxH"},
        {{"--scale", "0"}, "--scale takes"},
        {{"--scale", "nan"}, "--scale takes"},
        {{"--scale", "inf"}, "--scale takes"},
        {{"--scale", "3x"}, "--scale takes"},
        {{"--scale", "1e999"}, "--scale takes"},
        {{"--frames", "0"}, "--frames takes"},
        {{"--frames", "ten"}, "--frames takes"},
        {{"--frames", "2147483648"}, "--frames takes"},
        {{"--screenshot"}, "--screenshot takes"},
        {{"--screenshot", ""}, "--screenshot takes"},
        {{"--headless"}, "--headless needs --frames"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames"},
        {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
        {{"--size", "16384x16384", "--scale", "2"}, "over 16384x16384"},
    };
    for (const Case& c : cases)
    {
        const auto parsed = Parse(c.arguments);
        // Fatal, because std::get below would throw if the arguments had been accepted.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.arguments.front();
        EXPECT_NE(std::get<std::string>(parsed).find(c.why), std::string::npos)
            << c.arguments.front() << ": " << std::get<std::string>(parsed);
    }
}
} // namespace
