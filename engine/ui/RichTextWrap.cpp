/*
 * Cuts text runs into lines for a rich text and computes where the laid-out nodes go. breakText
 * splits a run at line feeds, measures the rest of each source line, and either places it whole or
 * asks fitCount how many characters fit, returning pieces and new lines as steps. The caller's
 * free width carries over between runs, so runs have to be passed in reading order. Cuts are
 * counted in characters, not bytes, so a multi-byte character is not split. The placement half
 * needs only node sizes: it stacks the lines, totals the content size and then applies the
 * alignment.
 */
#include "engine/ui/RichTextWrap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/StringUtils.h"

namespace kiln::ui
{

namespace
{
std::string join(const std::vector<std::string>& chars, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count && i < chars.size(); ++i)
        out += chars[i];
    return out;
}

// trunc(value) limited to [0, high]; NaN gives 0.
std::size_t estimate(float value, std::size_t high)
{
    // Negated so that NaN, for which the comparison is false, is caught here as well. The cap
    // below comes before the cast because converting a floating value outside the range of size_t
    // is undefined.
    if (!(value > 0.f))
        return 0;
    return static_cast<std::size_t>(std::min(static_cast<double>(value), static_cast<double>(high)));
}

// How many characters of `chars` go on a line with `free` points left (the line empty when `fullLine`).
std::size_t fitCount(const std::vector<std::string>& chars, std::size_t e, float free, bool fullLine,
                     bool perCharacter, const RichTextWrap::Measure& measure)
{
    const std::size_t n = chars.size();
    if (perCharacter)
    {
        // The estimate is only a starting point. With characters 10 wide, 35 free and e = 5, the
        // text measures 50, so k drops to 4 (40) and then 3 (30), and 3 is returned.
        std::string s = join(chars, e);
        float sw = measure(s);
        long long count = static_cast<long long>(e);
        if (sw > free)
        {
            // Signed, so that k can pass below 0 and end the loop when even the empty text is
            // wider than a negative free width.
            long long k = static_cast<long long>(e);
            do
            {
                --k;
                if (k < 0)
                    break;
                s = join(chars, static_cast<std::size_t>(k));
                sw = measure(s);
            } while (sw > free);
            count = k;
        }
        else if (sw < free)
        {
            std::size_t k = e;
            while (k < n)
            {
                s += chars[k];
                sw = measure(s);
                if (sw <= free)
                    ++k;
                if (!(sw < free))
                    break;
            }
            count = static_cast<long long>(k);
        }
        if (count < 1)
            count = fullLine ? 1 : 0;
        return static_cast<std::size_t>(count);
    }

    // Without a blank or a non-ASCII character the text is a single word with nowhere to cut it.
    if (std::all_of(chars.begin(), chars.end(), RichTextWrap::isGraphic))
        return fullLine ? n : 0;
    std::size_t m = RichTextWrap::findWordEnd(chars, e);
    float sw = measure(join(chars, m));
    if (sw > free)
    {
        for (;;)
        {
            if (m < 1)
                return fullLine ? m : 0;
            // Step back to the start of the last word, so that the cut falls in front of it.
            std::size_t p = m - 1;
            while (p > 0 && RichTextWrap::isGraphic(chars[p - 1]))
                --p;
            if (p == 0)
                return fullLine ? m : 0;
            sw = measure(join(chars, p));
            m = p;
            if (sw <= free)
                return p;
        }
    }
    if (sw == free)
        return m;
    // m is the longest cut known to fit; each turn tries one more word and falls back to m when
    // that overflows.
    for (;;)
    {
        const std::size_t m2 = RichTextWrap::findWordEnd(chars, m);
        sw = measure(join(chars, m2));
        if (sw >= free)
            return sw == free ? m2 : m;
        if (m2 == n)
            return n;
        m = m2;
    }
}
} // namespace

std::vector<std::string> RichTextWrap::characters(const std::string& text)
{
    return StringUtils::UTF8Text(text).characters();
}

bool RichTextWrap::isGraphic(const std::string& character)
{
    // Multi-byte characters are not graphic, so findWordEnd stops at each of them and a line may
    // break between any two.
    if (character.size() != 1)
        return false;
    const auto c = static_cast<unsigned char>(character[0]);
    return c > 0x20 && c < 0x7F;
}

bool RichTextWrap::isSpace(const std::string& character)
{
    if (character.empty())
        return false;
    const auto c = static_cast<unsigned char>(character[0]);
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::size_t RichTextWrap::findWordEnd(const std::vector<std::string>& chars, std::size_t i)
{
    if (i + 1 >= chars.size())
        return chars.size();
    // Character i itself is not examined, so the result is always past i and the growing search in
    // fitCount advances.
    std::size_t j = i + 1;
    while (j < chars.size() && isGraphic(chars[j]))
        ++j;
    return j;
}

std::string RichTextWrap::trimLineEnd(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0)
    {
        const auto c = static_cast<unsigned char>(text[end - 1]);
        if (c >= 0x80 || !(c == ' ' || (c >= '\t' && c <= '\r')))
            break;
        --end;
    }
    return text.substr(0, end);
}

