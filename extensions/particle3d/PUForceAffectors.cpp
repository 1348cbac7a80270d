/*
 * Changes a particle's motion by a linear or sine force, gravity, a jet or a vortex. What a
 * frame's particles share, such as the scaled force or the vortex rotation, is worked out in
 * preUpdateAffector and read by affectParticle, so the per-frame call has to come first. The jet
 * has no such step. copyAttributesTo carries settings to an affector of a matching type, and the
 * translators turn script keywords into setter calls.
 */
#include "extensions/particle3d/PUForceAffectors.h"

#include <cmath>

#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

// ---- Base force -----------------------------------------------------------------------------------------

void PUBaseForceAffector::applyForce(PUParticle3D* particle, const Vec3& added) const
{
    // FA_ADD uses the vector the caller has prepared; the average ignores it and reads
    // _forceVector. A direction of (2, 0, 0) and a force of (0, 4, 0) average to (1, 2, 0), and
    // repeated calls keep halving the remaining gap.
    if (_forceApplication == ForceApplication::FA_ADD)
        particle->direction += added;
    else
        particle->direction = (particle->direction + _forceVector) * 0.5f;
}

void PUBaseForceAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    // An affector of another kind, or this one itself, gets nothing beyond the base copy.
    // _scaledVector stays behind, because preUpdateAffector rebuilds it.
    auto* force = dynamic_cast<PUBaseForceAffector*>(affector);
    if (force == nullptr || force == this)
        return;
    force->_forceVector = _forceVector;
    force->_forceApplication = _forceApplication;
}

// ---- Linear force ---------------------------------------------------------------------------------------

PULinearForceAffector* PULinearForceAffector::create()
{
    return puAutoreleased(new PULinearForceAffector());
}

void PULinearForceAffector::preUpdateAffector(float deltaTime)
{
    _scaledVector = _forceVector * deltaTime;
}

void PULinearForceAffector::affectParticle(PUParticle3D* particle, float)
{
    applyForce(particle, _scaledVector * getSpecialisationFactor(particle));
}

// ---- Sine force -----------------------------------------------------------------------------------------

PUSineForceAffector* PUSineForceAffector::create()
{
    return puAutoreleased(new PUSineForceAffector());
}

// A minimum at or below the maximum leaves the running frequency alone until the next draw. From
// the defaults of 1, a minimum of 2 and then a maximum of 5 give frequency 2, then 5; in the
// reverse order it is 5 throughout.
void PUSineForceAffector::setFrequencyMin(float frequency)
{
    _frequencyMin = frequency;
    if (frequency > _frequencyMax)
        _frequency = frequency;
}

void PUSineForceAffector::setFrequencyMax(float frequency)
{
    _frequencyMax = frequency;
    _frequency = frequency;
}

void PUSineForceAffector::preUpdateAffector(float deltaTime)
{
    // The frequency counts radians per second: at 1 a cycle takes about 6.28 seconds, at 2 about
    // 3.14.
    _angle += _frequency * deltaTime;
    _scaledVector = _forceVector * (deltaTime * std::sin(_angle));
    // The force above has already used the old phase, so the reset shows in the next frame. Any
    // overshoot is dropped, not carried over.
    if (static_cast<double>(_angle) > 6.283185307179586)
    {
        _angle = 0.0f;
        // With limits of 1 and 3, a draw of 0.25 gives 1 + 2 * 0.25 = 1.5. Equal limits keep the
        // present frequency.
        if (_frequencyMin != _frequencyMax)
            _frequency = _frequencyMin + (_frequencyMax - _frequencyMin) * PURandom::engineUniform();
    }
}

void PUSineForceAffector::affectParticle(PUParticle3D* particle, float)
{
    // Unlike the linear force, this takes no specialisation factor. With FA_AVERAGE the sine has
    // no influence, since applyForce then reads the unscaled vector.
    applyForce(particle, _scaledVector);
}

void PUSineForceAffector::copyAttributesTo(PUAffector* affector)
{
    PUBaseForceAffector::copyAttributesTo(affector);
    auto* sine = dynamic_cast<PUSineForceAffector*>(affector);
    if (sine == nullptr || sine == this)
        return;
    sine->_angle = _angle;
    sine->_frequencyMin = _frequencyMin;
    sine->_frequencyMax = _frequencyMax;
    sine->_frequency = _frequency;
}

