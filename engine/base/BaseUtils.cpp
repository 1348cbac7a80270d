/*
 * Gathers helpers for random numbers, wall-clock time, power-of-two rounding and blend-factor
 * mapping. Both random functions draw one output from the shared engine per call, and both time
 * functions read through wallClock(), so replacing the clock changes them together.
 */
#include "engine/base/BaseUtils.h"

#include <chrono>
#include <mutex>

namespace kiln::utils
{

std::mt19937& getRandomEngine()
{
    // Function-local statics are initialised once, even with concurrent first calls.
    static std::mt19937 engine = []
    {
        std::random_device device;
        return std::mt19937(device());
    }();
    return engine;
}

float randomFloat(float lower, float upper)
{
    // u is at least 0 and below 1, but the narrowing to float can still round the result up to the
    // upper bound.
    const double u = static_cast<double>(getRandomEngine()()) * (1.0 / 4294967296.0);
    return static_cast<float>(static_cast<double>(lower) + (static_cast<double>(upper) - lower) * u);
}

int randomInt(int minimum, int maximum)
{
    const double u = static_cast<double>(getRandomEngine()()) * (1.0 / 4294967296.0);
    // The 0.999 makes the maximum reachable: for 0 and 9 the value stays below 9.999 and truncates
    // to 0 through 9. The cast to double keeps maximum - minimum from overflowing int.
    const double value = minimum + (static_cast<double>(maximum) - minimum + 0.999) * u;
    // Saturated: an inverted range can give values outside the int range.
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    if (value >= 2147483647.0)
        return 2147483647;
    return static_cast<int>(value);
}

namespace
{
WallClockTime systemWallClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    return {micros / 1000000, micros % 1000000};
}

WallClock& wallClock()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static WallClock clock = systemWallClock;
    return clock;
}
} // namespace

void setWallClock(WallClock clock)
{
    // An empty function selects the system clock, as calling an empty std::function would throw.
    wallClock() = clock ? std::move(clock) : WallClock(systemWallClock);
}

void resetWallClock()
{
    wallClock() = systemWallClock;
}

double secondsNow()
{
    const WallClockTime t = wallClock()();
    return static_cast<double>(t.seconds) + static_cast<double>(t.microseconds) / 1000000.0;
}

long long millisecondsNow()
{
    const WallClockTime t = wallClock()();
    // Integer division drops the part below a millisecond: 5 s and 1999 µs give 5001.
    return t.seconds * 1000 + t.microseconds / 1000;
}

std::uint32_t nextPOT(std::uint32_t x)
{
    // The shifts copy the highest set bit into all lower ones, and adding 1 carries to the next
    // power: 5 becomes 4, then 7, then 8. Subtracting first keeps exact powers, so 8 stays 8.
    x = x - 1;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

namespace
{
struct BlendPair
{
    int gl;
    int backend;
};
// No value repeats in either column, so a search in either direction has at most one match.
constexpr BlendPair BLEND_TABLE[] = {
    {0, 0},   {1, 1},   {768, 2}, {769, 3},    {770, 4},  {771, 5},    {774, 6},
    {775, 7}, {772, 8}, {773, 9}, {32771, 10}, {776, 11}, {32772, 12}, {32773, 13},
};
constexpr int GL_ONE_VALUE = 1;
} // namespace

int toBackendBlendFactor(int glFactor)
{
    for (const BlendPair& pair : BLEND_TABLE)
        if (pair.gl == glFactor)
            return pair.backend;
    return 1;
}

int toGLBlendFactor(int backendFactor)
{
    // The constant-alpha factors have no way back and read as GL_ONE.
    if (backendFactor == 10 || backendFactor == 12)
        return GL_ONE_VALUE;
    for (const BlendPair& pair : BLEND_TABLE)
        if (pair.backend == backendFactor)
            return pair.gl;
    return GL_ONE_VALUE;
}

} // namespace kiln::utils
