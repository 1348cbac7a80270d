// The localization check on a small bundle of four languages, each case one fault put into a copy of it,
// and then over the repository's own texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/Text/Languages.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/tools/bundle/LocalizationCheck.h"

namespace Velmora::Bundle::testing
{
namespace
{
namespace fs = std::filesystem;

constexpr kiln::Logger logger{"LOCALIZATION"};

// Read as a source to copy from: the tests edit copies of this folder, so the cases can share it
// and their order does not matter.
const fs::path kFixture = fs::path(VELMORA_FIXTURES_DIR) / "localization";
const fs::path kResources = VELMORA_RESOURCES_DIR;
// The fixture's tests use the repository's own font list too, so the expected glyph findings name
// real files such as Fonts/RobotoCondensed-Bold.ttf. Changing the fonts of a language there can
// change what the fixture's cases report.
const fs::path kFontList = kResources / "Fonts/Fonts.json";
// Passed as the offered languages even when a case removes or adds a folder: without "ja" on disk
// the check still looks for it, and an added "xx" is a folder outside the list.
const std::vector<std::string> kFixtureLanguages = {"en", "de", "ru", "ja"};

// One edit of the fixture's copy: `from` replaced by `to` in the file; the file (or folder) removed when
// `to` is empty and `from` too; the file written with `to` when `from` is empty.
struct Edit
{
    // Relative to the root of the copy, such as "Localization/de/Menu.json"; for a removal it may
    // also name a folder.
    std::string file;
    // Matched literally against the raw JSON, quotes and commas included, and replaced at its
    // first occurrence only. A short text such as "{" therefore means the first brace of the file.
    std::string from;
    // No value removes the file, whereas an empty string deletes the matched text: {deMenu,
    // "\"Ok\": \"OK\",", ""} takes one key out and leaves the rest of the file.
    std::optional<std::string> to;
};

// A finding some case must produce. Language, file and key are compared whole, while the message
// is compared in part.
struct Expected
{
    std::string language;
    std::string file;
    // An empty key stands for a finding about the whole file and does not match one that names a
    // key.
    std::string key;
    // A fragment that must occur somewhere in the finding's `what`, so the rest of the wording may
    // change without breaking the case.
    std::string says;
};

// One row of a test's table. The edits are made together on one copy before a single check, which
// lets a case change English and its translations in step.
struct Case
{
    const char* name;
    std::vector<Edit> edits;
    // The complete list, not a sample: tests that read it also compare its size with the report's,
    // so a side effect of an edit has to be listed as well.
    std::vector<Expected> findings;
};

// Puts a line break before each finding, so the result can be appended straight to a failure
// message; without findings it is an empty string.
std::string Show(const std::vector<LocalizationFinding>& findings)
{
    std::string shown;
    for (const LocalizationFinding& finding : findings)
        shown += "\n  " + Describe(finding);
    return shown;
}

// The fixture copied with its edits, checked.
LocalizationReport CheckEdited(const std::vector<Edit>& edits)
{
    // Each call edits its own copy, so the faults of one case cannot reach the next. The report is
    // returned by value and holds strings, not references into this folder.
    kiln::testing::TempFolder folder;
    // Without the recursive option only the files directly in the fixture's root would be copied,
    // not those in Localization/<code> and LocalizationRules.
    fs::copy(kFixture, folder.path(), fs::copy_options::recursive);
    // Edits run in their listed order, and each reads the file again from disk, so a second edit
    // of the same file sees the result of the first.
    for (const Edit& edit : edits)
    {
        const fs::path path = fs::path(folder.path()) / edit.file;
        // This has to be tested before `from`: a removal has an empty `from` too, and in the next
        // branch it would dereference an optional without a value.
        if (!edit.to)
        {
            // remove_all does not report a path that is not there, so a misspelled name would
            // leave the copy unchanged without this check.
            EXPECT_TRUE(fs::exists(path)) << edit.file;
            fs::remove_all(path);
        }
        else if (edit.from.empty())
        {
            (void)folder.write(edit.file, *edit.to); // the path is returned, not needed
        }
        else
        {
            std::string text = kiln::testing::TempFolder::read(path.string());
            const std::size_t at = text.find(edit.from);
            // An ASSERT cannot be used in a function that returns a value, so the mismatch is
            // recorded here and the test runs on. The condition below then keeps `npos` from
            // reaching replace, which would throw std::out_of_range.
            EXPECT_NE(at, std::string::npos) << edit.file << " has no " << edit.from;
            if (at != std::string::npos)
                text.replace(at, edit.from.size(), *edit.to);
            (void)folder.write(edit.file, text);
        }
    }
    return CheckLocalization(folder.path(), kFontList, kFixtureLanguages);
}

// The baseline for the other fixture tests: they compare the whole set of findings, which works
// only while the unedited fixture gives none.
TEST(LocalizationCheck, TheFixtureInFourLanguagesPassesWithItsFigures)
{
    const LocalizationReport report = CheckEdited({});
    EXPECT_TRUE(report.findings.empty()) << Show(report.findings);
    EXPECT_EQ(report.figures.languages, 4u);
    // Keys are counted once per language: 12 keys in each of 4 languages make 48, however many
    // texts a list or dictionary key holds.
    EXPECT_EQ(report.figures.keys, 4u * 12u);
    // "Years" is the one plural noun of each language, and its forms explain the differing text
    // counts below: the other texts come to 12 + 2 + 4 + 5 + 2 + 2 = 27, plus 2 forms in English
    // and German, 3 in Russian and 1 in Japanese.
    EXPECT_EQ(report.figures.pluralNouns, 4u);
    // Per language: the forms of "Years", 12 months, 2 patterns, 4 names, 5 texts, 2 titles, 2 alerts.
    EXPECT_EQ(report.figures.texts, 29u + 29u + 30u + 28u);
    // "coins", "Health", "health", "job" in each translation.
    EXPECT_EQ(report.figures.terms, 3u * 4u);
    // A lower bound, not an exact count: 116 is the sum of the texts above, so more than 232
    // lookups means over two characters per text on average. It fails if the font check passes
    // over the texts.
    EXPECT_GT(report.figures.glyphs, 2u * 116u);
}

// Also holds the reverse: a fault must bring no findings beyond those listed, since the sizes of
// both lists are compared.
TEST(LocalizationCheck, EachFaultIsFoundWithItsLanguageFileAndKey)
{
    const std::string deMenu = "Localization/de/Menu.json", deCommon = "Localization/de/Common.json";
    const std::string deRules = "LocalizationRules/terms/de.json";
    const std::string ruCommon = "Localization/ru/Common.json", ruMenu = "Localization/ru/Menu.json";
    // The rules are matched ignoring case, in Cyrillic as well: "МОНЕТ" in the text is reported as
    // "монет", the lower-case form.
    const std::string ruCapitals = "\"Работа приносит $0 МОНЕТ\"";
    // The Japanese text as the fixture has it, with spaces around the placeholder. Its case
    // replaces it by "$0日間", where the counter touches the number and more of the word follows.
    const std::string jaAlert = "\"仕事で $0 もらえる\"";
    // Some single edits rightly give several findings. "Play" added to Common.json is reported
    // there, as English has it in Menu.json, and again in Menu.json as the second definition. A
    // character foreign to German is reported for the Regular and the Bold font, while the
    // Japanese case expects one font. Avoiding "Job" for "job" faults both the rule and the text
    // that uses the word.
    const std::vector<Case> cases = {
        {"a key defined twice in a file",
         {{deMenu, "\"Ok\": \"OK\",", "\"Ok\": \"OK\", \"Play\": \"Los\","}},
         {{"de", deMenu, "Play", "defined twice in the file"}}},
        {"a key of English defined twice in a file",
         {{"Localization/en/Menu.json", "\"Ok\": \"OK\",", "\"Ok\": \"OK\", \"Play\": \"Go\","}},
         {{"en", "Localization/en/Menu.json", "Play", "defined twice in the file"}}},
        {"a key defined in two files",
         {{deCommon, "\"Years\"", "\"Play\": \"Los\", \"Years\""}},
         {{"de", deCommon, "Play", "English has the key in Menu.json"},
          {"de", deMenu, "Play", "defined twice: the game finds the one of Common.json"}}},
        {"a key English has", {{deMenu, "\"Ok\": \"OK\",", ""}}, {{"de", deMenu, "Ok", "missing"}}},
        {"a key English lacks",
         {{deMenu, "\"Ok\": \"OK\",", "\"Ok\": \"OK\", \"Quit\": \"Beenden\","}},
         {{"de", deMenu, "Quit", "English has no such key"}}},
        {"a file English has",
         {{deMenu, "", std::nullopt}},
         {{"de", deMenu, "", "missing: English has the file"}}},
        {"a language folder",
         {{"Localization/ja", "", std::nullopt}},
         {{"ja", "Localization/ja", "", "no texts"}}},
        {"a folder of a language not offered",
         {{"Localization/xx/Menu.json", "", "{ \"Play\": \"Play\" }"}},
         {{"xx", "Localization/xx", "", "does not offer"}}},
        {"a file that does not parse",
         {{deMenu, "\"Alerts\"", "\"Alerts\" ["}},
         {{"de", deMenu, "", "does not parse"}}},
        {"two slashes in a text",
         {{deMenu, "\"$0/$1\"", "\"$0//$1\""}},
         {{"de", deMenu, "", "line 6: \"//\""}}},
        {"a comment line", {{deMenu, "{", "{\n  // the menu"}}, {{"de", deMenu, "", "line 2: \"//\""}}},
        {"a placeholder dropped",
         {{deMenu, "\"Münzen zum Einsammeln: $0\"", "\"Münzen zum Einsammeln\""}},
         {{"de", deMenu, "Collect", "placeholders [] differ from English's [$0]"}}},
        {"a placeholder's format changed",
         {{deCommon, "\"$(0:%02d):$(1:%02d)\"", "\"$0:$(1:%02d)\""}},
         {{"de", deCommon, "TimeFormat", "placeholders"}}},
        {"a placeholder in a list's text",
         {{deMenu, "\"Dein Job bringt $0\"", "\"Dein Job bringt $1\""}},
         {{"de", deMenu, "Alerts[1]", "placeholders [$1]"}}},
        {"markup added", {{deMenu, "\"Spielen\"", "\"<b>Spielen</b>\""}}, {{"de", deMenu, "Play", "markup"}}},
        {"a date field changed",
         {{deCommon, "\"%d.%m.%Y\"", "\"%d. %b %Y\""}},
         {{"de", deCommon, "DateShortFormat", "markup [%Y %b %d]"}}},
        {"a list shorter than English's",
         {{deCommon, "\"Nov.\", \"Dez.\"", "\"Nov.\""}},
         {{"de", deCommon, "MonthsShort", "11 elements where English has 12"}}},
        {"a dictionary's sub-key renamed",
         {{deMenu, "\"car\": \"Auto\"", "\"auto\": \"Auto\""}},
         {{"de", deMenu, "Titles.auto", "no such entry"}, {"de", deMenu, "Titles.car", "missing"}}},
        {"a list where English has a text",
         {{deMenu, "\"Spielen\"", "[\"Spielen\"]"}},
         {{"de", deMenu, "Play", "a list where English has a text"}}},
        {"a plural noun of one form in German",
         {{deCommon, "[\"Jahr\", \"Jahre\"]", "[\"Jahre\"]"}},
         {{"de", deCommon, "Years", "needs 2 forms in this language, it has 1"}}},
        {"a plural noun of two forms in Russian",
         {{ruCommon, "[\"год\", \"года\", \"лет\"]", "[\"год\", \"лет\"]"}},
         {{"ru", ruCommon, "Years", "needs 3 forms"}}},
        {"a plural noun of two forms in Japanese",
         {{"Localization/ja/Common.json", "[\"年\"]", "[\"年\", \"年\"]"}},
         {{"ja", "Localization/ja/Common.json", "Years", "needs 1 form in this language, it has 2"}}},
        {"a character the Latin fonts lack",
         {{deMenu, "\"Spielen\"", "\"Spielen 日\""}},
         {{"de", deMenu, "Play", "U+65E5 \"日\" has no glyph in Fonts/RobotoCondensed-Regular.ttf (1 text)"},
          {"de", deMenu, "Play", "U+65E5 \"日\" has no glyph in Fonts/RobotoCondensed-Bold.ttf (1 text)"}}},
        {"a character the Japanese font lacks",
         {{"Localization/ja/Menu.json", "\"体力が少ない\"", "\"体力が少ない ก\""}},
         {{"ja", "Localization/ja/Menu.json", "Alerts[0]",
           "U+0E01 \"ก\" has no glyph in Fonts/MPLUS1p-Bold.ttf"}}},
        {"a language's own name the Latin font lacks, written in English",
         {{"Localization/en/Common.json", "\"de\": \"Deutsch\"", "\"de\": \"Deutsch 日\""},
          {deCommon, "\"de\": \"Deutsch\"", "\"de\": \"Deutsch 日\""}},
         {{"en", "Localization/en/Common.json", "Languages.de",
           "U+65E5 \"日\" has no glyph in "
           "Fonts/RobotoCondensed-Regular.ttf"},
          {"en", "Localization/en/Common.json", "Languages.de", "Fonts/RobotoCondensed-Bold.ttf"},
          {"de", deCommon, "Languages.de", "Fonts/RobotoCondensed-Regular.ttf"},
          {"de", deCommon, "Languages.de", "Fonts/RobotoCondensed-Bold.ttf"}}},
        {"a text left in English",
         {{deMenu, "\"Spielen\"", "\"Play\""}},
         {{"de", deMenu, "Play", "left in English"}}},
        {"a dictionary's text left in English",
         {{deMenu, "\"Zuhause\"", "\"Home\""}},
         {{"de", deMenu, "Titles.home", "left in English: \"Home\""}}},
        {"a kept word taken off the list",
         {{deRules, "[\"OK\"]", "[]"}},
         {{"de", deMenu, "Ok", "left in English"}}},
        {"a term missing",
         {{deMenu, "\"Münzen zum Einsammeln: $0\"", "\"Taler zum Einsammeln: $0\""}},
         {{"de", deMenu, "Collect", "lacks the term \"coin\" ([münze])"}}},
        {"a term missing from a list's text",
         {{ruMenu, "\"Работа приносит $0\"", "\"Служба приносит $0\""}},
         {{"ru", ruMenu, "Alerts[1]", "lacks the term \"job\""}}},
        {"a rules file missing", {{deRules, "", std::nullopt}}, {{"de", deRules, "", "no rules file"}}},
        {"a rules file without a required term",
         {{deRules, "\"deposit\": [\"Festgeld\"]", "\"savings\": [\"Spar\"]"}},
         {{"de", deRules, "terms.deposit", "lacks the term"}}},
        {"a rules file that is not one", {{deRules, "{", "["}}, {{"de", deRules, "", "not an object"}}},
        {"a counted noun after a number in English",
         {{"Localization/en/Menu.json", "\"Coins to collect: $0\"", "\"Collect $0 coins\""}},
         {{"en", "Localization/en/Menu.json", "Collect", "\"$0\" stands beside the counted noun \"coins\""}}},
        {"a counted noun after a padded number and a no-break space",
         {{deMenu, "\"Gesundheit $(0:%.0f) %\"", "\"Gesundheit für $(0:%.0f)\u00A0Tage\""}},
         {{"de", deMenu, "Health", "\"$(0:%.0f)\" stands beside the counted noun \"tage\""}}},
        {"a counted noun in capitals after a number",
         {{ruMenu, "\"Работа приносит $0\"", ruCapitals}},
         {{"ru", ruMenu, "Alerts[1]", "\"$0\" stands beside the counted noun \"монет\""}}},
        {"a counter joined to a number and what follows it",
         {{"Localization/ja/Menu.json", jaAlert, "\"仕事で$0日間もらえる\""}},
         {{"ja", "Localization/ja/Menu.json", "Alerts[1]", "the counted noun \"日\""}}},
        {"a synonym the rules avoid for a term",
         {{deMenu, "\"Dein Job bringt $0\"", "\"Dein Job, deine Arbeit, bringt $0\""}},
         {{"de", deMenu, "Alerts[1]", "uses \"arbeit\", a synonym the rules avoid for the term \"job\""}}},
        {"a rules file without its counted nouns",
         {{deRules, ",\n  \"counted\": [\"Münze\", \"Münzen\", \"Tag\", \"Tage\", \"Tagen\"]", ""}},
         {{"de", deRules, "counted", "missing"}}},
        {"counted nouns that are not words",
         {{deRules, "\"Tagen\"]", "\"Tagen\", \"\", 3]"}},
         {{"de", deRules, "counted", "not a word"}, {"de", deRules, "counted", "not a word"}}},
        {"a synonym avoided for a term the table lacks",
         {{deRules, "\"job\": [\"Arbeit\"]", "\"salary\": [\"Lohn\"]"}},
         {{"de", deRules, "avoid.salary", "lacks the term"}}},
        {"a synonym avoided that is the term's own stem",
         {{deRules, "\"job\": [\"Arbeit\"]", "\"job\": [\"Job\"]"}},
         {{"de", deRules, "avoid.job", "the term's own stem"}, {"de", deMenu, "Alerts[1]", "uses \"job\""}}},
        {"English's rules file missing",
         {{"LocalizationRules/terms/en.json", "", std::nullopt}},
         {{"en", "LocalizationRules/terms/en.json", "", "no rules file (its counted nouns)"}}},
        {"a language's age noun of two forms in Japanese",
         {{"Localization/ja/Common.json", "\"Years\": [\"年\"],",
           "\"Years\": [\"年\"], \"Age\": [\"歳\", \"歳\"],"}},
         {{"ja", "Localization/ja/Common.json", "Age", "needs 1 form in this language, it has 2"}}},
    };
    for (const Case& c : cases)
    {
        // The cases share the same assertions, so a failure's line number does not tell them
        // apart; the trace adds the case's name.
        SCOPED_TRACE(c.name);
        const LocalizationReport report = CheckEdited(c.edits);
        // Not an ASSERT, so that after a wrong count the loop below still names which expected
        // finding is absent.
        EXPECT_EQ(report.findings.size(), c.findings.size()) << Show(report.findings);
        for (const Expected& expected : c.findings)
        {
            // Searches the whole report, so the order of findings is free. One finding can satisfy
            // two equal expectations, as in the case of counted nouns that are not words ("" and
            // 3): there it is the size comparison above that requires both.
            const bool found = std::any_of(report.findings.begin(), report.findings.end(),
                                           [&](const LocalizationFinding& finding)
                                           {
                                               return finding.language == expected.language &&
                                                      finding.file == expected.file &&
                                                      finding.key == expected.key &&
                                                      finding.what.find(expected.says) != std::string::npos;
                                           });
            EXPECT_TRUE(found) << "no finding " << expected.language << ": " << expected.file << ": "
                               << expected.key << ": ..." << expected.says << "... among"
                               << Show(report.findings);
        }
    }
}

// The font list is read as the bundle program reads it: a list it refuses is a finding of every font, and
// the check goes on.
TEST(LocalizationCheck, AFontListTheBundleRefusesIsAFindingOfEachFont)
{
    // Read once and left unchanged; each case edits its own copy of the string, so the first fault
    // is not present in the second case.
    const std::string list = kiln::testing::TempFolder::read(kFontList.string());
    const struct
    {
        const char* name;
        std::string from, to;
        const char* says;
    } cases[] = {
        {"a range without its end", "\"ranges\": \"3000-30FF,", "\"ranges\": \"3000-,",
         "\"ranges\" is not a list"},
        {"a field the program does not know", "\"face\": 1", "\"faces\": 1", "faces"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture's texts stay unedited here, which leaves the font list as the sole source of
        // findings.
        kiln::testing::TempFolder folder;
        fs::copy(kFixture, folder.path(), fs::copy_options::recursive);
        std::string edited = list;
        const std::size_t at = edited.find(c.from);
        // Here an ASSERT is possible, as the test body returns nothing. It ends the test when the
        // repository's font list no longer contains the text to edit, before replace is called
        // with `npos`.
        ASSERT_NE(at, std::string::npos) << c.from;
        edited.replace(at, c.from.size(), c.to);
        // The edited list is written into the root of the copy, and the path that write returns is
        // handed to the check in place of kFontList.
        const LocalizationReport report =
            CheckLocalization(folder.path(), folder.write("Fonts.json", edited), kFixtureLanguages);
        // Needed because the loop below would pass without checking anything if the report were
        // empty.
        ASSERT_FALSE(report.findings.empty());
        // Every finding has to come from the font list and name the fault, so a refused list must
        // not cause complaints about keys, terms or plural forms.
        for (const LocalizationFinding& finding : report.findings)
        {
            EXPECT_NE(finding.what.find("the font list: "), std::string::npos) << Describe(finding);
            EXPECT_NE(finding.what.find(c.says), std::string::npos) << Describe(finding);
        }
    }
}

// The cases mark where "left in English" begins: a text equal to English's is a finding as soon as
// it has a letter outside its placeholders and the kept words.
TEST(LocalizationCheck, KeptWordsAndPhrasesAndTextsWithoutLettersAreNotLeftInEnglish)
{
    const std::string deMenu = "Localization/de/Menu.json";
    // "$0 x2" is a finding because of its "x", while "$0/$1 - 100" has no letters and passes. In
    // the first case both "OK" and "km/h" are kept; rewriting English's text also takes "coins"
    // out of it, so the German one no longer needs "Münze". The date pattern passes with its
    // fields in English's order, as it has no letters besides the fields.
    const std::vector<Case> cases = {
        {"a kept phrase among kept words",
         {{"Localization/en/Menu.json", "\"Coins to collect: $0\"", "\"OK $0 km/h\""},
          {deMenu, "\"Münzen zum Einsammeln: $0\"", "\"OK $0 km/h\""},
          {"LocalizationRules/terms/de.json", "[\"OK\"]", "[\"OK\", \"km/h\"]"}},
         {}},
        {"a text of placeholders and a figure with a letter",
         {{"Localization/en/Menu.json", "\"Coins to collect: $0\"", "\"$0 x2\""},
          {deMenu, "\"Münzen zum Einsammeln: $0\"", "\"$0 x2\""}},
         {{"de", deMenu, "Collect", "left in English"}}},
        {"a text of placeholders and numbers",
         {{"Localization/en/Menu.json", "\"$0/$1\"", "\"$0/$1 - 100\""},
          {deMenu, "\"$0/$1\"", "\"$0/$1 - 100\""},
          {"Localization/ru/Menu.json", "\"$0/$1\"", "\"$0/$1 - 100\""},
          {"Localization/ja/Menu.json", "\"$0/$1\"", "\"$0/$1 - 100\""}},
         {}},
        {"a date pattern written as English writes it",
         {{"Localization/de/Common.json", "\"%d.%m.%Y\"", "\"%m/%d/%Y\""}},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const LocalizationReport report = CheckEdited(c.edits);
        // An ASSERT, since the loop below uses one index for both lists and would read past the
        // end of a shorter report.
        ASSERT_EQ(report.findings.size(), c.findings.size()) << Show(report.findings);
        // Unlike the table of faults, this compares by position and looks at the message alone,
        // not at language, file or key.
        for (std::size_t i = 0; i < c.findings.size(); ++i)
            EXPECT_NE(report.findings[i].what.find(c.findings[i].says), std::string::npos)
                << Show(report.findings);
    }
}

// What stands near a number but not beside it, a noun that only starts like a counted one, a word before a
// counter, a synonym avoided for one term that is the word of another the English names, and a language's
// own age noun that English lacks: none is a finding.
TEST(LocalizationCheck, NearMissesOfCountedNounsAndAvoidedSynonymsAreNoFindings)
{
    const std::string deMenu = "Localization/de/Menu.json", jaMenu = "Localization/ja/Menu.json";
    // Russian for health and happiness together. The case that adds happiness to the English text
    // changes all four languages, so that each translation goes on naming what English names.
    const std::string ruBoth = "\"Здоровье и счастье на исходе\"";
    // Serves as the text to find and as the start of its replacement, so the edit inserts "Age"
    // after "Years" instead of replacing it.
    const std::string jaYears = "\"Years\": [\"年\"],";
    const std::string deRules = "LocalizationRules/terms/de.json";
    // Each case is close to a real fault. "$0 Tagesgeld" passes because "Tage" is matched as a
    // whole word, and "毎日$0" because the counter there ends another word before the number.
    // "Glück" is avoided for health, yet allowed where English also names happiness, whose own
    // word it is. "Age" may exist in one language alone, though other keys may not; its number of
    // forms is still checked.
    const std::vector<Case> cases = {
        {"a noun apart from the number",
         {{deMenu, "\"Dein Job bringt $0\"", "\"Dein Job bringt Tage: $0\""}},
         {}},
        {"a word that starts as a counted noun",
         {{deMenu, "\"Dein Job bringt $0\"", "\"Dein Job bringt $0 Tagesgeld\""},
          {"Localization/en/Menu.json", "\"Your job pays $0\"", "\"Your job pays $0 daily\""}},
         {}},
        {"a counted noun before the number, as a label",
         {{deMenu, "\"Dein Job bringt $0\"", "\"Dein Job bringt dir am Tag $0\""}},
         {}},
        {"a word before a counter, and a counter after a word",
         {{jaMenu, "\"仕事で $0 もらえる\"", "\"仕事で毎日$0もらえる\""}},
         {}},
        {"a synonym avoided for a term that is another named term's own word",
         {{"Localization/en/Menu.json", "\"Your health is low\"", "\"Your health and happiness are low\""},
          {deMenu, "\"Deine Gesundheit ist schwach\"", "\"Deine Gesundheit und dein Glück sind schwach\""},
          {"Localization/ru/Menu.json", "\"Здоровье на исходе\"", ruBoth},
          {jaMenu, "\"体力が少ない\"", "\"体力と幸せが少ない\""},
          {deRules, "\"job\": [\"Arbeit\"]", "\"health\": [\"Glück\"]"}},
         {}},
        {"a language's own age noun",
         {{"Localization/ja/Common.json", jaYears, jaYears + " \"Age\": [\"歳\"],"}},
         {}},
        {"English's age noun that other languages lack",
         {{"Localization/en/Common.json", "\"Years\": [\"year\", \"years\"],",
           "\"Years\": [\"year\", \"years\"], \"Age\": [\"year\", \"years\"],"}},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const LocalizationReport report = CheckEdited(c.edits);
        // The expected findings of these cases are not read: each list is empty, and a finding
        // added to one would have no effect here.
        EXPECT_TRUE(report.findings.empty()) << Show(report.findings);
    }
}

// The repository's texts: fails, naming each fault, until every language is complete.
TEST(LocalizationCheck, EveryLanguageOfTheGamePassesAgainstEnglishItsRulesAndItsFonts)
{
    // Taken from the game's own list rather than written out, so a language added to the game is
    // checked here without a change to the test.
    const std::vector<std::string> languages = GetSupportedLanguages();
    const LocalizationReport report = CheckLocalization(kResources, kFontList, languages);
    // Counts the findings of each language, including those not printed; a language without
    // findings has no entry.
    std::map<std::string, std::size_t> shown;
    // Applied per language, so an unfinished one with hundreds of findings does not crowd out the
    // few of another.
    constexpr std::size_t kShownPerLanguage = 40;
    // The count goes up before the comparison, so findings past the limit are still counted. With
    // 43 for one language, 40 are printed and the loop below reports "3 more findings".
    for (const LocalizationFinding& finding : report.findings)
        if (++shown[finding.language] <= kShownPerLanguage)
            ADD_FAILURE() << Describe(finding);
    // The comparison also guards the unsigned subtraction, which would wrap around for a count
    // below the limit.
    for (const auto& [language, count] : shown)
        if (count > kShownPerLanguage)
            ADD_FAILURE() << language << ": " << count - kShownPerLanguage << " more findings";
    const LocalizationFigures& figures = report.figures;
    // Reached even when findings were reported, as ADD_FAILURE does not end the test; the figures
    // show how much the run covered.
    logger.info("{} languages, {} keys, {} texts, {} plural nouns, {} glyphs and {} term occurrences checked",
                figures.languages, figures.keys, figures.texts, figures.pluralNouns, figures.glyphs,
                figures.terms);
    // Ties the result to the offered list: a language left out of the check fails here even though
    // it brings no finding of its own.
    EXPECT_EQ(figures.languages, languages.size());
}

} // namespace
} // namespace Velmora::Bundle::testing
