/*
 * Implements the base system's life cycle, its per-frame update and the record pool. Starting
 * schedules update, which walks the active records and passes each to the emitter and then to the
 * affectors; draw hands over to the render. The pool moves list nodes between its active and free
 * lists, so a record's address stays the same until the record is deleted. Setters for components
 * also give the component a pointer back to this system.
 */
#include "extensions/particle3d/Particle3D.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace kiln
{

// ---- Components -----------------------------------------------------------------------------------------

void Particle3DEmitter::updateEmitter(Particle3D*, float) {}

void Particle3DEmitter::emit(int) {}

void Particle3DAffector::updateAffector(Particle3D*, float) {}

Particle3DRender::Particle3DRender()
{
    // Culling is off, so both faces are drawn; the side chosen next matters only once culling is
    // enabled.
    _stateBlock.setCullFace(false);
    _stateBlock.setCullFaceSide(backend::CullMode::BACK);
    _stateBlock.setDepthTest(false);
    _stateBlock.setDepthWrite(false);
    _stateBlock.setBlend(true);
}

void Particle3DRender::setDepthTest(bool isDepthTest)
{
    _depthTest = isDepthTest;
    _stateBlock.setDepthTest(isDepthTest);
}

void Particle3DRender::setDepthWrite(bool isDepthWrite)
{
    _depthWrite = isDepthWrite;
    _stateBlock.setDepthWrite(isDepthWrite);
}

void Particle3DRender::setBlendFunc(const BlendFunc& blendFunc)
{
    _stateBlock.setBlendFunc(blendFunc.src, blendFunc.dst);
}

void Particle3DRender::copyAttributesTo(Particle3DRender* render) const
{
    if (render == nullptr)
        return;
    render->_stateBlock = _stateBlock;
    render->_isVisible = _isVisible;
    render->_rendererScale = _rendererScale;
    render->_depthTest = _depthTest;
    render->_depthWrite = _depthWrite;
}

// ---- The pool -------------------------------------------------------------------------------------------

void ParticlePool::addData(std::unique_ptr<Particle3D> record)
{
    // Keeps null out of both lists, so that a null from createData can only mean that no record is
    // free.
    if (record != nullptr)
        _freeData.push_back(std::move(record));
}

Particle3D* ParticlePool::createData()
{
    if (_freeData.empty())
        return nullptr;
    // Splicing keeps iterators valid, so a walk in progress also reaches the new record. With
    // active A and free B, C the result is active A, B and free C, and B is returned.
    _activeData.splice(_activeData.end(), _freeData, _freeData.begin());
    return _activeData.back().get();
}

void ParticlePool::lockAllDatas()
{
    // A running walk compares this number after each visit and stops. Without the change it would
    // go on with iterators that now belong to the free list.
    ++_generation;
    _freeData.splice(_freeData.end(), _activeData);
}

void ParticlePool::removeAllDatas()
{
    lockAllDatas();
    // Deletes the records, so pointers to them obtained earlier are invalid from here on.
    _freeData.clear();
}

// ---- The system -----------------------------------------------------------------------------------------

ParticleSystem3D::~ParticleSystem3D() = default;

void ParticleSystem3D::setBlendFunc(const BlendFunc& blendFunc)
{
    _blend = blendFunc;
}

const BlendFunc& ParticleSystem3D::getBlendFunc() const
{
    return _blend;
}

void ParticleSystem3D::startParticleSystem()
{
    // Only a running system is skipped; starting a paused one notifies the render again and sets
    // it running.
    if (_state == State::RUNNING)
        return;
    if (_render)
        _render->notifyStart();
    scheduleUpdate();
    _state = State::RUNNING;
}

void ParticleSystem3D::stopParticleSystem()
{
    if (_state == State::STOP)
        return;
    if (_render)
        _render->notifyStop();
    // The pool is left alone, so active records remain active after a stop.
    unscheduleUpdate();
    _state = State::STOP;
}

void ParticleSystem3D::pauseParticleSystem()
{
    // Pausing keeps the update scheduled; update itself returns early until the state is running
    // again.
    if (_state == State::RUNNING)
        _state = State::PAUSE;
}

void ParticleSystem3D::resumeParticleSystem()
{
    // A stopped system is not started by this, since only the paused state qualifies.
    if (_state == State::PAUSE)
        _state = State::RUNNING;
}

int ParticleSystem3D::getAliveParticleCount() const
{
    return 0;
}

void ParticleSystem3D::update(float delta)
{
    if (_state != State::RUNNING)
        return;
    // The release handle is ignored, so this update never retires a particle. Affectors run in the
    // order they were added and see what the emitter has already changed.
    _particlePool.walk(
        [&](Particle3D* particle, auto&)
        {
            if (_emitter)
                _emitter->updateEmitter(particle, delta);
            for (const auto& affector : _affectors)
                affector->updateAffector(particle, delta);
        });
}

void ParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, std::uint32_t)
{
    if (getAliveParticleCount() != 0 && _render)
        _render->render(renderer, transform, this);
}

void ParticleSystem3D::setRender(Particle3DRender* render)
{
    KILN_CHECK_RETURN(render != nullptr, , "PARTICLE3D: null render refused");
    if (render == _render.get())
        return;
    _render.reset(render);
    _render->setParticleSystem(this);
}

void ParticleSystem3D::setEmitter(Particle3DEmitter* emitter)
{
    if (emitter == _emitter.get())
        return;
    // Unlike setRender, this accepts null, which removes the emitter.
    _emitter.reset(emitter);
    if (_emitter)
        _emitter->setParticleSystem(this);
}

void ParticleSystem3D::addAffector(Particle3DAffector* affector)
{
    if (affector == nullptr)
        return;
    const auto listed = [&](const RefPtr<Particle3DAffector>& a) { return a.get() == affector; };
    // A second entry would apply the same affector twice to each particle in every update.
    if (std::any_of(_affectors.begin(), _affectors.end(), listed))
        return;
    affector->setParticleSystem(this);
    _affectors.emplace_back(affector);
}

void ParticleSystem3D::removeAllAffectors()
{
    _affectors.clear();
}

Particle3DAffector* ParticleSystem3D::getAffector(int index) const
{
    // With three affectors, 0 to 2 are valid; both -1 and 3 give null.
    if (index < 0 || static_cast<std::size_t>(index) >= _affectors.size())
        return nullptr;
    return _affectors[static_cast<std::size_t>(index)].get();
}

} // namespace kiln
