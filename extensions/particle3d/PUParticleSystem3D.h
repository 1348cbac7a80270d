#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tsl/robin_map.h>

#include "extensions/particle3d/PUParticle3D.h"
#include "extensions/particle3d/Particle3D.h"

namespace kiln
{

class PUAffector;
class PUBehaviour;
class PUEmitter;
class PUListener;
class PUObserver;
class PURender;

// A particle-universe system: the root of a script's "system" object, or one of its techniques (child
// nodes of the root, each a system of its own). A technique holds emitters, affectors, observers, one
// render, behaviour templates and listeners, and pools of visual particles, emitted emitters and emitted
// techniques; the records are made once, when the pools are first prepared, and reused. Each frame a
// running technique emits, runs its components' pre-update, processes every pooled particle (expiry or
// behaviours, emitters, affectors, render hook and motion, then observers) and runs the post-update.
//
// Quotas are capped (MAX_PARTICLE_QUOTA and the two emitted quotas), emitted techniques that emit
// techniques in turn are prepared at most MAX_EMISSION_DEPTH levels deep, and one preparation makes at
// most MAX_PREPARED_RECORDS records. Components are retained; listeners are not. Main thread only.
class PUParticleSystem3D : public ParticleSystem3D
{
public:
    static constexpr unsigned int DEFAULT_PARTICLE_QUOTA = 500;
    static constexpr unsigned int MAX_PARTICLE_QUOTA = 10922;
    static constexpr unsigned int MAX_EMITTED_EMITTER_QUOTA = 1000;
    static constexpr unsigned int MAX_EMITTED_TECHNIQUE_QUOTA = 100;
    static constexpr int MAX_EMISSION_DEPTH = 3;
    static constexpr std::size_t MAX_PREPARED_RECORDS = 262144;

    using ParticlePoolMap = tsl::robin_map<std::string, std::unique_ptr<ParticlePool>>;

    [[nodiscard]] static PUParticleSystem3D* create();
    // Loads the materials of the "materials" folder beside the script's folder (each folder once per
    // process), then compiles the script and translates it into this system. False when the script gives
    // no objects; the system is then left as it was, usable and empty.
    [[nodiscard]] bool initWithFilePath(const std::string& filePath);

    // ---- Components -------------------------------------------------------------------------------------

    // Null or one already listed is ignored.
    void addEmitter(PUEmitter* emitter);
    void addObserver(PUObserver* observer);
    void addBehaviourTemplate(PUBehaviour* behaviour);
    // Only particle-universe affectors and renders are taken. A prepared technique unprepares the render
    // it replaces and prepares the new one.
    void addAffector(Particle3DAffector* affector) override;
    void setRender(Particle3DRender* render) override;
    // Listed without a reference; one already listed is ignored.
    void addListener(PUListener* listener);
    void removeListener(PUListener* listener);
    void removeAllEmitters();
    void removeAllObservers();
    void removeAllBehaviourTemplates();
    void removeAllListeners();

    // The first component of the name, or null.
    PUEmitter* getEmitter(const std::string& name) const;
    PUAffector* getAffector(const std::string& name) const;
    PUObserver* getObserver(const std::string& name) const;
    const std::vector<RefPtr<PUEmitter>>& getEmitters() const { return _emitters; }
    const std::vector<RefPtr<PUObserver>>& getObservers() const { return _observers; }
    const std::vector<RefPtr<PUBehaviour>>& getBehaviourTemplates() const { return _behaviourTemplates; }
    const std::vector<PUListener*>& getListeners() const { return _listeners; }
    PURender* getPURender() const;

    // ---- Settings ---------------------------------------------------------------------------------------

    // Quotas above their cap are cut to it (with a log line).
    void setParticleQuota(unsigned int quota);
    void setEmittedEmitterQuota(unsigned int quota);
    unsigned int getEmittedEmitterQuota() const { return _emittedEmitterQuota; }
    void setEmittedSystemQuota(unsigned int quota);
    unsigned int getEmittedSystemQuota() const { return _emittedSystemQuota; }
    void setMaxVelocity(float maxVelocity);
    float getMaxVelocity() const { return _maxVelocity; }
    bool isMaxVelocitySet() const { return _maxVelocitySet; }
    void setDefaultWidth(float width) { _defaultWidth = width; }
    float getDefaultWidth() const { return _defaultWidth; }
    void setDefaultHeight(float height) { _defaultHeight = height; }
    float getDefaultHeight() const { return _defaultHeight; }
    void setDefaultDepth(float depth) { _defaultDepth = depth; }
    float getDefaultDepth() const { return _defaultDepth; }
    void setParticleSystemScaleVelocity(float scaleVelocity) { _particleSystemScaleVelocity = scaleVelocity; }
    float getParticleSystemScaleVelocity() const { return _particleSystemScaleVelocity; }
    void setMaterialName(const std::string& name) { _matName = name; }
    const std::string& getMaterialName() const { return _matName; }
    void setMarkedForEmission(bool marked) { _isMarkedForEmission = marked; }
    bool isMarkedForEmission() const { return _isMarkedForEmission; }
    void setParentParticleSystem(PUParticleSystem3D* system) { _parentParticleSystem = system; }
    PUParticleSystem3D* getParentParticleSystem() const { return _parentParticleSystem; }
    float getTimeElapsedSinceStart() const { return _timeElapsedSinceStart; }
    bool isPrepared() const { return _prepared; }
    bool arePoolsPrepared() const { return _poolPrepared; }

