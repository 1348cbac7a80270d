/*
 * Interface through which a yes-or-no tracking answer is passed on.
 */
#pragma once

namespace Velmora::GDPR_IDFA
{

class ITrackingReporter
{
public:
    virtual ~ITrackingReporter() = default;
    virtual void Report(bool trackingAllowed) = 0;
};

} // namespace Velmora::GDPR_IDFA
