/*
 * Checks how a text context picks its language, loads that language's texts with English behind
 * them, and builds nouns, dictionaries, an alert composer and formatters from the result. Most
 * tests create contexts over shared fixture files through one helper, while others write a bundle
 * of their own and point the file layer at it. Creating a context also sets the process-wide
 * upper-casing settings, so the context made last decides them and the order of creation matters.
 * The closing tests cover the free functions for short amounts, mini-game names and device dates.
 */
#include "game/Text/TextContext.h"

#include "game/Settings/SettingsContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace Velmora
{
namespace
{
class TextContextTest : public Testing::FixtureFilesTest
{
protected:
    // Each call builds a fresh context over default settings, with a fake application reporting
    // the preferred languages in order. Loading happens during construction, so a call also
    // changes the process-wide case settings, even when its result is dropped.
    std::shared_ptr<TextContext> Make(std::vector<std::string> preferred)
    {
        return std::make_shared<TextContext>(
            std::make_shared<SettingsContext>(),
            std::make_shared<Testing::FakeApplication>(std::move(preferred)));
    }
};

TEST_F(TextContextTest, StartsInThePreferredSupportedLanguage)
{
    // Preferences are tried in order: "xx" is not supported, so "de" is taken. With no supported
    // code at all, the context starts in English.
    EXPECT_EQ(Make({"xx", "de"})->GetLoadedLanguage(), "de");
    const auto context = Make({"xx", "yy"});
    EXPECT_EQ(context->GetLanguage(), "en");
    EXPECT_EQ(context->GetLocalization()->Find("Greeting"), "Hello");
    EXPECT_EQ(context->GetLocalization()->Find("Help"), "https://example.org/help");
    EXPECT_EQ(context->GetLocalization()->Find("Ignored"), std::nullopt);
}

TEST(TextContextFilesTest, TheFirstDefinitionOfAKeyIsTheSameWhateverTheListingOrder)
{
    // Twelve files made last to first, each defining the same key: whatever order the folder lists
    // them in, the one that sorts first wins.
    kiln::testing::TempFolder bundle;
    std::vector<std::string> expected;
    for (int n = 11; n >= 0; --n)
    {
        // The zero padding makes text order match number order: "f09" sorts before "f10", whereas
        // "f9" would sort after it.
        const std::string name = std::string(n < 10 ? "f0" : "f") + std::to_string(n) + ".json";
        bundle.write("Localization/en/" + name,
                     "{ \"Shared\": \"" + name + "\", \"Own" + std::to_string(n) + "\": \"x\" }");
        // The loop counts down, so inserting at the front leaves the expected list in ascending
        // order.
        expected.insert(expected.begin(), "Localization/en/" + name);
    }
    platform::filesystem::setResourceRoot(bundle.path());
    // The file layer is a process-wide instance. Dropping it after the root changes makes the next
    // use start afresh on this bundle.
    kiln::FileUtils::destroyInstance();
    EXPECT_EQ(GetLocalizationFiles("en"), expected);
    const auto context = std::make_shared<TextContext>(
        std::make_shared<SettingsContext>(),
        std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"en"}));
    EXPECT_EQ(context->GetLocalization()->Find("Shared"), "f00.json");
    // This key exists only in the file that sorts last, so finding it shows that loading did not
    // stop at the first file.
    EXPECT_EQ(context->GetLocalization()->Find("Own11"), "x");
    // The instance is dropped and the root cleared so that later tests don't look into this
    // temporary folder.
    kiln::FileUtils::destroyInstance();
    platform::filesystem::setResourceRoot("");
}