std::vector<RichTextWrap::Step> RichTextWrap::breakText(const std::string& text, float fontSize,
                                                        bool perCharacter, float width, float& free,
                                                        const Measure& measure)
{
    std::vector<Step> steps;
    auto newLine = [&]
    {
        steps.push_back(Step{Step::Kind::NewLine, {}});
        free = width;
    };

    std::vector<std::string> sourceLines;
    // "a\n\nb" gives "a", "" and "b". A final line feed adds no empty entry here; the check after
    // the loop opens its line.
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = text.find('\n', start);
        sourceLines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    for (std::size_t k = 0; k < sourceLines.size(); ++k)
    {
        if (k > 0)
            newLine();
        std::string rest = sourceLines[k];
        for (std::size_t j = 0; !rest.empty(); ++j)
        {
            if (j > 0)
                newLine();
            const float lw = measure(rest);
            const float left = free;
            if (lw > 0.f && left >= lw)
            {
                free = left - lw;
                steps.push_back(Step{Step::Kind::Piece, rest});
                break;
            }
            const std::vector<std::string> chars = characters(rest);
            const std::size_t n = chars.size();
            if (n == 0)
                break; // no characters to cut: the run does not fit and is dropped
            // With characters 10 wide, "hello world" measures 110; at 75 free the estimate is 7.
            // In per-word mode that extends to 11, is too wide, and steps back to 6, giving "hello
            // " here and "world" on the next line.
            const std::size_t e =
                lw > 0.f ? estimate(left / lw * static_cast<float>(n), n) : estimate(left / fontSize, n);
            // newLine copies width into free, so exact equality identifies a line that nothing has
            // been taken from.
            const bool fullLine = width == left;
            std::size_t count = std::min(fitCount(chars, e, left, fullLine, perCharacter, measure), n);
            if (count >= 1)
                steps.push_back(Step{Step::Kind::Piece, join(chars, count)});
            // White space at the cut is swallowed only when something else follows it; trailing
            // blanks stay in the rest and go to the next line.
            std::size_t skip = count;
            while (skip < n && isSpace(chars[skip]))
                ++skip;
            if (skip < n)
                count = skip;
            // A fresh line that takes nothing would take nothing forever.
            if (count == 0 && j > 0)
                break;
            std::size_t bytes = 0;
            for (std::size_t i = 0; i < count; ++i)
                bytes += chars[i].size();
            rest.erase(0, bytes);
        }
    }
    if (!text.empty() && text.back() == '\n')
        newLine();
    return steps;
}

} // namespace kiln::ui

namespace kiln::ui
{

RichTextPlacement RichTextPlacement::place(const std::vector<Line>& lines, bool wrapping, float width,
                                           float verticalSpace, float defaultFontSize, int alignment)
{
    RichTextPlacement placement;
    std::vector<float> lineWidths;
    if (!wrapping)
    {
        // Rows run downwards from 0: heights 20 and 30 put them at y = 0 and -20, and the content
        // height is 50.
        float y = 0.f;
        float total = 0.f;
        for (const Line& line : lines)
        {
            float x = 0.f;
            float rowHeight = 0.f;
            std::vector<Vec2>& row = placement.positions.emplace_back();
            for (const Size& node : line.nodes)
            {
                row.emplace_back(x, y);
                x += node.width;
                total += node.width;
                rowHeight = std::max(rowHeight, node.height);
            }
            lineWidths.push_back(x);
            y -= rowHeight;
        }
        placement.contentSize = Size(total, -y);
    }
    else
    {
        std::vector<float> heights;
        for (const Line& line : lines)
        {
            float height = 0.f;
            for (const Size& node : line.nodes)
                height = std::max(height, node.height);
            if (line.nodes.empty())
                height = line.recordedHeight != 0.f ? line.recordedHeight : defaultFontSize;
            heights.push_back(height);
        }
        float total = 0.f;
        for (std::size_t i = 0; i < heights.size(); ++i)
            total += i == 0 ? heights[i] : verticalSpace + heights[i];
        // y starts at the top and ends at 0 for the last line. Heights 20 and 30 with a space of 5
        // total 55 and put the lines at 35 and 0.
        float y = total;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            y -= i == 0 ? heights[0] : verticalSpace + heights[i];
            float x = 0.f;
            std::vector<Vec2>& row = placement.positions.emplace_back();
            for (const Size& node : lines[i].nodes)
            {
                row.emplace_back(x, y);
                x += node.width;
            }
            lineWidths.push_back(x);
        }
        placement.contentSize = Size(width, total);
    }
    if (alignment != 0)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            // trimmedWidth is zero or negative, so blanks trimmed from the line end do not count.
            // Content 200 wide with a line of 150 and -10 trimmed leaves 60: alignment 2 moves the
            // line by 60, 1 by 30.
            const float d = placement.contentSize.width - (lineWidths[i] + lines[i].trimmedWidth);
            const float offset = alignment == 2 ? d : alignment == 1 ? d / 2.f : 0.f;
            for (Vec2& position : placement.positions[i])
                position.x += offset;
        }
    }
    return placement;
}

} // namespace kiln::ui
