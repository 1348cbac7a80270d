/*
 * Parses the brace notation for points, sizes and rectangles, and lists of integers. Points and
 * sizes go straight through splitBracedPair; a rectangle is first cut at the comma between its two
 * inner pairs, and each half then takes the same path. Malformed structure yields a zero value
 * rather than an error, so callers cannot tell it from a genuine zero.
 */
#include "engine/base/GeometryStrings.h"

#include "engine/base/StringUtils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kiln::utils
{

namespace
{
// The split guarantees a non-empty piece, not a numeric one; what other text gives is up to
// utils::atof.
float numberOf(const std::string& piece)
{
    return static_cast<float>(utils::atof(piece.c_str()));
}

// "{a,b}" as a pair of numbers; zero when malformed.
template <class Pair> Pair parsePair(std::string_view text)
{
    std::vector<std::string> pieces;
    if (!splitBracedPair(text, pieces))
        return {};
    return {numberOf(pieces[0]), numberOf(pieces[1])};
}
} // namespace

bool splitBracedPair(std::string_view text, std::vector<std::string>& pieces)
{
    // Cleared first so that every failure leaves it empty; text must therefore not view a string
    // held in pieces. Anything outside the braces is ignored: "x{1,2}y" gives "1" and "2".
    pieces.clear();
    const std::size_t open = text.find('{');
    if (open == std::string_view::npos)
        return false;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos || close == open + 1)
        return false;
    const std::string_view content = text.substr(open + 1, close - open - 1);
    if (content.find('{') != std::string_view::npos)
        return false;

    std::vector<std::string> split;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = content.find(',', start);
        // A count of npos takes the rest. "1,2," gives "1", "2" and an empty third piece, and is
        // refused below.
        split.emplace_back(content.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (split.size() != 2 || split[0].empty() || split[1].empty())
        return false;
    pieces = std::move(split);
    return true;
}

Vec2 parsePoint(std::string_view text)
{
    return parsePair<Vec2>(text);
}

Size parseSize(std::string_view text)
{
    return parsePair<Size>(text);
}

Rect parseRect(std::string_view text)
{
    const std::size_t open = text.find('{');
    if (open == std::string_view::npos)
        return {};
    std::size_t closes[3];
    std::size_t from = 0;
    for (std::size_t& close : closes)
    {
        close = text.find('}', from);
        if (close == std::string_view::npos)
            return {};
        from = close + 1;
    }
    // The third "}" must lie beyond the "{", or the unsigned length below would wrap: "}}}{" has
    // them at 2 and 3 and stops here.
    if (closes[0] == text.size() - 1 || closes[1] == text.size() - 1 || closes[2] <= open + 1)
        return {};

    // For "{{1,2},{3,4}}" the closing braces are at 5, 11 and 12, so the content is "{1,2},{3,4}".
    const std::string_view content = text.substr(open + 1, closes[2] - open - 1);
    const std::size_t innerClose = content.find('}');
    if (innerClose == std::string_view::npos)
        return {};
    // Searching from the inner "}" (4 in that content) skips the comma inside the first pair and
    // finds the one at 5.
    const std::size_t comma = content.find(',', innerClose);
    if (comma == std::string_view::npos)
        return {};

    std::vector<std::string> origin;
    std::vector<std::string> size;
    if (!splitBracedPair(content.substr(0, comma), origin) ||
        !splitBracedPair(content.substr(comma + 1), size))
        return {};
    return {numberOf(origin[0]), numberOf(origin[1]), numberOf(size[0]), numberOf(size[1])};
}

std::vector<int> parseIntegers(std::string_view text)
{
    std::vector<int> values;
    // strtol needs a terminated string, which a view does not promise.
    const std::string copy(text);
    const char* cursor = copy.c_str();
    for (;;)
    {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(cursor, &end, 10);
        // Nothing converted: the end of the text or something that is no number. "12 -7 abc 5"
        // gives 12 and -7.
        if (end == cursor)
            break;
        errno = 0;
        // strtol itself saturates at the range of long, so the comparison also covers longer
        // numbers: "3000000000" becomes 2147483647.
        if (value > INT_MAX)
            values.push_back(INT_MAX);
        else if (value < INT_MIN)
            values.push_back(INT_MIN);
        else
            values.push_back(static_cast<int>(value));
        cursor = end;
    }
    return values;
}

} // namespace kiln::utils
