// The label's line breaking, alignment, clamp tests, shrink loop and glyph quads. Pure computation over
// the text, the atlas's letter definitions and the settings; the label owns one and feeds it.
#include "engine/2d/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/2d/FontAtlas.h"
#include "engine/base/StringUtils.h"

namespace kiln
{

namespace
{
// A no-break space is laid out as a space.
char32_t layoutCharacter(char32_t c)
{
    return c == 0x00A0 ? U' ' : c;
}

// A shaped glyph that does not advance (a vowel sign or tone mark over its consonant) stays on the line
// of the glyph it sits on.
bool staysWithItsBase(char32_t c, const LetterDefinition& d)
{
    return FontAtlas::isShapedGlyph(c) && d.xAdvance == 0;
}

// Converting a float that is out of int's range is undefined in C++, so the value is clamped
// first; 2147483520 is the largest float below 2^31. The fraction is dropped, so 7.6 gives 7.
int truncated(float value)
{
    // NaN is the one value that differs from itself, and std::clamp would pass it through to the
    // cast.
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483520.f, 2147483520.f));
}
} // namespace

// Grows lettersInfo on demand, so its indices match those of the text. The reference lasts only
// until a later call grows the vector.
LabelLayout::LetterInfo& LabelLayout::entry(std::size_t letterIndex)
{
    if (letterIndex >= lettersInfo.size())
        lettersInfo.resize(letterIndex + 1);
    return lettersInfo[letterIndex];
}

// Keeps a slot for a character that draws nothing, so later letters keep their text index. The
// false valid flag makes isHorizontalClamp and buildQuads skip it.
void LabelLayout::recordPlaceholder(std::size_t letterIndex, char32_t c)
{
    LetterInfo& info = entry(letterIndex);
    info.utf32Char = c;
    info.valid = false;
}

// Stores the character as it stands in the text, not its layoutCharacter form. A no-break space
// therefore advances like a space, yet counts as valid only if the atlas defines U+00A0 itself.
void LabelLayout::recordLetter(const Vec2& position, char32_t c, std::size_t letterIndex, int lineIndex)
{
    LetterInfo& info = entry(letterIndex);
    LetterDefinition definition;
    info.lineIndex = lineIndex;
    info.utf32Char = c;
    info.valid = atlas->getLetterDefinition(c, definition);
    info.positionX = position.x;
    info.positionY = position.y;
    info.atlasIndex = -1;
}

// The order matters: alignment reads the line widths, line count, content size and text height
// that the wrap has just computed.
void LabelLayout::layOut()
{
    multilineTextWrap(wrapsByWord());
    computeAlignmentOffset();
}

// Counts the characters from startIndex that multilineTextWrap must keep together. A word too wide
// for a line is cut where it stops fitting: with a maximum of 100, both scales at 1, no offsets
// and glyphs 30 wide advancing 30, the right edges are 30, 60, 90 and 120, so the result is 3.
int LabelLayout::getFirstWordLen(std::size_t startIndex) const
{
    const std::size_t length = text.size();
    int count = 0;
    int run = 0;
    for (std::size_t index = startIndex; index < length; ++index)
    {
        const char32_t c = text[index];
        if (c == U'\n')
            break;
        if (StringUtils::isWhiteSpace(c) && !StringUtils::isNonBreakingSpace(c))
            break;
        if (index > startIndex)
        {
            // A CJK code point is a word of its own, unless the break rules hold it to its neighbour.
            const LineBreak rule = index < breaks.size() ? breaks[index] : LineBreak::Default;
            if (rule == LineBreak::Allowed)
                break;
            if (rule != LineBreak::Forbidden &&
                ((StringUtils::isCJK(c) && !StringUtils::isNonBreakingSpace(c)) ||
                 StringUtils::isCJK(text[index - 1])))
                break;
        }
        LetterDefinition d;
        if (!atlas->getLetterDefinition(layoutCharacter(c), d))
            break;
        // The run is in pixels and is divided by csf before the comparison with maxLineWidth. A
        // mark that does not advance is exempt, so it is not cut from its base here.
        if (maxLineWidth > 0.f && !staysWithItsBase(c, d) &&
            (static_cast<float>(run) + d.offsetX * bmfontScale) / csf + d.width * bmfontScale > maxLineWidth)
            break;
        run += truncated(static_cast<float>(d.xAdvance) * bmfontScale + additionalKerning);
        ++count;
    }
    // A leading space, newline or undefined character still counts as one, which makes it a token
    // of its own and lets the wrap loop move forward.
    return count == 0 && length != 0 ? 1 : count;
}

