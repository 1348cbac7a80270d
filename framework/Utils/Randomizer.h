#pragma once

#include <functional>
#include <random>
#include <utility>

namespace QethGames::Utils
{
// The seed of a randomizer made without one: the device's random source (std::random_device throws when
// there is none), or, while a source is set, the source's next value (a scripted run's fixed sequence).
// Any thread.
std::mt19937::result_type DeviceSeed();
// Null: back to the device's random source.
void SetSeedSource(std::function<std::mt19937::result_type()> source);

class IRandomizer
{
public:
    virtual ~IRandomizer() = default;
    virtual double Next() = 0;
};

// Draws from Distribution<double> over a Mersenne twister, seeded once from the device's random source
// or with a given seed.
template <template <class> class Distribution> class DefaultRandomizer : public IRandomizer
{
public:
    template <class... Parameters>
    explicit DefaultRandomizer(std::mt19937::result_type seed, Parameters&&... parameters)
        : engine(seed), distribution(std::forward<Parameters>(parameters)...)
    {
    }

    double Next() override { return distribution(engine); }

private:
    std::mt19937 engine;
    Distribution<double> distribution;
};

// Uniform numbers in [minimum, maximum); equal bounds always give that number.
class UniformDefaultRandomizer : public DefaultRandomizer<std::uniform_real_distribution>
{
public:
    UniformDefaultRandomizer(double minimum, double maximum);
    UniformDefaultRandomizer(double minimum, double maximum, std::mt19937::result_type seed);

    double GetMinimum() const { return minimum; }
    double GetMaximum() const { return maximum; }

private:
    double minimum;
    double maximum;
};
} // namespace QethGames::Utils
