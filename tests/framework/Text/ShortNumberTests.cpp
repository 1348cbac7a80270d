/*
 * Checks short number forms such as 1.5K and the choice of plural forms. The Short helpers run
 * MakeShortNumber and then WriteNumber, so a case covers both splitting and printing. Whole
 * numbers cut surplus digits while doubles round them, so each kind has its own table.
 */
#include "framework/Text/Plural.h"
#include "framework/Text/ShortNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace
{
using namespace QethGames::Text;

// The argument's type picks the overload. The tables store long long or double, since a plain int
// would be ambiguous.
std::string Short(long long value, int digits)
{
    std::ostringstream out;
    WriteNumber(out, MakeShortNumber(value, digits));
    return out.str();
}

std::string Short(double value, int digits)
{
    std::ostringstream out;
    WriteNumber(out, MakeShortNumber(value, digits));
    return out.str();
}

TEST(ShortNumber, IntegersCutDigitsAndChainSuffixes)
{
    struct Case
    {
        long long value;
        int digits;
        const char* expected;
    };
    // 1050 splits into 1 and 050; cut to two digits this leaves 05, hence 1.05K. Trailing zeros
    // are dropped, and beyond Q the suffixes combine: 10^18 is 10^15 times 10^3, or QK. LLONG_MIN
    // matters because its negation doesn't fit in long long.
    const Case cases[] = {
        {0, 2, "0"},
        {1, 2, "1"},
        {999, 2, "999"},
        {1000, 2, "1K"},
        {1050, 2, "1.05K"},
        {-1500, 2, "-1.5K"},
        {1999, 1, "1.9K"}, // cut, not rounded
        {1999, 0, "1K"},
        {1999, -3, "1K"},
        {1000000, 2, "1M"},
        {1000000000000000LL, 2, "1Q"},
        {10000000000000000LL, 2, "10Q"},
        {1000000000000000000LL, 2, "1QK"},
        {999999999999999LL, 2, "999.99T"}, // just below a power of ten
        {999999999999999999LL, 1, "999.9Q"},
        {LLONG_MAX, 2, "9.22QK"},
        {LLONG_MIN, 2, "-9.22QK"},
        {1234567, 40, "1.234567M"}, // more digits asked than the suffix dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(Short(c.value, c.digits), c.expected) << c.value << " with " << c.digits;
}

TEST(ShortNumber, DoublesRound)
{
    struct Case
    {
        double value;
        int digits;
        const char* expected;
    };
    // The suffix is settled before rounding: 999.96 has none, so it becomes 1000 and not 1K. 1250
    // gives 1.25, an exact tie, which goes to the even digit in 1.2.
    const Case cases[] = {
        {999.96, 1, "1000"},                      // rounds without moving to the next suffix
        {1999.0, 1, "2K"},   {1250.0, 1, "1.2K"}, // ties to even
        {1350.0, 1, "1.4K"}, {0.5, 0, "0"},
        {2.345, 2, "2.35"},  {-2500000.0, 2, "-2.5M"},
        {-0.3, 0, "0"}, // no "-0"
        {1e30, 0, "1QQ"},    {std::numeric_limits<double>::quiet_NaN(), 2, "0"},
        {0.0, 12, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Short(c.value, c.digits), c.expected) << c.value << " with " << c.digits;
    // Infinity saturates to the largest double instead of building an endless suffix.
    const std::string largest = "179.8" + std::string(20, 'Q') + "M";
    // The largest double is about 179.8 * 10^306, and 306 = 20 * 15 + 6 gives twenty Q and one M.
    EXPECT_EQ(Short(std::numeric_limits<double>::infinity(), 1), largest);
    EXPECT_EQ(Short(-std::numeric_limits<double>::infinity(), 1), "-" + largest);
}

TEST(ShortNumber, AbbreviateDigitsAndPowersOfTen)
{
    EXPECT_EQ(AbbreviateDigits(2).first, 0);
    EXPECT_EQ(AbbreviateDigits(2).second, "");
    // The power is lowered to the nearest suffix step, so 5 becomes 3 with K.
    EXPECT_EQ(AbbreviateDigits(5).first, 3);
    EXPECT_EQ(AbbreviateDigits(5).second, "K");
    EXPECT_EQ(AbbreviateDigits(30).first, 30);
    EXPECT_EQ(AbbreviateDigits(30).second, "QQ");
    EXPECT_EQ(AbbreviateDigits(-4).first, 0);
    EXPECT_EQ(PowerOfTen<long long>(0), 1);
    EXPECT_EQ(PowerOfTen<long long>(7), 10000000);
    EXPECT_EQ(PowerOfTen<long long>(18), 1000000000000000000LL);
    // 10^19 exceeds long long, so the result saturates.
    EXPECT_EQ(PowerOfTen<long long>(19), LLONG_MAX);
    EXPECT_EQ(PowerOfTen<double>(22), 1e22);
    EXPECT_EQ(PowerOfTen<double>(-1), 1.0);
}

TEST(ShortNumber, WritesFractionWithLeadingZeros)
{
    ShortNumber number;
    number.integerPart = 1;
    // fraction is a plain integer and fractionDigits its width: 5 at width 2 prints as 05. Without
    // the padding the text would read 1.5K.
    number.fraction = 5;
    number.fractionDigits = 2;
    number.suffix = "K";
    std::ostringstream out;
    WriteNumber(out, number);
    EXPECT_EQ(out.str(), "1.05K");
}

TEST(PluralForms, RussianAndEnglish)
{
    // A last digit of 1 selects form 0 and 2 to 4 select form 1, but 11, 12 and 14 take form 2
    // like the remaining counts.
    for (int count : {1, 21, 31, 91})
        EXPECT_EQ(RussianPluralNounForm(count), 0) << count;
    for (int count : {2, 3, 4, 22, 94})
        EXPECT_EQ(RussianPluralNounForm(count), 1) << count;
    for (int count : {0, 5, 10, 11, 12, 14, 19, 20, 25, -7})
        EXPECT_EQ(RussianPluralNounForm(count), 2) << count;
    EXPECT_EQ(EnglishPluralNounForm(1), 0);
    for (int count : {0, 2, 11, -1})
        EXPECT_EQ(EnglishPluralNounForm(count), 1) << count;
}
} // namespace
