/*
 * Decides how many particles an emitter releases per update and fills in the starting state of a
 * new particle. A start or a change of the enabled state arms two countdowns, duration and repeat
 * delay, which calculateRequestedParticles runs down to switch the emitter off and on again. The
 * settings are dynamic attributes evaluated at the time since the particle system started, so a
 * curve or oscillation plays out over the system's life. Setters may come at any time, but prepare
 * must run before the first postUpdateEmitter, because it sets the position from which movement is
 * measured.
 */
#include "extensions/particle3d/PUEmitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mat4.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

namespace
{

// Pi / 180, for angles that are set in degrees and used in radians.
constexpr float kDegreesToRadians = 0.017453292f;

// A count from a float: NaN, negatives and fractions below 1 are 0; the largest counts saturate.
unsigned int truncatedCount(float value)
{
    // Written as a negated comparison because NaN fails every comparison and so lands here with
    // the small values.
    if (!(value >= 1.0f))
        return 0;
    // The maximum rounds up to 2^32 as a float, so values from there on can't be converted:
    // casting an out-of-range float to an integer is undefined behaviour.
    if (value >= static_cast<float>(std::numeric_limits<unsigned int>::max()))
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(value);
}

} // namespace

// ---- Emitter --------------------------------------------------------------------------------------------

PUEmitter::PUEmitter()
    : _dynAngle(PUDynamicAttributeFixed::make(DEFAULT_ANGLE)),
      _dynEmissionRate(PUDynamicAttributeFixed::make(DEFAULT_EMISSION_RATE)),
      _dynTimeToLive(PUDynamicAttributeFixed::make(DEFAULT_TIME_TO_LIVE)),
      _dynParticleMass(PUDynamicAttributeFixed::make(DEFAULT_MASS)),
      _dynVelocity(PUDynamicAttributeFixed::make(DEFAULT_VELOCITY)),
      _dynDuration(PUDynamicAttributeFixed::make(0.0f)), _dynRepeatDelay(PUDynamicAttributeFixed::make(0.0f)),
      _dynParticleAllDimensions(PUDynamicAttributeFixed::make(0.0f)),
      _dynParticleWidth(PUDynamicAttributeFixed::make(0.0f)),
      _dynParticleHeight(PUDynamicAttributeFixed::make(0.0f)),
      _dynParticleDepth(PUDynamicAttributeFixed::make(0.0f))
{
}

// Caches the system under its derived type. The cast gives null for a null system or one of
// another kind; the emitter then works without a technique, with time 0, an unturned position and
// built-in default sizes.
void PUEmitter::setParticleSystem(ParticleSystem3D* system)
{
    Particle3DEmitter::setParticleSystem(system);
    _technique = dynamic_cast<PUParticleSystem3D*>(system);
}

float PUEmitter::systemTime() const
{
    return _technique != nullptr ? _technique->getTimeElapsedSinceStart() : 0.0f;
}

float PUEmitter::engineBetween(float start, float end)
{
    return std::min(start, end) + std::fabs(end - start) * PURandom::engineUniform();
}

// Starts the countdown that matches the current state: the duration when enabled, the repeat delay
// when disabled. The attributes are evaluated anew here, so a random duration differs from one
// arming to the next. _isEnabled must already have its new value when this is called.
void PUEmitter::armTiming()
{
    const float t = systemTime();
    if (_isEnabled)
    {
        if (_dynDurationSet)
            _durationRemain = PUDynamicAttributeEvaluator::evaluate(_dynDuration.get(), t, 0.0f);
        if (_durationRemain > 0.0f)
        {
            _isEnabled = true;
            _repeatDelayRemain = 0.0f;
        }
    }
    else if (_dynRepeatDelaySet)
    {
        _repeatDelayRemain = PUDynamicAttributeEvaluator::evaluate(_dynRepeatDelay.get(), t, 0.0f);
    }
}

