/*
 * Opens the support contact with a description of the device in the link's query. Open checks the
 * address, has ComposeBody read the device and encode the text, and passes the link to the opener,
 * which reports the outcome through a callback. The device source and the opener are replaceable
 * functions with defaults.
 */
#include "game/SettingsDialog/Support.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "game/Game/Device.h"

namespace Velmora::SettingsDialog
{

namespace
{

constexpr kiln::Logger logger{"SETTINGS"};

void OpenWithApplication(const std::string& url, std::function<void(bool opened)> done)
{
    kiln::Application* application = kiln::Application::getInstance();
    // Without an application the callback still runs, so the caller learns of the failure.
    if (application == nullptr)
        done(false);
    else
        (void)application->openURL(url, std::move(done));
}

} // namespace

bool HasScheme(const std::string& url, std::initializer_list<const char*> schemes)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values. "HTTPS:" thus matches "https".
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* allowed : schemes)
        if (scheme == allowed)
            return true;
    return false;
}

std::string SupportAddress(const std::string& url)
{
    // With no '?' the find gives npos and substr keeps the whole text. "mailto:name?subject=Hi"
    // becomes "mailto:name", then "name".
    std::string address = url.substr(0, url.find('?'));
    if (HasScheme(address, {"mailto"}))
        address.erase(0, address.find(':') + 1);
    return address;
}

// Empty device and opener functions are replaced here, so later calls need no check; unopened_ may
// stay empty and is tested before use.
Support::Support(std::string url, DeviceSource device, Opener opener, Unopened unopened)
    : url_(std::move(url)), device_(device ? std::move(device) : DeviceSource(&Support::CurrentDevice)),
      opener_(opener ? std::move(opener) : Opener(&OpenWithApplication)), unopened_(std::move(unopened))
{
}

DeviceInfo Support::CurrentDevice()
{
    return Velmora::CurrentDevice();
}

std::string Support::ComposeBody() const
{
    const DeviceInfo device = device_();
    std::string body = DescribeDevice(device);
    body += "DeviceId: " + device.deviceId + "\n";
    return EncodeQueryValue(body);
}

void Support::Open() const
{
    if (!HasScheme(url_, {"mailto", "http", "https"}))
    {
        logger.warning("the support address \"{}\" is not a mail or web link: nothing opens", url_);
        return;
    }
    const std::string link = url_ + "?body=" + ComposeBody();
    // The callback may run later, so it copies the handler and the address instead of capturing
    // this object.
    opener_(link,
            [unopened = unopened_, url = url_](bool opened)
            {
                if (opened)
                    return;
                logger.warning("the support link could not be opened");
                if (unopened)
                    unopened(url);
            });
}

} // namespace Velmora::SettingsDialog
