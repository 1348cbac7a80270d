/*
 * Defines the receiver of the tracking answer and a group that is itself such a receiver, so a
 * caller can report to one or several through the same interface.
 */
#pragma once

#include "game/Statistics/Aggregate.h"

namespace Velmora::Statistics
{

// The platform's tracking-authorisation answer: whether the advertiser may track.
class IAdsTrackingReporter
{
public:
    virtual ~IAdsTrackingReporter() = default;
    virtual void ReportAdvertiserTrackingEnabled(bool enabled) = 0;
};

class AggregateAdsTrackingReporter final : public Aggregate<IAdsTrackingReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportAdvertiserTrackingEnabled(bool enabled) override
    {
        Each([&](IAdsTrackingReporter& r) { r.ReportAdvertiserTrackingEnabled(enabled); });
    }
};

} // namespace Velmora::Statistics