TEST(TextContextFilesTest, AnItemsDetailsAreItsOwnTextElseWhatTheBundleSaysItDoes)
{
    kiln::testing::TempFolder bundle;
    bundle.write("Localization/en/Items.json",
                 R"({"ItemsDetails": {"Coins1": "Adds coins", "Food1": "Bread and water"}})");
    bundle.write(
        "Localization/en/ItemEffects.json",
        R"({"ItemEffects": {"Food1": "Enough for jobs up to Cook", "Food2": "Enough for jobs up to Boss"}})");
    platform::filesystem::setResourceRoot(bundle.path());
    kiln::FileUtils::destroyInstance();
    const auto context = std::make_shared<TextContext>(
        std::make_shared<SettingsContext>(),
        std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"en"}));
    // The two dictionaries are merged by key. Food1 is in both and keeps its own detail, Food2 has
    // only an effect and takes that, and Coins1 has only a detail.
    EXPECT_EQ(*context->GetItemsDetails(), (Text::TextDictionary{{"Coins1", "Adds coins"},
                                                                 {"Food1", "Bread and water"},
                                                                 {"Food2", "Enough for jobs up to Boss"}}));
    kiln::FileUtils::destroyInstance();
    platform::filesystem::setResourceRoot("");
}

TEST_F(TextContextTest, OnlyTheFirstSetLanguageReloads)
{
    const auto context = Make({"en"});
    const std::shared_ptr<Text::Localization> localization = context->GetLocalization();
    // Even an empty code uses up the one reload. The later "de" is therefore recorded as the
    // language, while the loaded texts stay English and the localization object stays the same.
    context->SetLanguage("");
    EXPECT_EQ(context->GetLoadedLanguage(), "en");
    context->SetLanguage("de");
    EXPECT_EQ(context->GetLanguage(), "de");
    EXPECT_EQ(context->GetLoadedLanguage(), "en");
    EXPECT_EQ(context->GetLocalization()->Find("Greeting"), "Hello");
    EXPECT_EQ(context->GetLocalization(), localization);

    const auto other = Make({"en"});
    // An unsupported code turns into English and also uses up the reload, so the "de" that follows
    // is not loaded.
    other->SetLanguage("xx");
    EXPECT_EQ(other->GetLanguage(), "en");
    other->SetLanguage("de");
    EXPECT_EQ(other->GetLoadedLanguage(), "en");

    const auto german = Make({"en"});
    // Here "de" comes first, so its texts really are loaded.
    german->SetLanguage("de");
    EXPECT_EQ(german->GetLoadedLanguage(), "de");
    EXPECT_EQ(german->GetLocalization()->Find("Greeting"), "Hallo");
    EXPECT_EQ(german->GetLocalization(), german->GetLocalization());
}

// The fallback works key by key, not file by file. A key that German defines is taken whole, so
// its list of three short months is not filled up from the English list.
TEST_F(TextContextTest, ATextTheLanguageLacksIsSaidInEnglish)
{
    const auto german = Make({"de"});
    ASSERT_EQ(german->GetLoadedLanguage(), "de");
    const std::shared_ptr<Text::Localization> texts = german->GetLocalization();
    // Its own texts win over English; the ones it lacks are the English ones, never the key.
    EXPECT_EQ(texts->Find("Greeting"), "Hallo");
    EXPECT_EQ(texts->GetStringArray("MonthsShort").size(), 3u) << "the language's list, not merged";
    EXPECT_EQ(texts->Find("Help"), "https://example.org/help");
    EXPECT_EQ(german->ResolveTimeFormatter()(3725.0), "02:05");
    EXPECT_EQ(texts->Find("Ignored"), std::nullopt);
}

