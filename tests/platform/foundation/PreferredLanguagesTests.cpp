#include "platform/foundation/PreferredLanguages.h"

#include <gtest/gtest.h>

namespace platform::foundation
{
namespace
{

using Languages = std::vector<std::string>;

TEST(PreferredLanguages, FromEnvironmentVariables)
{
    const struct
    {
        const char* language;
        const char* lang;
        Languages expected;
    } cases[] = {
        {nullptr, nullptr, {"en"}},
        {nullptr, "ru_RU.UTF-8", {"ru-RU"}},
        {"", "de_DE@euro", {"de-DE"}},
        {"fr:en_GB", "ru_RU.UTF-8", {"fr", "en-GB", "ru-RU"}},
        {"pt_BR::pt", "pt_BR", {"pt-BR", "pt"}},
        {nullptr, "C", {"en"}},
        {"POSIX", "C.UTF-8", {"en"}},
        {"zh_TW:", nullptr, {"zh-TW"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languagesFromEnvironment(c.language, c.lang), c.expected)
            << (c.language ? c.language : "(unset)") << " / " << (c.lang ? c.lang : "(unset)");
}

TEST(PreferredLanguages, SetListHoldsUntilReset)
{
    setPreferredLanguages({"ja-JP", "en"});
    EXPECT_EQ(preferredLanguages(), (Languages{"ja-JP", "en"}));
    setPreferredLanguages({});
    EXPECT_EQ(preferredLanguages(), Languages{"en"});

    resetPreferredLanguages();
    ::setenv("LANGUAGE", "nl", 1);
    ::setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(preferredLanguages(), (Languages{"nl", "it-IT"}));
    ::unsetenv("LANGUAGE");
    ::unsetenv("LANG");
    EXPECT_EQ(preferredLanguages(), Languages{"en"});
}

} // namespace
} // namespace platform::foundation