// Places the text token by token. Each token is measured in local copies of the pen, widths and
// extremes, which are committed only once the whole token is accepted. If a letter passes the
// edge, the line is closed and the same token is tried again on the next one, overwriting the
// entries already recorded for it.
void LabelLayout::multilineTextWrap(bool byWord)
{
    const std::size_t textLength = text.size();
    lengthOfString = static_cast<int>(std::min<std::size_t>(textLength, std::numeric_limits<int>::max()));
    lettersInfo.clear();
    linesWidth.clear();
    lineStarts.assign(1, 0);
    const float lineSpacingPx = lineSpacing * csf;
    const float lineAdvance = lineHeight * bmfontScale + lineSpacingPx;

    int lineIndex = 0;
    float nextTokenX = 0.f;  // pixels
    float nextTokenY = 0.f;  // pixels
    float letterRight = 0.f; // points
    // Points: the right edge of the line's shaped glyph boxes, which may pass the pen (a headline
    // joining the next letter, a mark over the end of its base); the line is as wide as what it draws.
    float drawnRight = 0.f;
    // Width in points of the whitespace that currently ends the line, kept so that a wrapped line
    // can be measured without it.
    float nextWhitespaceWidth = 0.f;
    float highestY = 0.f;
    float lowestY = 0.f;
    // Cleared by U+0008 for one letter: that letter is recorded but does not move the pen or cause
    // a wrap, so the letter after it starts from the same pen position.
    bool nextChangeSize = true;

    std::size_t index = 0;
    while (index < textLength)
    {
        // A newline is met only as the first character of a token, because getFirstWordLen stops
        // before it. The width stored here keeps trailing spaces, unlike that of a line closed by
        // wrapping.
        if (text[index] == U'\n')
        {
            linesWidth.push_back(std::max(letterRight, drawnRight));
            ++lineIndex;
            recordPlaceholder(index, U'\n');
            letterRight = 0.f;
            drawnRight = 0.f;
            nextTokenY -= lineAdvance;
            nextTokenX = 0.f;
            ++index;
            lineStarts.push_back(index);
            continue;
        }
        const std::size_t tokenLength =
            byWord ? static_cast<std::size_t>(getFirstWordLen(index)) : std::size_t{1};
        float tokenRight = letterRight;
        float tokenDrawnRight = drawnRight;
        float tokenWhitespace = nextWhitespaceWidth;
        float tokenHighestY = highestY;
        float tokenLowestY = lowestY;
        float x = nextTokenX;
        bool restart = false;
        for (std::size_t i = 0; i < tokenLength && index + i < textLength; ++i)
        {
            const std::size_t letterIndex = index + i;
            const char32_t c = text[letterIndex];
            if (c == U'\b')
            {
                recordPlaceholder(letterIndex, c);
                nextChangeSize = false;
                continue;
            }
            if (c == U'\r')
            {
                recordPlaceholder(letterIndex, c);
                continue;
            }
            LetterDefinition d;
            if (!atlas->getLetterDefinition(layoutCharacter(c), d))
            {
                recordPlaceholder(letterIndex, c);
                continue;
            }
            // The pen and offset are in pixels; dividing by csf gives the points in which letters
            // and line widths are stored.
            const float letterX = (x + d.offsetX * bmfontScale) / csf;
            // Requiring nextTokenX above 0 prevents an endless loop: after a restart the pen is at
            // 0, so the token is accepted even if it is too wide. Whitespace may hang past the
            // edge. A mark that opens a token stays on its base's line, while one further in moves
            // with its whole token.
            if (enableWrap && maxLineWidth > 0.f && nextTokenX > 0.f &&
                letterX + d.width * bmfontScale > maxLineWidth && !StringUtils::isWhiteSpace(c) &&
                nextChangeSize && !(i == 0 && staysWithItsBase(c, d)))
            {
                // With a maximum of 100, a word starting at 80 after a space 10 wide and reaching
                // 110 closes this line at 70, not 80, so centring and right alignment ignore the
                // space.
                linesWidth.push_back(std::max(letterRight - nextWhitespaceWidth, drawnRight));
                ++lineIndex;
                nextTokenY -= lineAdvance;
                letterRight = 0.f;
                drawnRight = 0.f;
                nextWhitespaceWidth = 0.f;
                nextTokenX = 0.f;
                // index has not moved, so the new line starts at the token's first character and
                // the spaces before it belong to the line above.
                lineStarts.push_back(index);
                restart = true;
                break;
            }
            const float letterY = (nextTokenY - d.offsetY * bmfontScale) / csf;
            recordLetter(Vec2(letterX, letterY), c, letterIndex, lineIndex);
            if (FontAtlas::isShapedGlyph(c))
                tokenDrawnRight = std::max(tokenDrawnRight, letterX + d.width * bmfontScale);
            if (nextChangeSize)
            {
                // The kerning at an index applies between that character and the one before it, so
                // the next entry adjusts this letter's advance. The last letter has none.
                const int kern =
                    !kernings.empty() && letterIndex + 1 < textLength && letterIndex + 1 < kernings.size()
                        ? kernings[letterIndex + 1]
                        : 0;
                const float advance = static_cast<float>(kern) +
                                      static_cast<float>(d.xAdvance) * bmfontScale + additionalKerning;
                x += advance;
                tokenRight = x / csf;
                tokenWhitespace = StringUtils::isWhiteSpace(c) ? tokenWhitespace + advance / csf : 0.f;
            }
            // y grows upwards from 0 at the top of the first line, so lower lines are negative.
            // These extremes feed the clip edges set at the end.
            tokenHighestY = std::max(tokenHighestY, letterY);
            tokenLowestY = std::min(tokenLowestY, letterY - d.height * bmfontScale);
            nextChangeSize = true;
        }
        if (restart)
            continue;
        letterRight = tokenRight;
        drawnRight = tokenDrawnRight;
        nextWhitespaceWidth = tokenWhitespace;
        highestY = std::max(highestY, tokenHighestY);
        lowestY = std::min(lowestY, tokenLowestY);
        nextTokenX = x;
        index += tokenLength;
    }

    // A single line keeps its trailing spaces in its width; with several lines, the last is
    // trimmed as wrapped ones are.
    float longestLine = 0.f;
    if (linesWidth.empty())
    {
        linesWidth.push_back(std::max(letterRight, drawnRight));
        longestLine = linesWidth.back();
    }
    else
    {
        linesWidth.push_back(std::max(letterRight - nextWhitespaceWidth, drawnRight));
        longestLine = *std::max_element(linesWidth.begin(), linesWidth.end());
    }

    numberOfLines = lineIndex + 1;
    // Spacing is added only between lines: three lines of height 20 with spacing 4, at scale 1,
    // give 60 + 8 = 68.
    textDesiredHeight = static_cast<float>(numberOfLines) * lineHeight * bmfontScale / csf;
    if (lineIndex >= 1)
        textDesiredHeight += static_cast<float>(lineIndex) * lineSpacing;
    // A fixed label dimension takes precedence over the measured one, which is what allows text to
    // overflow the box.
    contentSize = Size(labelWidth > 0.f ? labelWidth : longestLine,
                       labelHeight > 0.f ? labelHeight : textDesiredHeight);
    // The clip edges move outwards by as much as glyphs rise above the first line's top or drop
    // below the text block. With a text height of 68 and a lowest point of -70, the bottom edge is
    // -2.
    tailoredTopY = contentSize.height + (highestY > 0.f ? highestY : 0.f);
    tailoredBottomY = lowestY < -textDesiredHeight ? textDesiredHeight + lowestY : 0.f;
}

