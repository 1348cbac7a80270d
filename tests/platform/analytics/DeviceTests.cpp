// The device's answers to the analytics clients: the vendor identifier kept once per installation in a
// private file, the system version, the advertising identifier.
#include "platform/analytics/Device.h"

#include "platform/analytics/Clients.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using namespace platform::analytics;

class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetDeviceAnswers();
        deviceAnswers().vendorIdentifierPath = path;
    }
    void TearDown() override { resetDeviceAnswers(); }

    // A new run of the program: the kept file is read again.
    void Restart()
    {
        resetDeviceAnswers();
        deviceAnswers().vendorIdentifierPath = path;
    }

    kiln::testing::TempFolder folder;
    std::string path = folder.path() + "/VendorIdentifier";
};

TEST_F(DeviceTest, TheVendorIdentifierIsMadeOnceAndKeptInAPrivateFile)
{
    const std::string first = identifierForVendor();
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first[14], '4') << "a version-4 UUID";
    EXPECT_EQ(identifierForVendor(), first);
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
    deviceAnswers().vendorIdentifierPath = folder.path() + "/missing/folder/VendorIdentifier";
    const std::string unkept = identifierForVendor();
    EXPECT_EQ(identifierForVendor(), unkept);
    EXPECT_NE(unkept, made);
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
