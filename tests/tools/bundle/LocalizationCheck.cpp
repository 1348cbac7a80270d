// The localization check: every language's folder loaded through the game's loader, each key compared
// with English (kind, length, sub-keys, placeholders, markup, plural forms, texts left in English, the
// language's terms and the synonyms it avoids), every text of every language, English's too, read for a
// number beside a counted noun, and every character looked up in the fonts the language is drawn with.
// English is the reference: a language is only compared with it, never with another language. Fonts are
// opened once per file and face; each face remembers the characters it was asked for.
#include "tests/tools/bundle/LocalizationCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include "engine/platform/FileUtils.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "platform/filesystem/Bundle.h"
#include "tools/bundle/BundleError.h"
#include "tools/bundle/Fonts.h"
#include "tools/bundle/Json.h"

namespace Velmora::Bundle::testing
{
namespace
{
namespace fs = std::filesystem;
using Json = rapidjson::Value;

// Nouns read as plural forms, and the number of forms each language's rule reads.
const std::set<std::string, std::less<>> kPluralNouns = {"Years",   "Months", "Days",
                                                         "Minutes", "Hours",  "Age"};
// Nouns a language may have or not, whatever English has: the game says them with another noun where a
// language lacks its own (an age with "Years").
const std::set<std::string, std::less<>> kOwnNouns = {"Age"};

// The whole code must match, so a code in neither list falls to two forms: "ja" gives 1, "ru" 3,
// "en" 2. CompareValue demands exactly this many entries in a plural noun's list, so a new
// language whose rule reads another number needs its case here.
std::size_t FormsOf(std::string_view language)
{
    for (std::string_view single : {"ja", "ko", "zh", "th", "vi", "ms", "in", "tr"})
        if (language == single)
            return 1;
    return language == "ru" ? 3 : 2;
}

// Every language's table names at least these.
constexpr const char* kRequiredTerms[] = {"coin",   "health", "happiness", "job",   "business", "deposit",
                                          "invest", "quest",  "challenge", "bonus", "store"};
// Each language writes its own name in the language list.
constexpr std::string_view kLanguageNames = "Languages";

// Binary mode keeps the bytes as they are on disk, which the line numbers and the byte order mark
// test in Load count on. A file that does not open gives an empty string rather than an error; the
// JSON parse that follows then fails and the caller reports that.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The length goes along, so a name holding a NUL character is not cut there. The view points into
// the parsed document and is good only while that document lives.
std::string_view Name(const Json& name)
{
    return {name.GetString(), name.GetStringLength()};
}

// The words serve twice: CompareValue compares them to tell whether two values are of one kind,
// and puts them into its messages. Numbers, booleans and null share "no text", so they count as
// one kind among themselves.
const char* KindOf(const Json& value)
{
    if (value.IsString())
        return "a text";
    if (value.IsArray())
        return "a list";
    if (value.IsObject())
        return "a dictionary";
    return "no text";
}

// Case-folded, for comparisons that ignore case in every script.
std::string Fold(std::string_view text)
{
    std::string folded;
    // Folding can change the length ("ß" becomes "ss"), so a position found in folded text must
    // not be used in the text it came from. CompareText and CountedBeside fold both sides before
    // they compare.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .foldCase()
        .toUTF8String(folded);
    return folded;
}

// The code points of well-formed UTF-8, or nothing.
std::optional<std::u32string> Decode(std::string_view text)
{
    std::u32string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // U8_NEXT moves `at` past the character it reads, so the loop has no step of its own, and it
    // sets `c` below zero on malformed bytes. One such place voids the whole text. An empty text
    // gives an empty string, which is not the same as nothing.
    for (int32_t at = 0; at < length;)
    {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0)
            return std::nullopt;
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

// The underscore counts as a part of a word. Combining marks do not, which is why the test after a
// counted noun uses IsWordPart instead.
bool IsWordCharacter(UChar32 c)
{
    return c == '_' || u_isalnum(c);
}

// Malformed UTF-8 counts as having no letter. LeftInEnglish therefore stops early on such a text,
// and CheckGlyphs is the one to report it.
bool HasLetter(std::string_view text)
{
    const std::optional<std::u32string> decoded = Decode(text);
    return decoded && std::any_of(decoded->begin(), decoded->end(), [](char32_t c) { return u_isalpha(c); });
}

// The placeholders "$0" and "$(0:%02d)" in order of appearance; `rest` gets the text without them.
std::vector<std::string> Placeholders(std::string_view text, std::string* rest = nullptr)
{
    std::vector<std::string> found;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        // `end` stays equal to `at` until a complete placeholder is recognised, so the test below
        // the branches covers both spellings and a "$" that starts neither.
        std::size_t end = at;
        if (text[at] == '$' && at + 1 < text.size())
        {
            std::size_t digits = at + 1;
            if (text[digits] == '(')
            {
                // At least one digit must stand between "(" and ":". In "$(0:%02d)" the bracket is
                // at 1, the colon at 3 and the closing bracket at 8, so `end` is 9. In "$(:x)" the
                // colon directly follows the bracket and the "$" stays plain text.
                const std::size_t colon = text.find_first_not_of("0123456789", digits + 1);
                const std::size_t close = text.find(')', digits);
                if (colon != std::string_view::npos && colon > digits + 1 && text[colon] == ':' &&
                    close != std::string_view::npos)
                    end = close + 1;
            }
            else
            {
                // The digits are taken as far as they go, so "$10" is one placeholder and not "$1"
                // before a zero. With no digit after the "$", `end` goes back to `at` and the
                // character is copied as text.
                const std::size_t last = text.find_first_not_of("0123456789", digits);
                end = last == std::string_view::npos ? text.size() : last;
                if (end == digits)
                    end = at;
            }
        }
        if (end > at)
        {
            found.emplace_back(text.substr(at, end - at));
            // A space takes the placeholder's place so that its neighbours do not run together:
            // "a$0b" leaves "a b", two words for LeftInEnglish to judge.
            if (rest)
                rest->push_back(' ');
            // The loop's own step adds the one that is taken off here, so reading goes on right
            // behind the placeholder.
            at = end - 1;
        }
        else if (rest)
        {
            rest->push_back(text[at]);
        }
    }
    return found;
}

// The markup of a text outside its placeholders: tags "<...>" and the date fields "%d".
std::vector<std::string> Markup(std::string_view text)
{
    // The placeholders go first, because a format inside one, as in "$(0:%d)", would otherwise be
    // read as a date field as well and be counted with the markup.
    std::string rest;
    (void)Placeholders(text, &rest); // only the text around them
    std::vector<std::string> found;
    for (std::size_t at = 0; at < rest.size(); ++at)
    {
        if (rest[at] == '<')
        {
            // Searching for either bracket keeps a lone "<" from swallowing text: in "a < b <i>"
            // the first "<" meets another "<" before any ">", so it is passed over and only "<i>"
            // is found.
            const std::size_t close = rest.find_first_of("<>", at + 1);
            if (close != std::string::npos && rest[close] == '>')
            {
                found.push_back(rest.substr(at, close - at + 1));
                at = close;
            }
        }
        else if (rest[at] == '%' && at + 1 < rest.size() &&
                 std::isalpha(static_cast<unsigned char>(rest[at + 1])))
        {
            // Only a letter directly after the sign makes a field, so "50% off" has none. The cast
            // to unsigned char in the test is needed because isalpha is undefined for negative
            // values, which bytes of UTF-8 can be where char is signed.
            found.push_back(rest.substr(at, 2));
        }
    }
    return found;
}

// Takes its own copy so that sorting leaves the caller's list alone. The size test holds back the
// space before the first item: "$1" and "$0" give "[$0 $1]", and an empty list gives "[]".
std::string Listed(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    std::string listed = "[";
    for (const std::string& item : items)
        listed += (listed.size() > 1 ? " " : "") + item;
    return listed + "]";
}

// ---- Rules and fonts ------------------------------------------------------------------------------------

struct Rules
{
    bool read = false; // without its rules a language's words are not judged
    // A vector of pairs rather than a map keeps the order of the rules file, and with it the order
    // of the findings about a text.
    std::vector<std::pair<std::string, std::vector<std::string>>> terms; // folded
    std::vector<std::pair<std::string, std::vector<std::string>>> avoid; // folded: term -> stems not used
    // Kept in the spelling of the rules file, not folded: LeftInEnglish looks words and phrases up
    // with their case, so "OK" does not cover "ok".
    std::set<std::string, std::less<>> kept;
    std::vector<std::u32string> counted; // folded word forms of the nouns a number changes
};

// A font file's face, and the characters it was asked for.
struct Face
{
    // Null when the file did not open. Fonts::Open refuses a font with such a face, so Has is
    // reached only with an open one.
    FT_Face face = nullptr;
    std::unordered_map<char32_t, bool> has;

