#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PreferredLocalizations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace platform::foundation;

TEST(PreferredLocalizations, FirstMatchingPreferenceDecides)
{
    using List = std::vector<std::string>;
    struct Case
    {
        List offered;
        List preferences;
        List expected;
    };
    const Case cases[] = {
        {{"en", "ru"}, {"ru-RU", "en"}, {"ru"}},
        {{"en", "ru"}, {"de-DE", "fr"}, {}},
        {{"en", "ru"}, {"de", "EN_us"}, {"en"}},
        {{"pt", "pt-BR"}, {"pt_br"}, {"pt-BR"}}, // the exact tag before the language alone
        {{"zh-Hans", "en"}, {"zh-CN"}, {"zh-Hans"}},
        {{"en"}, {"", "en"}, {"en"}},
        {{}, {"en"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preferredLocalizations(c.offered, c.preferences), c.expected);
}

TEST(Locale, EnvironmentGivesLanguageAndCountry)
{
    struct Case
    {
        const char* lcAll;
        const char* lang;
        const char* language;
        const char* country;
    };
    const Case cases[] = {
        {nullptr, "ru_RU.UTF-8", "ru", "RU"}, {"de_AT@euro", "ru_RU.UTF-8", "de", "AT"},
        {"C", "en_GB.UTF-8", "en", "GB"},     {nullptr, "fr", "fr", ""},
        {"POSIX", nullptr, "", ""},           {nullptr, "x", "", ""},
        {nullptr, "en_Latn", "en", ""},       {nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases)
    {
        const LocaleInfo locale = localeFromEnvironment(c.lcAll, c.lang);
        EXPECT_EQ(locale.languageCode, c.language) << (c.lang ? c.lang : "null");
        EXPECT_EQ(locale.countryCode, c.country) << (c.lang ? c.lang : "null");
    }
    setCurrentLocale({"ja", "JP"});
    EXPECT_EQ(currentLocale().languageCode, "ja");
    resetCurrentLocale();
}

TEST(Bundle, MissingValuesReadEmpty)
{
    setMainBundle({});
    EXPECT_EQ(mainBundle().identifier, "");
    EXPECT_EQ(mainBundleInfoValue("CFBundleShortVersionString"), "");
    setMainBundle({"com.example.game", {{"CFBundleShortVersionString", "1.4.2"}}});
    EXPECT_EQ(mainBundle().identifier, "com.example.game");
    EXPECT_EQ(mainBundleInfoValue("CFBundleShortVersionString"), "1.4.2");
    setMainBundle({});
}

TEST(Bundle, TheInformationDictionaryIsReadFromTheBundlesPropertyList)
{
    const std::string fixtures = VELMORA_FIXTURES_DIR;
    setMainBundle({});
    ASSERT_TRUE(loadMainBundle(fixtures + "/Info.plist"));
    EXPECT_EQ(mainBundle().identifier, "test.velmora");
    EXPECT_EQ(mainBundleInfoPath(), fixtures + "/Info.plist");
    EXPECT_EQ(mainBundleInfoValue("CFBundleShortVersionString"), "1.4.2");
    EXPECT_EQ(mainBundleInfoValue("CFBundleVersion"), "57");
    EXPECT_EQ(mainBundleInfoValue("Ratio"), "0.25");
    EXPECT_EQ(mainBundleInfoValue("Enabled"), "true");
    EXPECT_EQ(mainBundleInfoValue("Disabled"), "false");
    EXPECT_EQ(mainBundleObjectForInfoDictionaryKey("EmptyKey"), std::optional<std::string>(""));
    EXPECT_EQ(mainBundleObjectForInfoDictionaryKey("AmplitudeApiKey"), std::nullopt);
    EXPECT_EQ(mainBundleObjectForInfoDictionaryKey("Products"), std::nullopt);
    EXPECT_EQ(mainBundleObjectForInfoDictionaryKey("Coins1"), std::nullopt);
    EXPECT_EQ(mainBundleObjectForInfoDictionaryKey("Links"), std::nullopt);

    // A file that cannot be read leaves the bundle as it was.
    for (const char* broken : {"/ArrayRoot.plist", "/Truncated.plist", "/Missing.plist"})
    {
        std::string error;
        EXPECT_FALSE(loadMainBundle(fixtures + broken, &error)) << broken;
        EXPECT_NE(error.find(broken), std::string::npos) << error;
        EXPECT_EQ(mainBundle().identifier, "test.velmora");
    }
    setMainBundle({});
}

TEST(NotificationCenter, ObserversRemovedDuringAPostAreNotCalled)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    std::vector<std::string> calls;
    int first = 0;
    int second = 0;
    int third = 0;
    center.addObserver(&first, "Ping",
                       [&]
                       {
                           calls.push_back("first");
                           center.removeObserver(&second);
                       });
    center.addObserver(&second, "Ping", [&] { calls.push_back("second"); });
    center.addObserver(&third, "Ping", [&] { calls.push_back("third"); });
    center.addObserver(&third, "Other", [&] { calls.push_back("other"); });
    center.postNotification("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(center.observerCount("Ping"), 2u);
    center.removeObserver(&first);
    center.removeObserver(&third);
    EXPECT_EQ(center.observerCount("Ping"), 0u);
    EXPECT_EQ(center.observerCount("Other"), 0u);
    center.postNotification("Ping");
    EXPECT_EQ(calls.size(), 2u);
}
} // namespace
