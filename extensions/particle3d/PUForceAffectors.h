/*
 * Affectors that steer particles by a force, a pull towards a point, a jet or a vortex, with
 * translators that fill in their settings from script. Objects come from the static create
 * functions, as the constructors are protected. Where a class has a preUpdateAffector, it works
 * out what the frame's particles share and affectParticle applies that to one particle, so the
 * first must run before the second.
 */
#pragma once

#include "engine/base/RefPtr.h"
#include "extensions/particle3d/PUAffector.h"
#include "extensions/particle3d/PUDynamicAttribute.h"

namespace kiln
{

// A force added to (or averaged with) the particles' directions.
class PUBaseForceAffector : public PUAffector
{
public:
    enum class ForceApplication
    {
        FA_AVERAGE = 0,
        FA_ADD = 1,
    };

    void copyAttributesTo(PUAffector* affector) override;

    void setForceVector(const Vec3& force) { _forceVector = force; }
    const Vec3& getForceVector() const { return _forceVector; }
    void setForceApplication(ForceApplication application) { _forceApplication = application; }
    ForceApplication getForceApplication() const { return _forceApplication; }

protected:
    PUBaseForceAffector() = default;

    // Average: the direction halfway to the force, with neither time nor specialisation.
    void applyForce(PUParticle3D* particle, const Vec3& added) const;

    Vec3 _forceVector;
    // The force for the current frame, written by preUpdateAffector in the derived classes and
    // handed to applyForce as the added part.
    Vec3 _scaledVector;
    ForceApplication _forceApplication = ForceApplication::FA_ADD;
};

class PULinearForceAffector : public PUBaseForceAffector
{
public:
    [[nodiscard]] static PULinearForceAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;

protected:
    PULinearForceAffector() = default;
};

// The force times the sine of a phase that runs at a frequency drawn anew for every cycle.
class PUSineForceAffector : public PUBaseForceAffector
{
public:
    [[nodiscard]] static PUSineForceAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setFrequencyMin(float frequency);
    float getFrequencyMin() const { return _frequencyMin; }
    void setFrequencyMax(float frequency);
    float getFrequencyMax() const { return _frequencyMax; }
    float getFrequency() const { return _frequency; }

protected:
    PUSineForceAffector() = default;

private:
    // In radians. The start value lies above a full turn of about 6.28, so the first
    // preUpdateAffector resets the phase to 0 and, if the limits differ, draws a frequency.
    float _angle = 361.0f;
    float _frequencyMin = 1.0f;
    float _frequencyMax = 1.0f;
    // The value in use: drawn between the limits when a cycle ends, or set at once by the
    // frequency setters.
    float _frequency = 1.0f;
};

// Pulls particles towards the affector, falling off with the inverse of the distance.
class PUGravityAffector : public PUAffector
{
public:
    [[nodiscard]] static PUGravityAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setGravity(float gravity) { _gravity = gravity; }
    float getGravity() const { return _gravity; }

protected:
    PUGravityAffector() = default;

private:
    // With positive masses, a negative value pushes particles away, since it flips the sign of the
    // pull.
    float _gravity = 1.0f;
};

// Speeds particles up along their own course.
class PUJetAffector : public PUAffector
{
public:
    [[nodiscard]] static PUJetAffector* create();

    // There is no per-frame step, because the acceleration depends on the timeFraction of the
    // particle at hand.
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // Takes over the reference passed in and lets go of the previous attribute.
    void setDynAcceleration(RefPtr<PUDynamicAttribute> acceleration)
    {
        _dynAcceleration = std::move(acceleration);
    }
    PUDynamicAttribute* getDynAcceleration() const { return _dynAcceleration.get(); }

protected:
    PUJetAffector();

private:
    // Scratch value, overwritten for every particle affected.
    float _scaledAcceleration = 0.0f;
    RefPtr<PUDynamicAttribute> _dynAcceleration;
};

// Turns particles (position, direction and orientation) about an axis through the affector.
class PUVortexAffector : public PUAffector
{
public:
    [[nodiscard]] static PUVortexAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // The length of the axis does not change the speed of turning, because preUpdateAffector
    // normalises it.
    void setRotationVector(const Vec3& axis) { _rotationVector = axis; }
    const Vec3& getRotationVector() const { return _rotationVector; }
    void setDynRotationSpeed(RefPtr<PUDynamicAttribute> speed) { _dynRotationSpeed = std::move(speed); }
    PUDynamicAttribute* getDynRotationSpeed() const { return _dynRotationSpeed.get(); }

protected:
    PUVortexAffector();

private:
    Vec3 _rotationVector;
    // The turn for one frame, shared by its particles. Without a fresh preUpdateAffector,
    // affectParticle would repeat the previous turn.
    Quaternion _rotation;
    RefPtr<PUDynamicAttribute> _dynRotationSpeed;
};

// The base force keywords (type word "Dummy01"), also read for the linear and sine forces.
class PUBaseForceAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// Adds no keywords of its own: the inherited ones set the linear force through its base class.
class PULinearForceAffectorTranslator : public PUBaseForceAffectorTranslator
{
};

class PUSineForceAffectorTranslator : public PUBaseForceAffectorTranslator
{
public:
    // Tries the frequency limits first and leaves the rest to the base translator.
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUGravityAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUJetAffectorTranslator : public PUScriptTranslator
{
public:
    // Forwards to translateChildObject, so the acceleration is read the same way from either kind
    // of node.
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUVortexAffectorTranslator : public PUScriptTranslator
{
public:
    // Reads the axis itself and passes other properties on to translateChildObject.
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