    // ---- Derived values ---------------------------------------------------------------------------------

    // Marked for emission: the node's own values; otherwise those of the node-to-world transform.
    Vec3 getDerivedPosition() const;
    Quaternion getDerivedOrientation() const;
    Vec3 getDerivedScale() const;
    const Quaternion& getRotationOffset() const { return _rotationOffset; }
    const Vec3& getLatestPositionDiff() const { return _latestPositionDiff; }
    // Turns the position about the rotation centre by the rotation of the last frame.
    void applyRotationOffset(Vec3& position) const;

    // ---- Running ----------------------------------------------------------------------------------------

    // Restarts: clears every live particle, re-arms the components and starts the child techniques.
    void startParticleSystem() override;
    // Emission stops at once; live particles live out their lives, then the system stops for good.
    void stopParticleSystem() override;
    void pauseParticleSystem() override;
    void resumeParticleSystem() override;
    // Active visual records, emitted emitters, emitted techniques and their particles.
    int getAliveParticleCount() const override;
    void update(float delta) override;
    using ParticleSystem3D::draw;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    // A technique taken from its system (or moved to another) forgets the system it belonged to.
    void setParent(Node* parent) override;

    // One frame, also run directly for an emitted technique.
    void forceUpdate(float delta);
    // Emits `count` particles from the emitter at once (nothing when disabled or stopped).
    void forceEmission(PUEmitter* emitter, unsigned int count);
    // Sets up components and pools once after a start; the derived scale goes to every component each
    // time. unPrepare returns every live particle to its pool and keeps the records.
    void prepare();
    void unPrepare();

    // Every record of every pool forgets its render data (the render that made it is going).
    void clearVisualData();

    // The pools, by kind.
    ParticlePool& getVisualPool() { return _particlePool; }
    const ParticlePoolMap& getEmittedEmitterParticlePool() const { return _emittedEmitterParticlePool; }
    const ParticlePoolMap& getEmittedSystemParticlePool() const { return _emittedSystemParticlePool; }

    // ---- Copies -----------------------------------------------------------------------------------------

    // A new system with the same settings, components and child techniques, autoreleased.
    [[nodiscard]] virtual PUParticleSystem3D* clone();
    // Settings and components into the target, which loses its own (live particles, entities and
    // records included) and is left unprepared.
    virtual void copyAttributesTo(PUParticleSystem3D* system);

protected:
    PUParticleSystem3D();
    ~PUParticleSystem3D() override;

private:
    void forceStopParticleSystem();
    void emitParticles(ParticlePool& pool, PUEmitter* emitter, unsigned int requested, float elapsedTime);
    void preUpdateComponents(float delta);
    void postUpdateComponents(float delta);
    void processParticlePool(ParticlePool& pool, bool& firstActiveParticle, bool& firstParticle, float delta);
    void processMotion(PUParticle3D* particle, const Vec3& scale, float delta);
    void notifyRescaledAll();
    void preparePools();
    ParticlePool* emissionPool(PUEmitter* emitter);
    void deleteAllRecords();
    void addRecord(ParticlePool& pool, std::unique_ptr<PUParticle3D> record);
    std::vector<PUParticleSystem3D*> childTechniques() const;
    // Every record of every pool.
    template <typename Visit> void forEachRecord(Visit&& visit);
    // Clears the parent system where it is `parent`, here and in the emitted techniques.
    void forgetParent(const PUParticleSystem3D* parent);

    std::vector<RefPtr<PUEmitter>> _emitters;
    std::vector<RefPtr<PUObserver>> _observers;
    ParticlePoolMap _emittedEmitterParticlePool;
    ParticlePoolMap _emittedSystemParticlePool;
    unsigned int _emittedEmitterQuota = 50;
    unsigned int _emittedSystemQuota = 10;
    std::vector<RefPtr<PUBehaviour>> _behaviourTemplates;
    std::vector<PUListener*> _listeners;
    bool _prepared = false;
    bool _poolPrepared = false;
    float _particleSystemScaleVelocity = 1.0f;
    float _timeElapsedSinceStart = 0.0f;
    Quaternion _rotationOffset;
    Vec3 _rotationCentre;
    float _defaultWidth = 50.0f;
    float _defaultHeight = 50.0f;
    float _defaultDepth = 50.0f;
    float _maxVelocity = 9999.0f;
    bool _maxVelocitySet = false;
    std::string _matName;
    bool _isMarkedForEmission = false;
    Vec3 _latestPositionDiff;
    Vec3 _latestPosition;
    Quaternion _latestOrientation;
    PUParticleSystem3D* _parentParticleSystem = nullptr;
};

} // namespace kiln
