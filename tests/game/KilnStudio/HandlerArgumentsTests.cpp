/*
 * Tests the parsers that turn the text between a handler's parentheses into numbers, colours,
 * margins, targets and whole argument sets. Most cases sit in tables, with the input first and the
 * expected result after it. Many parsers take a PieceIterator by reference and move it past what
 * they used, so the tests also compare the pieces left over. Pairs, margins and blend functions
 * leave the iterator in place on failure, while bounds targets and scale options consume their
 * piece even then. The handler-level parsers at the end build on this and replace unusable pieces
 * with defaults.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/KilnStudio/HandlerArguments.h"

namespace Velmora::KilnStudio
{
namespace
{

using Kiln::BoundsTarget;
using Kiln::Margins;
using Kind = Kiln::BoundsTarget::Kind;
using kiln::backend::BlendFactor;

// Every piece left from the iterator on, for checking where a parser left it.
std::vector<std::string> Remaining(PieceIterator pieces)
{
    // The iterator comes in by value, so listing the rest leaves the caller's iterator where the
    // parser put it.
    std::vector<std::string> rest;
    for (; !pieces.AtEnd(); ++pieces)
        rest.emplace_back(*pieces);
    return rest;
}

std::vector<std::string> Remaining(std::string_view text)
{
    return Remaining(PieceIterator(text));
}

// Sides as text: "l=5 r=* ..." with "*" for an absent side.
std::string SidesOf(const Margins& margins)
{
    std::string text;
    // The order must match Margins::Sides, as both are read with the same index.
    const char* names[] = {"l", "r", "b", "t"};
    for (std::size_t i = 0; i < 4; ++i)
    {
        // The value is cut to an int for the text, so a fraction would go unnoticed; the tables
        // use whole margins.
        const std::optional<float> side = margins[Margins::Sides[i]];
        text += std::string(i == 0 ? "" : " ") + names[i] + "=" +
                (side ? std::to_string(static_cast<int>(*side)) : std::string("*"));
    }
    return text;
}

// ---- Pieces and numbers ---------------------------------------------------------------------------------

TEST(HandlerArgumentsTest, PiecesAreTakenUntrimmedAndAnArgumentWithoutParenthesesHasNone)
{
    // Three commas make four pieces: blanks stay, and the text after the last comma counts even
    // when it is empty.
    EXPECT_THAT(Remaining(" a , b,,"), ::testing::ElementsAre(" a ", " b", "", ""));
    EXPECT_THAT(Remaining(std::string_view("")), ::testing::ElementsAre(""))
        << "empty parentheses: one piece";
    // A default string_view has a null data pointer while "" does not. That is how a handler
    // without parentheses differs from one with empty parentheses.
    EXPECT_TRUE(PieceIterator(std::string_view()).AtEnd()) << "no parentheses: no piece";
    // Reading an iterator that is at its end gives empty text, so a parser may read a missing
    // piece like an empty one.
    EXPECT_EQ(*PieceIterator(), "");

    PieceIterator pieces("a,bc,d");
    ++pieces;
    // Rest() is the unsplit text from the current piece on, with its commas.
    EXPECT_EQ(pieces.Rest(), "bc,d");
}

TEST(HandlerArgumentsTest, AFloatIsReadAsAtofReadsItsPrefixAndIsZeroWhenItIsNoFiniteNumber)
{
    struct Case
    {
        std::string_view text;
        float expected;
    };
    // Reading stops at the first character that does not fit: "1e" is 1 because the exponent has
    // no digits, "0xg" is the 0 before the x, and "-0x1p1" is -(1 * 2) = -2. Unlike atof, "nan"
    // and "inf" give 0, and so does 1e39, which is above the largest float, about 3.4e38.
    const Case cases[] = {
        {"", 0.f},          {"2.5", 2.5f},    {"  8", 8.f},   {"-3.25x", -3.25f}, {"+.5", .5f},
        {"1e2", 100.f},     {"1e", 1.f},      {"5.", 5.f},    {"abc", 0.f},       {"*", 0.f},
        {"0x10", 16.f},     {"-0x1p1", -2.f}, {"0xg", 0.f},   {"nan", 0.f},       {"inf", 0.f},
        {"-infinity", 0.f}, {"1e39", 0.f},    {"-1e39", 0.f}, {"+-5", 0.f},       {"3,4", 3.f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFloatArgument(c.text), c.expected) << '"' << c.text << '"';
    // The largest finite float is still accepted, so the change to zero starts only beyond it.
    EXPECT_EQ(ParseFloatArgument("3.4028234e38"), FLT_MAX);
}

TEST(HandlerArgumentsTest, AnIntegerIsReadFromTheLeadingSignAndDigits)
{
    struct Case
    {
        std::string_view text;
        int expected;
    };
    // Values outside the range of int stop at its limits: 2147483648 becomes 2147483647. The
    // twenty-digit cases do not fit 64 bits either, so collecting the digits in a wider integer
    // would not be enough. Text without a digit after the optional sign gives 0.
    const Case cases[] = {
        {"2", 2},
        {"17)", 17},
        {"  -8,3", -8},
        {"+4", 4},
        {"", 0},
        {"x", 0},
        {"-", 0},
        {" 2 3", 2},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483648},
        {"-99999999999999999999", -2147483648},
        {"99999999999999999999", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIntArgument(c.text), c.expected) << '"' << c.text << '"';
    // More digits follow directly after the two-character view, so a parser that reads on to the
    // terminating null would return 12345.
    constexpr std::string_view text = "12345";
    EXPECT_EQ(ParseIntArgument(text.substr(0, 2)), 12) << "only the view is read";
}

TEST(HandlerArgumentsTest, APairNeedsTwoPiecesAndLeavesTheIteratorAfterThem)
{
    PieceIterator pieces("1, 2,3");
    // The blank before the 2 remains in its piece and is skipped by the float parser.
    EXPECT_EQ(ParsePairArgument(pieces), (std::pair{1.f, 2.f}));
    EXPECT_THAT(Remaining(pieces), ::testing::ElementsAre("3"));

    PieceIterator single("7");
    EXPECT_EQ(ParsePairArgument(single), std::nullopt);
    EXPECT_THAT(Remaining(single), ::testing::ElementsAre("7")) << "a failed parse does not advance";

    // An iterator without pieces fails like one with too few.
    PieceIterator none;
    EXPECT_EQ(ParsePairArgument(none), std::nullopt);
    // One comma makes two empty pieces. The number of pieces decides whether there is a pair;
    // empty ones read as 0.
    PieceIterator empties(",");
    EXPECT_EQ(ParsePairArgument(empties), (std::pair{0.f, 0.f}));
}

TEST(HandlerArgumentsTest, FourMarginsReadLeftRightBottomTopIntoTheEnginesOrder)
{
    // The third piece is empty and gives bottom = 0; the fifth is not needed and stays for the
    // next parser.
    PieceIterator pieces("1,2,,4,5");
    const std::optional<kiln::ui::Margin> margin = ParseMarginsArgument(pieces);
    ASSERT_TRUE(margin);
    EXPECT_EQ(margin->left, 1.f);
    EXPECT_EQ(margin->right, 2.f);
    EXPECT_EQ(margin->bottom, 0.f);
    EXPECT_EQ(margin->top, 4.f);
    EXPECT_THAT(Remaining(pieces), ::testing::ElementsAre("5"));

    // Three pieces are too few, and none is consumed, so the caller can still read them another
    // way.
    PieceIterator three("1,2,3");
    EXPECT_FALSE(ParseMarginsArgument(three));
    EXPECT_THAT(Remaining(three), ::testing::ElementsAre("1", "2", "3"));
}

// ---- Colours and blending -------------------------------------------------------------------------------

TEST(HandlerArgumentsTest, HexadecimalColoursHaveSixOrEightDigits)
{
    struct Case
    {
        std::string_view text;
        std::optional<std::vector<int>> rgba;
    };
    // Six digits give alpha 255; with eight, the last two are the alpha, so "ff000080" has 0x80 =
    // 128. Upper and lower case may be mixed: "0a1B2c" is 10, 27, 44. Unlike the number parsers, a
    // leading blank is an error here.
    const Case cases[] = {
        {"FF0000", std::vector<int>{255, 0, 0, 255}},
        {"ff000080", std::vector<int>{255, 0, 0, 128}},
        {"0a1B2c", std::vector<int>{10, 27, 44, 255}},
        {"FFF", std::nullopt},
        {"FF00000", std::nullopt},
        {"FF0000000", std::nullopt},
        {"GG0000", std::nullopt},
        {"red", std::nullopt},
        {" FF0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const std::optional<kiln::Color4B> color = ParseColor4BArgument(c.text);
        // ASSERT rather than EXPECT, because the comparison below reads c.rgba and may do so only
        // if both sides have a value.
        ASSERT_EQ(color.has_value(), c.rgba.has_value()) << c.text;
        if (color)
        {
            // The channels are listed as ints, so a failure prints numbers rather than characters.
            EXPECT_EQ((std::vector<int>{color->r, color->g, color->b, color->a}), *c.rgba) << c.text;
        }
    }
    // 0x10, 0x20 and 0x30 are 16, 32 and 48; the alpha 0x40 is dropped.
    EXPECT_EQ(ParseColor3BArgument("10203040"), kiln::Color3B(16, 32, 48));
    EXPECT_FALSE(ParseColor3BArgument("102030GG")) << "alpha digits must be valid even when dropped";
}

TEST(HandlerArgumentsTest, BlendFactorsAreTheThirteenExactNames)
{
    const std::pair<std::string_view, BlendFactor> names[] = {
        {"GL_ZERO", BlendFactor::ZERO},
        {"GL_ONE", BlendFactor::ONE},
        {"GL_SRC_COLOR", BlendFactor::SRC_COLOR},
        {"GL_ONE_MINUS_SRC_COLOR", BlendFactor::ONE_MINUS_SRC_COLOR},
        {"GL_SRC_ALPHA", BlendFactor::SRC_ALPHA},
        {"GL_ONE_MINUS_SRC_ALPHA", BlendFactor::ONE_MINUS_SRC_ALPHA},
        {"GL_DST_COLOR", BlendFactor::DST_COLOR},
        {"GL_ONE_MINUS_DST_COLOR", BlendFactor::ONE_MINUS_DST_COLOR},
        {"GL_DST_ALPHA", BlendFactor::DST_ALPHA},
        {"GL_ONE_MINUS_DST_ALPHA", BlendFactor::ONE_MINUS_DST_ALPHA},
        {"GL_CONSTANT_ALPHA", BlendFactor::CONSTANT_ALPHA},
        {"GL_SRC_ALPHA_SATURATE", BlendFactor::SRC_ALPHA_SATURATE},
        {"GL_ONE_MINUS_CONSTANT_ALPHA", BlendFactor::ONE_MINUS_CONSTANT_ALPHA},
    };
    for (const auto& [name, factor] : names)
        EXPECT_EQ(ParseBlendFactor(name), factor) << name;
    // Near misses: wrong case, a trailing blank, a GL name outside the table, a missing prefix and
    // empty text. Nothing is trimmed, so a stray blank is enough to make a factor unknown.
    for (std::string_view other : {"gl_one", "GL_ONE ", "GL_CONSTANT_COLOR", "ONE", ""})
        EXPECT_EQ(ParseBlendFactor(other), std::nullopt) << other;

    PieceIterator pieces("GL_ONE,GL_ONE_MINUS_SRC_ALPHA,x");
    EXPECT_EQ(ParseBlendFuncArgument(pieces),
              (kiln::BlendFunc{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA}));
    EXPECT_THAT(Remaining(pieces), ::testing::ElementsAre("x"));
    // The bad factor is second, absent or first. Even when the first name is good, the iterator
    // must return to the start.
    for (std::string_view text : {"GL_ONE,gl_one", "GL_ONE", "x,GL_ONE"})
    {
        PieceIterator failing(text);
        EXPECT_EQ(ParseBlendFuncArgument(failing), std::nullopt) << text;
        // Comparing the rest with the whole input shows that not even the first piece was taken.
        EXPECT_EQ(failing.Rest(), text) << "not advanced";
    }
}

// ---- Nested calls ---------------------------------------------------------------------------------------

TEST(HandlerArgumentsTest, ACallSplitsItsNameFromTheInnerPiecesUpToTheFirstClosingParenthesis)
{
    // An empty optional for inner means that the call had no parentheses, which differs from
    // "parent()" with its one empty piece.
    struct Case
    {
        std::string_view text;
        std::string_view name;
        std::optional<std::vector<std::string>> inner; // none: exhausted
        std::vector<std::string> after;
    };
    // Commas inside the parentheses belong to the call, so "child(Icon,5,5,*,*),resize" is two
    // outer pieces. Nesting is not tracked: in "a(b(c),d),e" the first ")" ends the call, which
    // leaves "b(c" inside and "d)", "e" after it. Text between ")" and the next comma, such as
    // "junk", is dropped. If no ")" follows the "(", the piece up to the comma is the name,
    // parenthesis included.
    const Case cases[] = {
        {"parent,scale", "parent", std::nullopt, {"scale"}},
        {"child(Icon,5,5,*,*),resize",
         "child",
         std::vector<std::string>{"Icon", "5", "5", "*", "*"},
         {"resize"}},
        {"parent()", "parent", std::vector<std::string>{""}, {}},
        {"parent(l)junk,scale", "parent", std::vector<std::string>{"l"}, {"scale"}},
        {"parent(l),", "parent", std::vector<std::string>{"l"}, {""}},
        {"a(b(c),d),e", "a", std::vector<std::string>{"b(c"}, {"d)", "e"}},
        {"open(no close,x", "open(no close", std::nullopt, {"x"}},
        {"x)(y", "x)(y", std::nullopt, {}},
        {"", "", std::nullopt, {}},
    };
    for (const Case& c : cases)
    {
        PieceIterator pieces(c.text);
        CallArgument call = ParseCallArgument(pieces);
        EXPECT_EQ(call.name, c.name) << c.text;
        if (c.inner)
        {
            EXPECT_EQ(Remaining(call.inner), *c.inner) << c.text;
        }
        else
        {
            EXPECT_TRUE(call.inner.AtEnd()) << c.text;
        }
        EXPECT_EQ(Remaining(pieces), c.after) << c.text;
    }
}

// ---- Margins and targets --------------------------------------------------------------------------------

TEST(HandlerArgumentsTest, MarginsComeFromSideLettersOrFourValues)
{
    struct Case
    {
        std::string_view text;
        std::optional<std::string> sides;
        std::vector<std::string> after;
    };
    // Letters set a side to 0: "w" stands for left and right, "h" for bottom and top, and one
    // unknown letter rejects the piece. With four values, an empty piece, "*" or "_" leaves the
    // side absent, while other text such as "x" is read as a number and gives 0. If all four sides
    // are absent the parse fails, as it does with three values.
    const Case cases[] = {
        {"l", "l=0 r=* b=* t=*", {}},
        {"lr,x", "l=0 r=0 b=* t=*", {"x"}},
        {"w", "l=0 r=0 b=* t=*", {}},
        {"hl", "l=0 r=* b=0 t=0", {}},
        {"lrbt", "l=0 r=0 b=0 t=0", {}},
        {"lx", std::nullopt, {"lx"}},
        {"5,5,*,*", "l=5 r=5 b=* t=*", {}},
        {",5,,", "l=* r=5 b=* t=*", {}},
        {"_,*,,7,9", "l=* r=* b=* t=7", {"9"}},
        {" 2,x,3,4", "l=2 r=0 b=3 t=4", {}},
        {"*,*,*,*", std::nullopt, {"*", "*", "*", "*"}},
        {"1,2,3", std::nullopt, {"1", "2", "3"}},
        {"", std::nullopt, {""}},
    };
    for (const Case& c : cases)
    {
        PieceIterator pieces(c.text);
        const std::optional<Margins> margins = ParseMargins(pieces);
        // Checked first, because the comparison below reads c.sides, which is empty for the
        // failing cases.
        ASSERT_EQ(margins.has_value(), c.sides.has_value()) << c.text;
        if (margins)
        {
            EXPECT_EQ(SidesOf(*margins), *c.sides) << c.text;
        }
        // After a failure the original pieces must all be there; after success only those behind
        // the letters or the four values.
        EXPECT_EQ(Remaining(pieces), c.after) << c.text;
    }
}

TEST(HandlerArgumentsTest, BoundsTargetsNameTheParentTheScreenTheSafeAreaOrAChild)
{
    struct Case
    {
        std::string_view text;
        std::optional<Kind> kind;
        std::string name;
        std::string sides;
        std::vector<std::string> after;
    };
    // A target named without margins means its full area, so all four sides are present with
    // margin 0.
    const std::string all = "l=0 r=0 b=0 t=0";
    // Margins are read from the inner pieces only: in "safeArea(l,r)" the "l" is a complete letter
    // form and the "r" is ignored, whereas "lr" sets both sides. "parent" has all sides, but
    // "parent()" has one empty piece that is no valid margin and fails. A child needs parentheses,
    // though its name may be empty, and "child(Icon,1,2)" fails because margins that are begun
    // must be complete.
    const Case cases[] = {
        {"parent", Kind::Parent, "", all, {}},
        {"screen,scale", Kind::Screen, "", all, {"scale"}},
        {"safeArea(lr)", Kind::SafeArea, "", "l=0 r=0 b=* t=*", {}},
        {"safeArea(l,r)", Kind::SafeArea, "", "l=0 r=* b=* t=*", {}},
        {"parent(,5,,)", Kind::Parent, "", "l=* r=5 b=* t=*", {}},
        {"parent(*,*,*,*)", std::nullopt, "", "", {}},
        {"parent(lx)", std::nullopt, "", "", {}},
        {"parent()", std::nullopt, "", "", {}},
        {"Parent", std::nullopt, "", "", {}},
        {"child(Icon)", Kind::Child, "Icon", all, {}},
        {"child(Icon,5,5,*,*),resize", Kind::Child, "Icon", "l=5 r=5 b=* t=*", {"resize"}},
        {"child(Icon,t)", Kind::Child, "Icon", "l=* r=* b=* t=0", {}},
        {"child()", Kind::Child, "", all, {}},
        {"child", std::nullopt, "", "", {}},
        {"child(Icon,1,2)", std::nullopt, "", "", {}},
        {"resize", std::nullopt, "", "", {}},
    };
    for (const Case& c : cases)
    {
        PieceIterator pieces(c.text);
        const std::optional<BoundsTarget> target = ParseBoundsTarget(pieces);
        // Stops the test before c.kind is read for a case that expects no target.
        ASSERT_EQ(target.has_value(), c.kind.has_value()) << c.text;
        if (target)
        {
            EXPECT_EQ(target->kind, *c.kind) << c.text;
            EXPECT_EQ(target->name, c.name) << c.text;
            EXPECT_EQ(SidesOf(target->margins), c.sides) << c.text;
        }
        EXPECT_EQ(Remaining(pieces), c.after) << c.text << ": the target's piece is always consumed";
    }
}

TEST(HandlerArgumentsTest, ScaleOptionsAreResizeOrScaleWithOptionalBounds)
{
    struct Case
    {
        std::string_view text;
        std::optional<Kiln::ScaleOptions> options;
    };
    // "scale" takes its options from the implicit conversion of FitMode::Scale, so this table does
    // not repeat its limits. Bounds come as a pair: "scale(2)" and "scale()" have too few pieces
    // and are rejected.
    const Case cases[] = {
        {"resize", Kiln::ScaleOptions{0.f, 0.f, false}},
        {"scale", Kiln::FitMode::Scale},
        {"scale(0.5,3)", Kiln::ScaleOptions{0.5f, 3.f, true}},
        {"scale(2)", std::nullopt},
        {"scale()", std::nullopt},
        {"Resize", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
    {
        PieceIterator pieces(c.text);
        EXPECT_EQ(ParseScaleOption(pieces), c.options) << c.text;
        // Checked for the rejected cases too: the piece is used up whether or not it names an
        // option.
        EXPECT_TRUE(pieces.AtEnd()) << c.text;
    }
}

// ---- Layout handler arguments ---------------------------------------------------------------------------

TEST(HandlerArgumentsTest, BoxLayoutSettingsReadFlagsSpacingAlignmentAndMargins)
{
    struct Case
    {
        std::string_view text;
        std::uint32_t flags;
        float spacing, alignment;
        std::vector<float> margin; // left, top, right, bottom
    };
    // Flags come from letters found anywhere in the first piece: "v" adds 1 and "r" adds 2. So
    // "vertical" has both and gives 3, "horizontal" has only the "r" and gives 2, and "h" gives 0.
    // Without a third piece the alignment is 0.5. The margin needs four more pieces; with only
    // three, as in "v,5,0,1,2,3", it stays 0 on all sides.
    const Case cases[] = {
        {std::string_view(), 0, 0.f, .5f, {0, 0, 0, 0}},
        {"", 0, 0.f, .5f, {0, 0, 0, 0}},
        {"v,10", 1, 10.f, .5f, {0, 0, 0, 0}},
        {"vr,10,0", 3, 10.f, 0.f, {0, 0, 0, 0}},
        {"vertical", 3, 0.f, .5f, {0, 0, 0, 0}},
        {"horizontal", 2, 0.f, .5f, {0, 0, 0, 0}},
        {"h", 0, 0.f, .5f, {0, 0, 0, 0}},
        {"v,5,0,1,2,3", 1, 5.f, 0.f, {0, 0, 0, 0}},
        {"v,5,0,1,2,3,4", 1, 5.f, 0.f, {1, 4, 2, 3}},
        {",,1", 0, 0.f, 1.f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const BoxLayoutArguments arguments = ParseBoxLayoutArguments(c.text);
        EXPECT_EQ(arguments.flags, c.flags) << c.text;
        EXPECT_EQ(arguments.spacing, c.spacing) << c.text;
        EXPECT_EQ(arguments.alignment, c.alignment) << c.text;
        // The text gives left, right, bottom, top, but the list below is left, top, right, bottom,
        // so "1,2,3,4" is expected as {1, 4, 2, 3}.
        const kiln::ui::Margin& m = arguments.margin;
        EXPECT_EQ((std::vector<float>{m.left, m.top, m.right, m.bottom}), c.margin) << c.text;
    }
}

TEST(HandlerArgumentsTest, FitArgumentsTakeTheModeFromTheNameAndATargetThenAnOption)
{
    struct Case
    {
        std::string_view name, text;
        Kiln::FitMode mode;
        Kind kind;
        std::string targetName, sides;
        Kiln::ScaleOptions scale;
    };
    const std::string all = "l=0 r=0 b=0 t=0";
    // Used both when no option is given and when the option cannot be read, as with
    // "parent,scale(2)".
    const Kiln::ScaleOptions standard = Kiln::FitMode::Scale;
    const Kiln::ScaleOptions resize{0.f, 0.f, false};
    // An unusable target becomes the parent with all sides at 0, not the named target with fewer
    // sides. Its piece is consumed all the same, so the second piece is still read as the option.
    // That is why "resize" alone has no effect: it stands in the target's place, fails there and
    // leaves nothing for the option. In "parent(l)x,resize" the "x" is dropped and the option is
    // found.
    const Case cases[] = {
        {"Fit", std::string_view(), Kiln::FitMode::AspectFit, Kind::Parent, "", all, standard},
        {"Fill", "", Kiln::FitMode::AspectFill, Kind::Parent, "", all, standard},
        {"FreeFit", "safeArea(lr)", Kiln::FitMode::FreeFit, Kind::SafeArea, "", "l=0 r=0 b=* t=*", standard},
        {"FreeFill", "screen,resize", Kiln::FitMode::FreeFill, Kind::Screen, "", all, resize},
        {"Fit", "child(Icon,5,5,*,*),resize", Kiln::FitMode::AspectFit, Kind::Child, "Icon",
         "l=5 r=5 b=* t=*", resize},
        {"Fit", "child(Icon)", Kiln::FitMode::AspectFit, Kind::Child, "Icon", all, standard},
        {"Fit", "child", Kiln::FitMode::AspectFit, Kind::Parent, "", all, standard},
        {"Fit", "parent(lx)", Kiln::FitMode::AspectFit, Kind::Parent, "", all, standard},
        {"Fit", "parent(*,*,*,*)", Kiln::FitMode::AspectFit, Kind::Parent, "", all, standard},
        {"Fit", "parent(,5,,)", Kiln::FitMode::AspectFit, Kind::Parent, "", "l=* r=5 b=* t=*", standard},
        {"Fit", "parent,scale", Kiln::FitMode::AspectFit, Kind::Parent, "", all, standard},
        {"Fit", "parent,scale(2)", Kiln::FitMode::AspectFit, Kind::Parent, "", all, standard},
        {"Fit", "parent,resize", Kiln::FitMode::AspectFit, Kind::Parent, "", all, resize},
        {"Fit", "resize", Kiln::FitMode::AspectFit, Kind::Parent, "", all, standard},
        {"Fit", "parent(l)x,resize", Kiln::FitMode::AspectFit, Kind::Parent, "", "l=0 r=* b=* t=*", resize},
        {"Fit", "screen,scale(0.5,3)", Kiln::FitMode::AspectFit, Kind::Screen, "", all, {0.5f, 3.f, true}},
    };
    for (const Case& c : cases)
    {
        // The handler name only selects the mode; target and scale come from the text.
        const FitBoundsArguments arguments = ParseFitBoundsArguments(c.name, c.text);
        EXPECT_EQ(arguments.mode, c.mode) << c.name << " " << c.text;
        EXPECT_EQ(arguments.target.kind, c.kind) << c.text;
        EXPECT_EQ(arguments.target.name, c.targetName) << c.text;
        EXPECT_EQ(SidesOf(arguments.target.margins), c.sides) << c.text;
        EXPECT_EQ(arguments.scale, c.scale) << c.text;
    }
}

TEST(HandlerArgumentsTest, MoveArgumentsDefaultToTheParentWithoutSides)
{
    struct Case
    {
        std::string_view name, text;
        Kiln::MoveToBoundsConstraint::Mode mode;
        Kind kind;
        std::string sides;
    };
    using Mode = Kiln::MoveToBoundsConstraint::Mode;
    // Without a usable target the sides are all absent here, where the fit handlers would have
    // them all at 0. So "parent" and no text differ: the first gives four sides with margin 0, the
    // second none. "parent()" is not a valid target and ends in the same default as no text.
    const Case cases[] = {
        {"MoveTo", std::string_view(), Mode::MoveTo, Kind::Parent, "l=* r=* b=* t=*"},
        {"MoveBy", "", Mode::MoveBy, Kind::Parent, "l=* r=* b=* t=*"},
        {"MoveTo", "parent", Mode::MoveTo, Kind::Parent, "l=0 r=0 b=0 t=0"},
        {"MoveTo", "parent()", Mode::MoveTo, Kind::Parent, "l=* r=* b=* t=*"},
        {"MoveBy", "safeArea(t)", Mode::MoveBy, Kind::SafeArea, "l=* r=* b=* t=0"},
        {"MoveTo", "child(Badge,w)", Mode::MoveTo, Kind::Child, "l=0 r=0 b=* t=*"},
    };
    for (const Case& c : cases)
    {
        const MoveToBoundsArguments arguments = ParseMoveToBoundsArguments(c.name, c.text);
        EXPECT_EQ(arguments.mode, c.mode) << c.text;
        EXPECT_EQ(arguments.target.kind, c.kind) << c.text;
        EXPECT_EQ(SidesOf(arguments.target.margins), c.sides) << c.text;
    }
}

TEST(HandlerArgumentsTest, MinimumAndMaximumFormsSetTheirLimitsOnlyWhenAllTheirPiecesAreThere)
{
    using O = std::optional<float>;
    // An absent value means that the form sets no such limit, which is not the same as a limit of
    // 0.
    struct Case
    {
        std::string_view name, text;
        O minWidth, maxWidth, minHeight, maxHeight;
    };
    // The forms for a single limit read a missing piece as 0, so "MinHeight" without parentheses
    // still sets one. Forms with several limits need all their pieces: "MinSize" with "100" sets
    // nothing, while "," has two empty pieces and sets both to 0. Extra pieces are ignored.
    // "MinMaxSize" takes both minimums first, so "1,2,3,4" is minimum 1 x 2 and maximum 3 x 4,
    // whereas the columns here pair the limits by dimension. A name that is none of these forms
    // sets no limit.
    const Case cases[] = {
        {"MinWidth", "10", 10.f, {}, {}, {}},
        {"MaxWidth", "10,99", {}, 10.f, {}, {}},
        {"MinHeight", std::string_view(), {}, {}, 0.f, {}},
        {"MaxHeight", "", {}, {}, {}, 0.f},
        {"MinSize", "100,50", 100.f, {}, 50.f, {}},
        {"MinSize", ",", 0.f, {}, 0.f, {}},
        {"MinSize", "100", {}, {}, {}, {}},
        {"MaxSize", "300,200,1", {}, 300.f, {}, 200.f},
        {"MinMaxWidth", "10,20", 10.f, 20.f, {}, {}},
        {"MinMaxHeight", "10,20", {}, {}, 10.f, 20.f},
        {"MinMaxSize", "1,2,3,4", 1.f, 3.f, 2.f, 4.f},
        {"MinMaxSize", "1,2,3", {}, {}, {}, {}},
        {"Fit", "1,2,3,4", {}, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        // All four limits are compared for each form, so a value stored in the wrong field fails
        // twice: where it is missing and where it turns up.
        const MinMaxSizeArguments arguments = ParseMinMaxSizeArguments(c.name, c.text);
        EXPECT_EQ(arguments.minWidth, c.minWidth) << c.name << "(" << c.text << ")";
        EXPECT_EQ(arguments.maxWidth, c.maxWidth) << c.name << "(" << c.text << ")";
        EXPECT_EQ(arguments.minHeight, c.minHeight) << c.name << "(" << c.text << ")";
        EXPECT_EQ(arguments.maxHeight, c.maxHeight) << c.name << "(" << c.text << ")";
    }
}

} // namespace
} // namespace Velmora::KilnStudio
