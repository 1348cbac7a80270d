#pragma once

#include <memory>
#include <string>

#include "game/Statistics/AmplitudeReporter.h"
#include "game/Statistics/RemoteFlag.h"

namespace Velmora::Statistics::iOS
{

// Passes the product-analytics client's calls on only once the launch's country check has answered for
// the United States; calls before that, or in a run it refused or never answered, are dropped, not
// queued. The tracking answer passes at all times. Main thread only.
class AmplitudeSwitcher final : public IPurchaseReporter,
                                public IAdsTrackingReporter,
                                public IUserPropertysReporter,
                                public IStatisticsReporter
{
public:
    using MainQueue = RemoteFlag::MainQueue;

    // Starts the check of the URL; its answer is handed to the main queue before it is stored, and an
    // answer arriving after the switcher is gone is dropped. No queue: the answer is lost.
    AmplitudeSwitcher(std::shared_ptr<AmplitudeReporter> inner, const std::string& countryCheckURL,
                      MainQueue mainQueue);

    bool IsEnabled() const { return enabled_.IsOn(); }

    void ReportPurchase(const PurchaseInfo& purchase) override;
    void ReportRestore() override;
    void ReportAdvertiserTrackingEnabled(bool enabled) override;
    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override;
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override;
    void SetUserProperties(const kiln::ValueMap& properties) override;
    void SetUserPropertiesJson(std::string propertiesJson) override;

private:
    bool Passes() const { return inner_ && enabled_.IsOn(); }

    std::shared_ptr<AmplitudeReporter> inner_;
    RemoteFlag enabled_;
};

} // namespace Velmora::Statistics::iOS