    bool Has(char32_t c)
    {
        // The entry is made first with false and then filled in, so FreeType is asked once for
        // each character. Index 0 is its answer for a character the face's character map lacks.
        const auto [found, added] = has.try_emplace(c, false);
        if (added)
            found->second = FT_Get_Char_Index(face, c) != 0;
        return found->second;
    }
};

// A bundle font: its file, and the files merged into it (each for the characters of its "ranges", or all).
struct Font
{
    struct Part
    {
        // Points into the map of faces that Fonts owns. Two fonts built from the same file and
        // face index share one Face and what it remembers.
        Face* face = nullptr;
        std::vector<std::pair<char32_t, char32_t>> only; // empty: every character of the file
    };
    std::vector<Part> parts;

    // A part limited to ranges is not asked about characters outside them, even if its file has a
    // glyph there. Both ends of a range belong to it, and the search stops at the first part that
    // has the character.
    bool Has(char32_t c)
    {
        const auto taken = [c](const Part& part)
        {
            return part.only.empty() ||
                   std::any_of(part.only.begin(), part.only.end(),
                               [c](const auto& range) { return range.first <= c && c <= range.second; });
        };
        return std::any_of(parts.begin(), parts.end(),
                           [&](Part& part) { return taken(part) && part.face->Has(c); });
    }
};

// Reads the list once in the constructor and opens files only when Open first asks for a font.
// Four maps carry the state: what the list names, the faces opened, the fonts put together from
// them, and the reasons for the refused ones. It owns the FreeType library and faces, and the Font
// pointers it hands out live as long as it does.
class Fonts
{
public:
    // The files of every font of the list, as the bundle program reads it; a list it refuses leaves no
    // font, each then refused with the list's fault.
    explicit Fonts(const fs::path& list)
    {
        (void)FT_Init_FreeType(&library); // without it every font is reported as not opening
        try
        {
            for (const FontRow& row : readFontRows(JsonTable(list)))
            {
                std::vector<File>& parts = files[row.name];
                // The row's own file comes first and has no ranges, so it answers for any
                // character; merged files follow in the list's order. A negative face index
                // becomes 0, the first face of the file. Each font named here thus has at least
                // one part, which Open relies on.
                parts.push_back({row.file.string(), std::max(row.face, 0), {}});
                for (const FontSource& source : row.merge)
                    parts.push_back(
                        {source.file.string(), std::max(source.face, 0), codePointRanges(source)});
            }
        }
        catch (const BundleError& error)
        {
            // The fault may come after some rows were stored. Dropping those too makes Open give
            // the same answer, with the list's fault, for each name.
            files.clear();
            listFault = error.what();
        }
    }
    // Faces belong to the library, and FT_Done_FreeType destroys those still open, so they must be
    // released first; the other order would hand dead faces to FT_Done_Face. A face that failed to
    // open is null and skipped.
    ~Fonts()
    {
        for (auto& [key, face] : faces)
            if (face.face != nullptr)
                FT_Done_Face(face.face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
    // A copy would release the same FreeType handles a second time, and its parts would still
    // point at the faces of the object it was copied from.
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The font a bundle font name stands for, or null with the reason in `why`.
    Font* Open(const std::string& name, std::string& why)
    {
        const auto file = files.find(name);
        if (file == files.end())
        {
            why = listFault.empty() ? "the font list names no file for it" : "the font list: " + listFault;
            return nullptr;
        }
        // The entry is made before any file is opened, so a second call for the name finds the
        // earlier outcome. A font that opened has at least one part; an empty one was refused
        // before and gets its stored reason again.
        const auto [opened, added] = fonts.try_emplace(name);
        if (!added)
            return opened->second.parts.empty() ? Refuse(name, why) : &opened->second;
        for (const File& part : file->second)
        {
            // The key is path and face index together, since one file may hold several faces. A
            // failed face stays in the map as null, so another font that names it is refused
            // without a second try.
            const auto [found, fresh] = faces.try_emplace({part.path, part.face});
            if (fresh && (library == nullptr ||
                          FT_New_Face(library, part.path.c_str(), part.face, &found->second.face) != 0))
                found->second.face = nullptr;
            if (found->second.face == nullptr)
            {
                // One file that fails refuses the whole font, since characters would otherwise be
                // judged against half of it. Clearing the parts already added is what marks the
                // font as refused for later calls.
                opened->second.parts.clear();
                failures[name] = fmt::format("{} (face {}) does not open", part.path, part.face);
                return Refuse(name, why);
            }
            opened->second.parts.push_back({&found->second, part.only});
        }
        return &opened->second;
    }

private:
    struct File
    {
        std::string path;
        int face = 0;
        std::vector<std::pair<char32_t, char32_t>> only; // empty: every character of the file
    };

    Font* Refuse(const std::string& name, std::string& why)
    {
        why = failures[name];
        return nullptr;
    }

    FT_Library library = nullptr;
    std::string listFault;
    std::map<std::string, std::vector<File>> files;
    // A std::map does not move its elements when others are added. The parts hold pointers to
    // these faces, so a container that moves its elements would leave them dangling.
    std::map<std::pair<std::string, int>, Face> faces;
    // Open returns pointers to these elements, so the same rule holds here: they must stay where
    // they are while further fonts are added.
    std::map<std::string, Font> fonts;
    std::map<std::string, std::string> failures;
};

// ---- One language's texts -------------------------------------------------------------------------------

struct Language
{
    std::string code;
    Text::Localization texts; // as the game loads them
    // The files' members as parsed, for their names and kinds; the first definition of each key.
    std::vector<std::unique_ptr<rapidjson::Document>> documents;
    // In the order the files were loaded, each key once. The pointers reach into `documents`
    // above, so a key's value lives only as long as its document is kept.
    std::vector<std::pair<std::string, const Json*>> keys;
    std::map<std::string, std::string, std::less<>> fileOf; // key -> file name ("Menu.json")
    std::map<std::string, std::size_t, std::less<>> files;  // file name -> keys it holds
    std::set<std::string, std::less<>> unusable;            // files the loader cannot use
    // Set by the first file the game lists for the language, so a folder without one counts as
    // absent. Run then skips the comparison, which would otherwise report each of English's files
    // as missing.
    bool hasFolder = false;

    // A linear search: `keys` keeps the load order and has no index. Null means that the language
    // has no such key in a usable file, which Compare tells apart from a key of another kind.
    const Json* Find(std::string_view key) const
    {
        const auto found =
            std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
        return found == keys.end() ? nullptr : found->second;
    }
};

// Without a slash rfind gives npos, and npos + 1 wraps around to 0, so the whole path is the name.
std::string FileName(std::string_view path)
{
    return std::string(path.substr(path.rfind('/') + 1));
}

// Carries one run over the languages. For each, Load fills a Language, ReadRules reads what its
// words are judged by, and Compare walks the keys through CompareValue and CompareText down to
// CheckGlyphs. Findings gather in `report` over the whole run, while missing characters gather for
// one language at a time and become findings at the end of its Compare.
class Checker
{
public:
    Checker(const fs::path& resources_, const fs::path& fontList) : resources(resources_), fonts(fontList) {}

    void Run(const std::vector<std::string>& languages);

    LocalizationReport report;

private:
    void Add(const std::string& language, std::string file, std::string key, std::string what)
    {
        report.findings.push_back({language, std::move(file), std::move(key), std::move(what)});
    }
    // Messages name the file that holds the key, by the first definition Load met. For a key the
    // language lacks the result ends at the folder, so Compare builds the path of a missing key
    // from English's file name instead.
    std::string PathOf(const Language& language, std::string_view key) const
    {
        const auto found = language.fileOf.find(key);
        return "Localization/" + language.code + "/" +
               (found == language.fileOf.end() ? std::string() : found->second);
    }

    void Load(Language& language);
    std::optional<Rules> ReadRules(const std::string& code);
    void Compare(const Language& english, const Language& language, const Rules& rules);
    void CompareValue(const Language& english, const Language& language, const Rules& rules,
                      const std::string& key, const Json& theirs, const Json* ours);
    void CompareText(const Language& language, const Rules& rules, const std::string& key,
                     const std::string& path, std::optional<std::string_view> english, std::string_view text,
                     const std::string& fontLanguage);
    void CheckGlyphs(const Language& language, const std::string& key, const std::string& path,
                     std::string_view text, const std::string& fontLanguage);
    void ReportGlyphs(const Language& language);

    fs::path resources;
    Fonts fonts;
    // Per language, a missing character (or U+0 for a font that does not open) and the font's name ->
    // the first text that has it and the number of texts.
    struct Missing
    {
        std::string key, path;
        std::size_t texts = 0;
    };
    // Ordered by character first, so the U+0 entries, the fonts that do not open, are reported
    // ahead of the missing characters.
    std::map<std::pair<char32_t, std::string>, Missing> missingGlyphs;
};

// Reads each file twice, once by its own parse and once through the game's loader, because names,
// kinds and repeated keys show only in the parsed form while the texts to judge are those the game
// gets. The order of the file list decides which definition of a repeated key is the first.
void Checker::Load(Language& language)
{
    for (const std::string& file : GetLocalizationFiles(language.code))
    {
        language.hasFolder = true;
        const std::string name = FileName(file);
        const std::string raw = ReadFile(resources / file);
        // The search runs over the raw bytes before the comments are stripped, so it also finds a
        // "//" within a string. It goes on two characters further, so "///" is one finding. The
        // line number is the count of line breaks before the place, plus one.
        for (std::size_t at = raw.find("//"); at != std::string::npos; at = raw.find("//", at + 2))
            Add(language.code, file, "",
                fmt::format("line {}: \"//\" starts a comment, which cuts the line",
                            std::count(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(at), '\n') +
                                1));
        std::string text = raw;
        Text::StripJsonLineComments(text);
        std::string_view body = text;
        if (body.starts_with("\xEF\xBB\xBF"))
            body.remove_prefix(3);
        auto document = std::make_unique<rapidjson::Document>();
        // The iterative parser does not recurse, so deep nesting cannot exhaust the call stack.
        // This form of Parse copies the strings into the document, which may therefore outlive
        // `text`, a local of this loop.
        document->Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
        // The language's texts gather over its files, so only the difference of the counts before
        // and after tells what this file added. The loader is given the path relative to the
        // resource root, which Run sets beforehand.
        const std::size_t before = language.texts.GetMemberCount();
        language.texts.Load(file);
        const std::size_t added = language.texts.GetMemberCount() - before;
        if (document->HasParseError() || !document->IsObject())
        {
            Add(language.code, file, "",
                document->HasParseError()
                    ? fmt::format("does not parse at byte {}: {}; the game loads none of its texts",
                                  document->GetErrorOffset(),
                                  rapidjson::GetParseError_En(document->GetParseError()))
                    : "its root is not an object; the game loads none of its texts");
            // Remembered so that Compare does not also call the file missing. Its keys are never
            // entered, and as the file is not in `files` either, they are not reported as missing
            // one by one.
            language.unusable.insert(name);
            continue;
        }
        language.files[name] = document->MemberCount();
        if (added != document->MemberCount())
            Add(language.code, file, "",
                fmt::format("the game's loader adds {} of its {} keys", added, document->MemberCount()));
        for (const auto& member : document->GetObject())
        {
            const std::string key(Name(member.name));
            // try_emplace leaves an existing entry alone, so the first definition stays, as in the
            // game. A later one is only reported; since `keys` gets fresh keys alone, no key is
            // compared twice.
            const auto [found, fresh] = language.fileOf.try_emplace(key, name);
            if (fresh)
                language.keys.emplace_back(key, &member.value);
            else
                Add(language.code, file, key,
                    found->second == name ? "defined twice in the file: the game finds only the first"
                                          : "defined twice: the game finds the one of " + found->second);
        }
        // Moves the pointer, not the document, so the value addresses just stored in `keys` stay
        // good.
        language.documents.push_back(std::move(document));
    }
    if (!language.hasFolder)
        Add(language.code, "Localization/" + language.code, "",
            "no texts: the folder is missing or holds no JSON file");
}

// Gives nothing when the file is absent or its overall shape is wrong, and the caller then goes on
// with empty rules. A fault in a single entry is only reported, and the rest of the rules still
// apply.
std::optional<Rules> Checker::ReadRules(const std::string& code)
{
    // English is the reference: its rules are only its counted nouns.
    const bool english = code == "en";
    const std::string file = "LocalizationRules/terms/" + code + ".json";
    if (!fs::is_regular_file(resources / file))
    {
        Add(code, file, "",
            english ? "the language has no rules file (its counted nouns)"
                    : "the language has no rules file (its kept words, terms and counted nouns)");
        return std::nullopt;
    }
    rapidjson::Document document;
    // A file that does not parse leaves the document null, so the object test below catches it
    // together with a root of the wrong kind. Comments are not stripped here, unlike in the texts.
    document.Parse(ReadFile(resources / file).c_str());
    // Empty strings are refused because an empty stem is found in any text: as a term's stem it
    // would satisfy each check, as an avoided one it would be reported each time.
    const auto stringsOnly = [](const Json& list)
    {
        return list.IsArray() && !list.Empty() &&
               std::all_of(list.Begin(), list.End(),
                           [](const Json& s) { return s.IsString() && s.GetStringLength(); });
    };
    // HasMember comes before each access, since reading an absent member with [] is an assertion
    // failure in RapidJSON. English needs only an object here, because its file may leave out the
    // terms and kept words.
    if (!document.IsObject() || (!english && (!document.HasMember("terms") || !document["terms"].IsObject() ||
                                              !document.HasMember("kept") || !document["kept"].IsArray())))
    {
        Add(code, file, "",
            english ? "not an object with \"counted\" (a list)"
                    : "not an object with \"terms\" (a dictionary) and \"kept\" (a list)");
        return std::nullopt;
    }
    // A dictionary of term -> stems, folded.
    const auto stemsOf =
        [&](const char* field, std::vector<std::pair<std::string, std::vector<std::string>>>& out)
    {
        // An absent field is no fault in itself, which lets a file go without "avoid" and
        // English's without "terms". For the other languages the shape test above has already
        // demanded "terms".
        if (!document.HasMember(field))
            return;
        if (!document[field].IsObject())
        {
            Add(code, file, field, "not a dictionary of terms and their stems");
            return;
        }
        for (const auto& term : document[field].GetObject())
        {
            if (!stringsOnly(term.value))
            {
                Add(code, file, field + ("." + std::string(Name(term.name))), "not a list of stems");
                continue;
            }
            std::vector<std::string> stems;
            for (const Json& stem : term.value.GetArray())
                stems.push_back(Fold({stem.GetString(), stem.GetStringLength()}));
            out.emplace_back(Fold(Name(term.name)), std::move(stems));
        }
    };
    Rules rules;
    rules.read = true;
    stemsOf("terms", rules.terms);
    stemsOf("avoid", rules.avoid);
    // Asks the document and not `rules.terms`, so a term whose stems were just refused is not
    // reported as lacking too.
    if (!english)
        for (const char* term : kRequiredTerms)
            if (!document["terms"].HasMember(term))
                Add(code, file, std::string("terms.") + term, "the term table lacks the term");
    for (const auto& avoided : rules.avoid)
    {
        const std::string& term = avoided.first;
        const auto own = std::find_if(rules.terms.begin(), rules.terms.end(),
                                      [&](const auto& entry) { return entry.first == term; });
        if (own == rules.terms.end())
        {
            Add(code, file, "avoid." + term, "the term table lacks the term whose synonyms it avoids");
            continue;
        }
        // A stem on both lists would contradict itself: CompareText would accept it as the term's
        // word and report it as a synonym in the same text.
        for (const std::string& stem : avoided.second)
            if (std::find(own->second.begin(), own->second.end(), stem) != own->second.end())
                Add(code, file, "avoid." + term, "\"" + stem + "\" is the term's own stem too");
    }
    if (document.HasMember("kept") && document["kept"].IsArray())
    {
        for (const Json& kept : document["kept"].GetArray())
            if (kept.IsString())
                rules.kept.emplace(kept.GetString(), kept.GetStringLength());
            else
                Add(code, file, "kept", "holds something that is not a text");
    }
    // The counted nouns: a list, empty where no noun changes with a number.
    if (!document.HasMember("counted") || !document["counted"].IsArray())
        Add(code, file, "counted", "missing: a list of the word forms of the nouns a number changes");
    else
        for (const Json& form : document["counted"].GetArray())
        {
            // Folded and decoded to match what CountedBeside compares with: it folds the text and
            // walks it by code points.
            std::optional<std::u32string> folded;
            if (form.IsString() && form.GetStringLength() != 0)
                folded = Decode(Fold({form.GetString(), form.GetStringLength()}));
            // An empty form must not get in, because CountedBeside looks at the last character of
            // each noun.
            if (folded && !folded->empty())
                rules.counted.push_back(std::move(*folded));
            else
                Add(code, file, "counted", "holds something that is not a word");
        }
    return rules;
}

// Whether a text equal to English is left in English: it has letters and neither it nor each of its
// words (after the kept phrases are taken out) is kept.
bool LeftInEnglish(std::string_view text, const Rules& rules)
{
    std::string rest;
    (void)Placeholders(text, &rest); // only the words around them
    // Each field becomes a space, so "<b>Go</b>" leaves "Go" between spaces instead of adding the
    // tag name "b" as a word. The placeholders are gone from `rest` already.
    for (const std::string& field : Markup(rest))
        for (std::size_t at = rest.find(field); at != std::string::npos; at = rest.find(field, at + 1))
            rest.replace(at, field.size(), " ");
    // The first test lets through texts with nothing to translate, such as "$0 / $1". The second
    // looks up the text as it stands, placeholders and markup included, so a whole sentence can be
    // kept by listing it exactly.
    if (!HasLetter(rest) || rules.kept.contains(text))
        return false;
    // Kept phrases ("km/h", "Game Over") go whole; kept words are matched word by word below.
    for (const std::string& phrase : rules.kept)
    {
        // Passes over phrases made of word characters alone, which are matched as whole words
        // below: cutting "Go" out here would turn "Gold" into "ld". Phrases without a letter or
        // digit are passed over too, as they hold no word to keep.
        const std::optional<std::u32string> points = Decode(phrase);
        if (!points ||
            !std::any_of(points->begin(), points->end(), [](char32_t c) { return u_isalnum(c); }) ||
            std::all_of(points->begin(), points->end(), [](char32_t c) { return IsWordCharacter(c); }))
            continue;
        // With "km/h" kept, "Speed: 30 km/h" loses the phrase and only "Speed" and "30" are left
        // to judge. Without this step "km" and "h" would each have to be listed.
        for (std::size_t at = rest.find(phrase); at != std::string::npos; at = rest.find(phrase, at + 1))
            rest.replace(at, phrase.size(), " ");
    }
    const std::u32string decoded = Decode(rest).value_or(U"");
    std::u32string word;
    // An empty word, which two separators in a row produce, and a plain ASCII number count as
    // kept. A mixed word such as "2x" has to be in the list.
    const auto keptWord = [&]()
    {
        if (word.empty() ||
            std::all_of(word.begin(), word.end(), [](char32_t c) { return c >= '0' && c <= '9'; }))
            return true;
        std::string utf8;
        icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(word.data()),
                                      static_cast<int32_t>(word.size()))
            .toUTF8String(utf8);
        return rules.kept.contains(utf8);
    };
    // A word ends at the first character that belongs to none, and a single word that is not kept
    // settles the answer.
    for (const char32_t c : decoded)
    {
        if (IsWordCharacter(static_cast<UChar32>(c)))
        {
            word.push_back(c);
            continue;
        }
        if (!keptWord())
            return true;
        word.clear();
    }
    // The last word has no separator behind it, so it is judged here. After a text that ends in a
    // separator the word is empty and counts as kept.
    return !keptWord();
}

// Whether the folded text has the folded word start at the beginning of one of its words.
bool HasWordStart(std::string_view text, std::string_view start)
{
    // Only the start has to be a word's start, so "coin" is found in "coins" but not in "bitcoin".
    // A hit inside a word does not end the search; a later one may still stand at a beginning.
    for (std::size_t at = text.find(start); at != std::string_view::npos; at = text.find(start, at + 1))
    {
        if (at == 0)
            return true;
        // The character before the hit may take several bytes. Continuation bytes have the form
        // 10xxxxxx, so stepping back over them reaches the byte where that character starts;
        // U8_NEXT then decodes it, reading no further than the hit. Malformed bytes count as a
        // word's border.
        std::size_t back = at - 1;
        while (back > 0 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80)
            --back;
        int32_t cursor = static_cast<int32_t>(back);
        UChar32 previous = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), cursor, static_cast<int32_t>(at), previous);
        if (previous < 0 || !IsWordCharacter(previous))
            return true;
    }
    return false;
}

// ---- Numbers beside counted nouns ---------------------------------------------------------------------

// A letter, digit or mark of a word (Thai and Devanagari vowel signs are marks).
bool IsWordPart(char32_t c)
{
    const auto point = static_cast<UChar32>(c);
    const int8_t type = u_charType(point);
    return IsWordCharacter(point) || type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK;
}

// Scripts written without spaces between words, and Hangul: a counter there joins the number and what
// follows it ("3日間", "17개를").
bool JoinsWords(char32_t c)
{
    const auto point = static_cast<UChar32>(c);
    // uscript_hasScript also looks at the script extensions, so a character shared by several
    // scripts counts: the long vowel mark "ー" is used with both Hiragana and Katakana and belongs
    // to neither alone.
    for (const UScriptCode script : {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA, USCRIPT_HANGUL,
                                     USCRIPT_THAI, USCRIPT_LAO, USCRIPT_KHMER, USCRIPT_MYANMAR})
        if (uscript_hasScript(point, script))
            return true;
    return false;
}

// The spans [first, last) of the placeholders "$0" and "$(0:%02d)" in the code points.
std::vector<std::pair<std::size_t, std::size_t>> PlaceholderSpans(const std::u32string& text)
{
    // The same grammar as in Placeholders, but in code points, since CountedBeside works on
    // decoded text. In "$0 coins" the span is [0, 2); "$(0:%02d)" gives [0, 9).
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    for (std::size_t at = 0; at + 1 < text.size(); ++at)
    {
        if (text[at] != '$')
            continue;
        std::size_t end = at + 1;
        if (text[end] == '(')
        {
            std::size_t number = end + 1;
            while (digit(number))
                ++number;
            const std::size_t close = text.find(U')', number);
            if (number > end + 1 && number < text.size() && text[number] == ':' &&
                close != std::u32string::npos)
                end = close + 1;
        }
        else
        {
            while (digit(end))
                ++end;
        }
        // An `end` that has not moved past the "$" means no digit or an incomplete bracket, and
        // there is no span.
        if (end > at + 1)
        {
            spans.emplace_back(at, end);
            at = end - 1;
        }
    }
    return spans;
}

std::string Utf8(std::u32string_view text)
{
    std::string utf8;
    icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                  static_cast<int32_t>(text.size()))
        .toUTF8String(utf8);
    return utf8;
}

