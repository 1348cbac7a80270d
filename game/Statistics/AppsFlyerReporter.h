#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/Statistics/IAdsTrackingReporter.h"
#include "game/Statistics/IPurchaseReporter.h"
#include "game/Statistics/IRevenueReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics::iOS
{

// The members of a paid impression's information text the install-attribution client takes; a member
// that is missing or not text is left out.
struct AdRevenueRecord
{
    std::optional<std::string> networkName;
    std::optional<std::string> countryCode;
    std::optional<std::string> adFormat;
    std::optional<std::string> adUnitId;

    bool operator==(const AdRevenueRecord&) const = default;
};

// Nothing when the text is not a JSON object.
std::optional<AdRevenueRecord> ReadAdRevenueRecord(const std::string& infoJson);

// The install-attribution client: purchases, named events with the customer user identifier, ad revenue;
// the client starts on every tracking answer. Main thread only.
class AppsFlyerReporter final : public IPurchaseReporter,
                                public IAdsTrackingReporter,
                                public IRevenueReporter,
                                public IStatisticsReporter
{
public:
    using UserIdGetter = std::function<std::string()>;
    explicit AppsFlyerReporter(UserIdGetter customerUserId = {}) : customerUserId_(std::move(customerUserId))
    {
    }

    // "af_purchase" with the price, the product, the store's transaction identifier, the currency, the
    // customer user identifier and the purchase's unique code; a value the purchase lacks is left out.
    void ReportPurchase(const PurchaseInfo& purchase) override;
    void ReportRestore() override {}
    // Starts the client, whatever the answer.
    void ReportAdvertiserTrackingEnabled(bool enabled) override;
    // The event with its parameters and "af_customer_user_id", which replaces a parameter of that name.
    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override;
    void ReportEventJson(const std::string&, const std::string&) override {}
    void SetUserProperties(const kiln::ValueMap&) override {}
    // One record through the client's ad-revenue module in US dollars: the network (empty when the
    // information has none), the mediation network's code 3, and "country", "ad_type" and "ad_unit" as
    // far as the information has them. Nothing for a text that is not a JSON object or an amount that
    // is not finite.
    void ReportRevenue(std::string infoJson, double revenue) override;

private:
    std::string CustomerUserId() const { return customerUserId_ ? customerUserId_() : std::string(); }

    UserIdGetter customerUserId_;
};

} // namespace Velmora::Statistics::iOS
