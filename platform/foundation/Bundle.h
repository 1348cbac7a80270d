#pragma once

#include <map>
#include <optional>
#include <string>

// The main bundle and the current locale as the application reads them. On this platform the
// application shell (or a test) sets them; unset values read as empty texts.
namespace platform::foundation
{

struct BundleInfo
{
    std::string identifier;
    std::map<std::string, std::string> info; // info dictionary, e.g. "CFBundleShortVersionString"
};

BundleInfo mainBundle();
void setMainBundle(BundleInfo bundle);

// The value of an info dictionary key of the main bundle; empty when missing.
std::string mainBundleInfoValue(const std::string& key);
// The same, absent when missing.
std::optional<std::string> mainBundleObjectForInfoDictionaryKey(const std::string& key);

// Makes the bundle's information dictionary, an XML property list ("Info.plist"), the main bundle: its
// "CFBundleIdentifier" is the identifier, and every top-level string, integer, real and boolean ("true",
// "false") value is an info value under its key; dictionaries and arrays are left to their readers, who
// find the file through mainBundleInfoPath. False, with why in `error`, when the file cannot be read or
// its root is no dictionary; the main bundle stays as it was then.
[[nodiscard]] bool loadMainBundle(const std::string& infoPlistPath, std::string* error = nullptr);
// The file loadMainBundle read; empty before.
std::string mainBundleInfoPath();

struct LocaleInfo
{
    std::string languageCode; // "ru"
    std::string countryCode;  // "RU"
};

// The current locale: as set, else from LC_ALL, then LANG ("ru_RU.UTF-8" gives "ru" and "RU").
LocaleInfo currentLocale();
void setCurrentLocale(LocaleInfo locale);
void resetCurrentLocale();
LocaleInfo localeFromEnvironment(const char* lcAll, const char* lang);

} // namespace platform::foundation