// ---- Gravity --------------------------------------------------------------------------------------------

PUGravityAffector* PUGravityAffector::create()
{
    return puAutoreleased(new PUGravityAffector());
}

void PUGravityAffector::preUpdateAffector(float)
{
    // Called for _derivedPosition, which affectParticle reads; the returned value is not needed.
    getDerivedPosition();
}

void PUGravityAffector::affectParticle(PUParticle3D* particle, float deltaTime)
{
    const Vec3 towards = _derivedPosition - particle->position;
    const float squared = towards.lengthSquared();
    // A particle exactly at the centre has no direction to be pulled in and would cause a division
    // by zero. The negated test also turns away NaN.
    if (!(squared > 0.0f))
        return;
    // towards is not normalised, so dividing by the squared distance leaves a pull of 1 /
    // distance. With the other factors at 1, a distance of 2 gives 1/4 * 2 = 0.5 per second, and a
    // distance of 4 gives 1/16 * 4 = 0.25.
    const float pull = systemScaleVelocity() * _gravity * particle->mass * _mass / squared;
    particle->direction += towards * (pull * deltaTime * getSpecialisationFactor(particle));
}

void PUGravityAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    if (auto* gravity = dynamic_cast<PUGravityAffector*>(affector); gravity != nullptr)
        gravity->_gravity = _gravity;
}

// ---- Jet ------------------------------------------------------------------------------------------------

PUJetAffector* PUJetAffector::create()
{
    return puAutoreleased(new PUJetAffector());
}

PUJetAffector::PUJetAffector() : _dynAcceleration(PUDynamicAttributeFixed::make(1.0f)) {}

void PUJetAffector::affectParticle(PUParticle3D* particle, float deltaTime)
{
    _scaledAcceleration =
        PUDynamicAttributeEvaluator::evaluate(_dynAcceleration.get(), particle->timeFraction, 0.0f) *
        deltaTime;
    // Scaling a zero direction would leave the particle at rest, so its initial direction starts
    // it off. Otherwise the direction grows by a fraction of itself: acceleration 1 over 0.1 s
    // makes it 10 percent longer.
    if (puIsZero(particle->direction))
        particle->direction += particle->initialDirection * _scaledAcceleration;
    else
        particle->direction += particle->direction * _scaledAcceleration;
}

void PUJetAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* jet = dynamic_cast<PUJetAffector*>(affector);
    // The attribute is cloned, so that the two affectors do not share one object.
    if (jet != nullptr && jet != this)
        jet->_dynAcceleration = puCloneAttribute(_dynAcceleration);
}

// ---- Vortex ---------------------------------------------------------------------------------------------

PUVortexAffector* PUVortexAffector::create()
{
    return puAutoreleased(new PUVortexAffector());
}

PUVortexAffector::PUVortexAffector() : _dynRotationSpeed(PUDynamicAttributeFixed::make(1.0f)) {}

void PUVortexAffector::preUpdateAffector(float deltaTime)
{
    // The axis turns with the technique; without one it is used as given.
    const Quaternion orientation =
        _technique != nullptr ? _technique->getDerivedOrientation() : Quaternion::identity();
    const Vec3 axis = puNormalised(puRotate(orientation, _rotationVector));
    // The speed is read at the system's time, not a particle's, so one rotation serves the whole
    // frame.
    const float speed = PUDynamicAttributeEvaluator::evaluate(_dynRotationSpeed.get(), systemTime(), 0.0f);
    // A rotation quaternion is built from half the angle: speed 2 over 0.1 s is a turn of 0.2 rad,
    // so half is 0.1.
    const float half = speed * deltaTime * 0.5f;
    const float s = std::sin(half);
    _rotation = Quaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    getDerivedPosition();
}