// Each placeholder of the text that one of the counted nouns (folded word forms) follows, with only spaces
// between (no-break spaces too): the placeholder and the noun, once each. The noun is a whole word, or, in a
// script that joins words, the start of what follows. A noun before the number is a label ("Day $0",
// "level $0") and reads right for every number.
std::vector<std::pair<std::string, std::string>> CountedBeside(std::string_view text,
                                                               const std::vector<std::u32string>& counted)
{
    std::vector<std::pair<std::string, std::string>> found;
    if (counted.empty())
        return found;
    const std::optional<std::u32string> decoded = Decode(Fold(text));
    if (!decoded)
        return found;
    const std::u32string& t = *decoded;
    // A text that repeats the same placeholder with the same noun gives one pair, so CompareText
    // adds one finding for it. The pair holds the folded spelling, not that of the text.
    const auto add = [&](std::size_t first, std::size_t last, const std::u32string& noun)
    {
        std::pair<std::string, std::string> pair{Utf8(std::u32string_view(t).substr(first, last - first)),
                                                 Utf8(noun)};
        if (std::find(found.begin(), found.end(), pair) == found.end())
            found.push_back(std::move(pair));
    };
    for (const auto& [first, last] : PlaceholderSpans(t))
    {
        std::size_t after = last;
        // This test takes in no-break spaces, and line breaks as well, so a noun at the start of
        // the next line still counts as beside the number.
        while (after < t.size() && u_isUWhiteSpace(static_cast<UChar32>(t[after])))
            ++after;
        for (const std::u32string& noun : counted)
        {
            // For "$0 coins" `after` is 3. The noun "coin" matches up to 7, where the "s"
            // continues the word, so it does not count; "coins" ends at 8, the end of the text,
            // and does. In "$0日間" the noun "日" counts at once, because its script joins words.
            // `after` is at most the text's length, which compare accepts.
            const std::size_t end = after + noun.size();
            if (t.compare(after, noun.size(), noun) == 0 &&
                (JoinsWords(noun.back()) || end >= t.size() || !IsWordPart(t[end])))
                add(first, last, noun);
        }
    }
    return found;
}