TEST_F(TextContextTest, ReloadFillsNounsMonthsDictionariesAndCase)
{
    const auto context = Make({"en"});
    ASSERT_NE(context->GetYearsNoun(), nullptr);
    EXPECT_EQ(context->GetYearsNoun()->Get(1ULL), "year");
    // There is an entry for all twelve months even though the text list is shorter: index 5 has an
    // empty name, and the entry still carries its month number, counted from 0.
    EXPECT_EQ(context->GetMonthNames()[4].name, "May");
    EXPECT_EQ(context->GetMonthNames()[5].name, "");
    EXPECT_EQ(context->GetMonthNames()[11].month, 11);
    EXPECT_EQ(Text::Find(*context->GetItemsTitles(), "Food1"), "Bread");
    EXPECT_EQ(Text::Find(*context->GetEvents(), "Event1"), "A storm");
    EXPECT_TRUE(context->GetAchievementDetails()->empty());
    EXPECT_EQ(*context->GetEducationDictionary(),
              (Text::TextDictionary{{"PremiumEducation1", "SlotsEducation"}}));
    EXPECT_EQ(context->GetAlertComposer()->ComposeWishesAlert("Wish1").Text, "A house");
    // The duration reads "1 month" in the singular, so the composer's formatter inflects the month
    // noun by the count.
    EXPECT_EQ(context->GetAlertComposer()->ComposeJobAlert({InventoryCategory::Food}, 1).Text,
              "Buy food within 1 month");
    EXPECT_FALSE(context->KeepsCase());

    EXPECT_FALSE(Text::KeepCase());

    // From here the process-wide flag is true, because the Korean context was created after the
    // English one.
    const auto korean = Make({"ko"});
    EXPECT_TRUE(korean->KeepsCase());
    EXPECT_TRUE(Text::KeepCase()) << "the process-wide flag follows the language loaded last";
    EXPECT_EQ(korean->ToUpper("abc"), "abc");
    // What the Korean texts lack is said in English.
    ASSERT_NE(korean->GetYearsNoun(), nullptr);
    ASSERT_NE(korean->GetMonthsNoun(), nullptr);
    EXPECT_EQ(korean->GetMonthNames()[0].name, "Jan");
    EXPECT_EQ(korean->ResolvePluralNounFormatter(korean->GetYearsNoun())(3), "3 years");
    EXPECT_EQ(korean->ResolveTimeFormatter()(10.0), "00:10");
    // Creating another English context is enough to switch the process-wide flag back, although
    // the Korean context still exists.
    EXPECT_FALSE(Make({"en"})->KeepsCase());
    EXPECT_FALSE(Text::KeepCase());
}

TEST_F(TextContextTest, AReloadInTurkishUpperCasesWithTurkishRulesAndOneInAnotherLanguageDoesNot)
{
    // The case language belongs to the whole process, so it is saved here and restored in the last
    // line for the tests that follow.
    const std::string before = Text::CaseLanguage();
    // The fixture has no Turkish texts: the language loaded is Turkish all the same, said in English.
    const auto turkish = Make({"tr"});
    ASSERT_EQ(turkish->GetLoadedLanguage(), "tr");
    EXPECT_EQ(Text::CaseLanguage(), "tr");
    EXPECT_EQ(turkish->ToUpper("eski kira"), "ESK\xC4\xB0 K\xC4\xB0RA");
    EXPECT_EQ(Text::ToDisplayCase("istanbul"), "\xC4\xB0STANBUL");
    EXPECT_EQ(Text::UppercaseUtf8("\xC4\xB1s\xC4\xB1k"), "ISIK"); // "ısık"
    // Loading German changes the shared rules, so ToDisplayCase gives a plain "I" from now on.
    const auto german = Make({"de"});
    EXPECT_EQ(Text::CaseLanguage(), "de");
    EXPECT_EQ(Text::ToDisplayCase("istanbul"), "ISTANBUL");
    EXPECT_EQ(german->ToUpper("eski kira"), "ESKI KIRA");
    // A context keeps its own language's rules whatever was loaded after it.
    EXPECT_EQ(turkish->ToUpper("kira"), "K\xC4\xB0RA");
    Text::SetCaseLanguage(before);
}

// An age is said with the language's own age noun where it has one, and with its years otherwise; never
// with English's age noun, which only English has.
TEST_F(TextContextTest, AnAgeIsSaidWithTheLanguagesOwnAgeNounOrItsYears)
{
    const auto korean = Make({"ko"});
    ASSERT_NE(korean->GetAgeNoun(), nullptr);
    EXPECT_EQ(korean->GetAgeNoun()->Get(17ULL), "세");
    EXPECT_EQ(korean->ResolvePluralNounFormatter(korean->GetAgeNoun())(17), "17 세");
    EXPECT_EQ(korean->ResolvePluralNounFormatter(korean->GetYearsNoun())(17), "17 years") << "its years stay";

    const auto german = Make({"de"});
    // German has no age noun, so this is the very same object as its years noun and not the
    // English "year of age".
    EXPECT_EQ(german->GetAgeNoun(), german->GetYearsNoun());
    EXPECT_EQ(german->ResolvePluralNounFormatter(german->GetAgeNoun())(17), "17 Jahre");

    const auto english = Make({"en"});
    EXPECT_EQ(english->ResolvePluralNounFormatter(english->GetAgeNoun())(1), "1 year of age");
}

