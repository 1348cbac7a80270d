#pragma once

#include <string>

#include "game/Statistics/Aggregate.h"

namespace Velmora::Statistics
{

// The revenue of one paid ad impression: the bridge's information text (a JSON object) and the amount in
// US dollars. Main thread only.
class IRevenueReporter
{
public:
    virtual ~IRevenueReporter() = default;
    virtual void ReportRevenue(std::string infoJson, double revenue) = 0;
};

class AggregateRevenueReporter final : public Aggregate<IRevenueReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportRevenue(std::string infoJson, double revenue) override
    {
        Each([&](IRevenueReporter& r) { r.ReportRevenue(infoJson, revenue); });
    }
};

} // namespace Velmora::Statistics
