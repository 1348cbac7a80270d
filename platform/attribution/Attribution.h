#pragma once

// The install-attribution client, as a stand-in that records what it is asked (platform/analytics
// CallRecord.h): keys as present or absent. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/Clients.h"

namespace platform::attribution
{

// The event values and the conversion data the client takes and gives.
using Values = analytics::Dictionary;

// Told how the player came to the game, once the client has started.
class ConversionDelegate
{
public:
    virtual ~ConversionDelegate() = default;
    virtual void onConversionDataSuccess(const Values& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
};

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

    // A named event with its values; the customer user identifier and the purchase's receipt and code
    // are recorded as present or absent.
    void logEvent(const std::string& name, const Values& values);
    void startAdRevenueModule();
    // The completion is given the error's description, or nothing; then a conversion delegate not yet
    // answered gets the conversion answer.
    void start(const std::function<void(const std::optional<std::string>& error)>& completion);
    // Held weakly; nothing to remove.
    void setConversionDelegate(std::weak_ptr<ConversionDelegate> delegate);
    // What the stand-in answers a conversion delegate: the data, or (nothing) a failure.
    void setConversionAnswer(std::optional<Values> data) { _conversionAnswer = std::move(data); }
    // What the stand-in's start reports; nothing: success.
    void setStartError(std::optional<std::string> error) { _startError = std::move(error); }
    int startCount() const { return _starts; }

    bool hasDeveloperKey() const { return _hasDeveloperKey; }
    bool hasAppleAppID() const { return _hasAppleAppID; }
    double trackingAuthorizationTimeout() const { return _trackingTimeout; }

private:
    bool _hasDeveloperKey = false;
    bool _hasAppleAppID = false;
    double _trackingTimeout = 0;
    std::optional<std::string> _crossPromotionLink;
    std::weak_ptr<ConversionDelegate> _conversionDelegate;
    bool _conversionAnswered = true;
    std::optional<Values> _conversionAnswer;
    std::optional<std::string> _startError;
    int _starts = 0;
    int _crossPromotions = 0;
};

} // namespace platform::attribution
