#pragma once

#include <string>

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

} // namespace Velmora::Statistics