// `fontLanguage` is the language whose fonts draw the text, which is not always the one being
// checked: entries of the language list are drawn with the fonts of the language they name.
void Checker::CheckGlyphs(const Language& language, const std::string& key, const std::string& path,
                          std::string_view text, const std::string& fontLanguage)
{
    const std::optional<std::u32string> decoded = Decode(text);
    if (!decoded)
    {
        Add(language.code, PathOf(language, key), path, "not well-formed UTF-8");
        return;
    }
    const auto font = LanguageFonts.find(fontLanguage);
    if (font == LanguageFonts.end())
        return; // an unknown language is a finding of its own
    for (const std::string* name : {&font->second.Regular, &font->second.Bold})
    {
        // Comparing the pointers tells which of the two weights this pass is for. Where both share
        // one font, the second pass is skipped so that no character is looked up and counted
        // twice.
        if (name != &font->second.Regular && *name == font->second.Regular)
            continue; // one file for both weights
        std::string why;
        Font* face = fonts.Open(*name, why);
        if (face == nullptr)
        {
            // A font that does not open is entered under U+0 with its reason, so it gives one
            // finding for the language instead of one for each text or character.
            missingGlyphs.try_emplace({U'\0', *name + ": " + why}, Missing{key, path}).first->second.texts++;
            continue;
        }
        for (const char32_t c : *decoded)
        {
            // This also skips a U+0 inside a text, which keeps that value free to mark fonts that
            // do not open.
            if (c < 0x20)
                continue; // line breaks and tabs are no glyphs
            ++report.figures.glyphs;
            if (!face->Has(c))
                missingGlyphs.try_emplace({c, *name}, Missing{key, path}).first->second.texts++;
        }
    }
}

