/*
 * Places new particles on or in a box, circle, line, point, position list or sphere surface, and
 * reads the script properties that configure the box, circle, line, list and sphere. The placement
 * methods here build an offset from random draws or a running step, scale it and add it to the
 * emitter's derived position; the box, circle and sphere also turn it with the technique. The
 * circle, line and sphere store a vector while placing a particle, and their auto direction reads
 * it back, so initParticlePosition has to run before initParticleDirection for the same particle.
 * The circle, line and list also keep progress between particles, which notifyStart rewinds.
 * Cloning creates a default emitter and fills it through copyAttributesTo. The translators find
 * the emitter from the node's parent context and pass parsed values to its setters.
 */
#include "extensions/particle3d/PUShapeEmitters.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mat4.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

namespace
{

// One full turn in radians, where the circle emitter's stepped angle wraps.
constexpr float kTwoPi = 6.2831853f;

// The technique's derived orientation, or none without a technique.
Quaternion techniqueOrientation(const PUParticleSystem3D* technique)
{
    return technique != nullptr ? technique->getDerivedOrientation() : Quaternion::identity();
}

// Records the same point as current and initial position. The line emitter bypasses this for
// deviating particles, whose two positions differ.
void setPosition(PUParticle3D* particle, const Vec3& position)
{
    particle->position = position;
    particle->initialPosition = position;
}

// The direction of an auto-directed shape: its own vector, or a deviant of it.
void setShapeDirection(PUParticle3D* particle, const Vec3& direction, const Vec3& up, float angle)
{
    // At an angle of zero the direction is taken unchanged and puRandomDeviant is not called.
    particle->direction = angle != 0.0f ? puRandomDeviant(direction, up, angle) : direction;
    particle->initialDirection = particle->direction;
}

// The three draws are separate statements, so x, y and z take consecutive values of the random
// stream in that order. Reordering them changes the shapes a given stream produces.
Vec3 symmetricVector()
{
    const float x = PURandom::symmetric();
    const float y = PURandom::symmetric();
    const float z = PURandom::symmetric();
    return {x, y, z};
}

} // namespace

// ---- Box ------------------------------------------------------------------------------------------------

KLPUBoxEmitter* KLPUBoxEmitter::create()
{
    return puAutoreleased(new KLPUBoxEmitter());
}

void KLPUBoxEmitter::setWidth(float width)
{
    _width = width;
    // Half the size, because the draw is symmetric about the centre: a width of 100 gives a range
    // of 50, so x runs from -50 to 50 before scaling. Writing _width without this would leave
    // placement unchanged, as initParticlePosition reads only the range.
    _xRange = width * 0.5f;
}

void KLPUBoxEmitter::setHeight(float height)
{
    _height = height;
    _yRange = height * 0.5f;
}

void KLPUBoxEmitter::setDepth(float depth)
{
    _depth = depth;
    _zRange = depth * 0.5f;
}

void KLPUBoxEmitter::initParticlePosition(PUParticle3D* particle)
{
    // Named locals fix the draw order as x, y, z; calls placed directly in the Vec3 constructor's
    // parentheses could be evaluated in another order. The scale is applied along the box's own
    // axes, before the technique turns the offset.
    const float a = PURandom::symmetric() * _xRange * _emitterScale.x;
    const float b = PURandom::symmetric() * _yRange * _emitterScale.y;
    const float c = PURandom::symmetric() * _zRange * _emitterScale.z;
    setPosition(particle, getDerivedPosition() + puRotate(techniqueOrientation(_technique), Vec3(a, b, c)));
}

PUEmitter* KLPUBoxEmitter::clone()
{
    KLPUBoxEmitter* emitter = create();
    // Settings reach the clone only through copyAttributesTo, so a new field that is not copied
    // there keeps its default in clones. The same holds for the other emitters here.
    copyAttributesTo(emitter);
    return emitter;
}

void KLPUBoxEmitter::copyAttributesTo(PUEmitter* emitter)
{
    PUEmitter::copyAttributesTo(emitter);
    // An emitter of another type gets the base attributes only, and copying onto itself skips the
    // fields. The setters are used so that the target's half ranges follow its sizes.
    if (auto* box = dynamic_cast<KLPUBoxEmitter*>(emitter); box != nullptr && box != this)
    {
        box->setWidth(_width);
        box->setHeight(_height);
        box->setDepth(_depth);
    }
}

// ---- Circle ---------------------------------------------------------------------------------------------

PUCircleEmitter* PUCircleEmitter::create()
{
    return puAutoreleased(new PUCircleEmitter());
}

