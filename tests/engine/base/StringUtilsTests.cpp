/*
 * Checks text helpers against literal expected results: printf-style formatting, conversion
 * between UTF-8 and UTF-32, character classes, an editable UTF-8 text, number parsing and language
 * codes. The tests share no fixture or state, and most of them walk a list of inputs in a loop.
 * Failures are checked as closely as results: a refused conversion must leave its output argument
 * untouched, so that argument is filled with a marker before the call.
 */
#include "engine/base/StringUtils.h"

#include <string>

#include <gtest/gtest.h>

namespace kiln
{
namespace
{

TEST(StringUtilsFormat, FormatsAroundTheFirstPassLimit)
{
    EXPECT_EQ(StringUtils::format("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    EXPECT_EQ(StringUtils::format("%s", ""), "");
    // The lengths count only the %s part; %c adds one, so the results are 512, 513, 514 and 4001
    // characters long. A result cut at a fixed size would show in the size check or lose the final
    // 'z'.
    for (const std::size_t length : {511u, 512u, 513u, 4000u})
    {
        const std::string text(length, 'a');
        const std::string formatted = StringUtils::format("%s%c", text.c_str(), 'z');
        EXPECT_EQ(formatted.size(), length + 1);
        EXPECT_EQ(formatted, text + 'z');
    }
    const std::string exact(512, 'b');
    EXPECT_EQ(StringUtils::format("%s", exact.c_str()), exact);
}

TEST(StringUtilsFormat, ErrorsAndMissingFormat)
{
    // A wide character the C locale cannot encode makes the formatter fail.
    EXPECT_EQ(StringUtils::format("%ls", L"\u00e9"), "strfmt: an error is encountered!");
    // A null format gives the same text as a failed conversion, so the result alone does not tell
    // the two apart.
    EXPECT_EQ(StringUtils::format(nullptr), "strfmt: an error is encountered!");
}

TEST(StringUtilsUtf, UTF8ToUTF32)
{
    // The preset text shows that empty input succeeds by clearing the output, not by leaving it
    // alone.
    std::u32string out = U"keep";
    EXPECT_TRUE(StringUtils::UTF8ToUTF32("", out));
    EXPECT_TRUE(out.empty());

    // Ten bytes that hold one character each of one, two, three and four bytes.
    EXPECT_TRUE(StringUtils::UTF8ToUTF32("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out));
    EXPECT_EQ(out, U"a\u00E9\u20AC\U0001F600");

    // Embedded NUL bytes are characters of a view.
    EXPECT_TRUE(StringUtils::UTF8ToUTF32(std::string_view("a\0b", 3), out));
    EXPECT_EQ(out, std::u32string(U"a\0b", 3));

    // In order: a lone continuation byte, a lead byte with nothing after it, an overlong zero, a
    // surrogate, a value above U+10FFFF and a five-byte form. The second begins with valid text,
    // so a partial "ok" in the output would be caught.
    for (const char* bad :
         {"\x80", "ok\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"})
    {
        out = U"untouched";
        EXPECT_FALSE(StringUtils::UTF8ToUTF32(bad, out)) << bad;
        EXPECT_EQ(out, U"untouched");
    }
}

TEST(StringUtilsUtf, UTF32ToUTF8)
{
    std::string out = "keep";
    EXPECT_TRUE(StringUtils::UTF32ToUTF8(U"", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(StringUtils::UTF32ToUTF8(U"a\u00E9\U0001F600", out));
    EXPECT_EQ(out, "a\xC3\xA9\xF0\x9F\x98\x80");

    // Both ends of the surrogate range, the first value past U+10FFFF and the largest 32-bit
    // value.
    for (const char32_t bad : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)})
    {
        out = "untouched";
        const char32_t text[] = {U'a', bad, U'b'};
        // The array has no terminating zero, so the view needs the explicit length 3.
        EXPECT_FALSE(StringUtils::UTF32ToUTF8(std::u32string_view(text, 3), out));
        EXPECT_EQ(out, "untouched");
    }
}

TEST(StringUtilsUtf, Utf8Length)
{
    // The count is in characters, not bytes: the six bytes of the third text count as 3.
    // Ill-formed input gives 0 for the whole text, so "ab" before a cut-off sequence is 0 and not
    // 2.
    const struct
    {
        const char* text;
        long long length;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3\xA9\xE2\x82\xAC", 3},
        {"\xF0\x9F\x98\x80", 1},
        {"ab\xE2\x82", 0},
        {"\xC3", 0},
        {"\x80", 0},
        {"\xC0\xAF", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::utf8Length(c.text), c.length) << c.text;
    EXPECT_EQ(StringUtils::utf8Length(nullptr), 0);
}

TEST(StringUtilsCharacterClasses, MatchTheirRanges)
{
    for (const char32_t c : {0x09u, 0x0Du, 0x20u, 0x85u, 0xA0u, 0x1680u, 0x2000u, 0x200Au, 0x2028u, 0x2029u,
                             0x202Fu, 0x205Fu, 0x3000u})
        EXPECT_TRUE(StringUtils::isWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
    for (const char32_t c : {0x08u, 0x0Eu, 0x41u, 0x200Bu, 0x2060u, 0xFEFFu})
        EXPECT_FALSE(StringUtils::isWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);

    // Neighbouring values pin the edges: 0x2FDF and 0x2FF0 match while 0x2FE0 between them does
    // not.
    for (const char32_t c : {0x2E80u, 0x2FDFu, 0x2FF0u, 0x4E2Du, 0x9FBFu, 0xAC00u, 0xD7AFu, 0xF900u, 0xFAFFu,
                             0xFE30u, 0xFE4Fu, 0x1F004u, 0x1F682u})
        EXPECT_TRUE(StringUtils::isCJK(c)) << std::hex << static_cast<unsigned>(c);
    for (const char32_t c : {0x2E7Fu, 0x2FE0u, 0x9FC0u, 0xD7B0u, 0xFE50u, 0x1F003u, 0x1F683u, 0x41u})
        EXPECT_FALSE(StringUtils::isCJK(c)) << std::hex << static_cast<unsigned>(c);

    // This class is not a subset of white space: 0x2060 matches here but is refused by
    // isWhiteSpace above.
    for (const char32_t c : {0xA0u, 0x2007u, 0x202Fu, 0x2060u})
        EXPECT_TRUE(StringUtils::isNonBreakingSpace(c)) << std::hex << static_cast<unsigned>(c);
    for (const char32_t c : {0x20u, 0x2008u, 0xFEFFu})
        EXPECT_FALSE(StringUtils::isNonBreakingSpace(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(StringUtilsUTF8Text, SplitsAndEdits)
{
    StringUtils::UTF8Text text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    ASSERT_EQ(text.length(), 4u);
    EXPECT_EQ(text.characters()[2], "\xE2\x82\xAC");
    // Start and count are in characters, so (1, 2) covers five bytes. A count past the end is
    // clipped, and a start at or past the end gives an empty text.
    EXPECT_EQ(text.substring(1, 2), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(text.substring(2, 100), "\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(text.substring(4, 1), "");
    EXPECT_EQ(text.substring(9, 1), "");

    // Index 4 equals the length, so this insert appends. The next one adds two characters in three
    // bytes, which makes 4 + 1 + 2 = 7; the refused inserts below leave that count unchanged.
    EXPECT_TRUE(text.insert(4, "z"));
    EXPECT_TRUE(text.insert(0, "\xD0\x96!"));
    EXPECT_EQ(text.toString(), "\xD0\x96!a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_FALSE(text.insert(text.length() + 1, "x"));
    EXPECT_FALSE(text.insert(0, "\xC3")); // ill-formed text is not inserted
    EXPECT_TRUE(text.insert(0, ""));
    EXPECT_EQ(text.length(), 7u);

    EXPECT_TRUE(text.eraseAt(0));
    EXPECT_FALSE(text.eraseAt(6));
    EXPECT_TRUE(text.eraseAt(5));
    EXPECT_EQ(text.toString(), "!a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");

    // Unlike insert, which keeps the old text when it refuses, replace with ill-formed text leaves
    // the object empty.
    text.replace("bad\xE2\x82");
    EXPECT_EQ(text.length(), 0u);
    text.replace(std::string("ab\0cd", 5)); // the text ends at its first NUL
    EXPECT_EQ(text.toString(), "ab");
}

TEST(UtilsAtof, KeepsSevenFractionDigitsAndTheExponent)
{
    // Fraction digits after the seventh are dropped, not rounded: 3.14159265... gives 3.1415926.
    // The exponent applies after the cut, so 1.23456789e5 is 1.2345678e5 = 123456.78.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"0.123456789", 0.1234567},
        {"3.14159265358979", 3.1415926},
        {"12345", 12345.0},
        {"-2.5", -2.5},
        {"1.23456789e5", 123456.78},
        {"1.23456789E-2", 0.012345678},
        {"1.5e3", 1500.0},
        {"7.", 7.0},
        {".5", 0.5},
        {"", 0.0},
        {"abc", 0.0},
        {"  42.000000099xyz", 42.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(utils::atof(c.text), c.value) << c.text;
    EXPECT_EQ(utils::atof(nullptr), 0.0);

    // Only the first 255 characters are read.
    std::string longText(300, '1');
    EXPECT_DOUBLE_EQ(utils::atof(longText.c_str()), std::stod(std::string(255, '1')));
    // The zeros and the point take 248 characters, which leaves exactly seven of the 255 for
    // digits.
    std::string cutAt247 = std::string(247, '0') + ".123456789";
    EXPECT_DOUBLE_EQ(utils::atof(cutAt247.c_str()), 0.1234567);
}

TEST(UtilsLanguage, MapsTheFirstTwoCharacters)
{
    // The match is case-sensitive and falls back to English, as "ZH", "z" and "no" show; whatever
    // follows the two letters is ignored.
    const struct
    {
        const char* code;
        LanguageType type;
    } cases[] = {
        {"zh-Hant", LanguageType::Chinese}, {"ja", LanguageType::Japanese},
        {"fr-CA", LanguageType::French},    {"it", LanguageType::Italian},
        {"de", LanguageType::German},       {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},        {"ru_RU", LanguageType::Russian},
        {"hu", LanguageType::Hungarian},    {"pt-BR", LanguageType::Portuguese},
        {"ko", LanguageType::Korean},       {"ar", LanguageType::Arabic},
        {"nb", LanguageType::Norwegian},    {"pl", LanguageType::Polish},
        {"tr", LanguageType::Turkish},      {"uk", LanguageType::Ukrainian},
        {"ro", LanguageType::Romanian},     {"bg", LanguageType::Bulgarian},
        {"be", LanguageType::Belarusian},   {"en-GB", LanguageType::English},
        {"", LanguageType::English},        {"z", LanguageType::English},
        {"ZH", LanguageType::English},      {"no", LanguageType::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utils::languageTypeFromCode(c.code), c.type) << c.code;
    EXPECT_EQ(utils::languageTypeFromCode(static_cast<const char*>(nullptr)), LanguageType::English);
    EXPECT_EQ(static_cast<int>(LanguageType::Japanese), 9);
    EXPECT_EQ(static_cast<int>(LanguageType::Belarusian), 19);
}

} // namespace
} // namespace kiln