// Turns what CheckGlyphs gathered into one finding for each character and font, placed at the
// first text that needed it. It runs after the last key of the language, since the counts are
// complete only then.
void Checker::ReportGlyphs(const Language& language)
{
    for (const auto& [glyph, where] : missingGlyphs)
    {
        const auto& [c, font] = glyph;
        if (c == U'\0')
        {
            Add(language.code, PathOf(language, where.key), where.path, "font " + font);
            continue;
        }
        std::string utf8;
        const UChar32 point = static_cast<UChar32>(c);
        icu::UnicodeString::fromUTF32(&point, 1).toUTF8String(utf8);
        Add(language.code, PathOf(language, where.key), where.path,
            fmt::format("U+{:04X} \"{}\" has no glyph in {} ({} text{})", static_cast<std::uint32_t>(c), utf8,
                        font, where.texts, where.texts == 1 ? "" : "s"));
    }
    // The map is shared by all languages of the run. Left filled, it would report this language's
    // characters again under the next one.
    missingGlyphs.clear();
}

// The checks that need no English text come first, then those that compare with it. Without an
// English counterpart, as for plural forms or a list element beyond English's length, only the
// first group applies.
void Checker::CompareText(const Language& language, const Rules& rules, const std::string& key,
                          const std::string& path, std::optional<std::string_view> english,
                          std::string_view text, const std::string& fontLanguage)
{
    ++report.figures.texts;
    CheckGlyphs(language, key, path, text, fontLanguage);
    const std::string file = PathOf(language, key);
    for (const auto& [placeholder, noun] : CountedBeside(text, rules.counted))
        Add(language.code, file, path,
            fmt::format("\"{}\" stands beside the counted noun \"{}\", which some numbers do not fit "
                        "(\"1 coins\"): \"{}\" (put the number apart, as in \"Coins: $0\")",
                        placeholder, noun, text));
    if (language.code == "en" || !english)
        return;
    // Sorted because a translation may put them in another order: "$1 of $0" matches "$0: $1".
    // Their number still counts, so a text that uses "$0" twice where English has it once is
    // reported.
    std::vector<std::string> ours = Placeholders(*english), theirs = Placeholders(text);
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    if (ours != theirs)
        Add(language.code, file, path,
            fmt::format("placeholders {} differ from English's {}", Listed(theirs), Listed(ours)));
    std::vector<std::string> ourMarkup = Markup(*english), theirMarkup = Markup(text);
    std::sort(ourMarkup.begin(), ourMarkup.end());
    std::sort(theirMarkup.begin(), theirMarkup.end());
    if (ourMarkup != theirMarkup)
        Add(language.code, file, path,
            fmt::format("markup {} differs from English's {}", Listed(theirMarkup), Listed(ourMarkup)));
    // Without rules the kept words are unknown, and each text equal to English would be reported.
    // The language list is left out because a language's own name is rightly the same in each
    // translation.
    if (rules.read && key != kLanguageNames && text == *english && LeftInEnglish(text, rules))
        Add(language.code, file, path,
            fmt::format(
                "left in English: \"{}\" (translate it, or keep it on purpose in the rules' \"kept\")",
                text));
    if (rules.terms.empty() && rules.avoid.empty())
        return;
    const std::string foldedEnglish = Fold(*english), folded = Fold(text);
    // A stem may stand anywhere in the translation, not only at a word's start, so prefixed and
    // compound forms count. The English term, by contrast, must begin a word.
    const auto has = [&](const std::string& stem) { return folded.find(stem) != std::string::npos; };
    for (const auto& [term, stems] : rules.terms)
    {
        if (!HasWordStart(foldedEnglish, term))
            continue;
        // Counts the checks made, one for each term an English text names, whether or not the
        // translation passes.
        ++report.figures.terms;
        if (std::none_of(stems.begin(), stems.end(), has))
            Add(language.code, file, path,
                fmt::format("lacks the term \"{}\" ({}): \"{}\", English \"{}\"", term, Listed(stems), text,
                            *english));
    }
    for (const auto& avoided : rules.avoid)
    {
        const std::string& term = avoided.first;
        if (!HasWordStart(foldedEnglish, term))
            continue;
        for (const std::string& stem : avoided.second)
        {
            // Another term's own stem, where English names that term too, is that term's word.
            const bool another = std::any_of(
                rules.terms.begin(), rules.terms.end(),
                [&](const auto& other)
                {
                    return other.first != term && HasWordStart(foldedEnglish, other.first) &&
                           std::find(other.second.begin(), other.second.end(), stem) != other.second.end();
                });
            // Say "job" avoids a stem that is the own stem of "business". Where English names
            // both, the stem may be there for "business" and passes; where English names only
            // "job", it is reported.
            if (has(stem) && !another)
                Add(language.code, file, path,
                    fmt::format("uses \"{}\", a synonym the rules avoid for the term \"{}\": \"{}\", "
                                "English \"{}\"",
                                stem, term, text, *english));
        }
    }
}