void PUCircleEmitter::notifyStart()
{
    _circleAngle = _originalCircleAngle;
}

void PUCircleEmitter::setCircleAngle(float angle)
{
    _circleAngle = angle;
    // Kept apart from the running angle, which moves with each stepped particle, so that
    // notifyStart can return to it.
    _originalCircleAngle = angle;
}

void PUCircleEmitter::setNormal(const Vec3& normal)
{
    _normal = normal;
    // The circle is computed in the XZ plane, whose normal is the Y axis, so the rotation taking Y
    // to the given normal tilts it into place. It is worked out once here and reused for positions
    // and outward directions.
    _orientation = puRotationTo(Vec3(0.0f, 1.0f, 0.0f), normal, Vec3(1.0f, 0.0f, 0.0f));
}

// Picks an angle, turns it into a unit vector in the XZ plane, then scales and rotates that
// vector. Random mode leaves _circleAngle alone, so switching back to stepping resumes where it
// stopped.
void PUCircleEmitter::initParticlePosition(PUParticle3D* particle)
{
    float angle = 0.0f;
    if (_random)
    {
        angle = PURandom::engineAngle();
    }
    else
    {
        // The step is added before use: starting at 0 with a step of 0.1, the first particle sits
        // at 0.1 and the next at 0.2.
        angle = _circleAngle + _step;
        // Keeps the running angle from growing without end: 6.25 plus 0.1 is 6.35, which becomes
        // about 0.067. One turn at most is taken off per particle.
        if (angle > kTwoPi)
            angle -= kTwoPi;
        _circleAngle = angle;
    }
    // Stored without radius or scale, since initParticleDirection uses them as the outward
    // direction of this particle.
    _x = std::cos(angle);
    _z = std::sin(angle);
    const Quaternion orientation = techniqueOrientation(_technique) * _orientation;
    const Vec3 onCircle(_x * _radius * _emitterScale.x, 0.0f, _z * _radius * _emitterScale.z);
    setPosition(particle, getDerivedPosition() + puRotate(orientation, onCircle));
}

