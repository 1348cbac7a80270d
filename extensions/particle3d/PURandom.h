#pragma once

#include <cstdint>
#include <random>

namespace kiln
{

// Where every random draw of the 3D particles comes from: two uniform streams, the C library's
// generator scaled into [0, 1) and the engine's shared 32-bit generator. A test installs a source of its
// own (a seeded one below) to make every draw repeatable. Main thread only.
class PURandomSource
{
public:
    PURandomSource() = default;
    PURandomSource(const PURandomSource&) = delete;
    PURandomSource& operator=(const PURandomSource&) = delete;
    virtual ~PURandomSource() = default;

    // A number in [0, 1): rand() × 2^-31.
    virtual float uniform();
    // The next output of the engine's shared Mersenne twister.
    virtual std::uint32_t next32();
};

// Both streams from one seeded Mersenne twister of its own.
class PUSeededRandomSource : public PURandomSource
{
public:
    explicit PUSeededRandomSource(std::uint32_t seed) : _engine(seed) {}

    float uniform() override;
    std::uint32_t next32() override { return static_cast<std::uint32_t>(_engine()); }

private:
    std::mt19937 _engine;
};

namespace PURandom
{

// Installs a source (not owned; it must outlive its use) and returns the previous one; null restores the
// default source.
PURandomSource* setSource(PURandomSource* source);

// u: [0, 1) from the C library stream.
float uniform();
// 2u − 1, in [−1, 1).
inline float symmetric()
{
    return 2.0f * uniform() - 1.0f;
}
// w: the engine stream's next output × 2^-32, in [0, 1] (the largest draws round to 1).
float engineUniform();
std::uint32_t next32();
// [0, 2π) from two engine draws, the first the low half of a 64-bit fraction.
float engineAngle();

} // namespace PURandom

} // namespace kiln
