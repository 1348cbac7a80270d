/*
 * Tests the two calculations behind rich-text layout without creating labels: breaking a run into
 * pieces and new lines, and placing finished lines. Breaking gets a measuring function and the
 * space left on the current line, which it updates so that the next run can continue there.
 * Placing takes the sizes of the pieces per line and answers the content size and a position for
 * each piece. Widths are simple round numbers, so every expected value can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/RichTextWrap.h"

namespace kiln::ui
{
namespace
{

// Labels 10 points per character, unless the table says otherwise.
struct Widths
{
    // Keyed by one whole character as characters() returns it, so a key may be several bytes long.
    std::map<std::string, float> special;
    int calls = 0;
    float operator()(const std::string& text)
    {
        ++calls;
        float width = 0.f;
        for (const std::string& c : RichTextWrap::characters(text))
            width += special.count(c) != 0 ? special.at(c) : 10.f;
        return width;
    }
};

// The steps as text: "|" opens a new line, pieces in brackets.
std::string run(const std::string& text, bool perCharacter, float width, float& free, Widths& widths)
{
    std::string out;
    // std::ref hands over the caller's object instead of a copy. The free width goes in by
    // reference and holds the space left on the last line afterwards.
    for (const auto& step : RichTextWrap::breakText(text, 12.f, perCharacter, width, free, std::ref(widths)))
        out += step.kind == RichTextWrap::Step::Kind::NewLine ? "|" : "[" + step.text + "]";
    return out;
}

TEST(RichTextWrapTest, ARunThatFitsTakesItsWidthFromTheLine)
{
    Widths widths;
    float free = 100.f;
    // Three characters of 10 take 30 of the 100 points, leaving 70.
    EXPECT_EQ(run("abc", false, 100.f, free, widths), "[abc]");
    EXPECT_FLOAT_EQ(free, 70.f);
}

TEST(RichTextWrapTest, WordsMoveToTheNextLineWithOrWithoutTheirSpace)
{
    // "abc " is 32 wide and fits into 33, so the space stays with its word; "def" then takes 30 of
    // a fresh 100.
    Widths widths{{{" ", 2.f}}};
    float free = 33.f;
    EXPECT_EQ(run("abc def", false, 100.f, free, widths), "[abc ]|[def]")
        << "the estimate falls on the space";
    EXPECT_FLOAT_EQ(free, 70.f);

    // Now "abc" fits into 31 but "abc " with 32 does not. The space is dropped at the break
    // instead of starting the next line.
    Widths wide{{{" ", 2.f}, {"d", 30.f}, {"e", 30.f}, {"f", 30.f}}};
    free = 31.f;
    EXPECT_EQ(run("abc def", false, 100.f, free, wide), "[abc]|[def]")
        << "the estimate falls before the space";
}

TEST(RichTextWrapTest, AWordWiderThanTheLineGoesAloneOnItsOwnLine)
{
    Widths widths;
    // The word is 120 wide, more than a full line of 100. It first moves off the partly used line,
    // then is placed uncut.
    float free = 50.f;
    EXPECT_EQ(run("abcdefghijkl", false, 100.f, free, widths), "|[abcdefghijkl]");
    EXPECT_FLOAT_EQ(free, 100.f) << "overflowing pieces take nothing from the line";
    // On a line that is still empty no new line is opened first, since that would gain no room.
    free = 100.f;
    EXPECT_EQ(run("abcdefghijkl", false, 100.f, free, widths), "[abcdefghijkl]");
}

TEST(RichTextWrapTest, PerCharacterModeCutsAnywhereAndAlwaysPlacesOne)
{
    Widths widths;
    // "abc" takes 30 of 35. The other five characters need exactly 50, and an exact fit counts as
    // fitting.
    float free = 35.f;
    EXPECT_EQ(run("abcdefgh", true, 50.f, free, widths), "[abc]|[defgh]");
    // No character of 10 fits into 5, yet each line takes one, so the text always gets shorter.
    free = 5.f;
    EXPECT_EQ(run("abc", true, 5.f, free, widths), "[a]|[b]|[c]");
}

TEST(RichTextWrapTest, TrailingSpacesThatDoNotFitGetALineOfTheirOwn)
{
    Widths widths;
    // "ab " fills 30 of 35. The two spaces left over are kept as a piece, unlike the single space
    // dropped between two words.
    float free = 35.f;
    EXPECT_EQ(run("ab   ", false, 100.f, free, widths), "[ab ]|[  ]");
    // "ab " needs 30 and only 25 are free, so the run of 50 moves to the new line in one piece.
    free = 25.f;
    EXPECT_EQ(run("ab   ", false, 100.f, free, widths), "|[ab   ]")
        << "not even the word fits: all of it moves";
}

TEST(RichTextWrapTest, LineFeedsOpenLines)
{
    Widths widths;
    float free = 100.f;
    // The empty line between the two feeds has no piece, only its new-line step.
    EXPECT_EQ(run("a\n\nb", false, 100.f, free, widths), "[a]||[b]");
    free = 100.f;
    EXPECT_EQ(run("a\n", false, 100.f, free, widths), "[a]|");
    EXPECT_FLOAT_EQ(free, 100.f);
}

TEST(RichTextWrapTest, TextThatIsNotUtf8FitsWholeOrIsDropped)
{
    Widths widths{{}};
    // Counts bytes, so the measure does not depend on splitting malformed text into characters.
    auto measure = [](const std::string& text) { return static_cast<float>(text.size()) * 10.f; };
    float free = 100.f;
    // The last byte starts a two-byte sequence that never ends. At three bytes the text is 30
    // wide: it fits into 100 here and not into 20 below.
    auto steps = RichTextWrap::breakText("ab\xC3", 12.f, false, 100.f, free, measure);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].text, "ab\xC3");
    free = 20.f;
    steps = RichTextWrap::breakText("ab\xC3", 12.f, false, 100.f, free, measure);
    EXPECT_TRUE(steps.empty()) << "dropped, never looping";
}

TEST(RichTextWrapTest, CharacterClassesAndTrimming)
{
    EXPECT_TRUE(RichTextWrap::isGraphic("a"));
    EXPECT_FALSE(RichTextWrap::isGraphic(" "));
    EXPECT_FALSE(RichTextWrap::isGraphic("\u00E9"));
    EXPECT_TRUE(RichTextWrap::isSpace("\t"));
    EXPECT_FALSE(RichTextWrap::isSpace("\u3000")) << "only ASCII white space";
    const auto chars = RichTextWrap::characters("ab cd");
    EXPECT_EQ(RichTextWrap::findWordEnd(chars, 0), 2u);
    // Index 2 is the space. A search starting there runs on through the following word to 5, the
    // end of the text.
    EXPECT_EQ(RichTextWrap::findWordEnd(chars, 2), 5u);
    EXPECT_EQ(RichTextWrap::findWordEnd(chars, 4), 5u);
    EXPECT_EQ(RichTextWrap::trimLineEnd("ab \t\n"), "ab");
    EXPECT_EQ(RichTextWrap::trimLineEnd("ab\u3000 "), "ab\u3000");
}

} // namespace
} // namespace kiln::ui

namespace kiln::ui
{
namespace
{

TEST(RichTextPlacementTest, NaturalSizeSumsTheLinesAndAlignsEach)
{
    const std::vector<RichTextPlacement::Line> lines{{{Size(60, 20), Size(40, 30)}, 0, 0},
                                                     {{Size(50, 10)}, 0, 0}};
    // The lines are 100 and 50 wide and 30 and 10 high, the tallest piece giving the height. In
    // this mode the first line sits at y 0 and the next one 30 below it.
    RichTextPlacement left = RichTextPlacement::place(lines, false, 0, 0, 12, 0);
    EXPECT_EQ(left.contentSize, Size(150, 40)) << "the width sums every line";
    EXPECT_EQ(left.positions[0][1], Vec2(60, 0));
    EXPECT_EQ(left.positions[1][0], Vec2(0, -30));
    RichTextPlacement centred = RichTextPlacement::place(lines, false, 0, 0, 12, 1);
    // Centring halves the unused width: (150 - 100) / 2 = 25 and (150 - 50) / 2 = 50.
    EXPECT_EQ(centred.positions[0][0].x, 25.f);
    EXPECT_EQ(centred.positions[1][0].x, 50.f);
    RichTextPlacement right = RichTextPlacement::place(lines, false, 0, 0, 12, 2);
    EXPECT_EQ(right.positions[1][0].x, 100.f);
    EXPECT_EQ(RichTextPlacement::place(lines, false, 0, 0, 12, 7).positions[1][0].x, 0.f)
        << "other values place as left";
}

TEST(RichTextPlacementTest, WrappingStacksLinesFromTheTop)
{
    // A line without pieces still takes up height: 12 from the argument for the first, its own 16
    // for the third.
    const std::vector<RichTextPlacement::Line> lines{
        {{}, 0, 0}, {{Size(30, 20)}, 0, -5}, {{}, 16, 0}, {{Size(10, 8)}, 0, 0}};
    RichTextPlacement p = RichTextPlacement::place(lines, true, 100, 2, 12, 2);
    EXPECT_EQ(p.contentSize, Size(100, 12 + 2 + 20 + 2 + 16 + 2 + 8));
    // The -5 makes the line count as 25 wide, so right alignment puts it at 75. Its y is 62 - 12 -
    // 22 = 28, the spacing of 2 included.
    EXPECT_EQ(p.positions[1][0], Vec2(100 - (30 - 5), 62 - 12 - 22));
    EXPECT_EQ(p.positions[3][0].y, 0.f);
}

} // namespace
} // namespace kiln::ui
