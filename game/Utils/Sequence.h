#pragma once

#include <functional>

namespace Velmora::Utils
{

// One action that runs the first and then the second. An empty side gives a copy of the other one;
// two empty actions give an empty action.
std::function<void()> Sequence(std::function<void()> first, std::function<void()> second);

} // namespace Velmora::Utils
