#pragma once

namespace Velmora::Statistics
{

// The analytics side of the tracking answer: whether the player allowed tracking.
class IAdsTrackingReporter
{
public:
    virtual ~IAdsTrackingReporter() = default;
    virtual void Report(bool trackingAllowed) = 0;
};

} // namespace Velmora::Statistics
