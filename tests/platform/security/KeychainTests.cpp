#include "platform/security/Keychain.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

namespace
{

struct KeychainFixture : ::testing::Test
{
    std::string path = (std::filesystem::temp_directory_path() /
                        ("keychain-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .string();
    KeychainFixture()
    {
        std::remove(path.c_str());
        platform::security::setKeychainPath(path);
    }
    ~KeychainFixture() override
    {
        platform::security::setKeychainPath("");
        std::remove(path.c_str());
    }
};

TEST_F(KeychainFixture, ItemsAreAddedOnceUpdatedAndKeptPrivately)
{
    using platform::security::Status;
    std::string data;
    EXPECT_EQ(platform::security::copyItem("app", "key", data), Status::itemNotFound);
    EXPECT_EQ(platform::security::updateItem("app", "key", "x"), Status::itemNotFound);
    EXPECT_EQ(platform::security::addItem("app", "key", "first value"), Status::success);
    EXPECT_EQ(platform::security::addItem("app", "key", "second"), Status::duplicateItem);
    EXPECT_EQ(platform::security::addItem("other", "key", std::string("\0\n ", 3)), Status::success);
    ASSERT_EQ(platform::security::copyItem("app", "key", data), Status::success);
    EXPECT_EQ(data, "first value");
    EXPECT_EQ(platform::security::updateItem("app", "key", ""), Status::success);
    ASSERT_EQ(platform::security::copyItem("app", "key", data), Status::success);
    EXPECT_EQ(data, "");
    ASSERT_EQ(platform::security::copyItem("other", "key", data), Status::success);
    EXPECT_EQ(data, std::string("\0\n ", 3));

    struct stat info = {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Items are stored hex-encoded, one a line, so any bytes fit.
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("first value"), std::string::npos);
}

TEST_F(KeychainFixture, ADamagedLineIsSkipped)
{
    {
        std::ofstream out(path);
        out << "zz 6b6579 7878\n6170 6b6579 7979\n";
    }
    std::string data;
    EXPECT_EQ(platform::security::copyItem("ap", "key", data), platform::security::Status::success);
    EXPECT_EQ(data, "yy");
}

} // namespace

// A bundle without an identifier keeps its items under an empty service: they are found again.
TEST_F(KeychainFixture, EmptyServicesAndAccountsAreFoundAgain)
{
    using platform::security::Status;
    EXPECT_EQ(platform::security::addItem("", "key", "one"), Status::success);
    EXPECT_EQ(platform::security::addItem("app", "", "two"), Status::success);
    EXPECT_EQ(platform::security::addItem("", "", "three"), Status::success);
    for (const auto& [service, account, expected] :
         {std::tuple{"", "key", "one"}, std::tuple{"app", "", "two"}, std::tuple{"", "", "three"}})
    {
        std::string data;
        ASSERT_EQ(platform::security::copyItem(service, account, data), Status::success)
            << service << account;
        EXPECT_EQ(data, expected);
    }
    EXPECT_EQ(platform::security::addItem("", "key", "again"), Status::duplicateItem);
}
