/*
 * Holds the language tables and turns a language code into its fonts and its list of JSON files,
 * and it also upper-cases and shortens UTF-8 text. The lookups fall back to English for a code
 * they do not know. The text functions decode strictly first and hand ill-formed text back as it
 * came. ToDisplayCase and the one-argument UppercaseUtf8 read two process-wide settings, so those
 * must be set for the loaded language before either is called.
 */
#include "game/Text/Languages.h"

#include "engine/platform/ConvertUTF.h"
#include "engine/platform/FileUtils.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>

namespace Velmora
{
namespace
{
// The size is spelled out, so it must change with the list: with fewer than 21 codes the rest
// would be empty views, and IsSupportedLanguage("") would turn true.
constexpr std::array<std::string_view, 21> kSupported{"en", "de", "es", "ru", "pt", "ja", "fr",
                                                      "it", "tr", "nl", "in", "hi", "ko", "zh",
                                                      "ms", "no", "fi", "th", "sv", "vi", "da"};

// Each code of kSupported gets an entry here: 16 share Roboto Condensed, and five need fonts of
// their own. A language added to kSupported but not here would be drawn with the English fonts.
std::unordered_map<std::string, LanguageFont> MakeFonts()
{
    const LanguageFont roboto{"Fonts/RobotoCondensed-Regular.ttf", "Fonts/RobotoCondensed-Bold.ttf"};
    std::unordered_map<std::string, LanguageFont> fonts;
    for (const char* code :
         {"en", "de", "es", "ru", "pt", "fr", "it", "tr", "nl", "in", "ms", "no", "fi", "sv", "vi", "da"})
        fonts.emplace(code, roboto);
    fonts.emplace("ja", LanguageFont{"Fonts/MPLUS1p-Bold.ttf", "Fonts/MPLUS1p-Bold.ttf"});
    for (const char* code : {"hi", "zh", "th"})
        fonts.emplace(code, LanguageFont{"Fonts/Unicode.ttf", "Fonts/Unicode.ttf"});
    fonts.emplace("ko", LanguageFont{"Fonts/NotoSansKR-SemiBold.ttf", "Fonts/NotoSansKR-Bold.ttf"});
    return fonts;
}

// The code points of well-formed UTF-8, or false.
bool DecodeUtf8(std::string_view text, std::u32string& out)
{
    // A code point takes at least one byte of UTF-8, so one slot per byte is enough. "é" gets two
    // slots, fills one, and the resize below drops the other.
    out.assign(text.size(), U'\0');
    const auto* source = reinterpret_cast<const unsigned char*>(text.data());
    char32_t* target = out.data();
    if (kiln::convertUtf8ToUtf32(source, source + text.size(), target, out.data() + out.size(),
                                 kiln::ConversionFlags::Strict) != kiln::ConversionResult::Ok)
        return false;
    out.resize(static_cast<std::size_t>(target - out.data()));
    return true;
}
} // namespace

// Filled during static initialisation, so initialisers in other source files cannot count on it
// being ready.
const std::unordered_map<std::string, LanguageFont> LanguageFonts = MakeFonts();
const std::vector<std::string> KeepCaseLanguages{"ja", "ko"};
const std::vector<std::string> OwnCaseLanguages{"tr"};

const LanguageFont& FontsOfLanguage(std::string_view language)
{
    auto found = LanguageFonts.find(std::string(language));
    if (found == LanguageFonts.end())
        found = LanguageFonts.find("en");
    // Static because the function returns a reference: it has to outlive the call.
    static const LanguageFont kNone;
    return found != LanguageFonts.end() ? found->second : kNone;
}

bool KeepsCase(std::string_view language)
{
    return std::find(KeepCaseLanguages.begin(), KeepCaseLanguages.end(), language) != KeepCaseLanguages.end();
}

std::vector<std::string> GetSupportedLanguages()
{
    return {kSupported.begin(), kSupported.end()};
}

bool IsSupportedLanguage(std::string_view code)
{
    return std::find(kSupported.begin(), kSupported.end(), code) != kSupported.end();
}

std::vector<std::string> GetLocalizationFiles(std::string_view code)
{
    // The folder stays relative here. Only the listing uses the full path, and the results are
    // built from the relative folder, so Localization::Load can resolve them over the search paths
    // again.
    const std::string folder = std::string(Dictionary::LocalizationFilesPath) + "/" +
                               std::string(IsSupportedLanguage(code) ? code : "en");
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string fullFolder = files->fullPathForDirectory(folder);
    std::vector<std::string> result;
    if (fullFolder.empty())
        return result;
    for (const std::string& entry : files->listFiles(fullFolder))
    {
        std::string_view name = entry;
        if (!name.empty() && name.back() == '/')
            continue; // a sub-folder
        const std::size_t slash = name.rfind('/');
        if (slash != std::string_view::npos)
            name.remove_prefix(slash + 1);
        // The last dot decides and case counts: "a.b.json" is taken, "a.JSON" is not.
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || name.substr(dot + 1) != "json")
            continue;
        result.push_back(folder + "/" + std::string(name));
    }
    // The listing's order differs between machines; the first definition of a key must not.
    std::sort(result.begin(), result.end());
    return result;
}

