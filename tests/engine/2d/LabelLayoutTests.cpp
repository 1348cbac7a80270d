/*
 * Checks how text is broken into lines and placed, using an atlas of hand-made letters so that
 * positions can be worked out by hand. A test sets the public fields of the layout, calls run, and
 * reads back the letters, line widths and offsets; quads, underlines and shrinking then work from
 * that last run. Fields keep their values from one run to the next within a test, so a later case
 * starts with the settings of the earlier one. Positions run right from 0 and down from 0, so
 * lower lines have negative y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/Font.h"
#include "engine/2d/FontAtlas.h"
#include "engine/2d/LabelLayout.h"
#include "engine/base/RefPtr.h"

namespace kiln
{
namespace
{

// A font whose atlas the test fills by hand.
class HandFont : public Font
{
public:
    // No atlas comes from the font: the fixture makes one and fills it. The kernings are empty
    // too, and tests that want some write them into the layout.
    FontAtlas* createAtlas() override { return nullptr; }
    std::vector<int> getKerningsForText(const std::u32string&) const override { return {}; }
};

// Letters are 8 x 10 cells advancing 10, spaces advance 5 without a cell, ideographs are 18 x 18
// advancing 20; line height 20 pixels; content scale 1.
class LabelLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        font = RefPtr<HandFont>::adopt(new HandFont());
        atlas = RefPtr<FontAtlas>::adopt(new FontAtlas(font));
        fill(1.f);
        layout.atlas = atlas;
        layout.lineHeight = 20.f;
    }

    void fill(float scale)
    {
        auto letter = [&](char32_t c, float w, float h, int advance)
        {
            LetterDefinition d;
            d.valid = true;
            // Spaces the cells 20 apart but repeats after 16 characters, so 'a' and 'q' share a
            // place. That does no harm here, as no test checks where in the texture a letter lies.
            d.U = static_cast<float>(c % 16) * 20.f;
            d.width = w * scale;
            d.height = h * scale;
            d.xAdvance = static_cast<int>(static_cast<float>(advance) * scale);
            atlas->addLetterDefinition(c, d);
        };
        for (char32_t c = U'a'; c <= U'z'; ++c)
            letter(c, 8.f, 10.f, 10);
        for (char32_t c = U'A'; c <= U'Z'; ++c)
            letter(c, 8.f, 10.f, 10);
        // Valid definitions without a cell: they move the pen but have nothing to draw, unlike
        // characters the atlas does not know.
        letter(U' ', 0.f, 0.f, 5);
        letter(U'\u00A0', 0.f, 0.f, 5);
        letter(U'\u4E2D', 18.f, 18.f, 20);
        letter(U'\u6587', 18.f, 18.f, 20);
    }

    // Gives the character a cell of w x h drawn from offsetX, advancing `advance`; answers it.
    char32_t define(char32_t c, float w, float h, int advance, float offsetX = 0.f)
    {
        LetterDefinition d;
        d.valid = true;
        d.width = w;
        d.height = h;
        d.xAdvance = advance;
        d.offsetX = offsetX;
        atlas->addLetterDefinition(c, d);
        return c;
    }

    // Replaces only the text; widths, alignment and kernings stay as the test last set them.
    void run(const std::u32string& text)
    {
        layout.text = text;
        layout.layOut();
    }

    // The line of each character, with -1 for those that have no letter, such as line feeds.
    // Entries match the characters of the text one to one.
    std::vector<int> lineOf() const
    {
        std::vector<int> lines;
        for (const auto& info : layout.lettersInfo)
            lines.push_back(info.valid ? info.lineIndex : -1);
        return lines;
    }

    // Destroyed in reverse order, so the layout goes before the atlas and the atlas before the
    // font.
    RefPtr<HandFont> font;
    RefPtr<FontAtlas> atlas;
    LabelLayout layout;
};

TEST_F(LabelLayoutTest, LineFeedsEndLines)
{
    run(U"a\nb");
    EXPECT_EQ(layout.numberOfLines, 2);
    // The line feed keeps an entry of its own, marked invalid, so indices into the letters and
    // into the text stay the same.
    ASSERT_EQ(layout.lettersInfo.size(), 3u);
    EXPECT_FALSE(layout.lettersInfo[1].valid);
    EXPECT_EQ(layout.lettersInfo[1].utf32Char, U'\n');
    EXPECT_FLOAT_EQ(layout.lettersInfo[2].positionX, 0.f);
    EXPECT_FLOAT_EQ(layout.lettersInfo[2].positionY, -20.f);
    EXPECT_FLOAT_EQ(layout.textDesiredHeight, 40.f);
    // The width is the advance of 10, not the cell's 8.
    EXPECT_EQ(layout.contentSize, Size(10.f, 40.f));

    run(U"ab\n");
    EXPECT_EQ(layout.numberOfLines, 2) << "a trailing line feed adds an empty last line";
    EXPECT_EQ(layout.linesWidth, (std::vector<float>{20.f, 0.f}));
}

TEST_F(LabelLayoutTest, LineSpacingAddsBetweenLines)
{
    layout.lineSpacing = 3.f;
    run(U"a\nb\nc");
    EXPECT_FLOAT_EQ(layout.textDesiredHeight, 3 * 20.f + 2 * 3.f);
    // 'c' is entry 4 because the two line feeds count. Each line lies 20 + 3 = 23 below the one
    // before; the spacing is not added after the last line.
    EXPECT_FLOAT_EQ(layout.lettersInfo[4].positionY, -2 * 23.f);
}

TEST_F(LabelLayoutTest, WordsWrapAtTheWidth)
{
    layout.maxLineWidth = 35.f;
    run(U"abc def");
    // "abc" and the space take the pen to 35. The cell of 'd' would end at 43, so the whole word
    // moves down while the space stays behind.
    EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(layout.linesWidth, (std::vector<float>{30.f, 30.f}))
        << "the wrapped line's trailing space does not count";
    EXPECT_FLOAT_EQ(layout.lettersInfo[4].positionX, 0.f);
    EXPECT_FLOAT_EQ(layout.lettersInfo[4].positionY, -20.f);
}

TEST_F(LabelLayoutTest, AWordLongerThanTheWidthIsCutIntoPiecesThatFit)
{
    layout.maxLineWidth = 28.f;
    run(U"abcdefg");
    // A letter fits when its cell ends within the width, whatever its advance: the third ends at
    // 20 + 8 = 28 and stays, the fourth would end at 38.
    EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(layout.getFirstWordLen(0), 3);
    for (const auto& info : layout.lettersInfo)
        EXPECT_LE(info.positionX + 8.f, 28.f);
}

TEST_F(LabelLayoutTest, SpacesNeverWrapAndStayOnTheirLine)
{
    layout.maxLineWidth = 32.f;
    run(U"abc   d");
    // The spaces start at 30, 35 and 40. The last lies wholly past the width of 32 but does not
    // wrap; only 'd' does.
    EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(layout.lettersInfo[5].positionX, 40.f) << "past the width";
    EXPECT_FLOAT_EQ(layout.linesWidth[0], 30.f);
    EXPECT_EQ(layout.getFirstWordLen(3), 1) << "a space is a token of one";
}

TEST_F(LabelLayoutTest, TrailingSpacesCountOnlyBeforeALineFeedAndOnASingleLine)
{
    run(U"ab  ");
    EXPECT_EQ(layout.linesWidth, std::vector<float>{30.f});
    run(U"ab  \ncd  ");
    // Before a line feed both spaces count, 20 + 2 * 5 = 30. The last of several lines drops them
    // and keeps 20, whereas the single line above kept them.
    EXPECT_EQ(layout.linesWidth, (std::vector<float>{30.f, 20.f}));
    EXPECT_FLOAT_EQ(layout.contentSize.width, 30.f);
}

TEST_F(LabelLayoutTest, IdeographsBreakAnywhereAndNoBreakSpacesHoldWordsTogether)
{
    layout.maxLineWidth = 45.f;
    run(U"\u4E2D\u6587\u4E2D");
    // The second ideograph ends at 38, the third would end at 58. There is no space between them,
    // yet the line breaks there.
    EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(layout.linesWidth, (std::vector<float>{40.f, 20.f}));

    run(U"xy ab cd");
    EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1}));
    run(U"xy ab\u00A0cd");
    // "ab" alone would end at 43 and fit, as in the run before. The no-break space ties "cd" to
    // it, the five characters together do not fit, and all of them move down.
    EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(layout.lettersInfo[6].positionX, 25.f) << "laid out as a space";
}

TEST_F(LabelLayoutTest, BreakingWithoutSpacesLetsAnyLetterStartALine)
{
    layout.maxLineWidth = 35.f;
    layout.lineBreakWithoutSpaces = true;
    run(U"ab cd");
    // 'c' ends at 25 + 8 = 33 and may stay, while 'd' would end at 43. Breaking by word below
    // moves both, since "cd" does not fit as a whole.
    EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 0, 0, 1}));
    layout.lineBreakWithoutSpaces = false;
    run(U"ab cd");
    EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 0, 1, 1}));
}

TEST_F(LabelLayoutTest, AMarkOfAShapedRunStaysOnTheLineOfItsBase)
{
    // Shaped glyphs: a base 8 x 10 advancing 10, and a mark 4 x 4 that does not advance, drawn after it.
    const char32_t base = define(FontAtlas::kShapedGlyphBase, 8.f, 10.f, 10);
    const char32_t mark = define(FontAtlas::kShapedGlyphBase + 1, 4.f, 4.f, 0);
    // The third base ends at 28; its mark would end at 34, past the width.
    const std::u32string word{base, mark, base, base, mark, base};
    layout.maxLineWidth = 30.f;
    // Both ways of breaking have to give the same lines, as a mark may not be split from its base
    // in either.
    for (const bool byCharacter : {false, true})
    {
        SCOPED_TRACE(byCharacter ? "breaking without spaces" : "breaking by word");
        layout.lineBreakWithoutSpaces = byCharacter;
        run(word);
        EXPECT_EQ(lineOf(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
        // The mark sits at the pen after its base, 30, and reaches 34. Its base decided the line,
        // so passing the width does not move it.
        EXPECT_FLOAT_EQ(layout.lettersInfo[4].positionX, 30.f);
    }
}

// Shaped glyphs whose boxes reach past the pen (a headline joining the next letter, a mark over the end of
// its base) widen their line to what is drawn; other letters keep the width of their advances.
TEST_F(LabelLayoutTest, ShapedGlyphsReachingPastThePenWidenTheirLine)
{
    // A letter whose headline passes its pen: 12 x 10 advancing 10; a base 8 x 10 advancing 10; a mark
    // 8 x 4 drawn from 4 before the pen, not advancing; and an unshaped letter like the first.
    const char32_t head = define(FontAtlas::kShapedGlyphBase, 12.f, 10.f, 10);
    // The mark's offset is negative: after a base it is drawn from 10 - 4 = 6 to 14, which passes
    // the pen at 10.
    const char32_t base = define(FontAtlas::kShapedGlyphBase + 1, 8.f, 10.f, 10);
    const char32_t mark = define(FontAtlas::kShapedGlyphBase + 2, 8.f, 4.f, 0, -4.f);
    const char32_t plain = define(U'\u00E6', 12.f, 10.f, 10);

    struct Case
    {
        const char* name;
        std::u32string text;
        float maxLineWidth;
        std::vector<float> lines;
    };
    // A line is as wide as the pen or the furthest shaped box, whichever is greater. Two headlines
    // leave the pen at 20, but the second box ends at 10 + 12 = 22. In the wrapped case the third
    // headline would end at 25 + 12 = 37, past 30, and both lines come to 22.
    const Case cases[] = {
        {"the second headline ends 2 past the pen", {head, head}, 0.f, {22.f}},
        {"the mark ends 4 past its base", {base, mark}, 0.f, {14.f}},
        {"a letter after it takes the pen further", {head, U'a'}, 0.f, {20.f}},
        {"so does a space", {head, U' '}, 0.f, {15.f}},
        {"an unshaped letter keeps its advances", {plain, plain}, 0.f, {20.f}},
        {"each line of its own", {head, U'\n', U'a'}, 0.f, {12.f, 10.f}},
        {"a wrapped line and the last", {head, head, U' ', head, head}, 30.f, {22.f, 22.f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A width of 0 sets no limit, so those cases break only at line feeds.
        layout.maxLineWidth = c.maxLineWidth;
        run(c.text);
        EXPECT_EQ(layout.linesWidth, c.lines);
        EXPECT_FLOAT_EQ(layout.contentSize.width, *std::max_element(c.lines.begin(), c.lines.end()));
    }

    // Centred in a fixed width by what it draws.
    layout.maxLineWidth = 0.f;
    layout.labelWidth = 40.f;
    layout.hAlignment = TextHAlignment::CENTER;
    run({head, head});
    ASSERT_EQ(layout.linesOffsetX.size(), 1u);
    // (40 - 22) / 2 = 9; by the advances alone it would be 10.
    EXPECT_FLOAT_EQ(layout.linesOffsetX[0], 9.f);
}

TEST_F(LabelLayoutTest, ALetterAfterABackspaceDoesNotAdvance)
{
    run(U"a\bbc");
    EXPECT_FALSE(layout.lettersInfo[1].valid);
    // Entry 2 is the 'b' after the backspace. It starts at the pen, 10, and leaves it there, so
    // 'c' starts at 10 as well.
    EXPECT_FLOAT_EQ(layout.lettersInfo[2].positionX, 10.f);
    EXPECT_FLOAT_EQ(layout.lettersInfo[3].positionX, 10.f) << "it overlays the next one";
}

TEST_F(LabelLayoutTest, KerningMovesTheSecondCharacterOfEachPair)
{
    // Each entry is applied before its character: V moves from 10 to 8, and the last A follows at
    // 8 + 10 = 18.
    layout.kernings = {0, -2, 0};
    run(U"AVA");
    EXPECT_FLOAT_EQ(layout.lettersInfo[1].positionX, 8.f);
    EXPECT_FLOAT_EQ(layout.lettersInfo[2].positionX, 18.f);
    layout.additionalKerning = 1.f;
    run(U"AVA");
    // The additional kerning counts once for each of the two letters before this one: 18 + 2 * 1.
    EXPECT_FLOAT_EQ(layout.lettersInfo[2].positionX, 20.f);
}

TEST_F(LabelLayoutTest, UnknownCharactersTakeNoSpace)
{
    run(U"a\u00E9b\r");
    // Neither the accented letter nor the carriage return has a definition. They are marked
    // invalid and the pen stays at 10 for 'b'.
    EXPECT_EQ(lineOf(), (std::vector<int>{0, -1, 0, -1}));
    EXPECT_FLOAT_EQ(layout.lettersInfo[2].positionX, 10.f);
}

TEST_F(LabelLayoutTest, AlignmentOffsetsFollowTheContentSize)
{
    layout.labelWidth = 100.f;
    layout.labelHeight = 50.f;
    struct Case
    {
        TextHAlignment h;
        TextVAlignment v;
        float offsetX, offsetY;
    };
    // The text is 60 wide and 20 high in a box of 100 by 50. The spare width of 40 is put after,
    // around or before the line; the y offset is the top of the text, (50 + 20) / 2 = 35 when
    // centred.
    for (const Case& c : {Case{TextHAlignment::LEFT, TextVAlignment::TOP, 0.f, 50.f},
                          Case{TextHAlignment::CENTER, TextVAlignment::CENTER, 20.f, 35.f},
                          Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 40.f, 20.f}})
    {
        layout.hAlignment = c.h;
        layout.vAlignment = c.v;
        run(U"abcdef");
        ASSERT_EQ(layout.linesOffsetX.size(), 1u);
        EXPECT_FLOAT_EQ(layout.linesOffsetX[0], c.offsetX);
        EXPECT_FLOAT_EQ(layout.letterOffsetY, c.offsetY);
    }
}

TEST_F(LabelLayoutTest, ShrinkingStepsDownOnePointAtATime)
{
    layout.labelWidth = 200.f;
    layout.labelHeight = 17.5f;
    layout.overflow = LabelOverflow::SHRINK;
    run(U"abc");
    ASSERT_TRUE(layout.isVerticalClamp());
    const float before = atlas->getLetterDefinitions().at(U'a').width;
    // The line height shrinks along with the size: 19 and 18 are still above 17.5, 17 is the first
    // to fit. The call only answers the size; trying sizes must leave no trace in the shared atlas
    // or the layout.
    EXPECT_EQ(layout.shrinkToContentSize(20.f, LabelLayout::ClampTest::Vertical), 17.f);
    EXPECT_FLOAT_EQ(layout.lineHeight, 20.f) << "restored for the rebuild at the new size";
    EXPECT_FLOAT_EQ(atlas->getLetterDefinitions().at(U'a').width, before);
    layout.labelHeight = 30.f;
    run(U"abc");
    // A text that fits already gives no size, which tells the caller there is nothing to rebuild.
    EXPECT_EQ(layout.shrinkToContentSize(20.f, LabelLayout::ClampTest::Vertical), std::nullopt);
}

TEST_F(LabelLayoutTest, ShrinkingNeverReachesSizeZero)
{
    layout.labelHeight = 0.5f;
    layout.lineHeight = 3.f;
    run(U"abc");
    // Size 2 gives a line of 2 and size 1 a line of 1, both above 0.5. The next step would be 0,
    // so the search ends with 1 although the text still does not fit.
    const std::optional<float> size = layout.shrinkToContentSize(3.f, LabelLayout::ClampTest::Vertical);
    ASSERT_TRUE(size.has_value());
    EXPECT_FLOAT_EQ(*size, 1.f) << "the smallest positive size tried";
    // One point below 0.5 is no positive size, so there is nothing to try.
    EXPECT_EQ(layout.shrinkToContentSize(0.5f, LabelLayout::ClampTest::Vertical), std::nullopt);
}

TEST_F(LabelLayoutTest, HorizontalClampLooksAtLetterCentresBeyondTheWidth)
{
    layout.labelWidth = 25.f;
    layout.enableWrap = false;
    run(U"abc");
    // The cell of 'c' ends at 28, past the width, but its centre at 20 + 4 = 24 is what counts.
    // 'd' has its centre at 34.
    EXPECT_FALSE(layout.isHorizontalClamp()) << "c's centre at 24";
    run(U"abcd");
    EXPECT_TRUE(layout.isHorizontalClamp());
    layout.enableWrap = true;
    layout.maxLineWidth = 25.f;
    run(U"ab cd");
    EXPECT_FALSE(layout.isHorizontalClamp()) << "wrapped lines fit";
}

TEST_F(LabelLayoutTest, QuadsAreClampedAndCut)
{
    layout.labelWidth = 25.f;
    run(U"abcd");
    std::vector<LabelLayout::Quad> quads;
    struct Case
    {
        LabelOverflow overflow;
        bool built;
        std::size_t count;
    };
    // Under CLAMP 'd' is dropped, as its centre at 34 lies past the width of 25. Under SHRINK the
    // same overflow builds nothing and answers false, with the list emptied, so that the caller
    // can choose a smaller size first.
    for (const Case& c : {Case{LabelOverflow::NONE, true, 4}, Case{LabelOverflow::CLAMP, true, 3},
                          Case{LabelOverflow::SHRINK, false, 0}})
    {
        // Changed without a new run: the overflow mode is applied when the quads are built from
        // the finished layout.
        layout.overflow = c.overflow;
        EXPECT_EQ(layout.buildQuads(quads), c.built);
        EXPECT_EQ(quads.size(), c.count);
    }

    layout.overflow = LabelOverflow::NONE;
    layout.labelHeight = 5.f;
    run(U"ab");
    ASSERT_TRUE(layout.buildQuads(quads));
    ASSERT_EQ(quads.size(), 2u);
    // The letter starts at the top of the content, y = 5, and is 10 high, so only the upper 5
    // pixels fit above 0.
    EXPECT_FLOAT_EQ(quads[0].textureRect.size.height, 5.f) << "cut at the bottom of the content";
    EXPECT_EQ(quads[1].position, Vec2(10.f, 5.f));
    EXPECT_EQ(quads[1].letterIndex, 1);
}

TEST_F(LabelLayoutTest, UnderlinesRunUnderEachLine)
{
    layout.lineHeight = 20.f;
    run(U"ab\nabc\na");
    ASSERT_FLOAT_EQ(layout.textDesiredHeight, 60.f);
    const auto under = layout.underlines(false);
    ASSERT_EQ(under.size(), 3u);
    // Line i has its underline at 60 - (i + 1) * 20, its lower edge, and runs as far as the line's
    // own width.
    EXPECT_EQ(under[0].from, Vec2(0.f, 40.f));
    EXPECT_EQ(under[0].to, Vec2(20.f, 40.f));
    EXPECT_EQ(under[1].from.y, 20.f);
    EXPECT_EQ(under[2].to, Vec2(10.f, 0.f));
    // A sixth of the height of one line.
    EXPECT_FLOAT_EQ(under[0].thickness, 60.f / 3.f / 6.f);
    const auto strike = layout.underlines(true);
    // Strikethrough lies half a line above the underline: 0 + 10 for the last line.
    EXPECT_FLOAT_EQ(strike[2].from.y, 10.f);
}

} // namespace
} // namespace kiln
