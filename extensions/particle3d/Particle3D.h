#pragma once

// The base of the 3D particles: a particle record, the abstract emitter, affector and render, the pool
// of records and the system node that drives them. The particle-universe classes (PUParticleSystem3D
// and its components) are the only concrete ones. Main thread only.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/RenderState.h"

namespace kiln
{

class ParticleSystem3D;
class Renderer;

// The object, autoreleased: what the components' create functions return.
template <typename T> T* puAutoreleased(T* object)
{
    object->autorelease();
    return object;
}

// One particle: where it is, how it is turned, its colour, texture corners and size.
class Particle3D
{
public:
    Particle3D() = default;
    Particle3D(const Particle3D&) = delete;
    Particle3D& operator=(const Particle3D&) = delete;
    virtual ~Particle3D() = default;

    Vec3 position;
    Quaternion orientation;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 lowerLeftUV{0.0f, 0.0f};
    Vec2 upperRightUV{1.0f, 1.0f};
    float width = 1.0f;
    float height = 1.0f;
    float depth = 1.0f;
    // Kept for the application; nothing here reads it.
    std::unordered_map<std::string, void*> userDefs;
};

// Makes or moves particles; owned (retained) by its system, which it knows without owning.
class Particle3DEmitter : public Ref
{
public:
    virtual void updateEmitter(Particle3D* particle, float deltaTime);
    virtual void emit(int count);

    virtual void setParticleSystem(ParticleSystem3D* system) { _particleSystem = system; }
    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    virtual void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

protected:
    Particle3DEmitter() = default;

    ParticleSystem3D* _particleSystem = nullptr;
    bool _isEnabled = true;
};

// Changes live particles; owned (retained) by its system.
class Particle3DAffector : public Ref
{
public:
    virtual void updateAffector(Particle3D* particle, float deltaTime);

    virtual void setParticleSystem(ParticleSystem3D* system) { _particleSystem = system; }
    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

protected:
    Particle3DAffector() = default;

    ParticleSystem3D* _particleSystem = nullptr;
    bool _isEnabled = true;
};

// Draws a system's particles; owned (retained) by its system.
class Particle3DRender : public Ref
{
public:
    virtual void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) = 0;
    virtual void notifyStart() { _isVisible = true; }
    virtual void notifyStop() { _isVisible = false; }
    virtual void notifyRescaled(const Vec3& scale) { _rendererScale = scale; }
    virtual void reset() {}

    virtual void setParticleSystem(ParticleSystem3D* system) { _particleSystem = system; }
    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    // Store the flag and set the same switch in the state block.
    void setDepthTest(bool isDepthTest);
    void setDepthWrite(bool isDepthWrite);
    bool isDepthTest() const { return _depthTest; }
    bool isDepthWrite() const { return _depthWrite; }
    void setBlendFunc(const BlendFunc& blendFunc);
    bool isVisible() const { return _isVisible; }
    const Vec3& getRendererScale() const { return _rendererScale; }
    const RenderStateBlock& getStateBlock() const { return _stateBlock; }
    // The state block, visibility, scale and depth flags; not the owner.
    void copyAttributesTo(Particle3DRender* render) const;

protected:
    Particle3DRender();

    ParticleSystem3D* _particleSystem = nullptr;
    RenderStateBlock _stateBlock;
    bool _isVisible = true;
    Vec3 _rendererScale{1.0f, 1.0f, 1.0f};
    bool _depthTest = true;
    bool _depthWrite = false;
};

// Records in two lists: the active ones in emission order and the free ones first in, first out. The
// pool owns every record in either list; moving a record between the lists allocates nothing.
class ParticlePool
{
public:
    using Records = std::list<std::unique_ptr<Particle3D>>;

    // Appends a record to the end of the free list.
    void addData(std::unique_ptr<Particle3D> record);
    // The first free record moved to the end of the active list, or null when none is free.
    Particle3D* createData();
    // Visits every active record in order: visit(record, release) may call release() once to move the
    // record to the end of the free list. Records appended meanwhile are visited in the same walk; a walk
    // whose lists are reset under it (lockAllDatas, removeAllDatas) stops.
    template <typename Visit> void walk(Visit&& visit);
    // The whole active list, in order, to the end of the free list.
    void lockAllDatas();
    // lockAllDatas, then every record deleted.
    void removeAllDatas();

    bool empty() const { return _activeData.empty(); }
    std::size_t getActiveCount() const { return _activeData.size(); }
    std::size_t getFreeCount() const { return _freeData.size(); }
    const Records& getActiveDataList() const { return _activeData; }
    const Records& getFreeDataList() const { return _freeData; }

private:
    Records _activeData;
    Records _freeData;
    std::uint64_t _generation = 0;
};

template <typename Visit> void ParticlePool::walk(Visit&& visit)
{
    const std::uint64_t generation = _generation;
    auto previous = _activeData.end(); // end: the record visited is the first
    auto it = _activeData.begin();
    while (it != _activeData.end())
    {
        const auto current = it;
        bool released = false;
        auto release = [&]
        {
            if (!released)
            {
                released = true;
                _freeData.splice(_freeData.end(), _activeData, current);
            }
        };
        visit(current->get(), release);
        if (generation != _generation)
            return;
        if (!released)
        {
            previous = current;
            it = std::next(current);
        }
        else
        {
            it = previous == _activeData.end() ? _activeData.begin() : std::next(previous);
        }
    }
}

// A node with one emitter, affectors and one render over a pool of particles. States: stopped, running,
// paused; it starts stopped. The base never draws: its alive count is 0.
class ParticleSystem3D : public Node, public BlendProtocol
{
public:
    enum class State
    {
        STOP = 0,
        RUNNING = 1,
        PAUSE = 2,
    };

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override;
    virtual void startParticleSystem();
    virtual void stopParticleSystem();
    virtual void pauseParticleSystem();
    virtual void resumeParticleSystem();
    virtual int getAliveParticleCount() const;

    void update(float delta) override;
    using Node::draw;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

    // Null is refused; the current render again changes nothing.
    virtual void setRender(Particle3DRender* render);
    Particle3DRender* getRender() const { return _render.get(); }
    void setEmitter(Particle3DEmitter* emitter);
    Particle3DEmitter* getEmitter() const { return _emitter.get(); }
    // Null or one already listed is ignored.
    virtual void addAffector(Particle3DAffector* affector);
    void removeAllAffectors();
    Particle3DAffector* getAffector(int index) const;
    std::size_t getAffectorCount() const { return _affectors.size(); }

    ParticlePool& getParticlePool() { return _particlePool; }
    const ParticlePool& getParticlePool() const { return _particlePool; }
    void setParticleQuota(unsigned int quota) { _particleQuota = quota; }
    unsigned int getParticleQuota() const { return _particleQuota; }
    void setKeepLocal(bool keepLocal) { _keepLocal = keepLocal; }
    bool isKeepLocal() const { return _keepLocal; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    State getState() const { return _state; }

protected:
    ParticleSystem3D() = default;
    ~ParticleSystem3D() override;

    State _state = State::STOP;
    RefPtr<Particle3DEmitter> _emitter;
    std::vector<RefPtr<Particle3DAffector>> _affectors;
    RefPtr<Particle3DRender> _render;
    ParticlePool _particlePool;
    unsigned int _particleQuota = 0;
    BlendFunc _blend{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    bool _keepLocal = false;
    bool _isEnabled = true;
};

} // namespace kiln
