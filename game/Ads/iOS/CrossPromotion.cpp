/*
 * Asks the attribution client for the store link of a configured application and opens it. The
 * configuration is checked first; the client's answer goes to OpenStoreLink, which queues a task
 * that checks the link and passes it to the opener. A missing queue or opener means that nothing
 * is opened.
 */
#include "game/Ads/iOS/CrossPromotion.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "platform/attribution/Attribution.h"
#include "platform/foundation/Bundle.h"

namespace Velmora::Ads::iOS
{
namespace
{
std::optional<std::string> ConfigValue(const std::string& key)
{
    std::string value = platform::foundation::mainBundleInfoValue(key);
    if (value.empty())
        return std::nullopt;
    return value;
}

bool StartsWithScheme(std::string_view link, std::string_view scheme)
{
    if (link.size() <= scheme.size() + 3)
        return false;
    // Only the link is lowered, so the scheme must be given in lower case. The cast is needed
    // because tolower is undefined for negative char values.
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i])
            return false;
    return link.substr(scheme.size(), 3) == "://";
}
} // namespace

std::optional<std::string> AppIdentifier(const std::string& configured)
{
    if (configured.empty())
        return std::nullopt;
    // One other character rejects the whole text: "12a4" gives none, not 12.
    for (const char c : configured)
        if (c < '0' || c > '9')
        {
            kiln::log("ADS: the configured cross-promotion app id is not all digits and was not used");
            return std::nullopt;
        }
    return configured;
}

bool IsWebLink(const std::string& link)
{
    return StartsWithScheme(link, "https") || StartsWithScheme(link, "http");
}

void OpenStoreLink(const std::optional<std::string>& link, const MainQueue& mainQueue, URLOpener open)
{
    std::string text = link.value_or(std::string());
    // The task runs later, so it owns its text and opener. An absent link has become an empty
    // text, which fails the check and is logged.
    auto task = [text = std::move(text), open = std::move(open)]
    {
        if (!IsWebLink(text))
        {
            kiln::log("ADS: the cross-promotion store link is not a web link and was not opened");
            return;
        }
        if (open)
            open(text);
    };
    if (mainQueue)
        mainQueue(std::move(task));
}

void OpenCrossPromotion(MainQueue mainQueue, URLOpener open)
{
    // Either value may be absent, and the request is still made. The callback owns the queue and
    // opener because the answer may come after this function returns.
    platform::attribution::Attribution::sharedInstance().crossPromotion(
        AppIdentifier(ConfigValue("CrosPromoAppId").value_or(std::string())),
        ConfigValue("CrosPromoCompaign"),
        [mainQueue = std::move(mainQueue), open = std::move(open)](const std::optional<std::string>& link)
        { OpenStoreLink(link, mainQueue, open); });
}

} // namespace Velmora::Ads::iOS