// Turns line widths and text height into offsets that buildQuads adds to the letter positions. A
// line wider than the content gets a negative offset when centred or right aligned.
void LabelLayout::computeAlignmentOffset()
{
    linesOffsetX.clear();
    for (int line = 0; line < numberOfLines; ++line)
    {
        const float width = static_cast<std::size_t>(line) < linesWidth.size()
                                ? linesWidth[static_cast<std::size_t>(line)]
                                : 0.f;
        switch (hAlignment)
        {
        case TextHAlignment::LEFT:
            linesOffsetX.push_back(0.f);
            break;
        case TextHAlignment::CENTER:
            linesOffsetX.push_back((contentSize.width - width) / 2.f);
            break;
        case TextHAlignment::RIGHT:
            linesOffsetX.push_back(contentSize.width - width);
            break;
        }
    }
    // Letter y starts at 0 and goes down, so the offset is where the text's top lands above the
    // label's bottom. Centring 68 in 100 gives 84, leaving 16 above and below.
    switch (vAlignment)
    {
    case TextVAlignment::TOP:
        letterOffsetY = contentSize.height;
        break;
    case TextVAlignment::CENTER:
        letterOffsetY = (contentSize.height + textDesiredHeight) / 2.f;
        break;
    case TextVAlignment::BOTTOM:
        letterOffsetY = textDesiredHeight;
        break;
    }
}

