#pragma once

#include <string>

namespace Velmora::Statistics
{

// The coin balance as the game side reports it. Main thread only.
class IBalanceReporter
{
public:
    virtual ~IBalanceReporter() = default;
    // The balance changed to this many coins.
    virtual void ReportBalance(double coins) = 0;
    // A named balance milestone was reached.
    virtual void ReportBalanceEvent(std::string eventName) = 0;
};

} // namespace Velmora::Statistics
