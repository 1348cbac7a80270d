/*
 * Serves every draw through one replaceable source: the free functions ask source(), which picks
 * the installed source or else a function-local default. The default takes uniform() from rand()
 * and next32() from the engine's generator, while the seeded source feeds both from one engine, so
 * each uniform() there also advances next32().
 */
#include "extensions/particle3d/PURandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/BaseUtils.h"

namespace kiln
{

namespace
{

constexpr float kBelowOne = 0x1.fffffep-1f;
constexpr double kTwoPi = 6.283185307179586;

PURandomSource& defaultSource()
{
    static PURandomSource source;
    return source;
}

PURandomSource* s_source = nullptr;

PURandomSource& source()
{
    return s_source != nullptr ? *s_source : defaultSource();
}

} // namespace

float PURandomSource::uniform()
{
    // rand() is at most 2^31 − 1; in single precision the largest values round up to 1.
    return std::min(static_cast<float>(std::rand()) * 0x1p-31f, kBelowOne);
}

std::uint32_t PURandomSource::next32()
{
    return static_cast<std::uint32_t>(utils::getRandomEngine()());
}

float PUSeededRandomSource::uniform()
{
    return std::min(static_cast<float>(next32() >> 1) * 0x1p-31f, kBelowOne);
}

namespace PURandom
{

PURandomSource* setSource(PURandomSource* replacement)
{
    PURandomSource* previous = s_source;
    s_source = replacement;
    return previous;
}

float uniform()
{
    return source().uniform();
}

float engineUniform()
{
    return static_cast<float>(source().next32()) * 0x1p-32f;
}

std::uint32_t next32()
{
    return source().next32();
}

float engineAngle()
{
    // Two statements fix which draw is the low half; within one expression the order of the calls
    // would be unspecified and a seeded run could differ.
    const std::uint64_t low = source().next32();
    const std::uint64_t high = source().next32();
    const double fraction = static_cast<double>(low | (high << 32)) * 0x1p-64;
    return std::min(static_cast<float>(fraction * kTwoPi), std::nextafter(static_cast<float>(kTwoPi), 0.0f));
}

} // namespace PURandom

} // namespace kiln
