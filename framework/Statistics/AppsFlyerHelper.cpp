#include "framework/Statistics/AppsFlyerHelper.h"

#include "platform/attribution/Attribution.h"

void QethGamesStatisticsAppsFlyerHelper::initializeWithDevKey(const std::optional<std::string>& devKey,
                                                              const std::optional<std::string>& appID)
{
    auto& client = platform::attribution::Attribution::sharedInstance();
    client.setDeveloperKey(devKey);
    client.setAppleAppID(appID);
    client.waitForTrackingAuthorization(60);
}
