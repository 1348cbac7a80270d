#pragma once

// What the device tells the analytics clients: the system version, the identifier for the vendor (a
// random UUID made once per installation and kept in the private file "VendorIdentifier" of the writable
// folder, mode 0600) and the advertising identifier (zeros unless configured). Tests set the answers.
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// rest of the run. A damaged file is kept beside it ("VendorIdentifier.damaged.<n>") and logged before
// it is written again, with the identifier it still holds or with a new one; a file that cannot be read
// (or something else in its place) is left as it is.
std::string identifierForVendor();

struct VendorIdentifierRead
{
    std::optional<std::string> identifier;
    std::vector<std::string> problems; // empty when the file is whole
};
// What a vendor-identifier file's text holds: the identifier in its record, or, in a file of the earlier
// form, the text's only content (a byte-order mark and white space around it are taken off).
VendorIdentifierRead readVendorIdentifierFile(std::string_view text);
// The file's text for an identifier.
std::string vendorIdentifierFile(const std::string& identifier);

// Where the device's messages go (a damaged or unreadable identifier file): standard error until the
// embedder installs a handler.
using LogHandler = std::function<void(std::string_view line)>;
void setLogHandler(LogHandler handler);

std::string advertisingIdentifier();

// A random version-4 UUID in its upper-case text form.
std::string makeUuid();

} // namespace platform::analytics
