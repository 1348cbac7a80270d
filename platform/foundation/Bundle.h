#pragma once

#include <map>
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
