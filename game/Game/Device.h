#pragma once

#include <string>

namespace Velmora
{

// What a support message tells about the player's device.
struct DeviceInfo
{
    std::string model;
    std::string systemName;
    std::string systemVersion;
    std::string deviceId;
};

// The device as uname(2) tells it: the machine, the system's name and its release; no identifier.
DeviceInfo CurrentDevice();

// "Version: <bundle version>\nDevice: <model>\nOS: <system> <version>\n", not encoded.
std::string DescribeDevice(const DeviceInfo& device);

// Percent-encodes every byte but ASCII letters, digits and -._~!$'()*,:[] (what a URL host allows, less
// the characters that end or split a query field).
std::string EncodeQueryValue(const std::string& text);

} // namespace Velmora
