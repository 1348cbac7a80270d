/*
 * Answers with the explicitly set list if there is one, else builds a list from the environment at
 * each call. Both routes give at least one language, since an empty result becomes "en".
 */
#include "platform/foundation/PreferredLanguages.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform::foundation
{
namespace
{
// Guards gOverride, which is copied out under the lock; the environment is read after it is
// released.
std::mutex gMutex;
// Absent means the environment decides; present but empty means "en".
std::optional<std::vector<std::string>> gOverride;

// "ru_RU.UTF-8@euro" -> "ru-RU"; "C" and "POSIX" -> "".
std::string toLanguageTag(std::string_view locale)
{
    const std::size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos)
        locale = locale.substr(0, cut);
    if (locale == "C" || locale == "POSIX")
        return std::string();
    std::string tag(locale);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

// A repeated tag keeps its first, more preferred place, and empty tags are dropped.
void addUnique(std::vector<std::string>& out, std::string tag)
{
    if (!tag.empty() && std::find(out.begin(), out.end(), tag) == out.end())
        out.push_back(std::move(tag));
}
} // namespace

std::vector<std::string> languagesFromEnvironment(const char* languageVariable, const char* langVariable)
{
    std::vector<std::string> out;
    if (languageVariable != nullptr)
    {
        std::string_view list(languageVariable);
        while (!list.empty())
        {
            const std::size_t colon = list.find(':');
            // With no colon left, this takes the rest. "ru_RU:en" with LANG "ru_RU.UTF-8" gives
            // "ru-RU", "en"; the empty entry in "ru::en" adds nothing.
            addUnique(out, toLanguageTag(list.substr(0, colon)));
            if (colon == std::string_view::npos)
                break;
            list.remove_prefix(colon + 1);
        }
    }
    if (langVariable != nullptr)
        addUnique(out, toLanguageTag(langVariable));
    if (out.empty())
        out.emplace_back("en");
    return out;
}

std::vector<std::string> preferredLanguages()
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gOverride)
            return gOverride->empty() ? std::vector<std::string>{"en"} : *gOverride;
    }
    return languagesFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LANG"));
}

void setPreferredLanguages(std::vector<std::string> languages)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gOverride = std::move(languages);
}

void resetPreferredLanguages()
{
    std::lock_guard<std::mutex> lock(gMutex);
    gOverride.reset();
}

} // namespace platform::foundation
