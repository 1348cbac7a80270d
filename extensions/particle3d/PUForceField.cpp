/*
 * Pushes particles with a force taken from three-dimensional noise inside a box in the world. The
 * affector keeps the settings and, in prepare, hands them to a PUForceField, which owns the
 * calculation and the corner of the box. Each frame the affector may swing the box back and forth;
 * for a particle it asks the field for a force, found from differences of the noise around that
 * point. prepare has to come first, as it places the box and generates the calculation.
 */
#include "extensions/particle3d/PUForceField.h"

#include <cmath>

#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

namespace
{

// The permutation of improved noise's reference, written twice into the table.
constexpr std::array<int, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Eases t so that neighbouring cells join smoothly: slope and curvature are 0 at both ends.
// fade(0.5) is 0.5, while fade(0.25) is only about 0.104.
double fade(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double lerp(double t, double a, double b)
{
    return a + t * (b - a);
}

// The low four bits of the hash pick a gradient whose dot product with the offset is just two
// signed coordinates. A hash of 5 gives u = x and v = z; bit 0 negates u, so the result is -x + z.
double grad(int hash, double x, double y, double z)
{
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// The low 8 bits of the cell a coordinate lies in; a coordinate beyond the integers (or NaN) is cell 0.
int cellOf(double floored)
{
    // Converting a double outside the range of int is undefined, and NaN fails both comparisons,
    // so the test comes before the cast.
    if (!(floored > -2147483648.0 && floored < 2147483647.0))
        return 0;
    // The mask also wraps negative cells: -1 becomes 255 and 256 becomes 0, so the pattern repeats
    // every 256 cells.
    return static_cast<int>(floored) & 255;
}

double twoPi()
{
    return 6.283185307179586;
}

} // namespace

// ---- Noise ----------------------------------------------------------------------------------------------

void PUNoise3D::initialise(std::uint16_t octaves, double frequency, double amplitude, double persistence)
{
    _octaves = octaves;
    _frequency = frequency;
    _amplitude = amplitude;
    _persistence = persistence;
    for (std::size_t i = 0; i < 256; ++i)
    {
        // The second copy spares octave any wrapping of its sums: an index reaches at most 255 +
        // 255 + 1 = 511, the last of the 512 entries.
        _p[i] = kPermutation[i];
        _p[i + 256] = kPermutation[i];
    }
}

// Gradient noise for one point. It hashes the eight corners of the surrounding cell, takes the
// gradient at each and blends along x, then y, then z. On a point with whole-number coordinates
// within the range of int the result is 0.
double PUNoise3D::octave(double x, double y, double z) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double fz = std::floor(z);
    const int cx = cellOf(fx);
    const int cy = cellOf(fy);
    const int cz = cellOf(fz);
    x -= fx;
    y -= fy;
    z -= fz;
    const double u = fade(x);
    const double v = fade(y);
    const double w = fade(z);
    const auto p = [this](int index) { return _p[static_cast<std::size_t>(index)]; };
    // a and b stand for the corners at x and x + 1. The second letter makes the same choice for y,
    // and the + 1 in the lookups below makes it for z.
    const int a = p(cx) + cy;
    const int aa = p(a) + cz;
    const int ab = p(a + 1) + cz;
    const int b = p(cx + 1) + cy;
    const int ba = p(b) + cz;
    const int bb = p(b + 1) + cz;
    return lerp(w,
                lerp(v, lerp(u, grad(p(aa), x, y, z), grad(p(ba), x - 1, y, z)),
                     lerp(u, grad(p(ab), x, y - 1, z), grad(p(bb), x - 1, y - 1, z))),
                lerp(v, lerp(u, grad(p(aa + 1), x, y, z - 1), grad(p(ba + 1), x - 1, y, z - 1)),
                     lerp(u, grad(p(ab + 1), x, y - 1, z - 1), grad(p(bb + 1), x - 1, y - 1, z - 1))));
}

// Adds absolute values, so a non-negative amplitude and persistence never give a negative result.
// With two octaves, frequency 1, amplitude 1 and persistence 0.5 the sum is |octave(p)| + 0.5 *
// |octave(2p)|; with no octaves it is 0.
double PUNoise3D::noise(double x, double y, double z) const
{
    double frequency = _frequency;
    double amplitude = _amplitude;
    double sum = 0.0;
    for (std::uint16_t i = 0; i < _octaves; ++i)
    {
        sum += amplitude * std::fabs(octave(frequency * x, frequency * y, frequency * z));
        frequency *= 2.0;
        amplitude *= _persistence;
    }
    return sum;
}

// ---- Calculations ---------------------------------------------------------------------------------------

void PUForceFieldCalculationFactory::regenerate()
{
    generate(getForceFieldSize(), _octaves, _frequency, _amplitude, _persistence, _worldSize);
}

void PUForceFieldCalculationFactory::setOctaves(std::uint16_t octaves)
{
    _octaves = octaves;
    regenerate();
}

void PUForceFieldCalculationFactory::setFrequency(double frequency)
{
    _frequency = frequency;
    regenerate();
}

void PUForceFieldCalculationFactory::setAmplitude(double amplitude)
{
    _amplitude = amplitude;
    regenerate();
}

void PUForceFieldCalculationFactory::setPersistence(double persistence)
{
    _persistence = persistence;
    regenerate();
}

void PUForceFieldCalculationFactory::setForceFieldSize(unsigned int forceFieldSize)
{
    if (forceFieldSize != 0)
        regenerate();
}

void PUForceFieldCalculationFactory::setWorldSize(const Vec3& worldSize)
{
    // A zero size gives no usable scale, so the last size stays in force.
    if (puIsZero(worldSize))
        return;
    _worldSize = worldSize;
    regenerate();
}

// Builds no grid, since the noise is worked out when a force is asked for; the field size
// therefore has no part in it. The settings are stored so that a later setter can regenerate with
// the others unchanged.
void PURealTimeForceFieldCalculationFactory::generate(unsigned int, std::uint16_t octaves, double frequency,
                                                      double amplitude, double persistence,
                                                      const Vec3& worldSize)
{
    _octaves = octaves;
    _frequency = frequency;
    _amplitude = amplitude;
    _persistence = persistence;
    _worldSize = worldSize;
    _noise.initialise(octaves, frequency, amplitude, persistence);
    // Maps the box onto the range 0 to 1. A world size of 500 gives a scale of 0.002, so 250 units
    // from the corner become 0.5. A zero size keeps the former scale.
    if (!puIsZero(worldSize))
        _mapScale = Vec3(1.0f / worldSize.x, 1.0f / worldSize.y, 1.0f / worldSize.z);
}

void PURealTimeForceFieldCalculationFactory::determineForce(const Vec3& position, Vec3& force, float delta)
{
    _mappedPosition = puMultiply(position, _mapScale);
    const Vec3& m = _mappedPosition;
    // Outside the box, force is left as the caller set it.
    if (m.x < 0.0f || m.x > 1.0f || m.y < 0.0f || m.y > 1.0f || m.z < 0.0f || m.z > 1.0f)
        return;
    const double x = m.x;
    const double y = m.y;
    const double z = m.z;
    const double d = delta;
    // A difference of two samples along each axis, which with a positive delta points towards
    // stronger noise. It is not divided by 2 * d, so a delta of 0 gives no force. delta is in
    // mapped units, where the box has length 1. A particle costs six noise calls, each running
    // through the octaves.
    force.x = static_cast<float>(_noise.noise(x + d, y, z) - _noise.noise(x - d, y, z));
    force.y = static_cast<float>(_noise.noise(x, y + d, z) - _noise.noise(x, y - d, z));
    force.z = static_cast<float>(_noise.noise(x, y, z + d) - _noise.noise(x, y, z - d));
}

// ---- Field ----------------------------------------------------------------------------------------------

void PUForceField::initialise(PUForceFieldType type, const Vec3& position, unsigned int forceFieldSize,
                              std::uint16_t octaves, double frequency, double amplitude, double persistence,
                              const Vec3& worldSize)
{
    initialiseCalculation(type, forceFieldSize, octaves, frequency, amplitude, persistence, worldSize);
    // position is the centre of the box and the base its lowest corner. Centre (0, 0, 0) and size
    // 500 give (-250, -250, -250), and a particle at the centre then maps to 0.5 on each axis.
    _forceFieldPositionBase = position - worldSize * 0.5f;
}

void PUForceField::initialiseCalculation(PUForceFieldType type, unsigned int forceFieldSize,
                                         std::uint16_t octaves, double frequency, double amplitude,
                                         double persistence, const Vec3& worldSize)
{
    createCalculation(type);
    if (_calculation)
        _calculation->generate(forceFieldSize, octaves, frequency, amplitude, persistence, worldSize);
}

void PUForceField::createCalculation(PUForceFieldType type)
{
    _forceFieldType = type;
    if (type == PUForceFieldType::FF_MATRIX_CALC)
        return;
    // The new calculation replaces the old one and knows none of the settings, so generate has to
    // follow, as it does in initialiseCalculation.
    _calculation = std::make_unique<PURealTimeForceFieldCalculationFactory>();
}

void PUForceField::setForceFieldType(PUForceFieldType type)
{
    _forceFieldType = type;
    if (_calculation)
        initialiseCalculation(type, _forceFieldSize, _octaves, _frequency, _amplitude, _persistence,
                              _worldSize);
}

void PUForceField::setOctaves(std::uint16_t octaves)
{
    _octaves = octaves;
    // With a calculation in place the change takes effect at once, as its setter regenerates.
    // Without one the value is just kept. The setters that follow use the same pattern.
    if (_calculation)
        _calculation->setOctaves(octaves);
}

void PUForceField::setFrequency(double frequency)
{
    _frequency = frequency;
    if (_calculation)
        _calculation->setFrequency(frequency);
}

void PUForceField::setAmplitude(double amplitude)
{
    _amplitude = amplitude;
    if (_calculation)
        _calculation->setAmplitude(amplitude);
}

void PUForceField::setPersistence(double persistence)
{
    _persistence = persistence;
    if (_calculation)
        _calculation->setPersistence(persistence);
}

void PUForceField::setForceFieldSize(unsigned int forceFieldSize)
{
    _forceFieldSize = forceFieldSize;
    if (_calculation)
        _calculation->setForceFieldSize(forceFieldSize);
}

void PUForceField::setWorldSize(const Vec3& worldSize)
{
    _worldSize = worldSize;
    if (_calculation)
        _calculation->setWorldSize(worldSize);
}

void PUForceField::determineForce(const Vec3& position, Vec3& force, float delta)
{
    // Cleared first, because the calculation writes nothing for a position outside the box;
    // without a calculation the force stays zero too.
    force = Vec3();
    if (_calculation)
        _calculation->determineForce(position - _forceFieldPositionBase, force, delta);
}

// ---- Affector -------------------------------------------------------------------------------------------

PUForceFieldAffector* PUForceFieldAffector::create()
{
    auto* affector = new PUForceFieldAffector();
    affector->autorelease();
    return affector;
}

void PUForceFieldAffector::setForceFieldType(PUForceFieldType type)
{
    // Kept here as well as in the field, because prepare hands the affector's own values over.
    // While generation is suppressed the field is not touched.
    _forceFieldType = type;
    if (!_suppressGeneration)
        _forceField.setForceFieldType(type);
}

void PUForceFieldAffector::setOctaves(std::uint16_t octaves)
{
    _octaves = octaves;
    if (!_suppressGeneration)
        _forceField.setOctaves(octaves);
}

void PUForceFieldAffector::setFrequency(double frequency)
{
    _frequency = frequency;
    if (!_suppressGeneration)
        _forceField.setFrequency(frequency);
}

void PUForceFieldAffector::setAmplitude(double amplitude)
{
    _amplitude = amplitude;
    if (!_suppressGeneration)
        _forceField.setAmplitude(amplitude);
}

void PUForceFieldAffector::setPersistence(double persistence)
{
    _persistence = persistence;
    if (!_suppressGeneration)
        _forceField.setPersistence(persistence);
}

void PUForceFieldAffector::setForceFieldSize(unsigned int forceFieldSize)
{
    _forceFieldSize = forceFieldSize;
    if (!_suppressGeneration)
        _forceField.setForceFieldSize(forceFieldSize);
}

void PUForceFieldAffector::setWorldSize(const Vec3& worldSize)
{
    _worldSize = worldSize;
    if (!_suppressGeneration)
        _forceField.setWorldSize(worldSize);
}

void PUForceFieldAffector::setMovement(const Vec3& movement)
{
    _movement = movement;
    // This and setMovementFrequency both write _movementSet, and the later call wins.
    // preUpdateAffector therefore tests the frequency itself before dividing by it.
    _movementSet = !puIsZero(movement);
}

void PUForceFieldAffector::setMovementFrequency(float frequency)
{
    _movementFrequency = frequency;
    _movementSet = frequency > 0.0f;
}

void PUForceFieldAffector::notifyStart()
{
    // Restarts the swing at phase 0, where the displacement is zero.
    _movementTime = 0.0f;
}

void PUForceFieldAffector::prepare()
{
    _forceField.initialise(_forceFieldType, getDerivedPosition(), _forceFieldSize, _octaves, _frequency,
                           _amplitude, _persistence, _worldSize);
    // Remembered so that preUpdateAffector adds the displacement to a fixed point and it does not
    // pile up. The box is placed by where the affector is at this call, not by where it moves
    // later.
    _basePosition = _forceField.getForceFieldPositionBase();
}

void PUForceFieldAffector::preUpdateAffector(float deltaTime)
{
    // _movementFrequency acts as a period, in the same unit as deltaTime. A frame longer than the
    // period is skipped, so with an unchanged period one subtraction below is enough to wrap the
    // time.
    if (!_movementSet || _movementFrequency < deltaTime || !(_movementFrequency > 0.0f))
        return;
    _movementTime += deltaTime;
    if (_movementTime > _movementFrequency)
        _movementTime -= _movementFrequency;
    // With a period of 4, a time of 1 is a quarter turn and gives the full movement, 2 gives none,
    // and 3 gives the full movement backwards.
    const double phase =
        static_cast<double>(_movementTime) * twoPi() / static_cast<double>(_movementFrequency);
    _displacement = _movement * static_cast<float>(std::sin(phase));
    _forceField.setForceFieldPositionBase(_basePosition + _displacement);
}

void PUForceFieldAffector::affectParticle(PUParticle3D* particle, float deltaTime)
{
    _forceField.determineForce(particle->position, _force, _delta);
    if (_ignoreNegativeX)
        _force.x = 0.0f;
    if (_ignoreNegativeY)
        _force.y = 0.0f;
    if (_ignoreNegativeZ)
        _force.z = 0.0f;
    // The force acts as a change per second: a force of 0.5 with a scale of 100 over 0.02 s adds 1
    // to the direction.
    particle->direction += _force * (_scaleForce * deltaTime);
}

void PUForceFieldAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* field = dynamic_cast<PUForceFieldAffector*>(affector);
    if (field == nullptr || field == this)
        return;
    // Written straight to the members, so the other affector's field is not regenerated here; it
    // gets the values in its prepare. The elapsed movement time and the base position are not
    // copied.
    field->_forceFieldType = _forceFieldType;
    field->_delta = _delta;
    field->_scaleForce = _scaleForce;
    field->_octaves = _octaves;
    field->_frequency = _frequency;
    field->_amplitude = _amplitude;
    field->_persistence = _persistence;
    field->_forceFieldSize = _forceFieldSize;
    field->_worldSize = _worldSize;
    field->_ignoreNegativeX = _ignoreNegativeX;
    field->_ignoreNegativeY = _ignoreNegativeY;
    field->_ignoreNegativeZ = _ignoreNegativeZ;
    field->_movementSet = _movementSet;
    field->_movementFrequency = _movementFrequency;
    field->_movement = _movement;
}

