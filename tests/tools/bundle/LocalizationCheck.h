#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Velmora::Bundle::testing
{
// One fault of a language's texts: the language, the file (relative to the resource folder, or the
// language's folder), the key ("Key", "Key[3]", "Key.sub"; empty for the whole file) and what is wrong.
struct LocalizationFinding
{
    std::string language;
    std::string file;
    std::string key;
    std::string what;
};

// What was checked, over every language.
struct LocalizationFigures
{
    std::size_t languages = 0;
    std::size_t keys = 0;
    std::size_t texts = 0;
    std::size_t pluralNouns = 0;
    std::size_t glyphs = 0; // characters looked up in the language's fonts
    std::size_t terms = 0;  // texts whose English text has a term of the language's table
};

struct LocalizationReport
{
    std::vector<LocalizationFinding> findings;
    LocalizationFigures figures;
};

// Checks the languages' texts under `resources` ("Localization/<code>/*.json", loaded as the game loads
// them) against English, against the rules of each language and against the fonts each language is drawn
// with, whose files and faces `fontList` names (the form of resources/Fonts/Fonts.json). A language folder
// not among `languages` is a finding too.
//
// The rules, "LocalizationRules/terms/<code>.json": "terms", English term -> the stems one of which a
// text whose English names the term uses; "avoid", term -> the stems (synonyms) such a text must not use;
// "kept", the words and phrases left in English on purpose; "counted", the word forms of the nouns a
// number changes ("coins", "Münzen"; counters such as "日" or "개" where the language's texts must not
// join one to a number either), matched whole and ignoring case, none of which may stand beside a
// placeholder "$N" or "$(N:...)" with only spaces between. English's rules hold only "counted".
// Sets the resource root of the file layer to `resources` and leaves it unset.
LocalizationReport CheckLocalization(const std::filesystem::path& resources,
                                     const std::filesystem::path& fontList,
                                     const std::vector<std::string>& languages);

// "de: Localization/de/Menu.json: Play: what".
std::string Describe(const LocalizationFinding& finding);
} // namespace Velmora::Bundle::testing