void PUVortexAffector::affectParticle(PUParticle3D* particle, float)
{
    if (particle->frozen)
        return;
    // Rotating the offset from the centre keeps the particle's distance to it. The direction has
    // to turn as well, or the particle's own motion would still follow the old course.
    particle->position = _derivedPosition + puRotate(_rotation, particle->position - _derivedPosition);
    particle->direction = puRotate(_rotation, particle->direction);
    particle->orientation = _rotation * particle->orientation;
}

void PUVortexAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* vortex = dynamic_cast<PUVortexAffector*>(affector);
    if (vortex == nullptr || vortex == this)
        return;
    vortex->_rotation = _rotation;
    vortex->_rotationVector = _rotationVector;
    vortex->_dynRotationSpeed = puCloneAttribute(_dynRotationSpeed);
}

// ---- Translators ----------------------------------------------------------------------------------------

bool PUBaseForceAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* force = parentContext<PUBaseForceAffector>(node);
    if (property == nullptr || force == nullptr)
        return false;
    if (isNamed(property, puKeyword("force_vector"), puKeyword("force_aff_vector")))
    {
        Vec3 vector;
        // A value that does not parse leaves the force as it was, but the keyword still counts as
        // handled.
        if (vec3Value(property, vector))
            force->setForceVector(vector);
        return true;
    }
    if (isNamed(property, puKeyword("force_application"), puKeyword("force_aff_application")))
    {
        std::string word;
        if (!stringValue(property, word))
            return true;
        if (word == puKeyword("add"))
            force->setForceApplication(PUBaseForceAffector::ForceApplication::FA_ADD);
        else if (word == puKeyword("average"))
            force->setForceApplication(PUBaseForceAffector::ForceApplication::FA_AVERAGE);
        else
            return false;
        return true;
    }
    return false;
}

bool PUSineForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* sine = parentContext<PUSineForceAffector>(node);
    if (property == nullptr || sine == nullptr)
        return false;
    float frequency = 0.0f;
    if (isNamed(property, puKeyword("min_frequency"), puKeyword("sinef_aff_frequency_min")))
    {
        if (realValue(property, frequency))
            sine->setFrequencyMin(frequency);
        return true;
    }
    if (isNamed(property, puKeyword("max_frequency"), puKeyword("sinef_aff_frequency_max")))
    {
        if (realValue(property, frequency))
            sine->setFrequencyMax(frequency);
        return true;
    }
    // Keywords that are not about frequency go to the base, which reads the force vector and how
    // it is applied.
    return PUBaseForceAffectorTranslator::translateChildProperty(compiler, node);
}

bool PUGravityAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* gravity = parentContext<PUGravityAffector>(node);
    if (property == nullptr || gravity == nullptr || !isNamed(property, puKeyword("gravity")))
        return false;
    float value = 0.0f;
    if (realValue(property, value))
        gravity->setGravity(value);
    return true;
}

bool PUJetAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    return translateChildObject(compiler, node);
}

bool PUJetAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    auto* jet = parentContext<PUJetAffector>(node);
    // The move hands the parsed attribute to the jet in place of its fixed default. With no jet as
    // the parent, nothing is translated and the result is false.
    return jet != nullptr &&
           puTranslateAttribute(
               compiler, node, [&](RefPtr<PUDynamicAttribute> a) { jet->setDynAcceleration(std::move(a)); },
               puKeyword("acceleration"), puKeyword("jet_aff_accel"));
}

bool PUVortexAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* vortex = parentContext<PUVortexAffector>(node);
    if (property == nullptr || vortex == nullptr)
        return false;
    if (isNamed(property, puKeyword("rotation_axis"), puKeyword("vortex_aff_vector")))
    {
        Vec3 axis;
        if (vec3Value(property, axis))
            vortex->setRotationVector(axis);
        return true;
    }
    // What is not the axis may still be the rotation speed, which translateChildObject reads.
    return translateChildObject(compiler, node);
}

bool PUVortexAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    auto* vortex = parentContext<PUVortexAffector>(node);
    return vortex != nullptr &&
           puTranslateAttribute(
               compiler, node,
               [&](RefPtr<PUDynamicAttribute> a) { vortex->setDynRotationSpeed(std::move(a)); },
               puKeyword("rotation_speed"), puKeyword("vortex_aff_speed"));
}

} // namespace kiln