TEST_F(TextContextTest, FormattersUseTheirPatterns)
{
    const auto context = Make({"en"});
    const auto time = context->ResolveTimeFormatter();
    // 3725 seconds are 62 minutes and 5 seconds. Whole hours are dropped, which leaves 2 minutes.
    EXPECT_EQ(time(3725.0), "02:05");
    // Seconds are cut, not rounded, so 59.9 does not become "01:00".
    EXPECT_EQ(time(59.9), "00:59");
    // NaN prints as zero time.
    EXPECT_EQ(time(std::nan("")), "00:00");
    // The value is far beyond any integer type, so only the shape of the result is checked and
    // either part may carry a minus sign.
    EXPECT_THAT(time(1e300), ::testing::MatchesRegex("-?[0-9]+:-?[0-9]+")); // still minutes and seconds
    EXPECT_EQ(context->ResolveCoinsFormatter()(Coins(1050)), "1.05K");
    // The pattern puts its "$" before the finished amount, so the minus sign comes after it.
    EXPECT_EQ(context->ResolveStatsPanelFormat()(Coins(-1500)), "$-1.5K");
    const auto years = context->ResolvePluralNounFormatter(context->GetYearsNoun());
    EXPECT_EQ(years(0), "0 years");
    EXPECT_EQ(years(1), "1 year");
    // A null noun is accepted and leaves its place empty, so the space from the pattern remains at
    // the end.
    EXPECT_EQ(context->ResolvePluralNounFormatter(nullptr)(3), "3 ");
    // Day, month and year are all stored one lower than printed: {0, 0, 2023} is 1 January 2024.
    EXPECT_EQ(context->ResolveDateDayAndMonthFormatter()(Date{0, 0, 2023}), "1 Jan");
    // Month 7 has no name in the fixture and month 40 lies outside the twelve entries. Both print
    // an empty name, so an index out of range must not be used to read the table.
    EXPECT_EQ(context->ResolveDateDayAndMonthFormatter()(Date{3, 7, 2023}), "4 ");
    EXPECT_EQ(context->ResolveDateDayAndMonthFormatter()(Date{3, 40, 2023}), "4 ");
    EXPECT_EQ(context->ResolveDateYearFormatter()(Date{0, 0, 2023}), "Year 2024");
    EXPECT_EQ(context->ResolveDateShortFormatter()(Date{0, 0, 2023}), "01.01.2024");
    EXPECT_EQ(context->ResolveDateFullFormatter()(Date{1, 1, 2023}), "2 Feb 2024");
    // The printed day and year are one above INT_MAX, so the addition has to be done in a type
    // wider than int.
    EXPECT_EQ(context->ResolveDateFullFormatter()(Date{INT_MAX, 1, INT_MAX}), "2147483648 Feb 2147483648");
    EXPECT_EQ(context->ResolveYearLeftFormatter()(7), "7 years left");
}