// The first call also fixes the state that notifyStart returns to; later calls change just the
// current state, so switching an emitter off during play doesn't stop it from running after a
// restart.
void PUEmitter::setEnabled(bool enabled)
{
    _isEnabled = enabled;
    if (!_originEnabledSet)
    {
        _originEnabled = enabled;
        _originEnabledSet = true;
    }
    armTiming();
}

// A disabled emitter with a repeat delay is only pausing, so it doesn't count as finished.
bool PUEmitter::isFinished() const
{
    return !_isEnabled && !_dynRepeatDelaySet;
}

// Puts the emitter back to its starting state. The counters are cleared and the enabled state
// restored before armTiming, which reads that state to choose the countdown; arming earlier would
// have its result wiped by the zeros.
void PUEmitter::notifyStart()
{
    _forceEmission = _originalForceEmission;
    _forceEmissionExecuted = _originalForceEmissionExecuted;
    _emissionRateRemainder = 0.0f;
    _durationRemain = 0.0f;
    _repeatDelayRemain = 0.0f;
    _isEnabled = _originEnabled;
    // From here on the start state is settled, so a later setEnabled can't replace it.
    _originEnabledSet = true;
    armTiming();
}

// Finds the emitted technique or emitter by name and remembers it. A name that isn't found leaves
// the entity null, so the next call searches again.
void PUEmitter::prepare()
{
    if (_emitsEntity == nullptr)
    {
        if (_emitsType == PUEmitsType::TECHNIQUE)
        {
            // Techniques are siblings under a common parent system, so the search goes through the
            // parent's children; the first one with the right name is taken.
            PUParticleSystem3D* parent =
                _technique != nullptr ? _technique->getParentParticleSystem() : nullptr;
            if (parent != nullptr)
            {
                for (Node* child : parent->getChildren())
                {
                    auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
                    if (technique != nullptr && technique->getName() == _emitsName)
                    {
                        technique->setMarkedForEmission(true);
                        _emitsEntity = technique;
                        break;
                    }
                }
            }
        }
        else if (_emitsType == PUEmitsType::EMITTER && _technique != nullptr)
        {
            // An emitted emitter, by contrast, is looked up within this emitter's own technique.
            if (PUEmitter* emitter = _technique->getEmitter(_emitsName))
            {
                // The mark changes how the other emitter places itself: getDerivedPosition then
                // returns its own position without the technique's transform.
                emitter->setMarkedForEmission(true);
                _emitsEntity = emitter;
            }
        }
    }
    // Sets the base for the first postUpdateEmitter, so that its difference covers only movement
    // since now and not the whole distance from an older position.
    _latestPosition = getDerivedPosition();
}

// Clears both executed flags, so a forced emission can fire again, and makes the current force
// setting the one that notifyStart restores.
void PUEmitter::unPrepare()
{
    _originalForceEmission = _forceEmission;
    _forceEmissionExecuted = false;
    _originalForceEmissionExecuted = false;
}

// Records how far the emitter moved since the last call (or since prepare). makeParticleLocal adds
// this difference to particles, so it has to be refreshed once per update: a second call without
// movement would reset it to zero.
void PUEmitter::postUpdateEmitter(float)
{
    const Vec3 derived = getDerivedPosition();
    _latestPositionDiff = derived - _latestPosition;
    _latestPosition = derived;
}

