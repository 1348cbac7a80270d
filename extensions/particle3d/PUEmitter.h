#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "extensions/particle3d/PUDynamicAttribute.h"
#include "extensions/particle3d/PUMath.h"
#include "extensions/particle3d/PUParticle3D.h"
#include "extensions/particle3d/Particle3D.h"

namespace kiln
{

class PUParticleSystem3D;

// The base of the particle-universe emitters. Each frame its technique asks how many particles it wants
// (rate over time with the fraction carried, a burst, a duration and a repeat delay) and has it fill in
// each record: position, direction and speed, orientation, mass, colour, texture cell, life and size. The
// emitter owns its dynamic attributes and knows its technique without owning it.
class PUEmitter : public Particle3DEmitter
{
public:
    static constexpr float DEFAULT_ANGLE = 20.0f;
    static constexpr float DEFAULT_EMISSION_RATE = 10.0f;
    static constexpr float DEFAULT_TIME_TO_LIVE = 3.0f;
    static constexpr float DEFAULT_MASS = 1.0f;
    static constexpr float DEFAULT_VELOCITY = 100.0f;

    void setParticleSystem(ParticleSystem3D* system) override;
    PUParticleSystem3D* getTechnique() const { return _technique; }

    virtual void notifyStart();
    virtual void notifyStop() {}
    virtual void notifyPause() {}
    virtual void notifyResume() {}
    virtual void notifyRescaled(const Vec3& scale) { _emitterScale = scale; }
    virtual void prepare();
    virtual void unPrepare();
    virtual void preUpdateEmitter(float) {}
    virtual void postUpdateEmitter(float deltaTime);
    // How many particles to emit now; a negative or non-finite rate requests none.
    virtual unsigned int calculateRequestedParticles(float timeElapsed);
    [[nodiscard]] virtual PUEmitter* clone() = 0;
    virtual void copyAttributesTo(PUEmitter* emitter);

    virtual void initParticlePosition(PUParticle3D* particle);
    virtual void initParticleDirection(PUParticle3D* particle);
    virtual void initParticleOrientation(PUParticle3D* particle);
    virtual void initParticleVelocity(PUParticle3D* particle);
    virtual void initParticleMass(PUParticle3D* particle);
    virtual void initParticleColor(PUParticle3D* particle);
    virtual void initParticleTextureCoords(PUParticle3D* particle);
    virtual float initParticleTimeToLive();
    virtual void initParticleDimensions(PUParticle3D* particle);
    virtual void initParticleForEmission(PUParticle3D* particle);

    // Enabling arms the duration; disabling arms the repeat delay. The first call fixes the state every
    // start restores.
    void setEnabled(bool enabled) override;
    // True when disabled with no repeat delay to enable it again.
    bool isFinished() const;
    // With keep-local, moves the particle by the emitter's latest movement and answers true.
    bool makeParticleLocal(PUParticle3D* particle) const;
    // Radians: the angle attribute's value, times a random factor when it is fixed.
    float generateAngle();
    // Marked for emission: the position as it is; otherwise turned and scaled into the technique.
    const Vec3& getDerivedPosition();

    // ---- Settings ---------------------------------------------------------------------------------------

