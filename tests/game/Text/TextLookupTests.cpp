/*
 * Pins down the edge cases of date printing and JSON reading. Dates go through strftime-like
 * patterns, and ParseValues turns a JSON array into engine values, keeping texts and containers.
 * Input it can't use shows up as an empty result or a None value, which the tests check instead of
 * errors.
 */
#include "game/Text/TextLookup.h"

#include <gtest/gtest.h>

#include <string>

namespace Velmora::Text
{
namespace
{
TEST(SystemDateFormatterTest, PrintsTheCalendarYear)
{
    // Day, month and year are all stored one below what is printed: {0, 0, 2023} is 1 January
    // 2024.
    EXPECT_EQ(SystemDateFormatter("%d.%m.%Y").Print(Date{0, 0, 2023}), "01.01.2024");
    EXPECT_EQ(SystemDateFormatter("%d %b %Y").Print(Date{14, 5, 1999}), "15 Jun 2000");
    // Every other field is zero: the weekday is always Sunday.
    EXPECT_EQ(SystemDateFormatter("%A").Print(Date{3, 4, 2023}), "Sunday");
    EXPECT_EQ(SystemDateFormatter("").Print(Date{}), "");
    // A result this long comes back empty, not cut short.
    EXPECT_EQ(SystemDateFormatter(std::string(300, 'x')).Print(Date{}), "");
    // Extreme indices: the day saturates instead of overflowing (the year and zone are the C library's).
    const std::string extreme = SystemDateFormatter("%d|%Y|%Z").Print(Date{2147483647, 13, -2147483647 - 1});
    // Ten digits and the bar make the 11 characters compared.
    EXPECT_EQ(extreme.substr(0, 11), "2147483647|") << extreme;
}

TEST(ParseValuesTest, ConvertsTextsAndContainersOnly)
{
    const kiln::ValueVector values = ParseValues(
        R"([{"count": 3, "title": "Mail", "tags": ["a", true]}, "text", 5, null, [], {"k": 1, "k": "b"}])");
    ASSERT_EQ(values.size(), 6U);
    ASSERT_EQ(values[0].getType(), kiln::Value::Map);
    const kiln::ValueMap& letter = values[0].asValueMap();
    // Numbers, booleans and null become None but keep their key or index, so later elements don't
    // shift.
    EXPECT_EQ(letter.at("count").getType(), kiln::Value::None);
    EXPECT_EQ(letter.at("title").asString(), "Mail");
    ASSERT_EQ(letter.at("tags").asValueVector().size(), 2U);
    EXPECT_EQ(letter.at("tags").asValueVector()[1].getType(), kiln::Value::None);
    EXPECT_EQ(values[1].asString(), "text");
    EXPECT_EQ(values[2].getType(), kiln::Value::None);
    EXPECT_EQ(values[4].getType(), kiln::Value::Vector);
    // The last of two equal keys wins.
    EXPECT_EQ(values[5].asValueMap().at("k").asString(), "b");
}

TEST(ParseValuesTest, AnythingButAnArrayGivesNothing)
{
    // The last text shows that content after a complete array voids it too.
    for (const char* text : {"{\"a\": []}", "\"text\"", "3", "[1, 2", "", "[] []"})
        EXPECT_TRUE(ParseValues(text).empty()) << text;
    EXPECT_EQ(ParseValues("\xBB[\"x\"]").size(), 1U);
    EXPECT_EQ(ParseValues("\xEF\xBB\xBF[\"x\"]").size(), 1U);
}

TEST(ParseValuesTest, DeepNestingIsCutNotRecursedInto)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const kiln::ValueVector values = ParseValues(deep);
    ASSERT_EQ(values.size(), 1U);
    const kiln::Value* level = &values[0];
    // values[0] is already the second bracket. With a limit of 3, the fourth bracket would be the
    // None that ends the walk, at depth 3.
    int depth = 1;
    while (level->getType() == kiln::Value::Vector && !level->asValueVector().empty())
    {
        level = &level->asValueVector()[0];
        ++depth;
    }
    EXPECT_EQ(depth, kMaxJsonNesting);
    EXPECT_EQ(level->getType(), kiln::Value::None);
}
} // namespace
} // namespace Velmora::Text