// Returns the number of particles due and advances the countdowns, so it must be called once per
// update; an extra call would use up time and, with a forced emission, the burst.
unsigned int PUEmitter::calculateRequestedParticles(float timeElapsed)
{
    const float t = systemTime();
    if (_isEnabled)
    {
        unsigned int requested = 0;
        if (_dynEmissionRate)
        {
            // An infinite, NaN or negative rate counts as 0, so that it can't spoil the remainder
            // carried into later updates.
            float rate = _dynEmissionRate->getValue(t);
            if (!std::isfinite(rate) || rate < 0.0f)
                rate = 0.0f;
            if (_forceEmission)
            {
                // With forced emission the rate is a plain count, released in one burst and
                // independent of the elapsed time; further calls request nothing until the flag is
                // cleared.
                if (!_forceEmissionExecuted)
                {
                    requested = truncatedCount(rate);
                    _forceEmissionExecuted = true;
                }
            }
            else
            {
                // Fractions carry over so that low rates aren't lost at short time steps. At rate
                // 10 and steps of 0.25 s, the first call reaches 2.5, requests 2 and keeps 0.5;
                // the second reaches 3.0 and requests 3.
                _emissionRateRemainder += rate * timeElapsed;
                // Even a finite rate can overflow when multiplied and added up; starting again
                // from 0 keeps later calls working.
                if (!std::isfinite(_emissionRateRemainder))
                    _emissionRateRemainder = 0.0f;
                requested = truncatedCount(_emissionRateRemainder);
            }
            _emissionRateRemainder -= static_cast<float>(requested);
        }
        // The duration is charged after the request was worked out, so the call in which it runs
        // out still emits. A duration of 1 s in steps of 0.4 s leaves 0.6, 0.2 and then -0.2: the
        // third call returns its particles and switches the emitter off.
        if (_dynDurationSet)
        {
            _durationRemain -= timeElapsed;
            if (_durationRemain <= 0.0f)
            {
                _isEnabled = false;
                if (!_originEnabledSet)
                {
                    _originEnabled = false;
                    _originEnabledSet = true;
                }
                // The pause is drawn at the moment the emitter stops; without a repeat delay it
                // stays off until something enables it.
                if (_dynRepeatDelaySet)
                    _repeatDelayRemain =
                        PUDynamicAttributeEvaluator::evaluate(_dynRepeatDelay.get(), t, 0.0f);
            }
        }
        return requested;
    }
    // While disabled, just the repeat delay runs. The call that ends it enables the emitter and
    // draws a new duration but still returns 0, so emission resumes with the next call.
    if (_dynRepeatDelaySet)
    {
        _repeatDelayRemain -= timeElapsed;
        if (_repeatDelayRemain <= 0.0f)
        {
            _isEnabled = true;
            if (!_originEnabledSet)
            {
                _originEnabled = true;
                _originEnabledSet = true;
            }
            if (_dynDurationSet)
                _durationRemain = PUDynamicAttributeEvaluator::evaluate(_dynDuration.get(), t, 0.0f);
            if (_durationRemain > 0.0f)
                _repeatDelayRemain = 0.0f;
        }
    }
    return 0;
}

// Moves a particle along with its emitter when particles are kept local. True means nothing is
// left for the caller to do, which includes a null particle; false means the particle wasn't
// moved.
bool PUEmitter::makeParticleLocal(PUParticle3D* particle) const
{
    if (particle == nullptr)
        return true;
    if (!_keepLocal)
        return false;
    particle->position += _latestPositionDiff;
    return true;
}

float PUEmitter::generateAngle()
{
    float angle =
        PUDynamicAttributeEvaluator::evaluate(_dynAngle.get(), systemTime(), 0.0f) * kDegreesToRadians;
    if (_dynAngle && _dynAngle->getType() == PUDynamicAttributeType::DAT_FIXED)
        angle *= PURandom::uniform();
    return angle;
}

// Recomputes the position on each call and returns a reference to a member, which the next call
// overwrites; copy it to compare two positions, as postUpdateEmitter does.
const Vec3& PUEmitter::getDerivedPosition()
{
    if (_isMarkedForEmission)
    {
        _derivedPosition = _position;
        return _derivedPosition;
    }
    // Scaling comes before the rotation, so the scale applies along the emitter's own axes and not
    // the world's; the technique's position is added last and is not scaled here.
    const Vec3 scaled = puMultiply(_position, _emitterScale);
    if (_technique == nullptr)
    {
        _derivedPosition = scaled;
        return _derivedPosition;
    }
    Mat4 rotation;
    Mat4::createRotation(_technique->getDerivedOrientation(), &rotation);
    Vec3 turned;
    rotation.transformVector(scaled, &turned);
    _derivedPosition = _technique->getDerivedPosition() + turned;
    return _derivedPosition;
}

