/*
 * Pins how text is parsed into rectangles, points, sizes, pairs and integer lists. Malformed
 * rectangles, points and sizes give the default value, not a partly filled one, whereas an integer
 * list keeps what was read before the first bad token.
 */
#include "engine/base/GeometryStrings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace kiln;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(GeometryStrings, Rectangles)
{
    struct Case
    {
        const char* text;
        Rect expected;
    };
    // Spaces around numbers and braces are accepted, but a missing brace, a third number in a
    // pair, a missing comma between pairs or an empty number gives Rect().
    const Case cases[] = {
        {"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
        {"{ { 1.5 , -2 } , { 30 , 40.25 } }", Rect(1.5f, -2, 30, 40.25f)},
        {"{{1,2},{3,4}", Rect()},
        {"{{1,2,3},{4,5}}", Rect()},
        {"{{1,2}{3,4}}", Rect()},
        {"{{1,2},{3,}}", Rect()},
        {"{}}}", Rect()},
        {"}}}{", Rect()},
        {"{{1,2}}", Rect()},
        {"", Rect()},
        {"1,2,3,4", Rect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utils::parseRect(c.text), c.expected) << c.text;
}

TEST(GeometryStrings, PointsSizesAndPairs)
{
    EXPECT_EQ(utils::parsePoint("{ 1.5 , 2 }"), Vec2(1.5f, 2));
    EXPECT_EQ(utils::parseSize("{640,960}"), Size(640, 960));
    for (const char* bad : {"{1,}", "{1,2,3}", "{,2}", "{}", "{{1,2}}", "1,2", "{1,2", ""})
    {
        EXPECT_EQ(utils::parsePoint(bad), Vec2()) << bad;
        EXPECT_EQ(utils::parseSize(bad), Size()) << bad;
    }

    // The stale entry shows that a failed split also empties the output vector.
    std::vector<std::string> pieces = {"stale"};
    EXPECT_FALSE(utils::splitBracedPair("{1}", pieces));
    EXPECT_THAT(pieces, IsEmpty());
    // Text outside the braces is ignored.
    ASSERT_TRUE(utils::splitBracedPair("x{a,b}y", pieces));
    EXPECT_THAT(pieces, ElementsAre("a", "b"));
}

TEST(GeometryStrings, Integers)
{
    EXPECT_THAT(utils::parseIntegers("0 1 2 -3"), ElementsAre(0, 1, 2, -3));
    EXPECT_THAT(utils::parseIntegers(""), IsEmpty());
    // Reading stops at the first token that is no integer, so the 2 after x is lost.
    EXPECT_THAT(utils::parseIntegers("1 x 2"), ElementsAre(1));
    EXPECT_THAT(utils::parseIntegers("  +7\n\t8 "), ElementsAre(7, 8));
    // Out of range: saturated to the 32-bit bounds.
    EXPECT_THAT(utils::parseIntegers("99999999999 -99999999999999999999999 5"),
                ElementsAre(2147483647, -2147483647 - 1, 5));
}
