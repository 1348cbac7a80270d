/*
 * Chains two callbacks into one; if either is empty the other is returned unwrapped, and two empty
 * ones give an empty function.
 */
#include "game/Utils/Sequence.h"

#include <utility>

namespace Velmora::Utils
{

std::function<void()> Sequence(std::function<void()> first, std::function<void()> second)
{
    if (!first)
        return second;
    if (!second)
        return first;
    return [first = std::move(first), second = std::move(second)]
    {
        first();
        second();
    };
}

} // namespace Velmora::Utils