// ---- Filling in a particle ------------------------------------------------------------------------------

void PUEmitter::initParticleForEmission(PUParticle3D* particle)
{
    // The order matters for direction and velocity: initParticleVelocity multiplies the direction
    // that initParticleDirection has just written.
    particle->parentEmitter = this;
    initParticlePosition(particle);
    initParticleDirection(particle);
    initParticleVelocity(particle);
    initParticleOrientation(particle);
    initParticleMass(particle);
    initParticleColor(particle);
    initParticleTextureCoords(particle);
    // Both fields start equal, so the total lifetime stays available once the remaining one is
    // counted down.
    particle->totalTimeToLive = particle->timeToLive = initParticleTimeToLive();
    initParticleDimensions(particle);
}

void PUEmitter::initParticlePosition(PUParticle3D* particle)
{
    const Vec3& derived = getDerivedPosition();
    particle->position = derived;
    particle->initialPosition = derived;
    particle->latestPosition = derived;
}

void PUEmitter::initParticleDirection(PUParticle3D* particle)
{
    const float angle = generateAngle();
    // At angle 0 the set direction is used unchanged, without a deviation.
    particle->direction =
        angle != 0.0f ? puRandomDeviant(_particleDirection, _upVector, angle) : _particleDirection;
    particle->initialDirection = particle->direction;
    // Measured before the velocity is applied; initParticleVelocity stores the length after it.
    particle->initialDirectionLength = particle->direction.length();
}

void PUEmitter::initParticleVelocity(PUParticle3D* particle)
{
    const float velocity = PUDynamicAttributeEvaluator::evaluate(_dynVelocity.get(), systemTime(), 1.0f);
    // Speed is carried in the length of the direction: (0, 1, 0) at velocity 100 becomes (0, 100,
    // 0). A null attribute gives 1 and leaves the direction as it is.
    particle->direction *= velocity;
    particle->initialVelocity = velocity;
    particle->initialScaledDirectionLength = particle->direction.length();
}

void PUEmitter::initParticleOrientation(PUParticle3D* particle)
{
    // One draw blends the whole rotation between the two ends. The range counts as set once either
    // end was given, the other keeping whatever value it had.
    if (_particleOrientationRangeSet)
        Quaternion::lerp(_particleOrientationRangeStart, _particleOrientationRangeEnd, PURandom::uniform(),
                         &particle->orientation);
    else
        particle->orientation = _particleOrientation;
    particle->initialOrientation = particle->orientation;
}

void PUEmitter::initParticleMass(PUParticle3D* particle)
{
    particle->mass = PUDynamicAttributeEvaluator::evaluate(_dynParticleMass.get(), systemTime(), 1.0f);
}

void PUEmitter::initParticleColor(PUParticle3D* particle)
{
    // Each channel has its own draw, so the result can be a mix that doesn't lie on the straight
    // line between the two colours.
    if (_particleColorRangeSet)
    {
        particle->color.x = engineBetween(_particleColorRangeStart.x, _particleColorRangeEnd.x);
        particle->color.y = engineBetween(_particleColorRangeStart.y, _particleColorRangeEnd.y);
        particle->color.z = engineBetween(_particleColorRangeStart.z, _particleColorRangeEnd.z);
        particle->color.w = engineBetween(_particleColorRangeStart.w, _particleColorRangeEnd.w);
    }
    else
    {
        particle->color = _particleColor;
    }
    particle->initialColor = particle->color;
}

