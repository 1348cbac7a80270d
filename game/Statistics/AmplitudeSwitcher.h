#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/Statistics/IAdsTrackingReporter.h"
#include "game/Statistics/IStatisticsReporter.h"
#include "game/Statistics/RemoteFlag.h"

namespace Velmora::Statistics::iOS
{

// Passes the product-analytics client's calls on only once the launch's country check has answered for
// the United States; calls before that, or in a run it refused or never answered, are dropped. The
// tracking answer passes at all times. Main thread only.
class AmplitudeSwitcher : public IAdsTrackingReporter, public IStatisticsReporter
{
public:
    using MainQueue = RemoteFlag::MainQueue;

    // Starts the check of the URL; its answer is handed to the main queue before it is stored, and an
    // answer arriving after the switcher is gone is dropped. No queue: the answer is lost.
    AmplitudeSwitcher(std::shared_ptr<IStatisticsReporter> events,
                      std::shared_ptr<IAdsTrackingReporter> tracking, const std::string& countryCheckURL,
                      MainQueue mainQueue);

    bool IsEnabled() const { return enabled_.IsOn(); }

    void Report(bool trackingAllowed) override;
    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override;
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override;
    void SetUserProperties(const kiln::ValueMap& properties) override;

private:
    std::shared_ptr<IStatisticsReporter> events_;
    std::shared_ptr<IAdsTrackingReporter> tracking_;
    RemoteFlag enabled_;
};

} // namespace Velmora::Statistics::iOS
