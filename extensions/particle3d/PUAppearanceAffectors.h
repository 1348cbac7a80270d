/*
 * Declares five particle affectors, which alter a particle's orientation, size, speed, texture
 * cell or texture turn, and one script translator for each of them. Settings live in the affector
 * and are shared by the particles it works on, while the per-particle hooks receive the particle
 * to change. Affectors that need a value at birth also override initParticleForEmission; the
 * others work in affectParticle alone. Tunable rates are held as reference-counted dynamic
 * attributes, so a setter swaps the whole attribute object instead of a number.
 */
#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "extensions/particle3d/PUAffector.h"
#include "extensions/particle3d/PUDynamicAttribute.h"

namespace kiln
{

// Turns each particle's own orientation about its axis (random per particle unless one is set).
class PUGeometryRotator : public PUAffector
{
public:
    static constexpr float DEFAULT_ROTATION_SPEED = 10.0f;

    // The constructor is protected, so outside code gets an instance here and cannot place one on
    // the stack.
    [[nodiscard]] static PUGeometryRotator* create();

    void initParticleForEmission(PUParticle3D* particle) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // Moves the caller's reference in and releases the attribute held before. A pointer taken
    // earlier from getRotationSpeed is borrowed and must not be used after this call unless its
    // user holds a reference.
    void setRotationSpeed(RefPtr<PUDynamicAttribute> speed) { _dynRotationSpeed = std::move(speed); }
    PUDynamicAttribute* getRotationSpeed() const { return _dynRotationSpeed.get(); }
    void setUseOwnRotationSpeed(bool useOwn) { _useOwnRotationSpeed = useOwn; }
    bool useOwnRotationSpeed() const { return _useOwnRotationSpeed; }
    void setRotationAxis(const Vec3& axis);
    const Vec3& getRotationAxis() const { return _rotationAxis; }
    // Clears only the flag. The old vector stays stored, so getRotationAxis still returns it after
    // a reset and cannot tell whether an axis is in force.
    void resetRotationAxis() { _rotationAxisSet = false; }

protected:
    PUGeometryRotator();

private:
    RefPtr<PUDynamicAttribute> _dynRotationSpeed;
    bool _useOwnRotationSpeed = false;
    Vec3 _rotationAxis;
    // Records the choice separately from the vector, so no axis value has to double as "not set".
    bool _rotationAxisSet = false;
    // One value for the whole affector, so it cannot remember a speed for each particle.
    float _scaledRotationSpeed = 0.0f;
};

// Grows or shrinks particles by units per second on each axis (all three at once, or each set one);
// a dimension never goes to 0 or below.
class PUScaleAffector : public PUAffector
{
public:
    [[nodiscard]] static PUScaleAffector* create();

    // Rates are per second, so the frame time scales them: a rate of 2 over a deltaTime of 0.5
    // adds 1 unit.
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setDynScaleX(RefPtr<PUDynamicAttribute> scale);
    void setDynScaleY(RefPtr<PUDynamicAttribute> scale);
    void setDynScaleZ(RefPtr<PUDynamicAttribute> scale);
    void setDynScaleXYZ(RefPtr<PUDynamicAttribute> scale);
    // The combined attribute is the only one that can be read back; the per-axis ones have setters
    // but no getters.
    PUDynamicAttribute* getDynScaleXYZ() const { return _dynScaleXYZ.get(); }
    void setSinceStartSystem(bool sinceStartSystem) { _sinceStartSystem = sinceStartSystem; }
    bool isSinceStartSystem() const { return _sinceStartSystem; }

protected:
    PUScaleAffector();

private:
    RefPtr<PUDynamicAttribute> _dynScaleX;
    RefPtr<PUDynamicAttribute> _dynScaleY;
    RefPtr<PUDynamicAttribute> _dynScaleZ;
    RefPtr<PUDynamicAttribute> _dynScaleXYZ;
    // Each flag belongs to the attribute of the same name and keeps "was set" apart from the
    // pointer itself.
    bool _dynScaleXSet = false;
    bool _dynScaleYSet = false;
    bool _dynScaleZSet = false;
    bool _dynScaleXYZSet = false;
    bool _sinceStartSystem = false;
};

// Changes the speed along the particle's heading by units per second; optionally never reverses it.
class PUScaleVelocityAffector : public PUAffector
{
public:
    [[nodiscard]] static PUScaleVelocityAffector* create();

    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setDynScaleVelocity(RefPtr<PUDynamicAttribute> scale) { _dynScaleVelocity = std::move(scale); }
    PUDynamicAttribute* getDynScaleVelocity() const { return _dynScaleVelocity.get(); }
    void setSinceStartSystem(bool sinceStartSystem) { _sinceStartSystem = sinceStartSystem; }
    // Matters for negative rates: a speed of 3 changed by -5 per second would be -2 after one
    // second, which is flight in the opposite direction.
    void setStopAtFlip(bool stopAtFlip) { _stopAtFlip = stopAtFlip; }
    bool isStopAtFlip() const { return _stopAtFlip; }

protected:
    PUScaleVelocityAffector();

private:
    RefPtr<PUDynamicAttribute> _dynScaleVelocity;
    bool _sinceStartSystem = false;
    bool _stopAtFlip = false;
};

// Selects how the animator picks the next cell of its range. The numbers are written out, so
// reordering the entries does not change them.
enum class PUTextureAnimationType : int
{
    TAT_LOOP = 0,
    TAT_UP_DOWN = 1,
    TAT_RANDOM = 2,
};

// Steps each particle through a range of texture cells: together on a shared time step, or each over its
// own life. A range whose end lies before its start is one cell.
class PUTextureAnimator : public PUAffector
{
public:
    [[nodiscard]] static PUTextureAnimator* create();