// Tests each letter's centre, before any line offset, so a letter may hang over the edge by up to
// half its width. With wrapping on, its line must also be wider than the content. Without a fixed
// width the content follows the text and nothing clamps.
bool LabelLayout::isHorizontalClamp() const
{
    if (labelWidth <= 0.f)
        return false;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(lengthOfString, 0)), lettersInfo.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const LetterInfo& info = lettersInfo[i];
        LetterDefinition d;
        if (!info.valid || !atlas->getLetterDefinition(info.utf32Char, d))
            continue;
        const float px = info.positionX + d.width / 2.f * bmfontScale;
        const std::size_t line = static_cast<std::size_t>(std::max(info.lineIndex, 0));
        const float lineWidth = line < linesWidth.size() ? linesWidth[line] : 0.f;
        if (enableWrap ? lineWidth > contentSize.width && px > contentSize.width : px > contentSize.width)
            return true;
    }
    return false;
}

// Lays the text out again one unit smaller each time until the chosen test passes, and returns
// that size, or nullopt if no smaller size was tried. From 24, failing at 23 and passing at 22
// returns 22. The first test reads an existing layout, so layOut must have run. The last size
// tried is returned even if it still clamps.
std::optional<float> LabelLayout::shrinkToContentSize(float fontSize, ClampTest test)
{
    auto clamps = [&] { return test == ClampTest::Vertical ? isVerticalClamp() : isHorizontalClamp(); };
    const auto originals = atlas->getLetterDefinitions();
    const float originalLineHeight = lineHeight;
    int steps = 0;
    while (clamps())
    {
        const float newSize = fontSize - static_cast<float>(steps + 1);
        // The smallest positive size tried is the last: a size of 0 or less is never reached.
        if (!(newSize > 0.f))
            break;
        const float scale = newSize / fontSize;
        // Each scale is relative to the original size, so the definitions are reset first;
        // otherwise 23/24 and 22/24 would multiply together.
        atlas->setLetterDefinitions(originals);
        atlas->scaleLetterDefinitions(scale);
        lineHeight = originalLineHeight * scale;
        layOut();
        ++steps;
    }
    // The line height and the shared atlas return to their original values, but the letter
    // positions and line widths stay as laid out at the last size tried.
    lineHeight = originalLineHeight;
    atlas->setLetterDefinitions(originals);
    if (steps == 0)
        return std::nullopt;
    return fontSize - static_cast<float>(steps);
}

