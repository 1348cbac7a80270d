#include "framework/Text/Format.h"
#include "framework/Text/Printf.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
using QethGames::Text::Format::Parsed;
using QethGames::Text::Format::PrintText;

TEST(FormatPattern, PrintsPositionalAndAutomaticPlaceholders)
{
    struct Case
    {
        const char* pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"$0/$1", "7/9"},
        {"$1 before $0", "9 before 7"},
        {"$0 $", "7 9"},                // a final dollar takes the next automatic index
        {"$ x", "7 x"},                 // a dollar before a blank stands for the next argument
        {"$name $", " 9"},              // a name prints nothing but takes index 0
        {"$(name) $(x1:%d) $1", "  9"}, // named ones, with or without spec, print nothing
        {"$0$0", "77"},                 // one argument written twice
        {"\\$0", "$0"},                 // escape keeps the dollar sign as text
        {"A\\$", "A$"},
        {"$(0x)-", "-"},    // malformed placeholder prints nothing
        {"ab$(", "ab"},     // a final "$(" prints nothing
        {"<$(1", "<9"},     // an unclosed body runs to the end of the text
        {"$()|$()", "7|9"}, // an empty body is an automatic placeholder
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parsed(c.pattern).Print(7, 9), c.expected) << c.pattern;
}

TEST(FormatPattern, MissingArgumentsLeaveTheirPlaceholdersEmpty)
{
    EXPECT_EQ(Parsed("$0 of $1").Print(5), "5 of ");
    EXPECT_EQ(Parsed("[$2][$(7:%d)][$(2147483647)][$(99999999999999)]").Print(1, 2), "[][][][]");
    EXPECT_EQ(Parsed("$0 and $1").Print(), " and ");
}

TEST(FormatPattern, AppliesSpecsThatSuitTheArgument)
{
    EXPECT_EQ(Parsed("$(0:%02d):$(1:%02d):$(2:%02d)").Print(1, 2, 3), "01:02:03");
    EXPECT_EQ(Parsed("$(0:%.2f)").Print(2.5), "2.50");
    EXPECT_EQ(Parsed("$(0:%.1f)").Print(2.25f), "2.2");
    EXPECT_EQ(Parsed("$0").Print(2.5), "2.500000");
    EXPECT_EQ(Parsed("$(0:%05d)").Print(42LL), "00042"); // the length modifier follows the argument
    EXPECT_EQ(Parsed("$(0:%lld)").Print(-9000000000LL), "-9000000000");
    EXPECT_EQ(Parsed("$(0:%x)").Print(255), "ff");
    EXPECT_EQ(Parsed("$(0:%#x)").Print(255), "0xff");
    EXPECT_EQ(Parsed("$(0:%u)").Print(-1), "4294967295"); // taken as the unsigned type of its size
    EXPECT_EQ(Parsed("$(0:%+.1e)").Print(1500.0), "+1.5e+03");
    EXPECT_EQ(Parsed("$(0:%d%%)").Print(50), "50%");
    EXPECT_EQ(Parsed("$0 $(1:%s)").Print(7, std::string("txt")), "7 txt"); // text ignores its spec
}

TEST(FormatPattern, SpecsFromDataThatDoNotSuitFallBackToTheDefaultForm)
{
    // None of these may reach printf with the argument: each prints the value plainly.
    const char* intSpecs[] = {"%s", "%n",       "%*d",     "%d%d",    "%f", "%hhd", "%ld",  "%lld", "%c",
                              "%p", "%999999d", "%.9999d", "nothing", "%",  "%'d",  "%1$d", "%#d"};
    for (const char* spec : intSpecs)
        EXPECT_EQ(Parsed(std::string("$(0:") + spec + ")").Print(-12), "-12") << spec;
    const char* doubleSpecs[] = {"%d", "%s", "%n", "%Lf", "%*f", "%f %f", "%.5000f"};
    for (const char* spec : doubleSpecs)
        EXPECT_EQ(Parsed(std::string("$(0:") + spec + ")").Print(1.5), "1.500000") << spec;
}

TEST(FormatPattern, CopiesAndMovesKeepPrinting)
{
    // Short patterns live inside the string object: the records must follow the text on copy and move.
    Parsed original("$0-$(1:%03d)");
    Parsed copy(original);
    Parsed moved(std::move(copy));
    Parsed assigned;
    assigned = moved;
    Parsed moveAssigned;
    moveAssigned = std::move(assigned);
    EXPECT_EQ(original.Print(1, 2), "1-002");
    EXPECT_EQ(moved.Print(1, 2), "1-002");
    EXPECT_EQ(moveAssigned.Print(1, 2), "1-002");

    const std::string longPattern(200, 'x');
    Parsed longOriginal(longPattern + "$0");
    Parsed longCopy = longOriginal;
    EXPECT_EQ(longCopy.Print(3), longPattern + "3");
    EXPECT_EQ(Parsed().Print(1), "");
}

TEST(FormatPattern, ParsePlaceholderReadsOnePlaceholder)
{
    const std::string text = "$(12:%3d)tail";
    const auto record = QethGames::Text::Format::ParsePlaceholder(4, text.data(), text.data() + text.size());
    EXPECT_EQ(record.index, 12);
    EXPECT_EQ(record.spec, "%3d");
    EXPECT_EQ(record.end, text.data() + 9);
    const auto lone = QethGames::Text::Format::ParsePlaceholder(4, text.data(), text.data() + 1);
    EXPECT_EQ(lone.index, 4); // the dollar sign alone at the end of the range
    EXPECT_EQ(lone.end, text.data() + 1);
    const auto none = QethGames::Text::Format::ParsePlaceholder(4, text.data() + 3, text.data() + 3);
    EXPECT_EQ(none.index, -1);
}

TEST(FormatPattern, PrintTextFollowsTheSameRules)
{
    EXPECT_EQ(PrintText("Hello, $0!", "Ann"), "Hello, Ann!");
    EXPECT_EQ(PrintText("$0 \\$0 $1 $name $(0:%d)", "x"), "x $0   x");
    EXPECT_EQ(PrintText("$(", "x"), "");
    EXPECT_EQ(PrintText(std::string_view(), "x"), "");
}

TEST(Printf, FormatsIntoTheSharedBufferAndGrowsIt)
{
    EXPECT_EQ(QethGames::Text::Printf("%d-%s", 4, "ab"), "4-ab");
    EXPECT_EQ(QethGames::Text::Details::GetPrintfCapacity(), 1024u);
    const std::string exact(1024, 'a');
    EXPECT_EQ(QethGames::Text::Printf("%s", exact.c_str()), exact);
    EXPECT_EQ(QethGames::Text::Details::GetPrintfCapacity(), 2048u);
    const std::string longer(5000, 'b');
    EXPECT_EQ(QethGames::Text::Printf("%s", longer.c_str()), longer);
    EXPECT_EQ(QethGames::Text::Details::GetPrintfCapacity(), 8192u);
    EXPECT_EQ(QethGames::Text::Printf("%d", 5), "5"); // never shrinks, keeps working
    EXPECT_EQ(QethGames::Text::Details::GetPrintfCapacity(), 8192u);
}
} // namespace
