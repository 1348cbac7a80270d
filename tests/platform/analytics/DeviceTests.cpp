// The device's answers to the analytics clients: the vendor identifier kept once per installation in a
// private file, the system version, the advertising identifier.
#include "platform/analytics/Device.h"

#include "platform/analytics/Clients.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/filesystem/DamagedVariants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using namespace platform::analytics;

// Points the shared device answers at a file in a fresh folder and collects the log lines, so a
// test can check both what was kept and what was said.
class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetDeviceAnswers();
        // Set after the reset, here and wherever a test resets, so that the next question to the
        // device uses the test's file.
        deviceAnswers().vendorIdentifierPath = path;
        setLogHandler([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        // The handler holds this fixture's address, so it has to be replaced before the fixture is
        // destroyed; a later log line would otherwise write into a dead object.
        setLogHandler({});
        resetDeviceAnswers();
    }

    // A new run of the program: the kept file is read again.
    void Restart()
    {
        resetDeviceAnswers();
        deviceAnswers().vendorIdentifierPath = path;
    }

    // Must stay declared before path: members are initialised in order of declaration, and path is
    // built from the folder.
    kiln::testing::TempFolder folder;
    std::string path = folder.path() + "/VendorIdentifier";
    std::vector<std::string> logged;
};

const std::string kIdentifier = "3F9A0C11-D2E8-4B7A-9C5E-6F1A2B3C4D5E";

TEST_F(DeviceTest, TheVendorIdentifierIsMadeOnceAndKeptInAPrivateFile)
{
    const std::string first = identifierForVendor();
    // 32 hexadecimal digits and 4 hyphens in groups of 8-4-4-4-12. The version digit opens the
    // third group, at index 8 + 1 + 4 + 1 = 14.
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first[14], '4') << "a version-4 UUID";
    EXPECT_EQ(identifierForVendor(), first);
    // The mask leaves the permission bits alone; exactly read and write for the owner must remain,
    // with nothing for group or others.
    const auto permissions = std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    EXPECT_EQ(permissions, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Restart();
    EXPECT_EQ(identifierForVendor(), first) << "the same installation";
    EXPECT_EQ(ProductAnalytics::sharedInstance().deviceId(), first) << "the product-analytics device";
}

TEST_F(DeviceTest, ADamagedOrUnwritableFileGivesANewIdentifierThatHoldsForTheRun)
{
    std::ofstream(path) << "not an identifier";
    const std::string made = identifierForVendor();
    EXPECT_EQ(made.size(), 36u);
    Restart();
    EXPECT_EQ(identifierForVendor(), made) << "the damaged file was replaced";

    resetDeviceAnswers();
    // The parent folders do not exist, so the identifier cannot be kept on disk. It must then be
    // held in memory, or the second call would give a different one.
    deviceAnswers().vendorIdentifierPath = folder.path() + "/missing/folder/VendorIdentifier";
    const std::string unkept = identifierForVendor();
    EXPECT_EQ(identifierForVendor(), unkept);
    EXPECT_NE(unkept, made);
}

// A damaged file gives its identifier when its record is whole; otherwise a new one, and only after the
// damaged bytes are kept beside it as they were and what happened is said.
TEST_F(DeviceTest, ADamagedFileLosesNothingSilently)
{
    const std::string written = vendorIdentifierFile(kIdentifier);
    // The header line is 20 bytes long with its newline. The identifier has a line of its own,
    // which lets it survive damage to the header.
    ASSERT_EQ(written.substr(0, 20), "vendor-identifier 2\n");
    platform::filesystem::testing::ForEachDamagedFile(
        written, "VendorIdentifier",
        [&](const platform::filesystem::testing::DamagedVariant& variant, const std::string& file)
        {
            resetDeviceAnswers();
            deviceAnswers().vendorIdentifierPath = file;
            logged.clear();
            const std::string identifier = identifierForVendor();
            // Damage that misses the identifier's line leaves it recoverable, so the same
            // identifier must come back; damage to that line must give another.
            const bool whole = variant.touched.count(1) == 0; // the identifier's line
            if (whole)
                EXPECT_EQ(identifier, kIdentifier);
            else
                EXPECT_NE(identifier, kIdentifier);
            // This return, like the assertion after it, leaves only the lambda: the remaining
            // checks are skipped for this variant and the next variant still runs.
            if (!platform::filesystem::testing::SaidAndKept(variant, written, logged, "ANALYTICS: ", file))
                return;
            ASSERT_FALSE(logged.empty());
            EXPECT_NE(logged[0].find(whole ? "the identifier read is kept" : "a new identifier replaces it"),
                      std::string::npos)
                << logged[0];
            // Reading the file back without problems shows that it was repaired on disk, which is
            // why the next run below has nothing to log.
            const VendorIdentifierRead again =
                readVendorIdentifierFile(kiln::testing::TempFolder::read(file));
            EXPECT_TRUE(again.problems.empty()) << "written again whole";
            EXPECT_EQ(again.identifier, identifier);
            resetDeviceAnswers();
            deviceAnswers().vendorIdentifierPath = file;
            logged.clear();
            EXPECT_EQ(identifierForVendor(), identifier) << "the next run";
            EXPECT_TRUE(logged.empty());
        });
}