void PUEmitter::initParticleTextureCoords(PUParticle3D* particle)
{
    if (!_particleTextureCoordsRangeSet)
    {
        particle->textureCoordsCurrent = _particleTextureCoords;
        return;
    }
    // The fraction is cut off at the end, so 0.999 is added to give the last index the same share
    // as the others. For 2 to 4 the index is 2 + draw × 2.999: a draw of 0.5 gives 3.4995, so 3,
    // and 0.99 gives 4.969, so 4.
    const float start = _particleTextureCoordsRangeStart;
    const float index =
        start + PURandom::engineUniform() * ((_particleTextureCoordsRangeEnd + 0.999f) - start);
    // The clamp keeps the value within 16 bits, since the added 0.999 can round up to 65536 for
    // the highest index.
    particle->textureCoordsCurrent = static_cast<std::uint16_t>(std::clamp(index, 0.0f, 65535.0f));
}

float PUEmitter::initParticleTimeToLive()
{
    return PUDynamicAttributeEvaluator::evaluate(_dynTimeToLive.get(), systemTime(), 10.0f);
}

// Sizes are chosen in order: one value for all dimensions, then separate width, height and depth,
// then the technique's defaults. Whichever applies is multiplied by the emitter's scale.
void PUEmitter::initParticleDimensions(PUParticle3D* particle)
{
    const float t = systemTime();
    const Vec3& s = _emitterScale;
    if (_dynParticleAllDimensionsSet && _dynParticleAllDimensions)
    {
        const float v = _dynParticleAllDimensions->getValue(t);
        particle->setOwnDimensions(v * s.x, v * s.y, v * s.z);
        return;
    }
    if (_dynParticleWidthSet || _dynParticleHeightSet || _dynParticleDepthSet)
    {
        // Once one dimension is given, the ones not given are 0 and don't fall back to the
        // default: a width of 5 alone at scale 1 gives 5, 0, 0.
        const auto value = [t](bool set, PUDynamicAttribute* attribute)
        { return set ? PUDynamicAttributeEvaluator::evaluate(attribute, t, 0.0f) : 0.0f; };
        particle->setOwnDimensions(value(_dynParticleWidthSet, _dynParticleWidth.get()) * s.x,
                                   value(_dynParticleHeightSet, _dynParticleHeight.get()) * s.y,
                                   value(_dynParticleDepthSet, _dynParticleDepth.get()) * s.z);
        return;
    }
    // Reached when the common size was set to a null attribute and no single dimension was given;
    // the particle keeps its current size.
    if (_dynParticleAllDimensionsSet)
        return;
    const float defaultSize = 50.0f;
    particle->width = s.x * (_technique != nullptr ? _technique->getDefaultWidth() : defaultSize);
    particle->height = s.y * (_technique != nullptr ? _technique->getDefaultHeight() : defaultSize);
    particle->depth = s.z * (_technique != nullptr ? _technique->getDefaultDepth() : defaultSize);
    // The fields were written directly, so the radius that depends on them has to be brought up to
    // date here.
    particle->calculateBoundingSphereRadius();
}

// ---- Settings -------------------------------------------------------------------------------------------

void PUEmitter::setParticleDirection(const Vec3& direction)
{
    // The direction is kept as given beside its normalised form. The up vector must be derived
    // anew with it, because initParticleDirection uses the pair to deviate particles.
    _particleDirectionAsSet = direction;
    _particleDirection = puNormalised(direction);
    _upVector = puPerpendicular(_particleDirection);
}

void PUEmitter::setParticleOrientationRangeStart(const Quaternion& orientation)
{
    _particleOrientationRangeStart = orientation;
    _particleOrientationRangeSet = true;
}

void PUEmitter::setParticleOrientationRangeEnd(const Quaternion& orientation)
{
    _particleOrientationRangeEnd = orientation;
    _particleOrientationRangeSet = true;
}

void PUEmitter::setDynAngle(RefPtr<PUDynamicAttribute> angle)
{
    _dynAngle = std::move(angle);
}

