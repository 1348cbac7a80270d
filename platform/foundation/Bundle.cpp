/*
 * Keeps three process-wide values behind accessor functions: the main bundle, the path of its
 * property list and an optional locale override. Getters return copies, so a caller's result is
 * unaffected by a later set. Loading builds a complete bundle aside and swaps it in at the end,
 * while the current locale is worked out afresh at each call unless an override is set. No lock
 * guards these values, so callers must not change them while another thread reads.
 */
#include "platform/foundation/Bundle.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace platform::foundation
{
namespace
{
// Allocated once and not deleted, so code that runs during static destruction can still read it.
BundleInfo& bundleStorage()
{
    static BundleInfo* bundle = new BundleInfo(); // program lifetime
    return *bundle;
}

std::string& infoPathStorage()
{
    static std::string* path = new std::string(); // program lifetime
    return *path;
}

// An empty optional means the environment decides. An override with empty codes still counts as
// set.
std::optional<LocaleInfo>& localeOverride()
{
    static std::optional<LocaleInfo>* locale = new std::optional<LocaleInfo>();
    return *locale;
}

// Compares ranges instead of calling isalpha, whose answer depends on the C locale.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "ru_RU.UTF-8@euro" gives "ru" and "RU"; "C", "POSIX" and malformed names give nothing.
std::optional<LocaleInfo> parseLocale(const char* name)
{
    if (name == nullptr)
        return std::nullopt;
    std::string_view text(name);
    const std::size_t cut = text.find_first_of(".@");
    if (cut != std::string_view::npos)
        text = text.substr(0, cut);
    if (text.empty() || text == "C" || text == "POSIX")
        return std::nullopt;
    const std::size_t separator = text.find_first_of("_-");
    // Without a separator the count is npos, so the whole text is the language: "ru" gives "ru".
    const std::string_view language = text.substr(0, separator);
    if (language.size() < 2 || language.size() > 3)
        return std::nullopt;
    for (char c : language)
        if (!isAsciiLetter(c))
            return std::nullopt;
    LocaleInfo locale;
    locale.languageCode = std::string(language);
    if (separator != std::string_view::npos)
    {
        const std::string_view country = text.substr(separator + 1);
        // A country that is not exactly two letters is dropped but the language stays: "zh_Hans"
        // gives "zh" and no country.
        bool letters = country.size() == 2;
        for (char c : country)
            letters = letters && isAsciiLetter(c);
        if (letters)
            locale.countryCode = std::string(country);
    }
    return locale;
}
} // namespace

BundleInfo mainBundle()
{
    return bundleStorage();
}

void setMainBundle(BundleInfo bundle)
{
    // The path reported by mainBundleInfoPath does not change here; loadMainBundle sets it.
    bundleStorage() = std::move(bundle);
}

std::string mainBundleInfoValue(const std::string& key)
{
    const auto& info = bundleStorage().info;
    const auto found = info.find(key);
    return found == info.end() ? std::string() : found->second;
}

std::optional<std::string> mainBundleObjectForInfoDictionaryKey(const std::string& key)
{
    const auto& info = bundleStorage().info;
    const auto found = info.find(key);
    if (found == info.end())
        return std::nullopt;
    return found->second;
}

bool loadMainBundle(const std::string& infoPlistPath, std::string* error)
{
    const auto fail = [&](std::string why)
    {
        if (error != nullptr)
            *error = infoPlistPath + ": " + why;
        return false;
    };
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(infoPlistPath.c_str());
    if (!parsed)
        return fail(parsed.description());
    const pugi::xml_node root = document.child("plist").first_child();
    // A missing plist element gives a null node with an empty name, so that case ends here too.
    if (std::string_view(root.name()) != "dict")
        return fail("the root is no dictionary");
    BundleInfo bundle;
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key"))
    {
        // The value is the element right after its key; other kinds are passed over, and a
        // repeated key keeps its last value.
        const pugi::xml_node value = key.next_sibling();
        const std::string_view kind = value.name();
        if (kind == "string" || kind == "integer" || kind == "real")
            bundle.info[key.child_value()] = value.child_value();
        else if (kind == "true" || kind == "false")
            bundle.info[key.child_value()] = std::string(kind);
    }
    const auto identifier = bundle.info.find("CFBundleIdentifier");
    if (identifier != bundle.info.end())
        bundle.identifier = identifier->second;
    // Stored after the last check, so each failing return above leaves both the bundle and the
    // path untouched.
    bundleStorage() = std::move(bundle);
    infoPathStorage() = infoPlistPath;
    return true;
}

std::string mainBundleInfoPath()
{
    return infoPathStorage();
}

LocaleInfo localeFromEnvironment(const char* lcAll, const char* lang)
{
    // A name that parses to nothing falls through: "C" with LANG "ru_RU.UTF-8" gives "ru" and
    // "RU".
    if (auto locale = parseLocale(lcAll))
        return *locale;
    if (auto locale = parseLocale(lang))
        return *locale;
    return {};
}

LocaleInfo currentLocale()
{
    if (localeOverride())
        return *localeOverride();
    return localeFromEnvironment(std::getenv("LC_ALL"), std::getenv("LANG"));
}

void setCurrentLocale(LocaleInfo locale)
{
    localeOverride() = std::move(locale);
}

void resetCurrentLocale()
{
    localeOverride().reset();
}

} // namespace platform::foundation
