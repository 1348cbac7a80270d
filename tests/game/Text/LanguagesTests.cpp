/*
 * Checks the supported language codes and their fonts, the upper-casing and shortening of UTF-8
 * text, and which localization files a language code selects. Upper-casing depends on two
 * process-wide settings, a keep-case flag and a case language, so tests that change them save the
 * old value first and put it back at the end. Non-ASCII text is written as byte escapes, which
 * keeps the exact UTF-8 input visible.
 */
#include "game/Text/Languages.h"

#include "tests/game/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Velmora
{
namespace
{
TEST(LanguagesTest, TwentyOneCodesEachWithAFont)
{
    const std::vector<std::string> codes = GetSupportedLanguages();
    ASSERT_EQ(codes.size(), 21U);
    EXPECT_EQ(codes.front(), "en");
    EXPECT_EQ(codes[10], "in");
    EXPECT_EQ(codes.back(), "da");
    // Indonesian is listed under its older code "in", so the newer "id" is not accepted.
    EXPECT_FALSE(IsSupportedLanguage("id"));
    EXPECT_EQ(LanguageFonts.size(), 21U);
    // Together with the equal sizes, finding each code in the font map means that no font entry is
    // left over, as long as the codes are distinct.
    for (const std::string& code : codes)
        ASSERT_EQ(LanguageFonts.count(code), 1U) << code;
    EXPECT_EQ(LanguageFonts.at("en").Regular, "Fonts/RobotoCondensed-Regular.ttf");
    EXPECT_EQ(LanguageFonts.at("en").Bold, "Fonts/RobotoCondensed-Bold.ttf");
    EXPECT_EQ(LanguageFonts.at("ko").Regular, "Fonts/NotoSansKR-SemiBold.ttf");
    EXPECT_EQ(LanguageFonts.at("ko").Bold, "Fonts/NotoSansKR-Bold.ttf");
    // These languages use one font file for both weights.
    for (const char* code : {"ja", "hi", "zh", "th"})
        EXPECT_EQ(LanguageFonts.at(code).Regular, LanguageFonts.at(code).Bold) << code;
    EXPECT_EQ(LanguageFonts.at("ja").Regular, "Fonts/MPLUS1p-Bold.ttf");
    EXPECT_EQ(LanguageFonts.at("th").Regular, "Fonts/Unicode.ttf");
    EXPECT_THROW(static_cast<void>(LanguageFonts.at("xx")), std::out_of_range);
}

TEST(TextCaseTest, UpperCasingFollowsTheLoadedLanguage)
{
    EXPECT_EQ(Text::ToUpper("hello", false), "HELLO");
    // The literal is split after \x9F because a hex escape takes in each hex digit that follows,
    // and "e" is one. The sharp s becomes "SS", so the result can have more letters than the
    // input.
    EXPECT_EQ(Text::UppercaseUtf8("stra\xC3\x9F"
                                  "e \xD0\xBC\xD0\xB8\xD1\x80"),
              "STRASSE \xD0\x9C\xD0\x98\xD0\xA0");
    EXPECT_EQ(Text::UppercaseUtf8("istanbul"), "ISTANBUL"); // no Turkish dotted capital: locale-independent
    // A cut-off UTF-8 sequence leaves the whole string as it was, even the valid letters before
    // it.
    EXPECT_EQ(Text::UppercaseUtf8("bad \xC3"), "bad \xC3");
    EXPECT_EQ(Text::ToUpper("hello", true), "hello");
    EXPECT_EQ(Text::UppercaseUtf8("hello"), "HELLO");

    // The display case follows the flag the last reload left.
    const bool before = Text::KeepCase();
    Text::SetKeepCase(false);
    EXPECT_EQ(Text::ToDisplayCase("+5 %"), "+5 %");
    EXPECT_EQ(Text::ToDisplayCase("stra\xC3\x9F"
                                  "e"),
              "STRASSE");
    Text::SetKeepCase(true);
    EXPECT_EQ(Text::ToDisplayCase("stra\xC3\x9F"
                                  "e"),
              "stra\xC3\x9F"
              "e");
    // The flag is shared by the whole process, so later tests would otherwise start with this
    // test's value.
    Text::SetKeepCase(before);
}

// Turkish spells the capitals of "i" and "ı" as "İ" and "I"; every other language keeps the
// locale-independent mapping, which gives "I" for both.
TEST(TextCaseTest, TurkishUpperCasesWithItsOwnRulesAndEveryOtherLanguageWithTheRootMapping)
{
    // "eski baraka ışık istanbul"
    const std::string lower = "eski baraka \xC4\xB1\xC5\x9F\xC4\xB1k istanbul";
    const std::string turkish = "ESK\xC4\xB0 BARAKA I\xC5\x9EIK \xC4\xB0STANBUL";
    const std::string root = "ESKI BARAKA I\xC5\x9EIK ISTANBUL";
    const std::string before = Text::CaseLanguage();
    for (const std::string& code : GetSupportedLanguages())
    {
        SCOPED_TRACE(code);
        const std::string& expected = code == "tr" ? turkish : root;
        EXPECT_EQ(Text::UppercaseUtf8(lower, code), expected);
        // The process-wide rules follow the language the last reload set.
        Text::SetCaseLanguage(code);
        EXPECT_EQ(Text::UppercaseUtf8(lower), expected);
        EXPECT_EQ(Text::ToUpper(lower, false), expected);
        EXPECT_EQ(Text::ToUpper(lower, true), lower);
    }
    // Only the exact code "tr" selects the Turkish rules; "TR" in capitals and "az" get the root
    // mapping.
    for (const char* other : {"", "xx", "az", "TR"})
        EXPECT_EQ(Text::UppercaseUtf8(lower, other), root) << other;
    EXPECT_EQ(Text::UppercaseUtf8("i", "tr"), "\xC4\xB0");
    EXPECT_EQ(Text::UppercaseUtf8("\xC4\xB1", "tr"), "I");
    EXPECT_EQ(Text::UppercaseUtf8("bad \xC3", "tr"), "bad \xC3");
    Text::SetCaseLanguage(before);
}

TEST(TextCaseTest, ShortenWithEllipsisCountsCharacters)
{
    EXPECT_EQ(Text::ShortenWithEllipsis("abcde", 5), "abcde");
    // The ellipsis is added on top of the limit: six letters cut to 5 give five letters plus the
    // ellipsis. The limit counts characters, not bytes, so 2 keeps four bytes of the Cyrillic word
    // below. Invalid UTF-8 is returned uncut even when it is over the limit.
    EXPECT_EQ(Text::ShortenWithEllipsis("abcdef", 5), "abcde\xE2\x80\xA6");
    EXPECT_EQ(Text::ShortenWithEllipsis("\xD0\xBC\xD0\xB8\xD1\x80", 2), "\xD0\xBC\xD0\xB8\xE2\x80\xA6");
    EXPECT_EQ(Text::ShortenWithEllipsis("abc", 0), "\xE2\x80\xA6");
    EXPECT_EQ(Text::ShortenWithEllipsis("abcdef\xFF", 2), "abcdef\xFF");
    EXPECT_EQ(Text::ShortenWithEllipsis("", 0), "");
}

class LocalizationFolderTest : public Testing::FixtureFilesTest
{
};

// The codes "xx" and "" fall back to the English folder, but "fr" gets an empty list rather than
// the English files. Paths come back sorted by name.
TEST_F(LocalizationFolderTest, ListsOnlyJsonFilesAndFallsBackToEnglish)
{
    for (const char* code : {"en", "xx", ""})
        EXPECT_EQ(GetLocalizationFiles(code),
                  (std::vector<std::string>{"Localization/en/more.json", "Localization/en/texts.json"}))
            << code;
    EXPECT_EQ(GetLocalizationFiles("ko"), (std::vector<std::string>{"Localization/ko/texts.json"}));
    EXPECT_TRUE(GetLocalizationFiles("fr").empty());
}
} // namespace
} // namespace Velmora
