/*
 * Picks seeds and builds the uniform randomizer. A seed comes from the source that was set, or
 * from the system's random device when there is none; one mutex guards both setting and calling
 * the source.
 */
#include "framework/Utils/Randomizer.h"

#include <algorithm>
#include <mutex>

namespace QethGames::Utils
{
namespace
{
std::mutex& seedMutex()
{
    // Created on first use, so seeds can be drawn while other static objects are still being
    // initialised.
    static std::mutex mutex;
    return mutex;
}

std::function<std::mt19937::result_type()>& seedSource()
{
    static std::function<std::mt19937::result_type()> source;
    return source;
}
} // namespace

std::mt19937::result_type DeviceSeed()
{
    {
        const std::lock_guard lock(seedMutex());
        // The source runs with the lock held, so it must not call DeviceSeed or SetSeedSource
        // itself: the mutex is not recursive.
        if (seedSource())
            return seedSource()();
    }
    std::random_device device("/dev/urandom");
    return device();
}

void SetSeedSource(std::function<std::mt19937::result_type()> source)
{
    const std::lock_guard lock(seedMutex());
    seedSource() = std::move(source);
}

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
