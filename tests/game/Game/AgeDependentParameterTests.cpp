/*
 * Checks losses that depend on age and on a second parameter, and the step lookup by a key. The
 * tests build a lazy value from functions that read shared inputs, then change those inputs and
 * read the same value again. Age picks a range, and within it the loss runs along a straight line
 * over the other parameter.
 */
#include "game/Game/AgeDependentRangeParameter.h"
#include "game/Quantities/MakeValue.h"
#include "game/Quantities/StepFunction.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmora::Game
{
namespace
{

// Shared by pointer with the value's readers, so assigning a field here changes the next read
// without building the value again.
struct Inputs
{
    int age = 0;
    double other = 0.0;
};

QethGames::Utils::Value<int> AgeOf(std::shared_ptr<Inputs> inputs)
{
    return MakeValue<int>([inputs]() { return inputs->age; });
}

// The unit is a template parameter so that one plain number can serve as health for one table and
// happiness for another.
template <class U> QethGames::Utils::Value<U> OtherOf(std::shared_ptr<Inputs> inputs)
{
    return MakeValue<U>([inputs]() { return U(inputs->other); });
}

struct LossCase
{
    int age;
    double other;
    double expected;
};

TEST(AgeDependentRangeParameterTest, LifeLossFollowsAgeRangesAndHealth)
{
    auto inputs = std::make_shared<Inputs>();
    const auto loss = MonthlyLifeLoss.GetValue(AgeOf(inputs), OtherOf<HealthPoints>(inputs));
    // At ages 40 to 49 the loss falls from 8 at health 0 to 1 at health 100, so 50 gives 4.5. Ages
    // 39 and 40 pin the edge between ranges, and -3 uses the first range. For the last case the
    // line from 6 to 1 continues to -4 at 200.
    const LossCase cases[] = {
        {45, 50, 4.5},
        {39, 100, 1.0},
        {70, 0, 11.0},
        {40, 0, 8.0},
        {39, 0, 6.0},
        {95, 0, 11.0},
        {50, 0, 9.0},
        {60, 0, 10.0},
        {-3, 0, 6.0},
        {25, 100, 1.0},
        {75, 0, 11.0},
        // Outside 0 to 100 the line extrapolates.
        {30, 200, -4.0},
    };
    for (const LossCase& c : cases)
    {
        inputs->age = c.age;
        inputs->other = c.other;
        EXPECT_DOUBLE_EQ(Raw(loss.Get()), c.expected) << c.age << " " << c.other;
    }
}

TEST(AgeDependentRangeParameterTest, HealthAndHappinessLossTables)
{
    auto inputs = std::make_shared<Inputs>();
    const auto health = MonthlyHealthLoss.GetValue(AgeOf(inputs), OtherOf<HappinessPoints>(inputs));
    const auto happiness = MonthlyHappinessLoss.GetValue(AgeOf(inputs), OtherOf<HealthPoints>(inputs));
    // From 60 the line runs from 30 down to 22, so happiness 25 gives 30 - 8 * 0.25 = 28. At 59
    // full happiness still gives 1, which pins the jump at 60.
    const LossCase healthCases[] = {
        {65, 25, 28.0}, {60, 100, 22.0}, {59, 100, 1.0}, {30, 50, 3.5}, {60, 0, 30.0}};
    for (const LossCase& c : healthCases)
    {
        inputs->age = c.age;
        inputs->other = c.other;
        EXPECT_DOUBLE_EQ(Raw(health.Get()), c.expected) << c.age << " " << c.other;
    }
    // Happiness has its edge at 60 too: with no health the loss doubles from 6 to 12.
    const LossCase happinessCases[] = {{59, 0, 6.0}, {60, 0, 12.0}, {30, 100, 1.0}, {30, 50, 3.5}};
    for (const LossCase& c : happinessCases)
    {
        inputs->age = c.age;
        inputs->other = c.other;
        EXPECT_DOUBLE_EQ(Raw(happiness.Get()), c.expected) << c.age << " " << c.other;
    }
}

TEST(AgeDependentRangeParameterTest, ReadsFollowTheBirthdayWithoutNotification)
{
    auto inputs = std::make_shared<Inputs>();
    inputs->age = 59;
    inputs->other = 100;
    const auto health = MonthlyHealthLoss.GetValue(AgeOf(inputs), OtherOf<HappinessPoints>(inputs));
    EXPECT_DOUBLE_EQ(Raw(health.Get()), 1.0);
    // Just the input changes; the value built at 59 has to look up the new range on its next read,
    // going from 1 to 22.
    inputs->age = 60;
    EXPECT_DOUBLE_EQ(Raw(health.Get()), 22.0);
}

TEST(StepValueTest, ChoosesTheLastStepAtOrBelowTheKey)
{
    auto key = std::make_shared<int>(0);
    // The threshold 20 appears twice, and the later entry wins, so key 20 gives 3.0 and 2.0 is
    // never chosen. A key below 10 falls back to the first step.
    const Utils::StepFunction<int, double> steps{{10, 1.0}, {20, 2.0}, {20, 3.0}, {30, 4.0}};
    const auto value = Utils::StepValue(MakeValue<int>([key]() { return *key; }), steps);
    const std::pair<int, double> cases[] = {{-5, 1.0}, {10, 1.0}, {19, 1.0},  {20, 3.0},
                                            {29, 3.0}, {30, 4.0}, {1000, 4.0}};
    for (const auto& [k, expected] : cases)
    {
        *key = k;
        EXPECT_DOUBLE_EQ(value.Get(), expected) << k;
    }
}

TEST(StepValueTest, AnEmptyStepFunctionAnswersZero)
{
    // With no first step to fall back on, the lookup must answer 0.0 for a key such as 5 instead
    // of reading an element.
    const Utils::StepFunction<int, double> steps;
    const auto value = Utils::StepValue(MakeValue<int>([]() { return 5; }), steps);
    EXPECT_DOUBLE_EQ(value.Get(), 0.0);
}

} // namespace
} // namespace Velmora::Game
