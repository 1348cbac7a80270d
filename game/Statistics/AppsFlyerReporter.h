#pragma once

#include <optional>
#include <string>

#include "game/Statistics/IRevenueReporter.h"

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

// The install-attribution client's ad revenue. Main thread only.
class AppsFlyerReporter : public IRevenueReporter
{
public:
    // One record through the client's ad-revenue module in US dollars: the network (empty when the
    // information has none), the mediation network's code 3, and "country", "ad_type" and "ad_unit" as
    // far as the information has them. Nothing for a text that is not a JSON object or an amount that
    // is not finite.
    void ReportRevenue(std::string infoJson, double revenue) override;
};

} // namespace Velmora::Statistics::iOS
