#include "game/Statistics/AppsFlyerReporter.h"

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
    if (!members)
        return std::nullopt;
    return AdRevenueRecord{Text(*members, "networkName"), Text(*members, "countryCode"),
                           Text(*members, "adFormat"), Text(*members, "adUnitId")};
}

void AppsFlyerReporter::ReportRevenue(std::string infoJson, double revenue)
{
    if (!std::isfinite(revenue))
        return;
    const auto record = ReadAdRevenueRecord(infoJson);
    if (!record)
        return;
    std::vector<std::pair<std::string, std::string>> additional;
    for (const auto& [key, value] :
         {std::pair{"country", &record->countryCode}, std::pair{"ad_type", &record->adFormat},
          std::pair{"ad_unit", &record->adUnitId}})
        if (*value)
            additional.emplace_back(key, **value);
    platform::attribution::Attribution::sharedInstance().logAdRevenue(
        record->networkName.value_or(""), kMediationNetwork, revenue, "USD", additional);
}

} // namespace Velmora::Statistics::iOS
