#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/2d/LineBreaks.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace kiln
{

class FontAtlas;

enum class TextHAlignment : int
{
    LEFT = 0,
    CENTER = 1,
    RIGHT = 2,
};

enum class TextVAlignment : int
{
    TOP = 0,
    CENTER = 1,
    BOTTOM = 2,
};

// How a label treats text that does not fit its dimensions.
enum class LabelOverflow : int
{
    NONE = 0,          // the text keeps its size
    CLAMP = 1,         // letters outside the content area are cut or hidden
    SHRINK = 2,        // the font shrinks until the text fits
    RESIZE_HEIGHT = 3, // the height follows the text, wrapping forced on
};

// The glyph layout of a label: breaks its UTF-32 text into lines at words or at any character, keeps
// per-line widths for alignment, places the text block vertically, and builds the clipped glyph
// rectangles the label's quads are made of. Letter definitions come from the label's atlas (pixels);
// positions, widths and line spacing are in points, `csf` pixels per point.
class LabelLayout
{
public:
    struct LetterInfo
    {
        char32_t utf32Char = 0;
        bool valid = false;    // a glyph is drawn for it
        float positionX = 0.f; // left edge of the glyph box from the line start
        float positionY = 0.f; // top edge, 0 at the top of the block and negative below
        int atlasIndex = -1;   // its quad in the page's texture atlas; -1 until one is built
        int lineIndex = 0;
    };

    // One glyph quad: a rectangle of a page (points) placed with its top-left corner at `position`.
    struct Quad
    {
        int letterIndex = 0;
        int page = 0;
        Rect textureRect;
        bool rotated = false;
        Vec2 position;
    };

    // Inputs, set by the label before a layout.
    std::u32string text;
    FontAtlas* atlas = nullptr; // borrowed
    std::vector<int> kernings;  // entry i: pixels before character i; may be empty
    // Entry i: what the word tokenizer is told about the place before character i; may be empty.
    std::vector<LineBreak> breaks;
    float lineHeight = 0.f;        // pixels
    float lineSpacing = 0.f;       // points between lines
    float additionalKerning = 0.f; // pixels after every letter
    bool lineBreakWithoutSpaces = false;
    float maxLineWidth = 0.f; // points; 0 means no wrapping width
    bool enableWrap = true;
    float labelWidth = 0.f;  // fixed content width, 0 fits the text
    float labelHeight = 0.f; // fixed content height, 0 fits the text
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    LabelOverflow overflow = LabelOverflow::NONE;
    float bmfontScale = 1.f;
    float csf = 1.f;

    // Results.
    std::vector<LetterInfo> lettersInfo;
    int lengthOfString = 0;
    int numberOfLines = 0;
    float textDesiredHeight = 0.f;
    std::vector<float> linesWidth;       // the pen's, or its shaped glyphs' right edge where that is further
    std::vector<std::size_t> lineStarts; // index of each line's first character
    std::vector<float> linesOffsetX;
    float letterOffsetY = 0.f;
    float tailoredTopY = 0.f;
    float tailoredBottomY = 0.f;
    Size contentSize;

    // Wraps by word when there is a wrapping width and breaking without spaces is off, otherwise by
    // character, then computes the alignment offsets. Needs an atlas.
    void layOut();
    bool wrapsByWord() const { return maxLineWidth > 0.f && !lineBreakWithoutSpaces; }
    // The line breaker, with the word or the character tokenizer.
    void multilineTextWrap(bool byWord);
    int getFirstWordLen(std::size_t startIndex) const;
    void computeAlignmentOffset();

    bool isVerticalClamp() const { return textDesiredHeight > contentSize.height; }
    bool isHorizontalClamp() const;

    enum class ClampTest
    {
        Vertical,
        Horizontal,
    };
    // While the test holds, lays the text out again with the atlas's letters and the line height scaled
    // for one point less each step; the atlas and line height are restored afterwards. Answers the font
    // size to rebuild the label at, or nothing when no step was taken. The size is always above 0: a
    // text that does not fit at any positive size ends at the smallest size tried.
    std::optional<float> shrinkToContentSize(float fontSize, ClampTest test);

    // The glyph quads of the valid letters, cut at the tailored limits when the height is fixed and
    // hidden beyond the width when clamping. Nothing (and false) when shrinking and a letter lies beyond
    // a width that could hold it: the caller shrinks.
    bool buildQuads(std::vector<Quad>& quads) const;

    // Underline (or strike-through) lines: from (x, y) over `width` points, `thickness` wide.
    struct Line
    {
        Vec2 from;
        Vec2 to;
        float thickness = 0.f;
    };
    std::vector<Line> underlines(bool strikethrough) const;

private:
    void recordPlaceholder(std::size_t letterIndex, char32_t c);
    void recordLetter(const Vec2& position, char32_t c, std::size_t letterIndex, int lineIndex);
    LetterInfo& entry(std::size_t letterIndex);
};

} // namespace kiln
