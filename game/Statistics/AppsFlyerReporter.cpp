/*
 * Builds the install-attribution client's values from purchases, named events and paid
 * impressions, and logs them on its shared instance within the same call. The customer identifier
 * is asked for through the getter each time, so a later change is picked up. Impression texts are
 * first reduced to a record whose gaps are tolerated, then sent with the amount.
 */
#include "game/Statistics/AppsFlyerReporter.h"

#include "framework/BillingLib/Billing.h"
#include "framework/Statistics/AppsFlyerHelper.h"
#include "game/Statistics/ClientValues.h"
#include "platform/attribution/Attribution.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Velmora::Statistics::iOS
{

namespace
{

constexpr int kMediationNetwork = 3;

// A missing key and a member of another type give the same result: a number under "adUnitId"
// counts as no ad unit.
std::optional<std::string> Text(const platform::analytics::Dictionary& members, const char* key)
{
    const auto found = members.find(key);
    if (found == members.end())
        return std::nullopt;
    const auto* text = std::get_if<std::string>(&found->second);
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

} // namespace

std::optional<AdRevenueRecord> ReadAdRevenueRecord(const std::string& infoJson)
{
    const auto members = MakeDictionaryFromJson(infoJson);
    // Only a failed conversion gives nothing; the text {} gives a record with all four fields
    // unset.
    if (!members)
        return std::nullopt;
    return AdRevenueRecord{Text(*members, "networkName"), Text(*members, "countryCode"),
                           Text(*members, "adFormat"), Text(*members, "adUnitId")};
}

void AppsFlyerReporter::ReportPurchase(const PurchaseInfo& purchase)
{
    // These three values go with every purchase, even an empty product or currency; a price that
    // is not finite becomes 0.0.
    platform::attribution::Values values{{"af_revenue", std::isfinite(purchase.price) ? purchase.price : 0.0},
                                         {"af_content_id", purchase.productId},
                                         {"af_currency", purchase.currency}};
    // The transaction may be absent, so it is tested before each read. Its two identifiers are
    // independent: either can be sent without the other.
    if (purchase.transaction && !purchase.transaction->identifier.empty())
        values.emplace("af_receipt_id", purchase.transaction->identifier);
    if (const std::string customer = CustomerUserId(); !customer.empty())
        values.emplace("af_customer_user_id", customer);
    if (purchase.transaction && !purchase.transaction->localIdentifier.empty())
        values.emplace("unique_id", purchase.transaction->localIdentifier);
    platform::attribution::Attribution::sharedInstance().logEvent("af_purchase", values);
}

void AppsFlyerReporter::ReportAdvertiserTrackingEnabled(bool)
{
    QethGamesStatisticsAppsFlyerHelper::start();
}

void AppsFlyerReporter::ReportEvent(const std::string& name, const kiln::ValueMap& params)
{
    // Parameters that convert to nothing become an empty map, so the event still goes out. Unlike
    // for a purchase, an empty customer identifier is sent too.
    platform::attribution::Values values = MakeDictionary(params).value_or(platform::analytics::Dictionary{});
    values["af_customer_user_id"] = CustomerUserId();
    platform::attribution::Attribution::sharedInstance().logEvent(name, values);
}

void AppsFlyerReporter::ReportRevenue(std::string infoJson, double revenue)
{
    // A purchase with such a price is still logged with 0.0, but here the whole record is dropped
    // before the text is read.
    if (!std::isfinite(revenue))
        return;
    const auto record = ReadAdRevenueRecord(infoJson);
    if (!record)
        return;
    std::vector<std::pair<std::string, std::string>> additional;
    // Each pair points at a field of the record, so *value tests whether the field is set and
    // **value reads its text. With country "US" and no format or unit, the list holds one pair.
    for (const auto& [key, value] :
         {std::pair{"country", &record->countryCode}, std::pair{"ad_type", &record->adFormat},
          std::pair{"ad_unit", &record->adUnitId}})
        if (*value)
            additional.emplace_back(key, **value);
    platform::attribution::Attribution::sharedInstance().logAdRevenue(
        record->networkName.value_or(""), kMediationNetwork, revenue, "USD", additional);
}

} // namespace Velmora::Statistics::iOS
