// The support link: the four lines of the body, what the encoding keeps and what it escapes, the
// addresses that are never opened, and a failed opening handed on with the address to write to.
#include "game/SettingsDialog/Support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"

namespace Velmora::SettingsDialog
{
namespace
{

// These tests drive Support through three injected callbacks instead of a real browser or mail
// program: one supplies a fixed device, one records each link to open with its completion, and one
// records the address of an opening that failed. The app version in the link body comes from the
// process-wide main bundle, which the fixture replaces before a test and puts back afterwards.
// Completions are held, not answered, so a test chooses when and how an opening ends.
// EncodeQueryValue and SupportAddress are also checked directly, and CurrentDevice is read from
// the running system.
class SupportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old bundle has to be read before it is replaced; otherwise TearDown would restore
        // the test's own values and later tests in the process would see version 1.4.2.
        saved = platform::foundation::mainBundle();
        platform::foundation::setMainBundle(
            {"app.velmora", {{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "57"}}});
    }
    void TearDown() override { platform::foundation::setMainBundle(saved); }

    Support Make(std::string url, std::string deviceId = "ab-12")
    {
        // The last two callbacks write into the fixture through this, so a Support made here must
        // not be used after the test has ended. The device identifier is copied into its callback.
        return Support(
            std::move(url),
            [deviceId] {
                return DeviceInfo{"x86_64", "Linux", "6.1.0", deviceId};
            },
            [this](const std::string& link, std::function<void(bool)> done)
            {
                opened.push_back(link);
                outcomes.push_back(std::move(done));
            },
            [this](const std::string& address) { unopened.push_back(address); });
    }

    platform::foundation::BundleInfo saved;
    std::vector<std::string> opened;
    // The openings' completions, for the test to answer.
    std::vector<std::function<void(bool)>> outcomes;
    std::vector<std::string> unopened;
};

TEST_F(SupportTest, TheBodyHasFourLinesAndKeepsOnlyTheHostCharactersUnencoded)
{
    const Support support = Make("mailto:help@velmora.app");
    // Spaces become %20 and each line ends in %0A, the last one included, while the parentheses
    // round build 57 stay as they are.
    EXPECT_EQ(support.ComposeBody(), "Version:%201.4.2%20(57)%0ADevice:%20x86_64%0AOS:%20Linux%206.1.0%0A"
                                     "DeviceId:%20ab-12%0A");
    support.Open();
    support.Open();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "mailto:help@velmora.app?body=" + support.ComposeBody());
    EXPECT_EQ(opened[0], opened[1]);
}

TEST_F(SupportTest, CharactersThatSplitAQueryAndNonAsciiBytesAreEscaped)
{
    const struct
    {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a&b=c+d;e#f%g", "a%26b%3Dc%2Bd%3Be%23f%25g"},
        {"-._~!$'()*,:[]", "-._~!$'()*,:[]"},
        {"\xC3\xBC/?@", "%C3%BC%2F%3F%40"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeQueryValue(c.text), c.encoded) << c.text;
    // A device identifier cannot add a field of its own to the link.
    Make("https://velmora.app/support", "x&subject=hi").Open();
    // ASSERT stops the test here, because the next line would index an empty vector if nothing had
    // been opened.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].find("&subject"), std::string::npos);
}

TEST_F(SupportTest, OnlyMailAndWebAddressesAreOpened)
{
    const struct
    {
        const char* url;
        bool opens;
    } cases[] = {
        {"mailto:help@velmora.app", true}, {"HTTPS://velmora.app", true},
        {"http://velmora.app", true},      {"", false},
        {"help@velmora.app", false},       {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},    {"--help", false},
    };
    for (const auto& c : cases)
    {
        // The fixture is shared by the rows, so the links of the row before must go for the size
        // to be 0 or 1.
        opened.clear();
        Make(c.url).Open();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST_F(SupportTest, OnlyAFailedOpeningIsHandedOnWhenItsOutcomeComes)
{
    const Support support = Make("mailto:help@velmora.app");
    support.Open();
    support.Open();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(unopened.empty()) << "nothing before the outcome";
    outcomes[0](true);
    EXPECT_TRUE(unopened.empty());
    // The two openings are answered separately, so the single entry below can come only from the
    // second one.
    outcomes[1](false);
    EXPECT_EQ(unopened, std::vector<std::string>{"mailto:help@velmora.app"});
}

TEST_F(SupportTest, TheAddressToWriteToHasNoSchemeOfMailAndNoQuery)
{
    const struct
    {
        const char* url;
        const char* address;
    } cases[] = {
        {"mailto:help@velmora.app", "help@velmora.app"},
        {"MAILTO:help@velmora.app?subject=Hi", "help@velmora.app"},
        {"https://velmora.app/support?from=app", "https://velmora.app/support"},
        {"http://velmora.app", "http://velmora.app"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SupportAddress(c.url), c.address) << c.url;
}

TEST_F(SupportTest, TheCurrentDeviceComesFromTheKernel)
{
    // The values depend on the machine, so apart from the system name they are checked just for
    // not being empty.
    const DeviceInfo device = Support::CurrentDevice();
    EXPECT_FALSE(device.model.empty());
    EXPECT_EQ(device.systemName, "Linux");
    EXPECT_FALSE(device.systemVersion.empty());
}

} // namespace
} // namespace Velmora::SettingsDialog
