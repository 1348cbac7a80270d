/*
 * Pins the text helpers with literal inputs: splitting on one character, trimming ASCII white
 * space in place, and taking apart and joining slash-separated paths. The tests share no state,
 * and the edge cases (empty text, lone separators, a missing extension) carry most of the weight.
 */
#include "framework/Text/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace QethGames::Text;

std::vector<std::string> Split(std::string_view text, char delimiter)
{
    std::vector<std::string> pieces;
    // A default-constructed iterator is the end mark. The pieces are copied into strings, so the
    // result does not depend on how long the text lives.
    for (SplitIterator it(text, delimiter); it != SplitIterator(); ++it)
        pieces.emplace_back(*it);
    return pieces;
}

TEST(SplitIterator, YieldsEveryPieceIncludingEmptyOnes)
{
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(Split("a,,b", ','), (Pieces{"a", "", "b"}));
    EXPECT_EQ(Split("a,", ','), (Pieces{"a", ""}));
    EXPECT_EQ(Split(",a", ','), (Pieces{"", "a"}));
    EXPECT_EQ(Split("abc", ','), (Pieces{"abc"}));
    EXPECT_EQ(Split("", ','), (Pieces{""}));
    // A default view has a null data pointer, yet it still gives one empty piece, not none.
    EXPECT_EQ(Split(std::string_view(), ','), (Pieces{""}));
    EXPECT_EQ(Split("x;y", ';'), (Pieces{"x", "y"}));

    SplitIterator end;
    ++end; // advancing the end iterator leaves it the end
    EXPECT_TRUE(end == SplitIterator());
}

TEST(Trim, RemovesAsciiWhiteSpaceAtBothEnds)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    // The last row holds the UTF-8 no-break space, which is not ASCII and so has to survive.
    const Case cases[] = {
        {" \t a b \r\n\v\f", "a b"}, {"   ", ""}, {"", ""}, {"x", "x"}, {"\xC2\xA0x", "\xC2\xA0x"}};
    // Copied on purpose: Trim edits its argument in place and the table is const.
    for (Case c : cases)
    {
        Trim(c.text);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(Paths, ExtensionFileNameAndJoin)
{
    EXPECT_EQ(GetExtension("Atlas.plist"), "plist");
    // Slashes are not looked at: everything after the dot counts as the extension.
    EXPECT_EQ(GetExtension("a.b/c"), "b/c");
    EXPECT_EQ(GetExtension("file."), "");
    EXPECT_EQ(GetExtension("file"), "");

    EXPECT_EQ(ReplaceExtension("Atlas.plist", "png"), "Atlas.png");
    EXPECT_EQ(ReplaceExtension("Atlas.plist", ".png"), "Atlas.png");
    EXPECT_EQ(ReplaceExtension("Atlas.plist", ""), "Atlas");
    EXPECT_EQ(ReplaceExtension("Atlas", "png"), "Atlas.png");

    EXPECT_EQ(GetFileName("dir/sub/file.json"), "file.json");
    // A trailing slash does not make the name empty; the last directory is returned instead.
    EXPECT_EQ(GetFileName("dir/sub/"), "sub");
    EXPECT_EQ(GetFileName("file"), "file");
    EXPECT_EQ(GetFileName("/"), "");
    EXPECT_EQ(GetFileName(""), "");

    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("a", "/b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "//b"), "a//b"); // only one leading "/" is dropped
    EXPECT_EQ(JoinPath("", "/b"), "/b");
    EXPECT_EQ(JoinPath("a/", ""), "a/");
    EXPECT_EQ(JoinPath("", ""), "");
}
} // namespace
