#pragma once

// The install-attribution client, as a stand-in that records what it is asked (platform/analytics
// CallRecord.h): keys as present or absent. Main thread only.

#include <optional>
#include <string>

namespace platform::attribution
{

class Attribution
{
public:
    static Attribution& sharedInstance();

    void setDeveloperKey(const std::optional<std::string>& key);
    void setAppleAppID(const std::optional<std::string>& appID);
    // Events wait for the tracking-authorisation answer at most this long.
    void waitForTrackingAuthorization(double timeoutSeconds);

    bool hasDeveloperKey() const { return _hasDeveloperKey; }
    bool hasAppleAppID() const { return _hasAppleAppID; }
    double trackingAuthorizationTimeout() const { return _trackingTimeout; }

private:
    bool _hasDeveloperKey = false;
    bool _hasAppleAppID = false;
    double _trackingTimeout = 0;
};

} // namespace platform::attribution
