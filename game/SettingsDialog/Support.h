#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/Game/Device.h"

namespace Velmora::SettingsDialog
{

using Velmora::DeviceInfo;
using Velmora::EncodeQueryValue;

// The support contact of the settings dialog: the bundle's "SupportUrl" opened with a message body that
// names the application's version, the device, its system and its identifier. Main thread only.
class Support
{
public:
    using DeviceSource = std::function<DeviceInfo()>;
    // Opens the link and hands `done` whether it was opened, once, on the main thread (at once or later).
    using Opener = std::function<void(const std::string& url, std::function<void(bool opened)> done)>;
    // Tells the player that the link to the support address (given) could not be opened.
    using Unopened = std::function<void(const std::string& url)>;

    // The device from uname(2) with no identifier, and the engine application's URL opener, by default.
    explicit Support(std::string url, DeviceSource device = nullptr, Opener opener = nullptr,
                     Unopened unopened = nullptr);

    // Opens the address with "?body=" and the body composed now. Only a "mailto:", "http:" or "https:"
    // address is opened; any other (an empty one too) is logged and nothing opens. A link the opener could
    // not open is logged and handed to `unopened`, when the opener says so.
    void Open() const;
    // "Version: ...\nDevice: ...\nOS: ... ...\nDeviceId: ...\n", percent-encoded.
    std::string ComposeBody() const;

    const std::string& GetUrl() const { return url_; }

    // The device as uname(2) tells it: the machine, the system's name and its release.
    static DeviceInfo CurrentDevice();

private:
    std::string url_;
    DeviceSource device_;
    Opener opener_;
    Unopened unopened_;
};

// Whether the URL's scheme (case-insensitive) is one of those given, e.g. {"http", "https"}.
bool HasScheme(const std::string& url, std::initializer_list<const char*> schemes);

// The address for the player to write to: a mail address without "mailto:", a web address as it is;
// without a query either way.
std::string SupportAddress(const std::string& url);

} // namespace Velmora::SettingsDialog
