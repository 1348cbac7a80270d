#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "extensions/particle3d/Particle3D.h"

namespace kiln
{

class PUBehaviour;
class PUEmitter;
class PUParticleSystem3D;

// What an emitter emits, and the kinds of particle record.
enum class PUEmitsType : int
{
    VISUAL = 0,
    TECHNIQUE = 1,
    EMITTER = 2,
    AFFECTOR = 3,
    SYSTEM = 4,
};

// The particle record of the particle-universe family: a visual particle, or a particle that carries
// an emitted emitter or technique (its entity). Records are made when a system prepares its pools and
// live in those pools until the system goes; emission reuses them.
class PUParticle3D : public Particle3D
{
public:
    enum EventFlags : std::uint32_t
    {
        PEF_EXPIRED = 1,
        PEF_EMITTED = 2,
        PEF_COLLIDED = 4,
    };

    PUParticle3D();
    ~PUParticle3D() override;

    // A clone of each template appended to the behaviours, in order.
    void copyBehaviourTemplates(const std::vector<RefPtr<PUBehaviour>>& templates);
    // Width, height and depth where the value is not 0; the radius from the result.
    void setOwnDimensions(float newWidth, float newHeight, float newDepth);
    void calculateBoundingSphereRadius();
    // The initial velocity scaled by the direction's length over the initial scaled direction length.
    float calculateVelocity() const;

    bool hasEventFlags(std::uint32_t flags) const { return (eventFlags & flags) != 0; }
    void addEventFlags(std::uint32_t flags) { eventFlags |= flags; }
    void setEventFlags(std::uint32_t flags) { eventFlags = flags; }
    bool isVisual() const { return particleType == PUEmitsType::VISUAL; }
    // The emitted emitter or technique this record carries (null for a visual particle).
    PUEmitter* getEmitterEntity() const;
    PUParticleSystem3D* getTechniqueEntity() const;

    // Gives the record a new emission number: references taken before no longer reach it.
    void markEmission();
    std::uint64_t getEmissionSerial() const { return _serial; }
    // Whether a record lives at the address (records are registered for their whole life).
    static bool isLiveRecord(const PUParticle3D* record);

    // The emitted emitter or technique, one reference held; null for a visual particle.
    RefPtr<Ref> entity;
    PUEmitter* parentEmitter = nullptr;
    // Per-particle data of a beam or trail render, owned by the render.
    Ref* visualData = nullptr;
    PUEmitsType particleType = PUEmitsType::VISUAL;
    Vec3 initialPosition;
    Vec3 latestPosition;
    Vec3 direction;
    Vec3 initialDirection;
    float initialDirectionLength = 0.0f;
    float initialVelocity = 0.0f;
    float initialScaledDirectionLength = 0.0f;
    Vec3 rotationAxis{0.0f, 0.0f, 1.0f};
    Vec4 initialColor{1.0f, 1.0f, 1.0f, 1.0f};
    float zRotationSpeed = 0.0f;
    Quaternion initialOrientation;
    float rotationSpeed = 0.0f;
    float radius = 0.87f;
    std::vector<RefPtr<PUBehaviour>> behaviours;
    bool ownDimensions = false;
    std::uint32_t eventFlags = 0;
    bool frozen = false;
    float timeToLive = 10.0f;
    float totalTimeToLive = 10.0f;
    float timeFraction = 0.0f;
    float mass = 1.0f;
    float textureAnimationTimeStep = 0.1f;
    float textureAnimationTimeStepCount = 0.0f;
    std::uint16_t textureCoordsCurrent = 0;
    bool textureAnimationDirectionUp = true;
    float zRotation = 0.0f;

private:
    std::uint64_t _serial = 0;
};

// A particle pointer that is followed only while the record carries the emission it was taken from: a
// record that expired and was emitted again, or was deleted, is no longer reached.
class PUParticleRef
{
public:
    PUParticleRef() = default;
    explicit PUParticleRef(PUParticle3D* particle)
        : _particle(particle), _serial(particle != nullptr ? particle->getEmissionSerial() : 0)
    {
    }

    // The particle, or null when the reference is empty or stale.
    PUParticle3D* get() const;
    void reset() { *this = PUParticleRef(); }

private:
    PUParticle3D* _particle = nullptr;
    std::uint64_t _serial = 0;
};

} // namespace kiln
