/*
 * Forwards one tracking answer synchronously to up to two receivers, analytics first; either
 * pointer may be null, and that receiver is then skipped without affecting the other.
 */
#include "game/GDPR_IDFA/TrackingListener.h"

namespace Velmora::GDPR_IDFA
{

TrackingListener::TrackingListener(std::shared_ptr<Statistics::IAdsTrackingReporter> analytics,
                                   std::shared_ptr<ITrackingReporter> next)
    : next_(std::move(next)), analytics_(std::move(analytics))
{
}

void TrackingListener::Report(bool trackingAllowed)
{
    if (analytics_)
        analytics_->ReportAdvertiserTrackingEnabled(trackingAllowed);
    if (next_)
        next_->Report(trackingAllowed);
}

} // namespace Velmora::GDPR_IDFA
