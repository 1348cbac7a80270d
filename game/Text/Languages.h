#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Velmora
{
namespace Dictionary
{
inline constexpr std::string_view LocalizationFilesPath = "Localization";
} // namespace Dictionary

// The 21 language codes the game offers, in their fixed order; "en" (first) is the fallback.
std::vector<std::string> GetSupportedLanguages();
bool IsSupportedLanguage(std::string_view code);

// The localization files of a language ("Localization/<code>/<name>.json"), sorted by name (bytes
// compared), so that the first definition of a key is the same on every machine; an unsupported code
// lists the English folder.
std::vector<std::string> GetLocalizationFiles(std::string_view code);

struct LanguageFont
{
    std::string Regular;
    std::string Bold;
};

// The font files of every supported language.
extern const std::unordered_map<std::string, LanguageFont> LanguageFonts;
// The language's fonts; English's for a language without its own.
const LanguageFont& FontsOfLanguage(std::string_view language);

// Languages whose texts are never upper-cased.
extern const std::vector<std::string> KeepCaseLanguages;
bool KeepsCase(std::string_view language);
// Languages whose spelling needs their own case rules (Turkish "i" to "İ"); every other language is
// upper-cased with the locale-independent mapping.
extern const std::vector<std::string> OwnCaseLanguages;

namespace Text
{
// Upper-cased unless `keepCase` (the loaded language keeps its case: TextContext::ToUpper).
std::string ToUpper(std::string_view text, bool keepCase);
// Whether the language loaded last keeps its letter case: one process-wide flag, false at start, set by
// every reload of a text context. Main thread only.
bool KeepCase();
void SetKeepCase(bool keepCase);
// The language whose case rules upper-casing follows: one process-wide setting, none at start, set by
// every reload of a text context to the loaded language. Main thread only.
const std::string& CaseLanguage();
void SetCaseLanguage(std::string_view language);
// A text for display: upper-cased unless the loaded language keeps its case.
std::string ToDisplayCase(std::string_view text);
// Full Unicode upper-casing with the rules of CaseLanguage(): a language's own for OwnCaseLanguages, the
// locale-independent mapping for every other; text that is not well-formed UTF-8 comes back unchanged.
std::string UppercaseUtf8(std::string_view text);
// The same with the rules of the given language.
std::string UppercaseUtf8(std::string_view text, std::string_view language);
// At most `limit` characters; a longer text is cut to `limit` characters followed by U+2026. Text that is
// not well-formed UTF-8 comes back unchanged.
std::string ShortenWithEllipsis(std::string_view text, std::size_t limit);
} // namespace Text
} // namespace Velmora
