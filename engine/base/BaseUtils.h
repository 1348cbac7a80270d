#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace kiln::utils
{

// The process-wide MT19937, seeded once from the platform's random device.
std::mt19937& getRandomEngine();
// lower + (upper − lower) × u × 2^-32 for one 32-bit output u; the bounds may come in either order.
float randomFloat(float lower, float upper);
// The truncation of minimum + (maximum − minimum + 0.999) × u × 2^-32.
int randomInt(int minimum, int maximum);

// The wall clock the engine's clocks read: seconds and microseconds. Tests replace it.
struct WallClockTime
{
    long long seconds = 0;
    long long microseconds = 0;
};
using WallClock = std::function<WallClockTime()>;
void setWallClock(WallClock clock);
// Back to the system clock.
void resetWallClock();

// Seconds with microsecond resolution.
double secondsNow();
// Seconds × 1000 + microseconds / 1000.
long long millisecondsNow();

// The smallest power of two at or above x; nextPOT(0) is 0. Values above 2^31 give 0.
std::uint32_t nextPOT(std::uint32_t x);

// OpenGL blend-factor constants from data files to the backend's enumeration and back.
int toBackendBlendFactor(int glFactor);
int toGLBlendFactor(int backendFactor);

} // namespace kiln::utils
