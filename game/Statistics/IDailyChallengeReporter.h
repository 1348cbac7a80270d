#pragma once

#include "game/Statistics/Aggregate.h"

namespace Velmora::Statistics
{

// The steps of the first daily challenge; each is sent by its name.
enum class DailyChallengeStep : int
{
    Pressed = 0,
    Accepted = 1,
    Compete = 2,
    Superbonus = 3,
};

class IDailyChallengeReporter
{
public:
    virtual ~IDailyChallengeReporter() = default;
    virtual void ReportStep(DailyChallengeStep step) = 0;
    // A stage of the second daily challenge was passed.
    virtual void ReportStageStep(int stage) = 0;
};

class AggregateDailyChallengeReporter final : public Aggregate<IDailyChallengeReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportStep(DailyChallengeStep step) override
    {
        Each([&](IDailyChallengeReporter& r) { r.ReportStep(step); });
    }
    void ReportStageStep(int stage) override
    {
        Each([&](IDailyChallengeReporter& r) { r.ReportStageStep(stage); });
    }
};

} // namespace Velmora::Statistics