// With no English texts to fall back on either, each formatter prints the key of its pattern,
// which makes a missing text visible on screen. The coins formatter still prints "0", because it
// does not depend on a pattern.
TEST_F(TextContextTest, FormattersOfAnEmptyLocalizationPrintTheirKeys)
{
    // A bundle without texts, in French or in English.
    kiln::testing::TempFolder empty;
    platform::filesystem::setResourceRoot(empty.path());
    kiln::FileUtils::destroyInstance();
    const auto context = Make({"fr"});
    EXPECT_EQ(context->GetLocalization()->GetMemberCount(), 0U);
    EXPECT_EQ(context->ResolveTimeFormatter()(5.0), "TimeFormat");
    EXPECT_EQ(context->ResolveStatsPanelFormat()(Coins(5)), "StatsPanelFormat");
    EXPECT_EQ(context->ResolvePluralNounFormatter(nullptr)(5), "PluralNounFormat");
    EXPECT_EQ(context->ResolveDateDayAndMonthFormatter()(Date{}), "DayAndMonthDateFormat");
    EXPECT_EQ(context->ResolveDateYearFormatter()(Date{}), "YearDateFormat");
    EXPECT_EQ(context->ResolveDateShortFormatter()(Date{}), "DateShortFormat");
    EXPECT_EQ(context->ResolveDateFullFormatter()(Date{}), "DateFullFormat");
    EXPECT_EQ(context->ResolveYearLeftFormatter()(1), "Journal.Birthday");
    EXPECT_EQ(context->ResolveCoinsFormatter()(Coins(0)), "0");
    EXPECT_EQ(context->GetAlertComposer()->GetBalanceAlert().Text, "BalanceAlert");
}

TEST(AbbreviateAmountTest, SuffixesAndTruncatedFractions)
{
    // Amounts are cut toward zero to two decimals and trailing zeros are dropped: 1205 is 1.205K,
    // cut to 1.20 and shown as "1.2K", while 1999 stays at "1.99K" and is not rounded up. Above
    // 999.99Q a second suffix is added, so about 9.22 times 10 to the 18th reads "9.22QK".
    // LLONG_MIN matters because its magnitude does not fit in a long long.
    const std::vector<std::pair<long long, const char*>> cases{{0, "0"},
                                                               {1, "1"},
                                                               {999, "999"},
                                                               {1000, "1K"},
                                                               {1050, "1.05K"},
                                                               {1205, "1.2K"},
                                                               {1999, "1.99K"},
                                                               {12345678, "12.34M"},
                                                               {-1500, "-1.5K"},
                                                               {-1234, "-1.23K"},
                                                               {1000000, "1M"},
                                                               {1500000, "1.5M"},
                                                               {1234567890, "1.23B"},
                                                               {1000000000000000LL, "1Q"},
                                                               {20000000000000000LL, "20Q"},
                                                               {999999999999999999LL, "999.99Q"},
                                                               {LLONG_MAX, "9.22QK"},
                                                               {LLONG_MIN, "-9.22QK"},
                                                               {9999999999999999LL, "9.99Q"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(Text::AbbreviateAmount(amount), text) << amount;
    // The second argument is the largest number of decimals, not a fixed width: 5 gives "1.234K"
    // with no zeros added.
    EXPECT_EQ(Text::AbbreviateAmount(1234, 0), "1K");
    EXPECT_EQ(Text::AbbreviateAmount(1234, 5), "1.234K");
}

TEST(TextNamesTest, MiniGamesAndDeviceDates)
{
    EXPECT_EQ(ToMiniGame("Slots"), MiniGame::Slots);
    EXPECT_EQ(ToMiniGame("Rurirode"), MiniGame::Rurirode);
    // A name must match exactly, including case and length; a prefix or an extra letter gives no
    // value.
    for (const char* name : {"slots", "Slot", "", "Slotss"})
        EXPECT_EQ(ToMiniGame(name), std::nullopt) << name;
    EXPECT_STREQ(ToString(Parameter::Type::Happiness), "Happiness");

    // Device dates count day and month from 1, so ToDate takes one off each of the three fields to
    // reach the stored form: 1 January 2024 becomes {0, 0, 2023}.
    QethGames::System::DateTime dateTime;
    dateTime.fields[QethGames::System::Day] = {QethGames::System::Day, 1};
    dateTime.fields[QethGames::System::Month] = {QethGames::System::Month, 1};
    dateTime.fields[QethGames::System::Year] = {QethGames::System::Year, 2024};
    EXPECT_EQ(ToDate(dateTime), (Date{0, 0, 2023}));
    EXPECT_EQ(CreateEducationDictionary(MiniGame::Rurirode).at("PremiumEducation1"), "Rurirode");
}
} // namespace
} // namespace Velmora