// The earlier file held the identifier alone; one with a byte-order mark, white space or CR LF around it
// still gives it, with nothing said or copied.
TEST_F(DeviceTest, TheIdentifierAloneReadsAsItIs)
{
    // Lower case must come back as lower case; the reader does not normalise the letters.
    const std::string lower = "3f9a0c11-d2e8-4b7a-9c5e-6f1a2b3c4d5e";
    const struct
    {
        std::string text;
        std::string identifier;
    } cases[] = {
        {kIdentifier, kIdentifier},
        {lower, lower},
        {"\xEF\xBB\xBF" + kIdentifier, kIdentifier},
        {"  " + kIdentifier + " \n\n", kIdentifier},
        {"\t" + kIdentifier + "\r\n", kIdentifier},
        {"\xEF\xBB\xBF\r\n" + lower + "\r\n", lower},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the identifier is asked for.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        resetDeviceAnswers();
        deviceAnswers().vendorIdentifierPath = path;
        logged.clear();
        EXPECT_EQ(identifierForVendor(), c.identifier);
        EXPECT_TRUE(logged.empty());
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged.1"));
        EXPECT_EQ(kiln::testing::TempFolder::read(path), c.text) << "left as it is";
    }
    // Near misses that must not pass as an identifier alone: 35 characters, one short; two run
    // together, 72 characters; a leading NUL byte, which does not count as white space; and a
    // second line of text.
    for (const std::string& damaged : {kIdentifier.substr(0, 35), kIdentifier + kIdentifier,
                                       std::string(1, '\0') + kIdentifier, kIdentifier + "\nmore\n"})
    {
        SCOPED_TRACE(damaged);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        // The copy from the previous case is removed so that this one's is again number 1. In the
        // first round there is nothing to remove, which is no error.
        std::filesystem::remove(path + ".damaged.1");
        resetDeviceAnswers();
        deviceAnswers().vendorIdentifierPath = path;
        logged.clear();
        const std::string made = identifierForVendor();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(kiln::testing::TempFolder::read(path + ".damaged.1"), damaged);
        EXPECT_EQ(readVendorIdentifierFile(kiln::testing::TempFolder::read(path)).identifier, made);
    }
}

TEST_F(DeviceTest, TheSystemVersionComparesByMajorThenMinorAndTheAdvertisingIdentifierIsZerosByDefault)
{
    const struct
    {
        SystemVersion version;
        bool atLeast145;
        bool atLeast140;
    } cases[] = {
        {{13, 9}, false, false}, {{14, 0}, false, true}, {{14, 5}, true, true}, {{17, 0}, true, true}};
    // 13.9 fails against 14.5 although its minor number is larger, and 17.0 passes although its
    // minor is smaller: the minor counts only when the majors are equal.
    for (const auto& c : cases)
    {
        deviceAnswers().systemVersion = c.version;
        EXPECT_EQ(systemVersionAtLeast(14, 5), c.atLeast145) << c.version.major << "." << c.version.minor;
        EXPECT_EQ(systemVersionAtLeast(14, 0), c.atLeast140) << c.version.major << "." << c.version.minor;
    }
    EXPECT_EQ(advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
    deviceAnswers().advertisingIdentifier = "11111111-2222-4333-8444-555555555555";
    EXPECT_EQ(advertisingIdentifier(), "11111111-2222-4333-8444-555555555555");
}

} // namespace
