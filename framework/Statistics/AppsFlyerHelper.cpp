/*
 * Configures the shared attribution client and then starts it; initializeWithDevKey has to run
 * before start(), or the client starts without its key.
 */
#include "framework/Statistics/AppsFlyerHelper.h"

#include "engine/base/Log.h"
#include "platform/analytics/Device.h"
#include "platform/attribution/Attribution.h"

namespace
{
constexpr kiln::Logger logger{"ATTRIBUTION"};
}

void QethGamesStatisticsAppsFlyerHelper::initializeWithDevKey(const std::optional<std::string>& devKey,
                                                              const std::optional<std::string>& appID)
{
    auto& client = platform::attribution::Attribution::sharedInstance();
    client.setDeveloperKey(devKey);
    client.setAppleAppID(appID);
    // iOS enforces the tracking permission from 14.5 on, so 14.4 skips the wait.
    if (platform::analytics::systemVersionAtLeast(14, 5))
        client.waitForTrackingAuthorization(60);
}

void QethGamesStatisticsAppsFlyerHelper::start()
{
    auto& client = platform::attribution::Attribution::sharedInstance();
    client.startAdRevenueModule();
    client.start(
        [](const std::optional<std::string>& error)
        {
            // An absent error logs nothing; the optional must be tested before it is dereferenced.
            if (error)
                logger.error("APPSFLYER ERROR : {}", *error);
        });
}
