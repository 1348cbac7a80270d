/*
 * Defines the monthly loss tables, each row giving a first age, the value at 100 and the value at
 * 0.
 */
#include "game/Game/AgeDependentRangeParameter.h"

namespace Velmora::Game
{

// At age 45 the row from 40 applies: health 50 gives 1 × 0.5 + 8 × 0.5 = 4.5 months.
const AgeDependentRangeParameter<LifeMonths> MonthlyLifeLoss{
    {0, 1.0, 6.0}, {40, 1.0, 8.0}, {50, 1.0, 9.0}, {60, 1.0, 10.0}, {70, 1.0, 11.0}};

const AgeDependentRangeParameter<HealthPoints> MonthlyHealthLoss{{0, 1.0, 6.0}, {60, 22.0, 30.0}};

const AgeDependentRangeParameter<HappinessPoints> MonthlyHappinessLoss{{0, 1.0, 6.0}, {60, 1.0, 12.0}};

} // namespace Velmora::Game