// Returns false, with quads emptied, when the overflow mode is SHRINK and a letter that would fit
// the box by itself lies outside it. Otherwise such letters are dropped under CLAMP or SHRINK, and
// the result is true.
bool LabelLayout::buildQuads(std::vector<Quad>& quads) const
{
    quads.clear();
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(lengthOfString, 0)), lettersInfo.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const LetterInfo& info = lettersInfo[i];
        LetterDefinition d;
        if (!info.valid || !atlas->getLetterDefinition(info.utf32Char, d))
            continue;
        Rect rect(d.U, d.V, d.width, d.height);
        float py = info.positionY + letterOffsetY;
        if (labelHeight > 0.f)
        {
            // Cuts the part above the edge from the texture rectangle as well as the position: a
            // top at 105 against an edge of 100 skips 5 rows and starts at 100.
            if (py > tailoredTopY)
            {
                const float excess = py - tailoredTopY;
                rect.origin.y += excess;
                rect.size.height -= excess;
                py -= excess;
            }
            // Keeps only the rows above the bottom edge: a glyph 20 high with its top at 8 and the
            // edge at 0 keeps 8. One wholly below gets height 0 and is dropped further down.
            if (py - d.height * bmfontScale < tailoredBottomY)
                rect.size.height = py < tailoredBottomY ? 0.f : py - tailoredBottomY;
        }
        const std::size_t line = static_cast<std::size_t>(std::max(info.lineIndex, 0));
        const float lineOffset = line < linesOffsetX.size() ? linesOffsetX[line] : 0.f;
        if (labelWidth > 0.f)
        {
            const float px = info.positionX + d.width * 0.5f * bmfontScale + lineOffset;
            bool out = px > contentSize.width || px < 0.f;
            if (enableWrap)
                out = out && line < linesWidth.size() && linesWidth[line] > contentSize.width;
            if (out)
            {
                if (overflow == LabelOverflow::CLAMP)
                    rect.size.width = 0.f;
                else if (overflow == LabelOverflow::SHRINK)
                {
                    if (contentSize.width > d.width)
                    {
                        quads.clear();
                        return false;
                    }
                    rect.size.width = 0.f;
                }
            }
        }
        // Glyphs with no area, whether clipped or blank, produce no quad, so quads can be fewer
        // than letters; each one carries its text index for that reason.
        if (rect.size.width > 0.f && rect.size.height > 0.f)
            quads.push_back(Quad{static_cast<int>(i), d.textureID, rect, d.rotated,
                                 Vec2(info.positionX + lineOffset, py)});
    }
    return true;
}

// Uses the line count, widths and offsets of the last layout, and spaces the lines evenly over the
// text height.
std::vector<LabelLayout::Line> LabelLayout::underlines(bool strikethrough) const
{
    std::vector<Line> lines;
    if (numberOfLines <= 0)
        return lines;
    const float charHeight = textDesiredHeight / static_cast<float>(numberOfLines);
    for (int i = 0; i < numberOfLines; ++i)
    {
        float y = static_cast<float>(numberOfLines - i - 1) * charHeight;
        if (strikethrough)
            y += charHeight / 2.f;
        const std::size_t line = static_cast<std::size_t>(i);
        const float offset = line < linesOffsetX.size() ? linesOffsetX[line] : 0.f;
        const float width = line < linesWidth.size() ? linesWidth[line] : 0.f;
        lines.push_back(Line{Vec2(offset, y), Vec2(offset + width, y), charHeight / 6.f});
    }
    return lines;
}

} // namespace kiln
