#pragma once

#include "game/Quantities/Parameter.h"

namespace Velmora::Details
{

// Tags of the game's quantities, so that different kinds of numbers do not mix.
struct CoinsTag
{
};
struct LifeTag
{
};
struct HoursTag
{
};
struct TimeUnitTag
{
};
template <Parameter::Type type> struct ParameterTag
{
};

} // namespace Velmora::Details
