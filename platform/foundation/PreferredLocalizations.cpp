/*
 * Tries the preferences in order, with three passes over the offered codes for each, and returns
 * at the first match, so the result holds at most one code.
 */
#include "platform/foundation/PreferredLocalizations.h"

#include <string_view>

namespace platform::foundation
{
namespace
{
std::string normalise(std::string_view tag)
{
    std::string out;
    out.reserve(tag.size());
    for (char c : tag)
    {
        if (c == '_')
            c = '-';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        out += c;
    }
    return out;
}

std::string languageOf(const std::string& normalisedTag)
{
    return normalisedTag.substr(0, normalisedTag.find('-'));
}
} // namespace

std::vector<std::string> preferredLocalizations(const std::vector<std::string>& offered,
                                                const std::vector<std::string>& preferences)
{
    for (const std::string& preference : preferences)
    {
        const std::string wanted = normalise(preference);
        if (wanted.empty())
            continue;
        // Tags are compared in normalised form, but the code is returned as the application
        // spelled it.
        for (const std::string& code : offered)
            if (normalise(code) == wanted)
                return {code};
        const std::string language = languageOf(wanted);
        for (const std::string& code : offered)
            if (normalise(code) == language)
                return {code};
        // Last resort, another region of the same language: "pt-BR" accepts an offered "pt-PT",
        // the first such code in the offered order.
        for (const std::string& code : offered)
            if (languageOf(normalise(code)) == language)
                return {code};
    }
    return {};
}

} // namespace platform::foundation
