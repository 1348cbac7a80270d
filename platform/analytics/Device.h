#pragma once

// What the device tells the analytics clients: the system version, the identifier for the vendor (a
// random UUID made once per installation and kept in the private file "VendorIdentifier" of the writable
// folder, mode 0600) and the advertising identifier (zeros unless configured). Tests set the answers.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace platform::analytics
{

struct SystemVersion
{
    int major = 17;
    int minor = 0;
};

struct DeviceAnswers
{
    SystemVersion systemVersion;
    std::optional<std::string> advertisingIdentifier;
    // The vendor identifier's file; empty: "<writable folder>/VendorIdentifier".
    std::string vendorIdentifierPath;
};

DeviceAnswers& deviceAnswers();
// Back to the defaults, and the vendor identifier read afresh.
void resetDeviceAnswers();

SystemVersion systemVersion();
bool systemVersionAtLeast(int major, int minor);
// The kept identifier, made and kept on first use; one that cannot be kept is still the same for the
// rest of the run.
std::string identifierForVendor();
// The identifier a vendor-identifier file's text holds: its first line when that is a UUID.
std::optional<std::string> vendorIdentifierFromFile(std::string_view text);
std::string advertisingIdentifier();

// A random version-4 UUID in its upper-case text form.
std::string makeUuid();

} // namespace platform::analytics