    // Gets no particle, so it can only advance state that belongs to the affector as a whole.
    void preUpdateAffector(float deltaTime) override;
    void initParticleForEmission(PUParticle3D* particle) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setAnimationTimeStep(float timeStep);
    float getAnimationTimeStep() const { return _animationTimeStep; }
    void setTextureAnimationType(PUTextureAnimationType type) { _textureAnimationType = type; }
    PUTextureAnimationType getTextureAnimationType() const { return _textureAnimationType; }
    void setTextureCoordsStart(std::uint16_t start) { _textureCoordsStart = start; }
    std::uint16_t getTextureCoordsStart() const { return _textureCoordsStart; }
    // Stored without comparing it to the start, so the two setters can be called in either order.
    // The span is worked out later: start 2 and end 5 give 3, while start 5 and end 2 give 0, not
    // -3.
    void setTextureCoordsEnd(std::uint16_t end) { _textureCoordsEnd = end; }
    std::uint16_t getTextureCoordsEnd() const { return _textureCoordsEnd; }
    void setStartRandom(bool startRandom) { _startRandom = startRandom; }
    bool isStartRandom() const { return _startRandom; }

protected:
    // Defaulted because every field has its own initialiser and there is no dynamic attribute to
    // hold.
    PUTextureAnimator() = default;

private:
    void determineNextTextureCoords(PUParticle3D* particle);
    std::uint16_t randomCell() const;
    // End − start, 0 when the end lies before the start.
    float cellSpan() const;

    float _animationTimeStep = 0.0f;
    // Needed because a step of 0 is also the initial value and could not show whether a step was
    // chosen.
    bool _animationTimeStepSet = false;
    // This count and the flag below exist once per affector, which lets particles on the shared
    // time step change cell together.
    float _animationTimeStepCount = 0.0f;
    bool _nextIndex = false;
    PUTextureAnimationType _textureAnimationType = PUTextureAnimationType::TAT_LOOP;
    std::uint16_t _textureCoordsStart = 0;
    std::uint16_t _textureCoordsEnd = 0;
    // Starts on, unlike the other switches in this header, so a fixed start has to be asked for.
    bool _startRandom = true;
};

// Turns the texture of each particle (its z-rotation), wrapping past a full turn.
class PUTextureRotator : public PUAffector
{
public:
    [[nodiscard]] static PUTextureRotator* create();

    void initParticleForEmission(PUParticle3D* particle) override;
    // Wrapping keeps the angle bounded over a long life: turning 20 degrees on from 350 ends at
    // 10.
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setUseOwnRotationSpeed(bool useOwn) { _useOwnRotationSpeed = useOwn; }
    void setRotation(RefPtr<PUDynamicAttribute> rotation) { _dynRotation = std::move(rotation); }
    void setRotationSpeed(RefPtr<PUDynamicAttribute> speed) { _dynRotationSpeed = std::move(speed); }
    bool useOwnRotationSpeed() const { return _useOwnRotationSpeed; }
    PUDynamicAttribute* getRotation() const { return _dynRotation.get(); }
    PUDynamicAttribute* getRotationSpeed() const { return _dynRotationSpeed.get(); }

protected:
    PUTextureRotator();

private:
    // Kept per affector, so switching it changes the mode for all particles handled here.
    bool _useOwnRotationSpeed = false;
    float _scaledRotationSpeed = 0.0f;
    RefPtr<PUDynamicAttribute> _dynRotation;
    RefPtr<PUDynamicAttribute> _dynRotationSpeed;
};

class PUGeometryRotatorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUScaleAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUScaleVelocityAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// Overrides the property hook only, leaving child objects to the base class. The animator has no
// dynamic attributes, whereas the affectors whose translators override both hooks do.
class PUTextureAnimatorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUTextureRotatorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
