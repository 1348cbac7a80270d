#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "platform/uikit/OpenURL.h"

namespace kiln
{
namespace
{

class OpenURLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::uikit::setURLOpener([this](std::string_view url)
                                      {
                                          opened.emplace_back(url);
                                          return true;
                                      });
    }
    void TearDown() override { platform::uikit::setURLOpener(nullptr); }

    Application application;
    std::vector<std::string> opened;
};

TEST_F(OpenURLTest, OnlyHttpAndHttpsLinksAreOpened)
{
    struct Case
    {
        const char* url;
        bool opens;
    };
    for (const Case& c : {Case{"https://example.test/path?q=1", true}, Case{"HTTP://example.test", true},
                          Case{"https://a.test/;$(reboot)", true}, Case{"http://", false}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{"mailto:a@b.test", false}, Case{"", false},
                          Case{"https://a.test/ --help", false}, Case{"https://a.test/\nnext", false},
                          Case{"ftp://a.test", false}, Case{" https://a.test", false}})
        EXPECT_EQ(Application::isOpenableURL(c.url), c.opens) << c.url;
}

TEST_F(OpenURLTest, OpensTheUrlAsItIsAndRefusesOthersWithAReason)
{
    ScopedLogCapture capture;
    EXPECT_TRUE(application.openURL("https://a.test/;$(reboot)"));
    EXPECT_FALSE(application.openURL("file:///etc/passwd"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://a.test/;$(reboot)"}) << "one argument, never a shell line";
    EXPECT_TRUE(capture.contains("APP: only http and https links are opened, 'file:///etc/passwd' refused"));

    platform::uikit::setURLOpener([](std::string_view) { return false; });
    EXPECT_FALSE(application.openURL("https://a.test/"));
    EXPECT_TRUE(capture.contains("APP: the system could not open 'https://a.test/'"));
}

} // namespace
} // namespace kiln