// ---- Translator -----------------------------------------------------------------------------------------

bool PUForceFieldAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* affector = parentContext<PUForceFieldAffector>(node);
    if (property == nullptr || affector == nullptr)
        return false;
    // Keeps the setters from passing single properties on to the field. The flag must be cleared
    // again afterwards, or later setter calls would no longer reach it.
    affector->setSuppressGeneration(true);
    const bool taken = translateProperty(affector, property);
    affector->setSuppressGeneration(false);
    return taken;
}

// A known keyword gives true even if its value does not parse, and the setting then stays as it
// was. A type word other than the two accepted ones gives false, as does an unknown keyword.
bool PUForceFieldAffectorTranslator::translateProperty(PUForceFieldAffector* affector,
                                                       const PUPropertyAbstractNode* property)
{
    float real = 0.0f;
    unsigned int count = 0;
    bool flag = false;
    Vec3 vector;
    std::string word;
    if (isNamed(property, puKeyword("forcefield_type")))
    {
        if (!stringValue(property, word))
            return true;
        if (word == puKeyword("realtime"))
            affector->setForceFieldType(PUForceFieldType::FF_REALTIME_CALC);
        else if (word == puKeyword("matrix"))
            affector->setForceFieldType(PUForceFieldType::FF_MATRIX_CALC);
        else
            return false;
    }
    else if (isNamed(property, puKeyword("delta")))
    {
        if (realValue(property, real))
            affector->setDelta(real);
    }
    else if (isNamed(property, puKeyword("force")))
    {
        if (realValue(property, real))
            affector->setScaleForce(real);
    }
    else if (isNamed(property, puKeyword("octaves")))
    {
        if (uintValue(property, count))
            affector->setOctaves(static_cast<std::uint16_t>(count));
    }
    else if (isNamed(property, puKeyword("frequency")))
    {
        if (realValue(property, real))
            affector->setFrequency(real);
    }
    else if (isNamed(property, puKeyword("amplitude")))
    {
        if (realValue(property, real))
            affector->setAmplitude(real);
    }
    else if (isNamed(property, puKeyword("persistence")))
    {
        if (realValue(property, real))
            affector->setPersistence(real);
    }
    else if (isNamed(property, puKeyword("forcefield_size")))
    {
        if (uintValue(property, count))
            affector->setForceFieldSize(count);
    }
    else if (isNamed(property, puKeyword("worldsize")))
    {
        if (vec3Value(property, vector))
            affector->setWorldSize(vector);
    }
    else if (isNamed(property, puKeyword("ignore_negative_x")))
    {
        if (boolValue(property, flag))
            affector->setIgnoreNegativeX(flag);
    }
    else if (isNamed(property, puKeyword("ignore_negative_y")))
    {
        if (boolValue(property, flag))
            affector->setIgnoreNegativeY(flag);
    }
    else if (isNamed(property, puKeyword("ignore_negative_z")))
    {
        if (boolValue(property, flag))
            affector->setIgnoreNegativeZ(flag);
    }
    else if (isNamed(property, puKeyword("movement")))
    {
        if (vec3Value(property, vector))
            affector->setMovement(vector);
    }
    else if (isNamed(property, puKeyword("movement_frequency")))
    {
        // preUpdateAffector takes this as a period, and a value of 0 or less stops the movement.
        if (realValue(property, real))
            affector->setMovementFrequency(real);
    }
    else
    {
        return false;
    }
    return true;
}

} // namespace kiln