    const std::string& getEmitterType() const { return _emitterType; }
    void setEmitterType(const std::string& type) { _emitterType = type; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const Vec3& getLocalPosition() const { return _position; }
    void setLocalPosition(const Vec3& position) { _position = position; }
    const Vec3& getEmitterScale() const { return _emitterScale; }
    const Vec3& getParticleDirection() const { return _particleDirection; }
    const Vec3& getOriginalParticleDirection() const { return _particleDirectionAsSet; }
    void setParticleDirection(const Vec3& direction);
    const Quaternion& getParticleOrientation() const { return _particleOrientation; }
    void setParticleOrientation(const Quaternion& orientation) { _particleOrientation = orientation; }
    void setParticleOrientationRangeStart(const Quaternion& orientation);
    void setParticleOrientationRangeEnd(const Quaternion& orientation);
    void setDynAngle(RefPtr<PUDynamicAttribute> angle);
    void setDynEmissionRate(RefPtr<PUDynamicAttribute> rate);
    void setDynTimeToLive(RefPtr<PUDynamicAttribute> timeToLive);
    void setDynParticleMass(RefPtr<PUDynamicAttribute> mass);
    void setDynVelocity(RefPtr<PUDynamicAttribute> velocity);
    void setDynDuration(RefPtr<PUDynamicAttribute> duration);
    void setDynRepeatDelay(RefPtr<PUDynamicAttribute> repeatDelay);
    void setDynParticleAllDimensions(RefPtr<PUDynamicAttribute> dimensions);
    void setDynParticleWidth(RefPtr<PUDynamicAttribute> width);
    void setDynParticleHeight(RefPtr<PUDynamicAttribute> height);
    void setDynParticleDepth(RefPtr<PUDynamicAttribute> depth);
    PUDynamicAttribute* getDynAngle() const { return _dynAngle.get(); }
    PUDynamicAttribute* getDynEmissionRate() const { return _dynEmissionRate.get(); }
    PUDynamicAttribute* getDynTimeToLive() const { return _dynTimeToLive.get(); }
    PUDynamicAttribute* getDynVelocity() const { return _dynVelocity.get(); }
    PUDynamicAttribute* getDynDuration() const { return _dynDuration.get(); }
    PUDynamicAttribute* getDynRepeatDelay() const { return _dynRepeatDelay.get(); }
    void setParticleColor(const Vec4& color) { _particleColor = color; }
    void setParticleColorRangeStart(const Vec4& color);
    void setParticleColorRangeEnd(const Vec4& color);
    void setParticleTextureCoords(std::uint16_t index) { _particleTextureCoords = index; }
    void setParticleTextureCoordsRangeStart(std::uint16_t index);
    void setParticleTextureCoordsRangeEnd(std::uint16_t index);
    // Sets the burst and re-arms it.
    void setForceEmission(bool forceEmission);
    bool isForceEmission() const { return _forceEmission; }
    void setAutoDirection(bool autoDirection) { _autoDirection = autoDirection; }
    bool isAutoDirection() const { return _autoDirection; }
    void setKeepLocal(bool keepLocal) { _keepLocal = keepLocal; }
    bool isKeepLocal() const { return _keepLocal; }
    void setEmitsType(PUEmitsType type) { _emitsType = type; }
    PUEmitsType getEmitsType() const { return _emitsType; }
    // Forgets the entity found for the previous name.
    void setEmitsName(const std::string& name);
    const std::string& getEmitsName() const { return _emitsName; }
    // The technique or emitter found for the name (not owned).
    Ref* getEmitsEntity() const { return _emitsEntity; }
    void setMarkedForEmission(bool marked) { _isMarkedForEmission = marked; }
    bool isMarkedForEmission() const { return _isMarkedForEmission; }

protected:
    PUEmitter();

    // Every attribute is evaluated at the technique's time since its start (0 without a technique).
    float systemTime() const;
    // Arms the duration of an enabled emitter or the repeat delay of a disabled one.
    void armTiming();
    // One value drawn between the bounds of a colour or cell range.
    static float engineBetween(float start, float end);

    PUParticleSystem3D* _technique = nullptr;
    std::string _emitterType;
    std::string _name;
    Vec3 _position;
    Vec3 _latestPosition;
    Vec3 _latestPositionDiff;
    Vec3 _derivedPosition;
    Vec3 _emitterScale{1.0f, 1.0f, 1.0f};
    Vec3 _particleDirection{0.0f, 1.0f, 0.0f};
    Vec3 _particleDirectionAsSet{0.0f, 1.0f, 0.0f};
    Vec3 _upVector;
    Quaternion _particleOrientation;
    Quaternion _particleOrientationRangeStart;
    Quaternion _particleOrientationRangeEnd;
    bool _particleOrientationRangeSet = false;
    RefPtr<PUDynamicAttribute> _dynAngle;
    RefPtr<PUDynamicAttribute> _dynEmissionRate;
    RefPtr<PUDynamicAttribute> _dynTimeToLive;
    RefPtr<PUDynamicAttribute> _dynParticleMass;
    RefPtr<PUDynamicAttribute> _dynVelocity;
    RefPtr<PUDynamicAttribute> _dynDuration;
    bool _dynDurationSet = false;
    RefPtr<PUDynamicAttribute> _dynRepeatDelay;
    bool _dynRepeatDelaySet = false;
    RefPtr<PUDynamicAttribute> _dynParticleAllDimensions;
    bool _dynParticleAllDimensionsSet = false;
    RefPtr<PUDynamicAttribute> _dynParticleWidth;
    bool _dynParticleWidthSet = false;
    RefPtr<PUDynamicAttribute> _dynParticleHeight;
    bool _dynParticleHeightSet = false;
    RefPtr<PUDynamicAttribute> _dynParticleDepth;
    bool _dynParticleDepthSet = false;
    float _emissionRateRemainder = 0.0f;
    float _durationRemain = 0.0f;
    float _repeatDelayRemain = 0.0f;
    bool _autoDirection = false;
    bool _forceEmission = false;
    bool _originalForceEmission = false;
    bool _forceEmissionExecuted = false;
    bool _originalForceEmissionExecuted = false;
    Vec4 _particleColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 _particleColorRangeStart{0.0f, 0.0f, 0.0f, 1.0f};
    Vec4 _particleColorRangeEnd{1.0f, 1.0f, 1.0f, 1.0f};
    bool _particleColorRangeSet = false;
    bool _keepLocal = false;
    std::uint16_t _particleTextureCoords = 0;
    std::uint16_t _particleTextureCoordsRangeStart = 0;
    std::uint16_t _particleTextureCoordsRangeEnd = 0;
    bool _particleTextureCoordsRangeSet = false;
    bool _originEnabled = true;
    bool _originEnabledSet = false;
    PUEmitsType _emitsType = PUEmitsType::VISUAL;
    std::string _emitsName;
    Ref* _emitsEntity = nullptr;
    bool _isMarkedForEmission = false;
};

} // namespace kiln
