#include "platform/attribution/Attribution.h"

#include "platform/analytics/CallRecord.h"

#include <cstdio>
#include <string>
#include <utility>

namespace platform::attribution
{

using analytics::presence;
using analytics::recordCall;

Attribution& Attribution::sharedInstance()
{
    static Attribution instance;
    return instance;
}

void Attribution::setDeveloperKey(const std::optional<std::string>& key)
{
    _hasDeveloperKey = key.has_value();
    recordCall({"attribution", "setDeveloperKey", {{"developerKey", presence(_hasDeveloperKey)}}});
}

void Attribution::setAppleAppID(const std::optional<std::string>& appID)
{
    _hasAppleAppID = appID.has_value();
    recordCall({"attribution", "setAppleAppID", {{"appID", presence(_hasAppleAppID)}}});
}

void Attribution::waitForTrackingAuthorization(double timeoutSeconds)
{
    _trackingTimeout = timeoutSeconds;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
    recordCall({"attribution", "waitForTrackingAuthorization", {{"timeoutSeconds", seconds}}});
}

void Attribution::crossPromotion(const std::optional<std::string>& appID,
                                 const std::optional<std::string>& campaign, OpenStore openStore)
{
    ++_crossPromotions;
    recordCall({"attribution",
                "crossPromotion",
                {{"appID", presence(appID.has_value())}, {"campaign", presence(campaign.has_value())}}});
    if (openStore)
        openStore(_crossPromotionLink);
}

void Attribution::logAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                               const std::string& currency,
                               const std::vector<std::pair<std::string, std::string>>& additional)
{
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.17g", revenue);
    analytics::RecordedCall call{"attribution",
                                 "logAdRevenue",
                                 {{"monetizationNetwork", monetizationNetwork},
                                  {"mediationNetwork", std::to_string(mediationNetwork)},
                                  {"revenue", amount},
                                  {"currency", currency}}};
    call.arguments.insert(call.arguments.end(), additional.begin(), additional.end());
    recordCall(std::move(call));
}

} // namespace platform::attribution
