#pragma once

#include <memory>

#include "game/GDPR_IDFA/ITrackingReporter.h"
#include "game/Statistics/IAdsTrackingReporter.h"

namespace Velmora::GDPR_IDFA
{

// Hands the tracking answer to the analytics reporter, then to the second reporter when there is one.
class TrackingListener : public ITrackingReporter
{
public:
    explicit TrackingListener(std::shared_ptr<Statistics::IAdsTrackingReporter> analytics,
                              std::shared_ptr<ITrackingReporter> next = nullptr);

    void Report(bool trackingAllowed) override;

private:
    std::shared_ptr<ITrackingReporter> next_;
    std::shared_ptr<Statistics::IAdsTrackingReporter> analytics_;
};

} // namespace Velmora::GDPR_IDFA