namespace Text
{
// With keepCase false the case rules still come from the process-wide CaseLanguage(), not from the
// caller.
std::string ToUpper(std::string_view text, bool keepCase)
{
    return keepCase ? std::string(text) : UppercaseUtf8(text);
}

namespace
{
bool s_keepCase = false;
std::string s_caseLanguage;
} // namespace

bool KeepCase()
{
    return s_keepCase;
}

void SetKeepCase(bool keepCase)
{
    s_keepCase = keepCase;
}

// The reference is to the setting itself, so a later SetCaseLanguage changes what its holder
// reads.
const std::string& CaseLanguage()
{
    return s_caseLanguage;
}

void SetCaseLanguage(std::string_view language)
{
    s_caseLanguage = std::string(language);
}

std::string ToDisplayCase(std::string_view text)
{
    return ToUpper(text, s_keepCase);
}

std::string UppercaseUtf8(std::string_view text)
{
    return UppercaseUtf8(text, s_caseLanguage);
}

std::string UppercaseUtf8(std::string_view text, std::string_view language)
{
    std::u32string decoded;
    // The decoded text serves only as a check. ICU would replace broken bytes with U+FFFD instead
    // of leaving the text unchanged.
    if (!DecodeUtf8(text, decoded))
        return std::string(text);
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Turkish spells the capital of "i" with its dot: the root mapping would misspell it.
    const bool own =
        std::find(OwnCaseLanguages.begin(), OwnCaseLanguages.end(), language) != OwnCaseLanguages.end();
    // Full case mapping can change the length: "ß" becomes "SS".
    unicode.toUpper(own ? icu::Locale(std::string(language).c_str()) : icu::Locale::getRoot());
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

std::string ShortenWithEllipsis(std::string_view text, std::size_t limit)
{
    std::u32string decoded;
    // The limit counts code points, not bytes, and the ellipsis comes on top: with a limit of 3,
    // "abc" stays as it is and "abcd" becomes "abc…", four code points.
    if (!DecodeUtf8(text, decoded) || decoded.size() <= limit)
        return std::string(text);
    decoded.resize(limit);
    decoded.push_back(U'\u2026');
    // No code point needs more than four bytes in UTF-8, so the buffer cannot run short; it is
    // trimmed to the bytes written below.
    std::string result(decoded.size() * 4, '\0');
    const char32_t* source = decoded.data();
    auto* target = reinterpret_cast<unsigned char*>(result.data());
    const auto* targetEnd = target + result.size();
    if (kiln::convertUtf32ToUtf8(source, decoded.data() + decoded.size(), target,
                                 const_cast<unsigned char*>(targetEnd),
                                 kiln::ConversionFlags::Strict) != kiln::ConversionResult::Ok)
        return std::string(text);
    result.resize(static_cast<std::size_t>(target - reinterpret_cast<unsigned char*>(result.data())));
    return result;
}
} // namespace Text
} // namespace Velmora
