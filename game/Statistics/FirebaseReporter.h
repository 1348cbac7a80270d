#pragma once

#include <functional>
#include <string>

#include "game/Statistics/ClientValues.h"
#include "game/Statistics/ILocationReporter.h"
#include "game/Statistics/IPurchaseReporter.h"
#include "game/Statistics/IRevenueReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics::iOS
{

// The measurement client: play sessions, purchases, events and user properties, under the identifier
// for the vendor. Main thread only.
class FirebaseReporter final : public ILocationTimeReporter,
                               public IPurchaseReporter,
                               public IRevenueReporter,
                               public IStatisticsReporter
{
public:
    using VendorIdentifier = UserIdOnce::Source;
    // The source of the identifier for the vendor; none: no identifier.
    explicit FirebaseReporter(VendorIdentifier vendorIdentifier);

    // "GameSessionTimeLog".
    void ReportLocationTimes(int sessionNumber, const LocationTimes& times, double sessionSeconds) override;
    // "InAppPurchase" with "productName", "currency" and "value".
    void ReportPurchase(const PurchaseInfo& purchase) override;
    void ReportRestore() override {}
    void ReportRevenue(std::string, double) override {}
    // The event with its parameters that convert; none for an empty map.
    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override;
    // Nothing when the text is not a JSON object.
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override;
    // One property call per entry that converts, its value as text (true and false as 1 and 0).
    void SetUserProperties(const kiln::ValueMap& properties) override;

private:
    void Log(const std::string& name, const std::optional<platform::analytics::Dictionary>& params);

    UserIdOnce userId_;
};

} // namespace Velmora::Statistics::iOS