// A null rate is accepted and makes calculateRequestedParticles request nothing, though the
// countdowns go on.
void PUEmitter::setDynEmissionRate(RefPtr<PUDynamicAttribute> rate)
{
    _dynEmissionRate = std::move(rate);
}

void PUEmitter::setDynTimeToLive(RefPtr<PUDynamicAttribute> timeToLive)
{
    _dynTimeToLive = std::move(timeToLive);
}

void PUEmitter::setDynParticleMass(RefPtr<PUDynamicAttribute> mass)
{
    _dynParticleMass = std::move(mass);
}

void PUEmitter::setDynVelocity(RefPtr<PUDynamicAttribute> velocity)
{
    _dynVelocity = std::move(velocity);
}

// Takes effect at once: on an enabled emitter the countdown restarts with a value drawn now, even
// in the middle of a run.
void PUEmitter::setDynDuration(RefPtr<PUDynamicAttribute> duration)
{
    _dynDuration = std::move(duration);
    _dynDurationSet = true;
    armTiming();
}

// On a disabled emitter this starts the pause, after which it enables itself; on an enabled one,
// arming draws the duration again if one is set.
void PUEmitter::setDynRepeatDelay(RefPtr<PUDynamicAttribute> repeatDelay)
{
    _dynRepeatDelay = std::move(repeatDelay);
    _dynRepeatDelaySet = true;
    armTiming();
}

void PUEmitter::setDynParticleAllDimensions(RefPtr<PUDynamicAttribute> dimensions)
{
    _dynParticleAllDimensions = std::move(dimensions);
    _dynParticleAllDimensionsSet = true;
}

void PUEmitter::setDynParticleWidth(RefPtr<PUDynamicAttribute> width)
{
    _dynParticleWidth = std::move(width);
    _dynParticleWidthSet = true;
}

void PUEmitter::setDynParticleHeight(RefPtr<PUDynamicAttribute> height)
{
    _dynParticleHeight = std::move(height);
    _dynParticleHeightSet = true;
}

void PUEmitter::setDynParticleDepth(RefPtr<PUDynamicAttribute> depth)
{
    _dynParticleDepth = std::move(depth);
    _dynParticleDepthSet = true;
}

void PUEmitter::setParticleColorRangeStart(const Vec4& color)
{
    _particleColorRangeStart = color;
    _particleColorRangeSet = true;
}

void PUEmitter::setParticleColorRangeEnd(const Vec4& color)
{
    _particleColorRangeEnd = color;
    _particleColorRangeSet = true;
}

void PUEmitter::setParticleTextureCoordsRangeStart(std::uint16_t index)
{
    _particleTextureCoordsRangeStart = index;
    _particleTextureCoordsRangeSet = true;
}

void PUEmitter::setParticleTextureCoordsRangeEnd(std::uint16_t index)
{
    _particleTextureCoordsRangeEnd = index;
    _particleTextureCoordsRangeSet = true;
}

// Rearms the burst and also updates the values that notifyStart restores, so the setting survives
// a restart.
void PUEmitter::setForceEmission(bool forceEmission)
{
    _forceEmission = forceEmission;
    _originalForceEmission = forceEmission;
    _forceEmissionExecuted = false;
    _originalForceEmissionExecuted = false;
}

// Dropping the found entity makes the next prepare search for the new name.
void PUEmitter::setEmitsName(const std::string& name)
{
    _emitsName = name;
    _emitsEntity = nullptr;
}

// ---- Copying --------------------------------------------------------------------------------------------

