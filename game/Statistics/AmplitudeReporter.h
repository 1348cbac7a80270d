#pragma once

#include "game/Statistics/IAdsTrackingReporter.h"
#include "game/Statistics/IPurchaseReporter.h"
#include "game/Statistics/IReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics::iOS
{

// The product-analytics client's calls. Never used bare: the country switch stands in front of it. The
// client is configured at launch, never here. Main thread only.
class AmplitudeReporter : public IPurchaseReporter,
                          public IAdsTrackingReporter,
                          public IUserPropertysReporter,
                          public IStatisticsReporter
{
public:
    // A revenue record of the product and the price, nothing else.
    void ReportPurchase(const PurchaseInfo& purchase) override;
    // "OnRestore".
    void ReportRestore() override;
    // On system 14.0 or later, allowed tracking installs the advertising identifier's provider; a refusal
    // removes one installed before, so the identifier is no longer sent once tracking is withdrawn.
    void ReportAdvertiserTrackingEnabled(bool enabled) override;
    void SetUserPropertiesJson(std::string propertiesJson) override;
    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override;
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override;
    void SetUserProperties(const kiln::ValueMap& properties) override;
};

} // namespace Velmora::Statistics::iOS