void PUCircleEmitter::initParticleDirection(PUParticle3D* particle)
{
    if (!_autoDirection)
    {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    // Drawn once into a local, so the test for zero and the deviation below use the same angle.
    const float angle = generateAngle();
    const Vec3 outward = puRotate(_orientation, Vec3(_x, 0.0f, _z));
    if (angle == 0.0f)
        particle->direction = outward;
    else
        setShapeDirection(particle, outward, _upVector, angle);
}

PUEmitter* PUCircleEmitter::clone()
{
    PUCircleEmitter* emitter = create();
    copyAttributesTo(emitter);
    return emitter;
}

void PUCircleEmitter::copyAttributesTo(PUEmitter* emitter)
{
    PUEmitter::copyAttributesTo(emitter);
    if (auto* circle = dynamic_cast<PUCircleEmitter*>(emitter); circle != nullptr && circle != this)
    {
        circle->_radius = _radius;
        // The running angle is copied with the start angle, so a clone of a stepping circle
        // carries on from the current point until its next start. The orientation is copied as it
        // stands, with no need to derive it again from the normal.
        circle->_circleAngle = _circleAngle;
        circle->_originalCircleAngle = _originalCircleAngle;
        circle->_step = _step;
        circle->_random = _random;
        circle->_normal = _normal;
        circle->_orientation = _orientation;
    }
}

// ---- Line -----------------------------------------------------------------------------------------------

PULineEmitter* PULineEmitter::create()
{
    return puAutoreleased(new PULineEmitter());
}

void PULineEmitter::setEnd(const Vec3& end)
{
    _end = end;
    _length = end.length();
    _scaledEnd = puMultiply(end, _emitterScale);
}

// The factor is the length of the whole scale vector, not one axis: a scale of (3, 4, 0) gives 5,
// so a deviation of 2 becomes 10.
void PULineEmitter::setMaxDeviation(float maxDeviation)
{
    _maxDeviation = maxDeviation;
    _scaledMaxDeviation = _emitterScale.length() * maxDeviation;
}

void PULineEmitter::setMinIncrement(float minIncrement)
{
    _minIncrement = minIncrement;
    _scaledMinIncrement = _emitterScale.length() * minIncrement;
}

void PULineEmitter::setMaxIncrement(float maxIncrement)
{
    _maxIncrement = maxIncrement;
    _scaledMaxIncrement = _emitterScale.length() * maxIncrement;
}

void PULineEmitter::notifyStart()
{
    PUEmitter::notifyStart();
    _increment = 0.0f;
    // Nothing else sets this back to true, so a stepped line that has reached its end emits again
    // only after a start.
    _incrementsLeft = true;
    _first = true;
}

// Recomputes the scaled copies that placement works with; the unscaled settings stay as they were,
// so repeated rescaling does not accumulate.
void PULineEmitter::notifyRescaled(const Vec3& scale)
{
    PUEmitter::notifyRescaled(scale);
    const float length = scale.length();
    _scaledEnd = puMultiply(_end, scale);
    _scaledMaxDeviation = length * _maxDeviation;
    _scaledMinIncrement = length * _minIncrement;
    // Stores the span above the minimum, because a step is the minimum plus a random part of this
    // value. With a factor of 1, a minimum of 2 and a maximum of 5 give a span of 3, and a draw of
    // 0.5 gives a step of 3.5.
    _scaledMaxIncrement = length * (_maxIncrement - _minIncrement);
    // Has to follow the update of _scaledEnd, which it measures.
    _scaledLength = _scaledEnd.length();
}

// The base count is worked out first, even when it is then dropped. Only stepping can run out:
// with _scaledMaxIncrement at zero, points are drawn at random and the base count stands.
unsigned int PULineEmitter::calculateRequestedParticles(float timeElapsed)
{
    const unsigned int requested = PUEmitter::calculateRequestedParticles(timeElapsed);
    if (_scaledMaxIncrement > 0.0f && !_incrementsLeft)
        return 0;
    return requested;
}

void PULineEmitter::randomPerpendicular()
{
    // A cross product is at right angles to both inputs, so crossing the line with a random vector
    // gives a random sideways direction.
    _perpendicular = puNormalised(puCross(_end, symmetricVector()));
}

// Chooses how far along the line the particle sits, then whether to push it sideways. The first
// particle after a start does not advance _increment, so a stepped line begins exactly at the
// emitter.
void PULineEmitter::initParticlePosition(PUParticle3D* particle)
{
    // Auto direction needs a perpendicular for every particle, the first included, since
    // initParticleDirection uses it. Without auto direction the first particle skips the draws,
    // because it is not deviated.
    if (_autoDirection || (_scaledMaxDeviation > 0.0f && !_first))
        randomPerpendicular();
    float fraction = 0.0f;
    if (_scaledMaxIncrement <= 0.0f)
    {
        fraction = PURandom::uniform();
    }
    else if (!_first)
    {
        _increment += _scaledMinIncrement + PURandom::uniform() * _scaledMaxIncrement;
        // The flag stops later requests, not this particle, which is still placed. Particles
        // already requested with it are placed as well, but without deviation, as the test below
        // also reads the flag.
        if (_increment >= _scaledLength)
            _incrementsLeft = false;
        // A zero-length line keeps its particles at the start.
        fraction = _scaledLength > 0.0f ? _increment / _scaledLength : 0.0f;
    }
    const Vec3& derived = getDerivedPosition();
    const Vec3 onLine = derived + _scaledEnd * fraction;
    if (_scaledMaxDeviation > 0.0f && _incrementsLeft)
    {
        // With deviation on, the first particle goes to the emitter itself in random mode too,
        // whatever fraction was drawn.
        if (_first)
        {
            setPosition(particle, derived);
        }
        else
        {
            particle->position = onLine + _perpendicular * (PURandom::uniform() * _scaledMaxDeviation);
            // The initial position stays on the line while the current one is moved off it, so the
            // two differ by the deviation.
            particle->initialPosition = onLine;
        }
    }
    else
    {
        setPosition(particle, onLine);
    }
    _first = false;
}

void PULineEmitter::initParticleDirection(PUParticle3D* particle)
{
    if (!_autoDirection)
    {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    setShapeDirection(particle, _perpendicular, _upVector, generateAngle());
}

PUEmitter* PULineEmitter::clone()
{
    PULineEmitter* emitter = create();
    copyAttributesTo(emitter);
    return emitter;
}

void PULineEmitter::copyAttributesTo(PUEmitter* emitter)
{
    PUEmitter::copyAttributesTo(emitter);
    // The progress fields _increment, _incrementsLeft and _first are not copied, so a clone begins
    // its own walk from the emitter.
    if (auto* line = dynamic_cast<PULineEmitter*>(emitter); line != nullptr && line != this)
    {
        line->setEnd(_end);
        line->setMaxDeviation(_maxDeviation);
        line->setMinIncrement(_minIncrement);
        line->setMaxIncrement(_maxIncrement);
        line->_length = _length;
    }
}

// ---- Point ----------------------------------------------------------------------------------------------

PUPointEmitter* PUPointEmitter::create()
{
    return puAutoreleased(new PUPointEmitter());
}

PUEmitter* PUPointEmitter::clone()
{
    PUPointEmitter* emitter = create();
    copyAttributesTo(emitter);
    return emitter;
}

// This type adds no fields, so the base copy is all a clone needs.
void PUPointEmitter::copyAttributesTo(PUEmitter* emitter)
{
    PUEmitter::copyAttributesTo(emitter);
}

// ---- Position list --------------------------------------------------------------------------------------

PUPositionEmitter* PUPositionEmitter::create()
{
    return puAutoreleased(new PUPositionEmitter());
}

void PUPositionEmitter::notifyStart()
{
    PUEmitter::notifyStart();
    _index = 0;
}

// In list order, the count is cut to the entries not yet used: with 5 positions, _index at 3 and
// 10 requested, it returns 2. Once the list is used up it returns 0 until notifyStart rewinds
// _index. Random mode has no such limit.
unsigned int PUPositionEmitter::calculateRequestedParticles(float timeElapsed)
{
    if (_positionList.empty())
        return 0;
    const unsigned int requested = PUEmitter::calculateRequestedParticles(timeElapsed);
    if (_randomized)
        return requested;
    if (_index >= _positionList.size())
        return 0;
    // The cap is applied to the size_t difference before the cast, so the narrowing cannot lose
    // high bits.
    const auto left = static_cast<unsigned int>(std::min<std::size_t>(_positionList.size() - _index, 0xFFFF));
    return std::min(left, requested);
}

void PUPositionEmitter::initParticlePosition(PUParticle3D* particle)
{
    // Besides having nothing to place, an empty list would make size() - 1 below wrap round to a
    // huge index. The particle's position is left untouched.
    if (_positionList.empty())
        return;
    std::size_t index = 0;
    if (_randomized)
    {
        // The cast drops the fraction: with 3 positions, a draw of 0.9 gives 1.8 and so index 1. A
        // single position always gives index 0.
        index = static_cast<std::size_t>(PURandom::uniform() * static_cast<float>(_positionList.size() - 1));
    }
    else
    {
        // Only positions left are requested; a forced emission past the end repeats the last one.
        index = std::min<std::size_t>(_index, _positionList.size() - 1);
        ++_index;
    }
    // Entries are offsets from the emitter, scaled per axis.
    setPosition(particle, getDerivedPosition() + puMultiply(_positionList[index], _emitterScale));
}

PUEmitter* PUPositionEmitter::clone()
{
    PUPositionEmitter* emitter = create();
    copyAttributesTo(emitter);
    return emitter;
}

void PUPositionEmitter::copyAttributesTo(PUEmitter* emitter)
{
    PUEmitter::copyAttributesTo(emitter);
    if (auto* list = dynamic_cast<PUPositionEmitter*>(emitter); list != nullptr && list != this)
    {
        list->_randomized = _randomized;
        // Replaces the target's list rather than adding to it. _index is not copied, so a clone
        // starts from the first position.
        list->_positionList = _positionList;
    }
}

// ---- Sphere surface -------------------------------------------------------------------------------------

PUSphereSurfaceEmitter* PUSphereSurfaceEmitter::create()
{
    return puAutoreleased(new PUSphereSurfaceEmitter());
}

void PUSphereSurfaceEmitter::initParticlePosition(PUParticle3D* particle)
{
    // Normalising puts the random cube point on the unit sphere, with more points towards the
    // cube's corners than towards its faces. The unit vector is kept for initParticleDirection.
    _randomVector = puNormalised(symmetricVector());
    // The scale works per axis, so an uneven one stretches the sphere: radius 10 with scale (2, 1,
    // 1) reaches 20 along x and 10 along y and z.
    const Vec3 onSphere = puMultiply(_randomVector, _emitterScale) * _radius;
    setPosition(particle, getDerivedPosition() + puRotate(techniqueOrientation(_technique), onSphere));
}

void PUSphereSurfaceEmitter::initParticleDirection(PUParticle3D* particle)
{
    if (!_autoDirection)
    {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    setShapeDirection(particle, _randomVector, _upVector, generateAngle());
}

PUEmitter* PUSphereSurfaceEmitter::clone()
{
    PUSphereSurfaceEmitter* emitter = create();
    copyAttributesTo(emitter);
    return emitter;
}

void PUSphereSurfaceEmitter::copyAttributesTo(PUEmitter* emitter)
{
    PUEmitter::copyAttributesTo(emitter);
    if (auto* sphere = dynamic_cast<PUSphereSurfaceEmitter*>(emitter); sphere != nullptr && sphere != this)
        sphere->_radius = _radius;
}

// ---- Type translators -----------------------------------------------------------------------------------

bool KLPUBoxEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* emitter = parentContext<KLPUBoxEmitter>(node);
    if (property == nullptr || emitter == nullptr)
        return false;
    float value = 0.0f;
    // Either of the two keywords selects the same setting.
    if (isNamed(property, puKeyword("box_width"), puKeyword("box_em_width")))
    {
        if (realValue(property, value))
            emitter->setWidth(value);
        return true;
    }
    if (isNamed(property, puKeyword("box_height"), puKeyword("box_em_height")))
    {
        if (realValue(property, value))
            emitter->setHeight(value);
        return true;
    }
    if (isNamed(property, puKeyword("box_depth"), puKeyword("box_em_depth")))
    {
        if (realValue(property, value))
            emitter->setDepth(value);
        return true;
    }
    return false;
}

bool PUCircleEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* emitter = parentContext<PUCircleEmitter>(node);
    if (property == nullptr || emitter == nullptr)
        return false;
    float value = 0.0f;
    bool flag = false;
    Vec3 normal;
    if (isNamed(property, puKeyword("radius"), puKeyword("circle_em_radius")))
    {
        if (realValue(property, value))
            emitter->setRadius(value);
        return true;
    }
    if (isNamed(property, puKeyword("step"), puKeyword("circle_em_step")))
    {
        if (realValue(property, value))
            emitter->setStep(value);
        return true;
    }
    if (isNamed(property, puKeyword("circle_em_angle")))
    {
        if (realValue(property, value))
            emitter->setCircleAngle(value);
        return true;
    }
    if (isNamed(property, puKeyword("emit_random"), puKeyword("circle_em_random")))
    {
        if (boolValue(property, flag))
            emitter->setRandom(flag);
        return true;
    }
    if (isNamed(property, puKeyword("normal"), puKeyword("circle_em_normal")))
    {
        if (vec3Value(property, normal))
            emitter->setNormal(normal);
        return true;
    }
    return false;
}

bool PULineEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* emitter = parentContext<PULineEmitter>(node);
    if (property == nullptr || emitter == nullptr)
        return false;
    float value = 0.0f;
    Vec3 end;
    if (isNamed(property, puKeyword("end"), puKeyword("line_em_end")))
    {
        // The vector is an offset from the emitter, not a point in the world.
        if (vec3Value(property, end))
            emitter->setEnd(end);
        return true;
    }
    if (isNamed(property, puKeyword("max_increment"), puKeyword("line_em_max_increment")))
    {
        if (realValue(property, value))
            emitter->setMaxIncrement(value);
        return true;
    }
    if (isNamed(property, puKeyword("min_increment"), puKeyword("line_em_min_increment")))
    {
        if (realValue(property, value))
            emitter->setMinIncrement(value);
        return true;
    }
    if (isNamed(property, puKeyword("max_deviation"), puKeyword("line_em_max_deviation")))
    {
        if (realValue(property, value))
            emitter->setMaxDeviation(value);
        return true;
    }
    return false;
}

bool PUPositionEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* emitter = parentContext<PUPositionEmitter>(node);
    if (property == nullptr || emitter == nullptr)
        return false;
    if (isNamed(property, puKeyword("add_position")))
    {
        Vec3 position;
        // Each occurrence appends one entry, so repeated properties build the list in the order
        // they are translated, which is the emission order when random mode is off.
        if (vec3Value(property, position))
            emitter->addPosition(position);
        return true;
    }
    if (isNamed(property, puKeyword("random_position")))
    {
        // The initial value is only a place for the parser to write; if reading fails, the
        // emitter's own flag is left as it was.
        bool randomized = true;
        if (boolValue(property, randomized))
            emitter->setRandomized(randomized);
        return true;
    }
    return false;
}

bool PUSphereSurfaceEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* emitter = parentContext<PUSphereSurfaceEmitter>(node);
    if (property == nullptr || emitter == nullptr)
        return false;
    // Sets the radius before scaling; the emitter's scale is applied when each particle is placed.
    if (isNamed(property, puKeyword("radius"), puKeyword("sphere_surface_em_radius")))
    {
        float radius = 0.0f;
        if (realValue(property, radius))
            emitter->setRadius(radius);
        return true;
    }
    return false;
}

} // namespace kiln