// `theirs` is the value of the language being checked and `ours` is English's. `ours` is null when
// English itself is checked, or for a noun English does not have; the checks against English then
// drop out and the rest still run.
void Checker::CompareValue(const Language& english, const Language& language, const Rules& rules,
                           const std::string& key, const Json& theirs, const Json* ours)
{
    const std::string file = PathOf(language, key);
    const std::string& code = language.code;
    // Plural nouns come before the comparison of kinds and lengths, because their number of forms
    // follows the language and not English: "ja" needs 1 where English has 2.
    if (kPluralNouns.contains(key))
    {
        ++report.figures.pluralNouns;
        const std::size_t forms = FormsOf(code);
        // An empty list passes this test, as all_of is true for no elements, and is caught by the
        // number of forms. Size is asked only when `texts` holds, so never of a value that is no
        // list.
        const bool texts =
            theirs.IsArray() &&
            std::all_of(theirs.Begin(), theirs.End(),
                        [](const Json& form) { return form.IsString() && form.GetStringLength(); });
        if (!texts || theirs.Size() != forms)
            Add(code, file, key,
                fmt::format("a plural noun needs {} form{} in this language, it has {}", forms,
                            forms == 1 ? "" : "s",
                            theirs.IsArray() ? fmt::format("{}", theirs.Size()) : KindOf(theirs)));
        for (const std::string_view form : language.texts.GetStringArray(key))
            CompareText(language, rules, key, key, std::nullopt, form, code);
        return;
    }
    // The views make this a comparison of the words and not of two pointers. Returning here is
    // what lets the branches below call Size and HasMember on `ours` after looking only at the
    // kind of `theirs`.
    if (ours != nullptr && std::string_view(KindOf(theirs)) != KindOf(*ours))
    {
        Add(code, file, key, fmt::format("{} where English has {}", KindOf(theirs), KindOf(*ours)));
        return;
    }
    if (theirs.IsString())
    {
        // The text comes from the game's loader and not from the parsed value, so the checks see
        // what the game would show. If the loader does not find it, an empty text is checked, and
        // a placeholder English has is then reported as lacking.
        const std::optional<std::string_view> text = language.texts.Find(key);
        CompareText(language, rules, key, key, ours ? english.texts.Find(key) : std::nullopt,
                    text.value_or(""), code);
    }
    else if (theirs.IsArray())
    {
        if (ours != nullptr && ours->Size() != theirs.Size())
            Add(code, file, key,
                fmt::format("{} elements where English has {}", theirs.Size(), ours->Size()));
        const std::vector<std::string_view> texts = language.texts.GetStringArray(key);
        const std::vector<std::string_view> englishTexts = english.texts.GetStringArray(key);
        // Elements are paired with English's by position. One beyond English's length is still
        // checked for its characters and counted nouns, just without a counterpart.
        for (rapidjson::SizeType i = 0; i < theirs.Size(); ++i)
        {
            const std::string path = fmt::format("{}[{}]", key, i);
            if (!theirs[i].IsString())
                Add(code, file, path, KindOf(theirs[i]) + std::string(" where a text belongs"));
            else
                CompareText(language, rules, key, path,
                            ours && i < englishTexts.size() ? std::optional(englishTexts[i]) : std::nullopt,
                            i < texts.size() ? texts[i] : std::string_view(), code);
        }
    }
    else if (theirs.IsObject())
    {
        const Text::TextDictionary texts = language.texts.GetMap(key);
        const Text::TextDictionary englishTexts = english.texts.GetMap(key);
        std::set<std::string_view> seen;
        for (const auto& member : theirs.GetObject())
        {
            const std::string_view sub = Name(member.name);
            const std::string path = key + "." + std::string(sub);
            // The order of the tests matters: only the first reason is reported for an entry, and
            // only one that passes them all has its text compared. A repeated name is thus not
            // compared twice.
            if (!seen.insert(sub).second)
                Add(code, file, path, "defined twice in the dictionary: the game finds only the first");
            else if (!member.value.IsString())
                Add(code, file, path, KindOf(member.value) + std::string(" where a text belongs"));
            else if (ours != nullptr && !ours->HasMember(member.name))
                Add(code, file, path, "English's dictionary has no such entry");
            else
            {
                const auto text = texts.find(sub);
                const auto englishText = englishTexts.find(sub);
                // In the language list the entry "ja" is checked against the Japanese fonts,
                // whichever language the file belongs to. A name that is no supported language
                // falls back to the fonts of the language being checked.
                CompareText(language, rules, key, path,
                            englishText == englishTexts.end() ? std::nullopt
                                                              : std::optional(englishText->second),
                            text == texts.end() ? std::string_view() : text->second,
                            key == kLanguageNames && IsSupportedLanguage(sub) ? std::string(sub) : code);
            }
        }
        // The loop above finds entries English lacks; this one goes the other way and finds those
        // the translation lacks.
        if (ours != nullptr)
            for (const auto& member : ours->GetObject())
                if (!theirs.HasMember(member.name))
                    Add(code, file, key + "." + std::string(Name(member.name)),
                        "missing: English's dictionary has the entry");
    }
    else
    {
        Add(code, file, key, "neither a text, a list nor a dictionary");
    }
}

