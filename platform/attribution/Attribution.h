#pragma once

// The install-attribution client, as a stand-in that records what it is asked (platform/analytics
// CallRecord.h): keys as present or absent. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

    // Records a cross-promotion of the application under the campaign and answers the store link (none
    // when no link is configured) through the callback, once.
    using OpenStore = std::function<void(const std::optional<std::string>& link)>;
    void crossPromotion(const std::optional<std::string>& appID, const std::optional<std::string>& campaign,
                        OpenStore openStore);
    // The link the stand-in answers.
    void setCrossPromotionLink(std::optional<std::string> link) { _crossPromotionLink = std::move(link); }
    int crossPromotionCount() const { return _crossPromotions; }

    // One paid impression through the client's ad-revenue module: the network, the mediation network's
    // code, the revenue in the currency, and the additional parameters in order.
    void logAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                      const std::string& currency,
                      const std::vector<std::pair<std::string, std::string>>& additional);

    bool hasDeveloperKey() const { return _hasDeveloperKey; }
    bool hasAppleAppID() const { return _hasAppleAppID; }
    double trackingAuthorizationTimeout() const { return _trackingTimeout; }

private:
    bool _hasDeveloperKey = false;
    bool _hasAppleAppID = false;
    double _trackingTimeout = 0;
    std::optional<std::string> _crossPromotionLink;
    int _crossPromotions = 0;
};

} // namespace platform::attribution
