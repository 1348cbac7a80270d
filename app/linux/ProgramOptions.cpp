/*
 * Turns the command line into ProgramOptions, or into a message for the first argument that does
 * not fit. One pass reads the arguments, with numbers checked by ParseInt and ParseScale; rules
 * that span several options wait until the pass is over, so the order of options does not matter
 * to them. A repeated option overwrites the earlier value.
 */
#include "app/linux/ProgramOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace
{
// A whole number in [low, high], written in decimal and nothing else.
std::optional<int> ParseInt(std::string_view text, int low, int high)
{
    // strtoll would accept a sign or a leading space by itself, so both are refused here. Ten
    // characters at most keep the value well inside long long: "9999999999" converts and then
    // fails the range.
    if (text.empty() || text.size() > 10 || text.front() == '+' || text.front() == '-' || text.front() == ' ')
        return std::nullopt;
    // strtoll needs a terminated string, which a view of the "414" in "414x896" is not.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (errno != 0 || end != copy.c_str() + copy.size() || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ParseScale(std::string_view text)
{
    if (text.empty() || text.front() == ' ' || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod also reads "inf" and "nan"; NaN would slip past both range comparisons, so isfinite
    // has to turn it away.
    if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(value) || value < 0.25 || value > 8)
        return std::nullopt;
    return value;
}
} // namespace

std::variant<ProgramOptions, std::string> ParseProgramOptions(int argc, const char* const argv[])
{
    ProgramOptions options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option.
        const auto value = [&]() -> std::optional<std::string_view>
        {
            if (i + 1 >= argc || argv[i + 1] == nullptr)
                return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--headless")
            options.headless = true;
        else if (argument == "--size")
        {
            const auto text = value();
            // "414x896" has x = 3 and splits into "414" and "896"; a second x stays in the
            // height's text and fails there.
            const std::size_t x = text ? text->find('x') : std::string_view::npos;
            const auto width =
                x != std::string_view::npos ? ParseInt(text->substr(0, x), 1, 16384) : std::nullopt;
            const auto height =
                x != std::string_view::npos ? ParseInt(text->substr(x + 1), 1, 16384) : std::nullopt;
            if (!width || !height)
                return std::string("--size takes WxH in points, each 1 to 16384 (as 414x896)");
            options.width = *width;
            options.height = *height;
        }
        else if (argument == "--scale")
        {
            const auto text = value();
            const auto scale = text ? ParseScale(*text) : std::nullopt;
            if (!scale)
                return std::string("--scale takes pixels per point from 0.25 to 8 (as 3)");
            options.scale = scale;
        }
        else if (argument == "--frames")
        {
            const auto text = value();
            const auto frames = text ? ParseInt(*text, 1, 100000000) : std::nullopt;
            if (!frames)
                return std::string("--frames takes a count from 1 to 100000000");
            options.frames = frames;
        }
        else if (argument == "--screenshot")
        {
            const auto text = value();
            if (!text || text->empty())
                return std::string("--screenshot takes a file name");
            options.screenshot = std::string(*text);
        }
        else
            return "unknown argument \"" + std::string(argument) + "\"";
    }
    if (options.headless && !options.frames)
        return std::string("--headless needs --frames N: nothing else ends a run without a window");
    if (!options.screenshot.empty() && !options.frames)
        return std::string("--screenshot needs --frames N: the screenshot is the last of N frames");
    // The scale counts once per side: 414 x 896 at 2 is 828 x 1792, or 1483776 pixels. Doubles
    // hold the largest product, 16384 x 16384 x 64, which is beyond a 32-bit int.
    const double pixels = static_cast<double>(options.width) * options.scale.value_or(1.0) *
                          static_cast<double>(options.height) * options.scale.value_or(1.0);
    if (pixels > 16384.0 * 16384.0)
        return std::string("the surface (--size times --scale) is over 16384x16384 pixels");
    return options;
}
