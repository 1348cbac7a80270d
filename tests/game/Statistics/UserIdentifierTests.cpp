/*
 * Checks that an identifier, once obtained, stays the same for an installation. The keychain
 * provider is given a fallback that counts its calls, and the keychain itself is redirected to a
 * temporary file, so a test can see whether an answer came from storage or from the fallback. The
 * fixture has to set the keychain path and the main bundle before a provider is used. The last
 * test covers the provider that makes its own identifier and needs neither.
 */
#include "game/Statistics/UserIdentifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/security/Keychain.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace Velmora::Statistics
{
namespace
{

// Holds a reference to the fixture's counter, because the object itself is moved into the provider
// under test and can no longer be reached from the test.
class CountingProvider : public IUserIdentifierProvider
{
public:
    CountingProvider(std::string value, int& calls) : value_(std::move(value)), calls_(calls) {}
    std::string GetUserIdentifier() override
    {
        ++calls_;
        return value_;
    }

private:
    std::string value_;
    int& calls_;
};

struct UserIdentifierFixture : ::testing::Test
{
    // The process id keeps test processes that run at the same time from sharing one keychain
    // file.
    std::string path =
        (std::filesystem::temp_directory_path() / ("identifier-" + std::to_string(::getpid()))).string();
    int calls = 0;
    UserIdentifierFixture()
    {
        // A file left by an earlier process with the same id would otherwise supply a stored
        // identifier.
        std::remove(path.c_str());
        platform::security::setKeychainPath(path);
        // The tests below read and write keychain items under this same bundle name, so the two
        // must match.
        platform::foundation::setMainBundle({"com.example.game", {}});
    }
    ~UserIdentifierFixture() override
    {
        platform::security::setKeychainPath("");
        std::remove(path.c_str());
    }
    // Providers differ in their fallback value but share one counter, so calls is the total over
    // all of them.
    iOS::KeychainStorageUserIdentifierProvider Make(std::string fallback)
    {
        return iOS::KeychainStorageUserIdentifierProvider(
            kUserIdentifierKeyName, std::make_unique<CountingProvider>(fallback, calls));
    }
};

TEST_F(UserIdentifierFixture, TheFallbackIsAskedOncePerInstallation)
{
    auto first = Make("device-A");
    EXPECT_EQ(first.GetUserIdentifier(), "device-A");
    EXPECT_EQ(first.GetUserIdentifier(), "device-A");
    // A different fallback stands in for a later launch: getting device-A back proves that the
    // answer was read from the keychain.
    auto second = Make("device-B");
    EXPECT_EQ(second.GetUserIdentifier(), "device-A");
    EXPECT_EQ(calls, 1);
}

TEST_F(UserIdentifierFixture, AnEmptyOrUnreadableItemIsReplacedInPlace)
{
    // The second and third values are not valid UTF-8, so they cannot be used as text.
    for (const std::string& stored : {std::string(), std::string("\xC3\x28"), std::string("\xE0\x80\x80")})
    {
        std::string existing;
        // The first pass finds no item and adds one. Later passes find the "fresh" left by the
        // pass before and have to update it.
        if (platform::security::copyItem("com.example.game", kUserIdentifierKeyName, existing) ==
            platform::security::Status::success)
            ASSERT_EQ(platform::security::updateItem("com.example.game", kUserIdentifierKeyName, stored),
                      platform::security::Status::success);
        else
            ASSERT_EQ(platform::security::addItem("com.example.game", kUserIdentifierKeyName, stored),
                      platform::security::Status::success);
        auto provider = Make("fresh");
        EXPECT_EQ(provider.GetUserIdentifier(), "fresh");
        std::string data;
        ASSERT_EQ(platform::security::copyItem("com.example.game", kUserIdentifierKeyName, data),
                  platform::security::Status::success);
        // Reads the item directly, to show that the replacement was stored and not merely
        // returned.
        EXPECT_EQ(data, "fresh");
    }
}

TEST(OpenUDIDProviderTest, MakesOneIdentifierAndKeepsIt)
{
    iOS::OpenUDIDUserIdentifierProvider provider;
    const std::string identifier = provider.GetUserIdentifier();
    EXPECT_EQ(identifier.size(), 40u);
    EXPECT_EQ(provider.GetUserIdentifier(), identifier);
    // A new provider makes a different identifier, so it is the object that remembers it. Keeping
    // it between launches takes a storing provider around this one.
    EXPECT_NE(iOS::OpenUDIDUserIdentifierProvider().GetUserIdentifier(), identifier);
}

} // namespace
} // namespace Velmora::Statistics
