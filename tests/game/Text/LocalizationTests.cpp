/*
 * Checks the text table that is filled from JSON and then asked for single texts, lists,
 * dictionaries and plural nouns. Most tests pass JSON straight to the table and look at the
 * results; the last one reads files through the search paths. Loads add up until the table is
 * cleared, and for a repeated key the definition loaded first wins. Lookups hand out views into
 * stored text, so how long those views live is part of what is tested.
 */
#include "game/Text/Localization.h"

#include "game/Text/TextLookup.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Velmora::Text
{
namespace
{
// The member count includes repeated keys: two members from the first text and three from the
// second make 5, although only three names differ. Keys are case-sensitive, so "title" finds
// nothing.
TEST(LocalizationTest, FirstDefinitionWinsAcrossFiles)
{
    Localization localization;
    localization.LoadText(R"({"Title": "first", "Both": {"a": "b"}})");
    localization.LoadText(R"({"Title": "second", "Both": "text", "Other": "x"})");
    EXPECT_EQ(localization.Find("Title"), "first");
    // The first member is a dictionary, so the later text is not found.
    EXPECT_EQ(localization.Find("Both"), std::nullopt);
    EXPECT_EQ(localization.Find("Other"), "x");
    EXPECT_EQ(localization.Find("title"), std::nullopt);
    EXPECT_EQ(localization.GetMemberCount(), 5U);
}

// A lookup must not freeze the table. The miss on "Later" has to turn into a hit once a second
// load adds it, and after Clear the old "first" must no longer win over the new title.
TEST(LocalizationTest, LookupsSeeFilesLoadedAfterAnEarlierLookup)
{
    Localization localization;
    localization.LoadText(R"({"Title": "first"})");
    EXPECT_EQ(localization.Find("Title"), "first");
    EXPECT_EQ(localization.Find("Later"), std::nullopt);

    localization.LoadText(R"({"Later": "added", "Title": "second"})");
    EXPECT_EQ(localization.Find("Later"), "added");
    EXPECT_EQ(localization.Find("Title"), "first");

    localization.Clear();
    localization.LoadText(R"({"Title": "after clear"})");
    EXPECT_EQ(localization.Find("Title"), "after clear");
    EXPECT_EQ(localization.Find("Later"), std::nullopt);
}

// A text counts only as a whole: it must be one JSON object with nothing but blanks or comments
// around it. The last three hold a readable member "A" before the error, and even that is not
// kept. In the final one, blanking the comment leaves an object that never closes.
TEST(LocalizationTest, UnusableFilesAddNothing)
{
    const std::array<const char*, 7> texts{"",
                                           "[1, 2]",
                                           "\"text\"",
                                           "{}",
                                           "{\"A\": \"x\",}",
                                           "{\"A\": \"x\"} trailing",
                                           "{\"A\": \"x\"  // cut"};
    for (const char* text : texts)
    {
        Localization localization;
        localization.LoadText(text);
        EXPECT_EQ(localization.GetMemberCount(), 0U) << text;
    }
}

TEST(LocalizationTest, CommentsAreBlankedOnlyOutsideStrings)
{
    Localization localization;
    // The odd quote inside the first comment must not open a string, the slashes in the address
    // must not start a comment, and an escaped quote must not end its string. The last comment
    // runs to the end of the text with no line break to stop it.
    localization.LoadText("\xEF\xBB\xBF{\n"
                          "  // a comment with \"quotes\n"
                          "  \"Url\": \"https://example.org/a//b\", // trailing\n"
                          "  \"Escaped\": \"say \\\"//\\\" here\"\n"
                          "}\n"
                          "// last line without a line end");
    EXPECT_EQ(localization.Find("Url"), "https://example.org/a//b");
    EXPECT_EQ(localization.Find("Escaped"), "say \"//\" here");
}

TEST(LocalizationTest, ByteOrderMarkPiecesAreSkipped)
{
    // Leading bytes that belong to the mark are skipped even when the mark is incomplete. A
    // failure prints the prefix length, because the bytes themselves are not readable.
    for (const char* prefix : {"", "\xEF\xBB\xBF", "\xBB", "\xEF\xBF"})
    {
        Localization localization;
        localization.LoadText(std::string(prefix) + R"({"A": "x"})");
        EXPECT_EQ(localization.Find("A"), "x") << static_cast<int>(std::string(prefix).size());
    }
}

TEST(LocalizationTest, ListsAndDictionaries)
{
    Localization localization;
    localization.LoadText(R"({
        "Fifteen": ["1","2","3","4","5","6","7","8","9","10","11","12","13","14","15"],
        "Mixed": ["a", 2, null, "d"],
        "Plain": "one",
        "Map": {"k": "v", "n": 3, "k": "later"},
        "Nul": "ab\u0000cd"
    })");
    std::array<std::string_view, 12> out{};
    // The result is limited by the size of the output array, so 15 entries give 12. A plain string
    // counts as a list of one here, whereas GetStringArray below returns nothing for it.
    EXPECT_EQ(localization.GetStrings("Fifteen", out.data(), out.size()), 12U);
    EXPECT_EQ(out[11], "12");
    EXPECT_EQ(localization.GetStrings("Plain", out.data(), out.size()), 1U);
    EXPECT_EQ(out[0], "one");
    EXPECT_EQ(localization.GetStrings("Map", out.data(), out.size()), 0U);
    EXPECT_EQ(localization.GetStrings("Missing", out.data(), out.size()), 0U);

    // Entries that are not strings become empty texts instead of being dropped, so "d" keeps index
    // 3.
    EXPECT_EQ(localization.GetStringArray("Mixed"), (std::vector<std::string_view>{"a", "", "", "d"}));
    EXPECT_TRUE(localization.GetStringArray("Plain").empty());

    const TextDictionary map = localization.GetMap("Map");
    // The repeated "k" keeps its first value and the number under "n" stays as a key with empty
    // text, so three members make two entries.
    EXPECT_EQ(map.size(), 2U);
    EXPECT_EQ(Find(map, "k"), "v");
    EXPECT_EQ(Find(map, "n"), "");
    EXPECT_EQ(Find(map, "absent"), "");
    EXPECT_TRUE(localization.GetMap("Mixed").empty());
    // The text ends at the embedded null character, so "cd" is lost.
    EXPECT_EQ(localization.Find("Nul"), "ab");
}

// Views taken before Clear must still read the old text, even after another load has stored new
// text. Code that keeps such views across a language change depends on this.
TEST(LocalizationTest, ViewsStayValidAfterClear)
{
    Localization localization;
    localization.LoadText(R"({"Title": "kept text", "Map": {"k": "kept value"}})");
    const std::string_view title = *localization.Find("Title");
    const TextDictionary map = localization.GetMap("Map");
    localization.Clear();
    EXPECT_EQ(localization.Find("Title"), std::nullopt);
    localization.LoadText(R"({"Title": "new text with other length"})");
    EXPECT_EQ(title, "kept text");
    EXPECT_EQ(Find(map, "k"), "kept value");
}

// The number of strings picks the rule. One string serves for every number, two separate exactly 1
// from the rest, and three follow the Russian pattern, where the fourth string of "Ru" is ignored.
TEST(PluralNounTest, FormsFollowTheNumberOfStrings)
{
    Localization localization;
    localization.LoadText(
        R"({"One": ["piece"], "En": ["year", "years"], "Ru": ["god", "goda", "let", "extra"],
        "Empty": [], "Text": "year", "Map": {"a": "b"}})");
    const auto one = localization.CreatePluralNoun("One");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Get(5ULL), "piece");

    const auto en = localization.CreatePluralNoun("En");
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->Get(1ULL), "year");
    EXPECT_EQ(en->Get(0ULL), "years");
    EXPECT_EQ(en->Get(2ULL), "years");
    EXPECT_EQ(en->Get(101ULL), "years");
    EXPECT_EQ(en->Get(1.0), "year");
    // The sign is dropped before the form is chosen, while a fraction such as 1.5 takes the
    // plural.
    EXPECT_EQ(en->Get(-1.0), "year");
    EXPECT_EQ(en->Get(1.5), "years");

    const auto ru = localization.CreatePluralNoun("Ru");
    ASSERT_NE(ru, nullptr);
    // The last digit decides: 1 gives "god", 2 to 4 give "goda" and the rest "let". Numbers whose
    // last two digits are 11 to 14 are the exception, so 21 and 101 give "god" but 11 and 111 give
    // "let".
    const std::array<std::pair<unsigned long long, const char*>, 14> cases{{{1, "god"},
                                                                            {21, "god"},
                                                                            {101, "god"},
                                                                            {3, "goda"},
                                                                            {24, "goda"},
                                                                            {102, "goda"},
                                                                            {0, "let"},
                                                                            {11, "let"},
                                                                            {12, "let"},
                                                                            {14, "let"},
                                                                            {25, "let"},
                                                                            {111, "let"},
                                                                            {114, "let"},
                                                                            {5, "let"}}};
    for (const auto& [count, form] : cases)
        EXPECT_EQ(ru->Get(count), form) << count;
    // Fractions and NaN take the last form, since no digit rule applies to them.
    EXPECT_EQ(ru->Get(2.5), "let");
    EXPECT_EQ(ru->Get(-21.0), "god");
    EXPECT_EQ(ru->Get(std::nan("")), "let");

    // A noun needs a list with at least one string; anything else gives a null pointer, which
    // callers have to expect.
    for (const char* key : {"Empty", "Text", "Map", "Missing"})
        EXPECT_EQ(localization.CreatePluralNoun(key), nullptr) << key;
}

class LocalizationFilesTest : public Testing::FixtureFilesTest
{
};

// A missing file and an empty path add nothing and raise no error, so the count stays at the one
// member of more.json.
TEST_F(LocalizationFilesTest, LoadsFilesThroughTheSearchPaths)
{
    Localization localization;
    localization.Load("Localization/en/more.json");
    localization.Load("Localization/en/missing.json");
    localization.Load("");
    EXPECT_EQ(localization.Find("Greeting"), "Hello");
    EXPECT_EQ(localization.GetMemberCount(), 1U);
}
} // namespace
} // namespace Velmora::Text