void PUEmitter::copyAttributesTo(PUEmitter* emitter)
{
    if (emitter == nullptr || emitter == this)
        return;
    emitter->_name = _name;
    emitter->_emitterType = _emitterType;
    emitter->_emitsName = _emitsName;
    emitter->_emitsType = _emitsType;
    emitter->_position = _position;
    emitter->_isEnabled = _isEnabled;
    emitter->_originEnabled = _originEnabled;
    emitter->_originEnabledSet = _originEnabledSet;
    emitter->_particleDirection = _particleDirection;
    emitter->_particleDirectionAsSet = _particleDirectionAsSet;
    emitter->_particleOrientation = _particleOrientation;
    emitter->_particleOrientationRangeStart = _particleOrientationRangeStart;
    emitter->_particleOrientationRangeEnd = _particleOrientationRangeEnd;
    emitter->_particleOrientationRangeSet = _particleOrientationRangeSet;
    emitter->_isMarkedForEmission = _isMarkedForEmission;
    // Goes through the setter so that the cached technique is replaced too. It has to come before
    // the duration and delay below, which are evaluated at that technique's time.
    emitter->setParticleSystem(_particleSystem);
    emitter->_autoDirection = _autoDirection;
    emitter->_keepLocal = _keepLocal;
    emitter->_emitterScale = _emitterScale;
    emitter->_particleColor = _particleColor;
    emitter->_particleColorRangeStart = _particleColorRangeStart;
    emitter->_particleColorRangeEnd = _particleColorRangeEnd;
    emitter->_particleColorRangeSet = _particleColorRangeSet;
    emitter->_particleTextureCoords = _particleTextureCoords;
    emitter->_particleTextureCoordsRangeStart = _particleTextureCoordsRangeStart;
    emitter->_particleTextureCoordsRangeEnd = _particleTextureCoordsRangeEnd;
    emitter->_particleTextureCoordsRangeSet = _particleTextureCoordsRangeSet;
    emitter->_dynDurationSet = _dynDurationSet;
    emitter->_dynRepeatDelaySet = _dynRepeatDelaySet;
    emitter->_dynParticleAllDimensionsSet = _dynParticleAllDimensionsSet;
    emitter->_dynParticleWidthSet = _dynParticleWidthSet;
    emitter->_dynParticleHeightSet = _dynParticleHeightSet;
    emitter->_dynParticleDepthSet = _dynParticleDepthSet;
    emitter->_forceEmission = _forceEmission;
    emitter->_originalForceEmission = _forceEmission;
    // The copy hasn't emitted yet, so its burst is still due even if this emitter has already
    // released its own.
    emitter->_forceEmissionExecuted = false;
    emitter->_originalForceEmissionExecuted = false;
    // The copy finds its target by name in its own prepare.
    emitter->_emitsEntity = nullptr;

    // Attributes are cloned so that the two emitters never share one and a change to one can't
    // reach the other; a null attribute stays null.
    emitter->_dynEmissionRate = puCloneAttribute(_dynEmissionRate);
    emitter->_dynTimeToLive = puCloneAttribute(_dynTimeToLive);
    emitter->_dynVelocity = puCloneAttribute(_dynVelocity);
    // Set through the setter, which also arms the copy's countdown. This relies on the enabled
    // state having been copied above; the remaining times themselves are not taken over.
    if (_dynDurationSet)
        emitter->setDynDuration(puCloneAttribute(_dynDuration));
    if (_dynRepeatDelaySet)
        emitter->setDynRepeatDelay(puCloneAttribute(_dynRepeatDelay));
    emitter->_dynParticleMass = puCloneAttribute(_dynParticleMass);
    emitter->_dynAngle = puCloneAttribute(_dynAngle);
    // Without the flag the target's old attribute may stay, because initParticleDimensions doesn't
    // read it then.
    if (_dynParticleAllDimensionsSet)
        emitter->_dynParticleAllDimensions = puCloneAttribute(_dynParticleAllDimensions);
    if (_dynParticleWidthSet)
        emitter->_dynParticleWidth = puCloneAttribute(_dynParticleWidth);
    if (_dynParticleHeightSet)
        emitter->_dynParticleHeight = puCloneAttribute(_dynParticleHeight);
    if (_dynParticleDepthSet)
        emitter->_dynParticleDepth = puCloneAttribute(_dynParticleDepth);
}

} // namespace kiln
