#include "platform/uikit/UIApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/Log.h"

namespace platform::uikit
{
namespace
{

using ::testing::ElementsAre;

TEST(UIApplicationTest, OnlyURLsReachTheOpener)
{
    std::vector<std::string> opened;
    std::vector<std::string> logged;
    setURLOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    setLogHandler([&](std::string_view line) { logged.emplace_back(line); });

    struct Case
    {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/a?b=c", true},
        {"itms-apps://apps.example/app/id1", true},
        {"mailto:someone@example.org", true},
        {"", false},
        {"example.org", false},
        {"--help", false},
        {"-x:y", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"https:", false},
        {"ht tp://a", false},
        {"https://example.org/$(reboot)", true}, // one argument, no shell: harmless text
    };
    for (const Case& c : cases)
        EXPECT_EQ(openURL(c.text), c.accepted) << c.text;

    EXPECT_THAT(opened, ElementsAre("https://example.org/a?b=c", "itms-apps://apps.example/app/id1",
                                    "mailto:someone@example.org", "https://example.org/$(reboot)"));
    EXPECT_EQ(logged.size(), 8u);
    EXPECT_EQ(logged.front(), "UIKIT: openURL refused: not a URL");
    setURLOpener(nullptr);
    setLogHandler(nullptr);
}

TEST(UIApplicationTest, TheOpenersAnswerIsReturned)
{
    setURLOpener([](const std::string&) { return false; });
    EXPECT_FALSE(openURL("https://example.org"));
    setURLOpener(nullptr);
}

} // namespace
} // namespace platform::uikit
