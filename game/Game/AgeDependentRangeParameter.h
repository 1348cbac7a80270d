#pragma once

#include "game/Quantities/Coins.h"
#include "game/Quantities/MakeValue.h"
#include "game/Quantities/StepFunction.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace Velmora::Game
{

// A quantity that depends on the age, by ranges, and within a range linearly on a second parameter
// between its value at 0 and its value at 100.
template <class T> class AgeDependentRangeParameter
{
public:
    struct Range
    {
        int firstAge = 0;
        double valueAt100 = 0.0;
        double valueAt0 = 0.0;
    };

    AgeDependentRangeParameter(std::initializer_list<Range> ranges) : ranges_(ranges) {}

    const std::vector<Range>& GetRanges() const { return ranges_; }

    // The value for the age and the second parameter, both read afresh on every read.
    template <class U>
    QethGames::Utils::Value<T> GetValue(const QethGames::Utils::Value<int>& age,
                                        const QethGames::Utils::Value<U>& other) const
    {
        std::vector<typename Utils::StepFunction<int, QethGames::Utils::Value<T>>::Step> steps;
        steps.reserve(ranges_.size());
        for (const Range& range : ranges_)
        {
            steps.push_back({range.firstAge,
                             Velmora::Game::MakeValue<T>(
                                 [range, other]() -> T { return T(Interpolate(range, Raw(other.Get()))); })});
        }
        return Utils::StepValue<int, T>(
            age, Utils::StepFunction<int, QethGames::Utils::Value<T>>(std::move(steps)));
    }

    // value at 100 × o ÷ 100 + value at 0 × (1 − o ÷ 100), as one fused multiply-add.
    static double Interpolate(const Range& range, double other)
    {
        const double t = other / -100.0 + 1.0;
        return std::fma(range.valueAt100, 1.0 - t, range.valueAt0 * t);
    }

private:
    std::vector<Range> ranges_;
};

// Months of life lost per month, by age and health.
extern const AgeDependentRangeParameter<LifeMonths> MonthlyLifeLoss;
// Health lost per month, by age and happiness.
extern const AgeDependentRangeParameter<HealthPoints> MonthlyHealthLoss;
// Happiness lost per month, by age and health.
extern const AgeDependentRangeParameter<HappinessPoints> MonthlyHappinessLoss;

} // namespace Velmora::Game
