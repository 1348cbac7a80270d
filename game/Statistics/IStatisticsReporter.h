#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/Statistics/Aggregate.h"

namespace Velmora::Statistics
{

// One analytics client: named events with parameters, and user properties. Main thread only.
class IStatisticsReporter
{
public:
    virtual ~IStatisticsReporter() = default;
    virtual void ReportEvent(const std::string& name, const kiln::ValueMap& params) = 0;
    // The parameters as the text of a JSON object; other texts send nothing.
    virtual void ReportEventJson(const std::string& name, const std::string& paramsJson) = 0;
    virtual void SetUserProperties(const kiln::ValueMap& properties) = 0;
};

class AggregateStatisticsReporter final : public Aggregate<IStatisticsReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override
    {
        Each([&](IStatisticsReporter& r) { r.ReportEvent(name, params); });
    }
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override
    {
        Each([&](IStatisticsReporter& r) { r.ReportEventJson(name, paramsJson); });
    }
    void SetUserProperties(const kiln::ValueMap& properties) override
    {
        Each([&](IStatisticsReporter& r) { r.SetUserProperties(properties); });
    }
};

} // namespace Velmora::Statistics
