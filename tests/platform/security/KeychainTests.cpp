#include "platform/security/Keychain.h"

#include "platform/filesystem/RecordFile.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/filesystem/DamagedVariants.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using platform::security::Status;

struct KeychainFixture : ::testing::Test
{
    std::vector<std::string> logged;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("keychain-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .string();
    KeychainFixture()
    {
        std::remove(path.c_str());
        platform::security::setKeychainPath(path);
        platform::security::setLogHandler([this](std::string_view line) { logged.emplace_back(line); });
    }
    ~KeychainFixture() override
    {
        platform::security::setLogHandler({});
        platform::security::setKeychainPath("");
        std::remove(path.c_str());
    }
};

struct Item
{
    std::string service;
    std::string account;
    std::string data;
};

// The installation's identifier among other items, one of them with bytes a line could not hold.
const std::vector<Item> kItems = {
    {"com.example.game", "DruqUserStatisticsUniqueIdentifier", "3F9A0C11-D2E8-4B7A-9C5E-6F1A2B3C4D5E"},
    {"com.example.game", "other", std::string("\0\n \r\t", 5)},
    {"", "", "last"},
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

// Every whole item of a damaged keychain is read, never a changed one; the damaged bytes are kept beside
// it as they were, what was skipped is said once, and the file is written again with the items read.
TEST_F(KeychainFixture, ADamagedFileLosesNothingSilently)
{
    for (const Item& item : kItems)
        ASSERT_EQ(platform::security::addItem(item.service, item.account, item.data), Status::success);
    const std::string written = kiln::testing::TempFolder::read(path);
    // Items are written sorted by service and account: the line of each (after the header).
    const std::vector<std::size_t> lineOf = {2, 3, 1};
    ASSERT_EQ(written.substr(0, 11), "keychain 2\n");

    platform::filesystem::testing::ForEachDamagedFile(
        written, "Keychain",
        [&](const platform::filesystem::testing::DamagedVariant& variant, const std::string& file)
        {
            platform::security::setKeychainPath(file);
            logged.clear();
            for (int pass = 0; pass < 2; ++pass) // the second reads the file written again
                for (std::size_t i = 0; i < kItems.size(); ++i)
                {
                    std::string data;
                    const Status status =
                        platform::security::copyItem(kItems[i].service, kItems[i].account, data);
                    if (variant.touched.count(lineOf[i]) == 0)
                    {
                        ASSERT_EQ(status, Status::success) << "item " << i << ", pass " << pass;
                        EXPECT_EQ(data, kItems[i].data) << "item " << i;
                    }
                    else
                        EXPECT_EQ(status, Status::itemNotFound) << "item " << i << ", pass " << pass;
                }
            if (!platform::filesystem::testing::SaidAndKept(variant, written, logged, "KEYCHAIN: ", file))
                return;
            const platform::filesystem::RecordsRead again =
                platform::filesystem::readRecords(kiln::testing::TempFolder::read(file),
                                                  platform::filesystem::RecordFormat{"keychain 2", "", true});
            EXPECT_TRUE(again.problems.empty()) << "written again whole";
            EXPECT_EQ(again.records.size(),
                      kItems.size() -
                          (variant.touched.count(1) + variant.touched.count(2) + variant.touched.count(3)));
        });
}

// Files written before the header and the end line: every item is read as it stands, nothing is said or
// copied, and the next write gives the current form.
TEST_F(KeychainFixture, FilesOfTheEarlierFormReadAsTheyAre)
{
    // "ap" / "key" holds "yy"; "app" / "key" holds nothing.
    std::ofstream(path) << "6170 6b6579 7979\n617070 6b6579 \n";
    std::string data;
    ASSERT_EQ(platform::security::copyItem("ap", "key", data), Status::success);
    EXPECT_EQ(data, "yy");
    ASSERT_EQ(platform::security::copyItem("app", "key", data), Status::success);
    EXPECT_EQ(data, "");
    EXPECT_TRUE(logged.empty());
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged.1"));
    EXPECT_EQ(platform::security::updateItem("app", "key", "z"), Status::success);
    EXPECT_EQ(kiln::testing::TempFolder::read(path),
              platform::filesystem::writeRecords(platform::filesystem::RecordFormat{"keychain 2", "", true},
                                                 {"6170 6b6579 7979", "617070 6b6579 7a"}));

    // Its writer ended every line and always wrote the data field: anything else was cut.
    for (const char* cut : {"6170 6b6579 7979\n617070 6b6579 7a", "6170 6b6579 7979\n617070 6b6579\n"})
    {
        SCOPED_TRACE(cut);
        std::filesystem::remove(path + ".damaged.1");
        std::ofstream(path) << cut;
        logged.clear();
        EXPECT_EQ(platform::security::copyItem("app", "key", data), Status::itemNotFound);
        ASSERT_EQ(platform::security::copyItem("ap", "key", data), Status::success);
        EXPECT_EQ(data, "yy");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("line 2: "), std::string::npos) << logged[0];
        EXPECT_EQ(kiln::testing::TempFolder::read(path + ".damaged.1"), cut);
    }
}

// A file that cannot be read is never replaced: its items may be there.
TEST_F(KeychainFixture, SomethingThatCannotBeReadIsLeftInPlace)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string data;
    EXPECT_EQ(platform::security::copyItem("app", "key", data), Status::itemNotFound);
    EXPECT_EQ(platform::security::addItem("app", "key", "x"), Status::ioError);
    EXPECT_EQ(platform::security::updateItem("app", "key", "x"), Status::ioError);
    struct stat info = {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("is not read"), std::string::npos) << logged[0];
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
