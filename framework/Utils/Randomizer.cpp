#include "framework/Utils/Randomizer.h"

#include <algorithm>

namespace QethGames::Utils
{
namespace
{
std::mt19937::result_type DeviceSeed()
{
    std::random_device device("/dev/urandom");
    return device();
}
} // namespace

// Reversed bounds would break the distribution's precondition: they are taken in increasing order.
UniformDefaultRandomizer::UniformDefaultRandomizer(double minimum_, double maximum_)
    : UniformDefaultRandomizer(minimum_, maximum_, DeviceSeed())
{
}

UniformDefaultRandomizer::UniformDefaultRandomizer(double minimum_, double maximum_,
                                                   std::mt19937::result_type seed)
    : DefaultRandomizer(seed, std::min(minimum_, maximum_), std::max(minimum_, maximum_)),
      minimum(std::min(minimum_, maximum_)), maximum(std::max(minimum_, maximum_))
{
}
} // namespace QethGames::Utils