void Checker::Compare(const Language& english, const Language& language, const Rules& rules)
{
    // English is passed as both sides when it is checked itself, and the addresses tell. It then
    // goes only through the checks that need no counterpart.
    const bool isEnglish = &english == &language;
    if (!isEnglish)
    {
        for (const auto& [name, count] : english.files)
            if (!language.files.contains(name) && !language.unusable.contains(name))
                Add(language.code, "Localization/" + language.code + "/" + name, "",
                    fmt::format("missing: English has the file with {} key{}", count, count == 1 ? "" : "s"));
        for (const auto& [key, value] : english.keys)
        {
            const std::string& file = english.fileOf.at(key);
            const auto theirs = language.fileOf.find(key);
            if (theirs == language.fileOf.end())
            {
                // Keys are reported as missing only when their file was loaded; otherwise the file
                // has its own finding, and a list of its keys would bury it. Nouns a language may
                // go without are let pass.
                if (language.files.contains(file) && !kOwnNouns.contains(key))
                    Add(language.code, "Localization/" + language.code + "/" + file, key,
                        "missing: English has the key");
            }
            else if (theirs->second != file)
            {
                // Only the place is at fault here. The key is still compared in the loop below.
                Add(language.code, PathOf(language, key), key, "English has the key in " + file);
            }
        }
    }
    for (const auto& [key, value] : language.keys)
    {
        const Json* ours = isEnglish ? nullptr : english.Find(key);
        // A key unknown to English has nothing to be compared with and ends here. An own noun such
        // as "Age" goes on with `ours` null, so its forms are still counted and read.
        if (!isEnglish && ours == nullptr && !kOwnNouns.contains(key))
        {
            Add(language.code, PathOf(language, key), key, "English has no such key");
            continue;
        }
        ++report.figures.keys;
        CompareValue(english, language, rules, key, *value, ours);
    }
    ReportGlyphs(language);
}

void Checker::Run(const std::vector<std::string>& languages)
{
    // The root has to be set before the first Load, because the game's loader gets paths relative
    // to it, while the check's own reading joins them to `resources`. Both must reach the same
    // files.
    platform::filesystem::setResourceRoot(resources.string());
    kiln::FileUtils::destroyInstance();
    // The test comes first because directory_iterator throws when the folder does not exist.
    // English's missing texts are then reported by Load.
    if (fs::is_directory(resources / "Localization"))
        for (const fs::directory_entry& entry : fs::directory_iterator(resources / "Localization"))
        {
            const std::string code = entry.path().filename().string();
            if (entry.is_directory() &&
                std::find(languages.begin(), languages.end(), code) == languages.end())
                Add(code, "Localization/" + code, "", "a folder of a language the game does not offer");
        }
    // Loaded before the others and kept until the loop ends, since each of them is compared with
    // it and reads its documents.
    Language english;
    english.code = "en";
    Load(english);
    // Stands in where a rules file could not be read: its `read` is false and its lists are empty,
    // so the checks of terms, synonyms, counted nouns and leftover English find nothing to do,
    // while structure, placeholders and characters are still checked.
    const Rules none;
    const std::optional<Rules> englishRules = ReadRules("en");
    Compare(english, english, englishRules.value_or(none));
    report.figures.languages = english.hasFolder ? 1 : 0;
    for (const std::string& code : languages)
    {
        if (code == "en")
            continue;
        Language language;
        language.code = code;
        Load(language);
        // Read before the folder test, so that faults in the rules are reported even for a
        // language that has no texts.
        const std::optional<Rules> rules = ReadRules(code);
        if (!language.hasFolder)
            continue;
        ++report.figures.languages;
        Compare(english, language, rules.value_or(none));
    }
    kiln::FileUtils::destroyInstance();
    platform::filesystem::setResourceRoot("");
}
} // namespace

// The report is a member of a local object, which a return would copy, hence the explicit move.
// The checker then goes out of scope and releases its fonts.
LocalizationReport CheckLocalization(const fs::path& resources, const fs::path& fontList,
                                     const std::vector<std::string>& languages)
{
    Checker checker(resources, fontList);
    checker.Run(languages);
    return std::move(checker.report);
}

// A finding about a whole file has no key, and its separator goes too: "de:
// Localization/de/Menu.json: Title: English has no such key" with a key, "de:
// Localization/de/Menu.json: missing: ..." without one.
std::string Describe(const LocalizationFinding& finding)
{
    return fmt::format("{}: {}: {}{}{}", finding.language, finding.file, finding.key,
                       finding.key.empty() ? "" : ": ", finding.what);
}
} // namespace Velmora::Bundle::testing
