/*
 * Runs a particle technique: it owns the emitters, affectors, observers, behaviours, render and
 * pools of reusable records, and moves them forward each frame. forceUpdate prepares on demand,
 * lets the emitters take records from the pools, walks the active records through the components
 * and moves them, with a round of component calls before and after the walk. Emitted emitters and
 * techniques are carried as entities by records and are driven by the owner instead of the scene.
 * Stopping is soft: emission ends at once, while updates go on until no particle is left, and then
 * forceStopParticleSystem unprepares everything. Records are built once and survive a stop.
 */
#include "extensions/particle3d/PUParticleSystem3D.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "extensions/particle3d/PUAffector.h"
#include "extensions/particle3d/PUBehaviour.h"
#include "extensions/particle3d/PUEmitter.h"
#include "extensions/particle3d/PUListener.h"
#include "extensions/particle3d/PUMaterial.h"
#include "extensions/particle3d/PUMath.h"
#include "extensions/particle3d/PUObserver.h"
#include "extensions/particle3d/PURender.h"
#include "extensions/particle3d/PUScriptCompiler.h"
#include "extensions/particle3d/PUTranslateManager.h"

namespace kiln
{

namespace
{

// Preparation state of the outermost prepare running (main thread only): how deep emitted techniques
// are being prepared and how many records may still be made.
int s_emissionDepth = 0;
// Shared by the whole tree of nested prepares: the outermost one fills it and each record made at
// any depth takes one.
std::size_t s_recordsLeft = 0;
bool s_recordBudgetReported = false;

// Cuts a quota to its cap and logs the cut, so a large value in a script cannot size the pools
// without limit.
unsigned int capped(unsigned int quota, unsigned int cap, const char* what)
{
    if (quota <= cap)
        return quota;
    kiln::log("PARTICLE3D: {} {} cut to {}", what, quota, cap);
    return cap;
}

template <typename List, typename Item> bool contains(const List& list, const Item* item)
{
    // Compares addresses, so two separate components with the same settings both count as new.
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == item; });
}

PUParticle3D* record(Particle3D* particle)
{
    // The cast is valid because addRecord is where the pools get their records, and it accepts
    // nothing but PUParticle3D.
    return static_cast<PUParticle3D*>(particle);
}

} // namespace

PUParticleSystem3D* PUParticleSystem3D::create()
{
    auto* system = new PUParticleSystem3D();
    // The caller gets a reference that the autorelease pool gives back, so a system that is to
    // stay must be retained or added to a parent.
    system->autorelease();
    return system;
}

PUParticleSystem3D::PUParticleSystem3D()
{
    _particleQuota = DEFAULT_PARTICLE_QUOTA;
    _emittedEmitterParticlePool.max_load_factor(0.5f);
    _emittedSystemParticlePool.max_load_factor(0.5f);
}

PUParticleSystem3D::~PUParticleSystem3D()
{
    _state = State::STOP;
    for (PUParticleSystem3D* child : childTechniques())
    {
        child->stopParticleSystem();
        // A child can outlive this system if someone else holds it, so its raw parent pointer, and
        // those of the techniques it emits, must be cleared now.
        child->forgetParent(this);
    }
    // Must come before the records are deleted, because it reaches the emitted emitters and
    // techniques through them.
    unPrepare();
    deleteAllRecords();
    // The render is reference counted and may live on elsewhere; it must not keep a pointer to a
    // destroyed system.
    if (_render != nullptr)
        _render->setParticleSystem(nullptr);
    removeAllEmitters();
    removeAllObservers();
    removeAllBehaviourTemplates();
    removeAllListeners();
}

bool PUParticleSystem3D::initWithFilePath(const std::string& filePath)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    // Main thread only, like every load.
    static std::unordered_set<std::string> loadedMaterialFolders;
    const std::string materialFolder = puSiblingFolder(fullPath, "materials");
    // insert reports true the first time a folder is seen, so several systems from the same folder
    // load its materials once.
    if (loadedMaterialFolders.insert(materialFolder).second)
        PUMaterialLibrary::getInstance()->loadMaterialsInFolder(materialFolder);
    bool firstCompile = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::getInstance()->compile(fullPath, firstCompile);
    // A script that gives no nodes fails before anything is translated into this system.
    if (nodes == nullptr || nodes->empty())
        return false;
    PUTranslateManager::getInstance()->translateParticleSystem(this, nodes);
    return true;
}

// ---- Components -----------------------------------------------------------------------------------------

void PUParticleSystem3D::addEmitter(PUEmitter* emitter)
{
    if (emitter == nullptr || contains(_emitters, emitter))
        return;
    // The emitter is given its owner before it enters the list; a null or an emitter already
    // listed changes nothing.
    emitter->setParticleSystem(this);
    _emitters.emplace_back(emitter);
}

void PUParticleSystem3D::addObserver(PUObserver* observer)
{
    KILN_CHECK_RETURN(observer != nullptr, , "PARTICLE3D: null observer refused");
    if (contains(_observers, observer))
        return;
    observer->setTechnique(this);
    _observers.emplace_back(observer);
}

void PUParticleSystem3D::addBehaviourTemplate(PUBehaviour* behaviour)
{
    KILN_CHECK_RETURN(behaviour != nullptr, , "PARTICLE3D: null behaviour refused");
    if (contains(_behaviourTemplates, behaviour))
        return;
    behaviour->setTechnique(this);
    _behaviourTemplates.emplace_back(behaviour);
}

void PUParticleSystem3D::addAffector(Particle3DAffector* affector)
{
    // Affectors of other kinds are dropped without a word. Elsewhere in this class the entries of
    // _affectors are cast to PUAffector without a check, so this gate is what makes those casts
    // valid.
    if (dynamic_cast<PUAffector*>(affector) == nullptr)
        return;
    ParticleSystem3D::addAffector(affector);
}

void PUParticleSystem3D::setRender(Particle3DRender* render)
{
    // Keeps the rule that _render is either null or a PURender, on which getPURender relies.
    // Setting the same render again is also ignored, so it is not torn down and rebuilt.
    if (render == nullptr || dynamic_cast<PURender*>(render) == nullptr || render == _render.get())
        return;
    // A prepared technique hands its preparation over: the old render lets go of the particle records
    // and its listening, the new one builds what it draws with.
    RefPtr<Particle3DRender> previous = _render;
    if (PURender* old = getPURender(); old != nullptr && _prepared)
        old->unPrepare();
    ParticleSystem3D::setRender(render);
    // The old render is detached only if it still points here, since it may have been given to
    // another system. The local reference keeps it alive until this line.
    if (previous != nullptr && previous->getParticleSystem() == this)
        previous->setParticleSystem(nullptr);
    if (_prepared)
        getPURender()->prepare();
}

void PUParticleSystem3D::addListener(PUListener* listener)
{
    if (listener == nullptr || std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end())
        return;
    _listeners.push_back(listener);
    // Both sides hold plain pointers, and the two lists must name each other: addListener and
    // removeListener are where they change together.
    listener->_registrations.push_back(this);
}

void PUParticleSystem3D::removeListener(PUListener* listener)
{
    const auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end())
        return;
    _listeners.erase(it);
    auto& registrations = listener->_registrations;
    // The search is expected to succeed, because addListener wrote both lists; erase needs a valid
    // position.
    registrations.erase(std::find(registrations.begin(), registrations.end(), this));
    // Called last, when both lists are already consistent, so a listener may add or remove
    // registrations from inside the callback.
    listener->listenerRemoved(this);
}

void PUParticleSystem3D::removeAllEmitters()
{
    // Records keep a pointer to the emitter that emitted them.
    forEachRecord([](PUParticle3D* particle) { particle->parentEmitter = nullptr; });
    // Cleared after the records have let go, since dropping the last reference destroys an
    // emitter.
    _emitters.clear();
}

void PUParticleSystem3D::removeAllObservers()
{
    _observers.clear();
}

void PUParticleSystem3D::removeAllBehaviourTemplates()
{
    _behaviourTemplates.clear();
}

void PUParticleSystem3D::removeAllListeners()
{
    // Reads the last entry afresh each round, which stays correct if a callback removes further
    // listeners.
    while (!_listeners.empty())
        removeListener(_listeners.back());
}

PUEmitter* PUParticleSystem3D::getEmitter(const std::string& name) const
{
    // Names are not required to be unique; the first emitter added under a name wins.
    for (const auto& emitter : _emitters)
        if (emitter->getName() == name)
            return emitter.get();
    return nullptr;
}

PUAffector* PUParticleSystem3D::getAffector(const std::string& name) const
{
    for (const auto& affector : _affectors)
    {
        auto* puAffector = static_cast<PUAffector*>(affector.get());
        if (puAffector->getName() == name)
            return puAffector;
    }
    return nullptr;
}

PUObserver* PUParticleSystem3D::getObserver(const std::string& name) const
{
    for (const auto& observer : _observers)
        if (observer->getName() == name)
            return observer.get();
    return nullptr;
}

PURender* PUParticleSystem3D::getPURender() const
{
    // Null when no render is set; callers test for that before using it.
    return static_cast<PURender*>(_render.get());
}

// ---- Settings -------------------------------------------------------------------------------------------

void PUParticleSystem3D::setParticleQuota(unsigned int quota)
{
    // The pools are sized when they are first prepared, so a quota changed later does not resize
    // pools that already exist.
    _particleQuota = capped(quota, MAX_PARTICLE_QUOTA, "particle quota");
}

void PUParticleSystem3D::setEmittedEmitterQuota(unsigned int quota)
{
    _emittedEmitterQuota = capped(quota, MAX_EMITTED_EMITTER_QUOTA, "emitted emitter quota");
}

void PUParticleSystem3D::setEmittedSystemQuota(unsigned int quota)
{
    _emittedSystemQuota = capped(quota, MAX_EMITTED_TECHNIQUE_QUOTA, "emitted technique quota");
}

void PUParticleSystem3D::setMaxVelocity(float maxVelocity)
{
    _maxVelocity = maxVelocity;
    // A separate mark, because any number, 0 included, is a valid limit and could not stand for
    // having none.
    _maxVelocitySet = true;
}

// ---- Derived values -------------------------------------------------------------------------------------

Vec3 PUParticleSystem3D::getDerivedPosition() const
{
    // An emitted technique is not a child in the scene tree. Its owner writes the carrying
    // particle's position and orientation straight into it, so its local values are the ones to
    // use; the other two derived getters follow the same rule.
    if (_isMarkedForEmission)
        return getPosition3D();
    Vec3 translation;
    getNodeToWorldTransform().getTranslation(&translation);
    return translation;
}

Quaternion PUParticleSystem3D::getDerivedOrientation() const
{
    if (_isMarkedForEmission)
        return getRotationQuat();
    Quaternion rotation;
    getNodeToWorldTransform().getRotation(&rotation);
    return rotation;
}

Vec3 PUParticleSystem3D::getDerivedScale() const
{
    if (_isMarkedForEmission)
        return {getScaleX(), getScaleY(), getScaleZ()};
    Vec3 scale;
    getNodeToWorldTransform().getScale(&scale);
    return scale;
}

void PUParticleSystem3D::applyRotationOffset(Vec3& position) const
{
    Mat4 rotation;
    Mat4::createRotation(_rotationOffset, &rotation);
    // Turns the position about the rotation centre instead of the origin. With the centre at (1,
    // 0, 0) and a quarter turn from x to y, (2, 0, 0) has the offset (1, 0, 0), which becomes (0,
    // 1, 0) and gives (1, 1, 0).
    Vec3 offset = position - _rotationCentre;
    rotation.transformVector(&offset);
    position = _rotationCentre + offset;
}

// ---- Running --------------------------------------------------------------------------------------------

void PUParticleSystem3D::startParticleSystem()
{
    // Starting means starting over: both stops run first, so running particles are given up and
    // the system is left unprepared. The next update then prepares it again and sets the elapsed
    // time back to 0.
    stopParticleSystem();
    forceStopParticleSystem();
    if (_render)
        _render->notifyStart();
    for (const auto& observer : _observers)
        observer->notifyStart();
    for (const auto& emitter : _emitters)
        emitter->notifyStart();
    for (const auto& affector : _affectors)
        static_cast<PUAffector*>(affector.get())->notifyStart();
    // Must follow the forced stop above, which takes the system off the update schedule.
    scheduleUpdate();
    _state = State::RUNNING;
    for (PUParticleSystem3D* child : childTechniques())
    {
        // The parent is set before the child starts because the child's preparation takes its
        // scale velocity from it, and its particle motion asks whether the parent keeps its
        // particles local.
        child->setParentParticleSystem(this);
        child->startParticleSystem();
    }
}

void PUParticleSystem3D::stopParticleSystem()
{
    // Only the state changes. Emission is refused from now on, but living particles play out their
    // lives until update finds none left.
    if (_state != State::STOP)
        _state = State::STOP;
    for (PUParticleSystem3D* child : childTechniques())
        child->stopParticleSystem();
}

void PUParticleSystem3D::forceStopParticleSystem()
{
    if (_render)
        _render->notifyStop();
    for (const auto& observer : _observers)
        observer->notifyStop();
    for (const auto& emitter : _emitters)
        emitter->notifyStop();
    for (const auto& affector : _affectors)
        static_cast<PUAffector*>(affector.get())->notifyStop();
    // Off the schedule the system costs nothing per frame; startParticleSystem puts it back.
    unscheduleUpdate();
    unPrepare();
}

void PUParticleSystem3D::pauseParticleSystem()
{
    // A stopped system is not paused, as resuming would then set it running again. Child
    // techniques are asked in any case, since their states are their own.
    if (_state == State::RUNNING)
    {
        for (const auto& emitter : _emitters)
            emitter->notifyPause();
        for (const auto& affector : _affectors)
            static_cast<PUAffector*>(affector.get())->notifyPause();
        _state = State::PAUSE;
    }
    for (PUParticleSystem3D* child : childTechniques())
        child->pauseParticleSystem();
}

void PUParticleSystem3D::resumeParticleSystem()
{
    // Wakes only what was paused, so a child that had stopped before the pause stays stopped.
    if (_state == State::PAUSE)
    {
        for (const auto& emitter : _emitters)
            emitter->notifyResume();
        for (const auto& affector : _affectors)
            static_cast<PUAffector*>(affector.get())->notifyResume();
        _state = State::RUNNING;
    }
    for (PUParticleSystem3D* child : childTechniques())
        child->resumeParticleSystem();
}

int PUParticleSystem3D::getAliveParticleCount() const
{
    std::size_t count = _particlePool.getActiveCount();
    for (const auto& [name, pool] : _emittedEmitterParticlePool)
        count += pool->getActiveCount();
    for (const auto& [name, pool] : _emittedSystemParticlePool)
    {
        count += pool->getActiveCount();
        // A carried technique counts as one particle plus its own. With 10 visual particles, 2
        // emitters and 1 technique that has 5 alive, the total is 10 + 2 + 1 + 5 = 18.
        for (const auto& particle : pool->getActiveDataList())
            if (PUParticleSystem3D* technique = record(particle.get())->getTechniqueEntity())
                count += static_cast<std::size_t>(std::max(technique->getAliveParticleCount(), 0));
    }
    // Added up in a wide type and cut to the largest int, so a huge total cannot turn negative for
    // callers that test for less than 1.
    return static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(INT32_MAX)));
}

void PUParticleSystem3D::update(float delta)
{
    // Emitted techniques are left out here because their owner moves them with forceUpdate;
    // running both would advance them twice.
    if (!_isEnabled || _isMarkedForEmission || _state == State::PAUSE)
        return;
    // The end of a soft stop: the last particle has gone, so the system can be taken off the
    // schedule and unprepared.
    if (_state == State::STOP && getAliveParticleCount() < 1)
    {
        forceStopParticleSystem();
        return;
    }
    forceUpdate(delta);
}

void PUParticleSystem3D::setParent(Node* parent)
{
    // Moving to any other parent, or to none, drops the old parent system, which could be
    // destroyed while this system still pointed at it.
    if (_parentParticleSystem != nullptr && parent != _parentParticleSystem)
        forgetParent(_parentParticleSystem);
    ParticleSystem3D::setParent(parent);
}

void PUParticleSystem3D::forceUpdate(float delta)
{
    if (!_emitters.empty())
    {
        // An emitted technique turns about its parent system's position if it has a parent, and
        // otherwise about its own.
        const PUParticleSystem3D* centreSystem =
            _isMarkedForEmission && _parentParticleSystem != nullptr ? _parentParticleSystem : this;
        _rotationCentre = centreSystem->getDerivedPosition();
        Quaternion inverseLatest = _latestOrientation;
        inverseLatest.inverse();
        // The turn made since the last frame: at 40 degrees now and 30 before it is 10 degrees. It
        // has to be worked out before _latestOrientation is overwritten below.
        _rotationOffset = getDerivedOrientation() * inverseLatest;
    }
    // Runs before the position difference is taken. Fresh preparation sets _latestPosition to
    // where the system stands, so the first frame sees no movement instead of a jump from an old
    // place.
    prepare();
    const Vec3 derivedPosition = getDerivedPosition();
    // How far the system moved since the last frame. Particles kept local are shifted by it, in
    // this system and in child systems that read it from their parent.
    _latestPositionDiff = derivedPosition - _latestPosition;
    _latestPosition = derivedPosition;
    _latestOrientation = getDerivedOrientation();

    if (!_emitters.empty())
    {
        // Indexed: a component may be added by what runs here.
        for (std::size_t i = 0; i < _emitters.size(); ++i)
        {
            PUEmitter* emitter = _emitters[i].get();
            // Emitters marked for emission do not emit from here; those carried by records emit
            // while their record is processed.
            if (emitter->isMarkedForEmission())
                continue;
            const unsigned int requested = emitter->calculateRequestedParticles(delta);
            // An emitter without a pool emits nothing, but its request has still been worked out
            // for this frame.
            if (ParticlePool* pool = emissionPool(emitter))
                emitParticles(*pool, emitter, requested, delta);
        }
        preUpdateComponents(delta);
        // Both marks are shared by all the pools walked below, so one record in the whole frame is
        // the first, not one per pool.
        bool firstActiveParticle = true;
        bool firstParticle = true;
        processParticlePool(_particlePool, firstActiveParticle, firstParticle, delta);
        for (auto& [name, pool] : _emittedEmitterParticlePool)
            processParticlePool(*pool, firstActiveParticle, firstParticle, delta);
        for (auto& [name, pool] : _emittedSystemParticlePool)
            processParticlePool(*pool, firstActiveParticle, firstParticle, delta);
        postUpdateComponents(delta);
    }
    // Added at the end, so components running in the first frame after preparation read 0.
    _timeElapsedSinceStart += delta;
}

void PUParticleSystem3D::forceEmission(PUEmitter* emitter, unsigned int count)
{
    if (!_isEnabled || emitter == nullptr)
        return;
    if (ParticlePool* pool = emissionPool(emitter))
        emitParticles(*pool, emitter, count, 0.0f);
}

// Finds the pool by what the emitter emits: the one pool of visual particles, or a pool named
// after the emitted emitter or technique.
ParticlePool* PUParticleSystem3D::emissionPool(PUEmitter* emitter)
{
    const ParticlePoolMap* pools = nullptr;
    switch (emitter->getEmitsType())
    {
    case PUEmitsType::VISUAL:
        return &_particlePool;
    case PUEmitsType::EMITTER:
        pools = &_emittedEmitterParticlePool;
        break;
    case PUEmitsType::TECHNIQUE:
        pools = &_emittedSystemParticlePool;
        break;
    default:
        return nullptr;
    }
    // Pools are made when the records are: a missing one has no free record to emit.
    const auto it = pools->find(emitter->getEmitsName());
    return it != pools->end() ? it->second.get() : nullptr;
}

void PUParticleSystem3D::emitParticles(ParticlePool& pool, PUEmitter* emitter, unsigned int requested,
                                       float elapsedTime)
{
    // A request of 0 must leave before the division that works out the step.
    if (_state == State::STOP || requested == 0)
        return;
    const Vec3 scale = getDerivedScale();
    Mat4 rotation;
    Mat4::createRotation(getDerivedOrientation(), &rotation);
    // Spreads the batch over the frame: 5 particles in 0.1 seconds give a step of 0.02, so they
    // start as if emitted at 0, 0.02, 0.04, 0.06 and 0.08.
    const float step = elapsedTime / static_cast<float>(requested);
    float timePoint = 0.0f;
    for (unsigned int i = 0; i < requested; ++i)
    {
        Particle3D* data = pool.createData();
        // No free record is left, so the rest of the request is dropped and not carried over.
        if (data == nullptr)
            return;
        PUParticle3D* particle = record(data);
        // Comes before any component or listener sees the record, so a reference taken in a
        // callback already belongs to this emission and older ones are cut off.
        particle->markEmission();
        particle->timeFraction = 0.0f;
        // Replaces all flags, which also removes the expired mark left by the record's previous
        // life.
        particle->setEventFlags(PUParticle3D::PEF_EMITTED);
        particle->frozen = false;
        for (const auto& behaviour : particle->behaviours)
            behaviour->initParticleForEmission(particle);
        emitter->initParticleForEmission(particle);
        // Turned after the emitter has run and before the affectors and listeners, which therefore
        // see directions that include the system's orientation.
        rotation.transformVector(&particle->direction);
        rotation.transformVector(&particle->initialDirection);
        for (const auto& affector : _affectors)
            if (affector->isEnabled())
                static_cast<PUAffector*>(affector.get())->initParticleForEmission(particle);
        // Goes by index because a listener may be added or removed by what runs here, which would
        // break an iterator.
        for (std::size_t l = 0; l < _listeners.size(); ++l)
            _listeners[l]->particleEmitted(this, particle);
        // Moves the particle along its path to its time point. With a direction of (0, 10, 0),
        // scales of 1 and a time point of 0.02 it starts 0.2 further up.
        particle->position +=
            puMultiply(particle->direction, scale) * (_particleSystemScaleVelocity * timePoint);
        timePoint += step;
    }
}

void PUParticleSystem3D::preUpdateComponents(float delta)
{
    for (std::size_t i = 0; i < _emitters.size(); ++i)
        if (!_emitters[i]->isFinished())
            _emitters[i]->preUpdateEmitter(delta);
    for (std::size_t i = 0; i < _affectors.size(); ++i)
        if (_affectors[i]->isEnabled())
            static_cast<PUAffector*>(_affectors[i].get())->preUpdateAffector(delta);
    // Observers that work without a particle ask their question here, before any record is walked.
    for (std::size_t i = 0; i < _observers.size(); ++i)
        if (_observers[i]->isEnabled())
            _observers[i]->preUpdateObserver(delta);
    // Only active records are visited; an entity waiting in a free record is not updated.
    for (auto& [name, pool] : _emittedEmitterParticlePool)
        for (const auto& particle : pool->getActiveDataList())
            if (PUEmitter* emitter = record(particle.get())->getEmitterEntity())
                emitter->preUpdateEmitter(delta);
    for (auto& [name, pool] : _emittedSystemParticlePool)
        for (const auto& particle : pool->getActiveDataList())
            if (PUParticleSystem3D* technique = record(particle.get())->getTechniqueEntity())
                technique->preUpdateComponents(delta);
}

void PUParticleSystem3D::postUpdateComponents(float delta)
{
    for (std::size_t i = 0; i < _emitters.size(); ++i)
        if (_emitters[i]->isEnabled())
            _emitters[i]->postUpdateEmitter(delta);
    for (std::size_t i = 0; i < _affectors.size(); ++i)
        if (_affectors[i]->isEnabled())
            static_cast<PUAffector*>(_affectors[i].get())->postUpdateAffector(delta);
    // By now expired records have been released, which the observers that compare the alive count
    // depend on.
    for (std::size_t i = 0; i < _observers.size(); ++i)
        if (_observers[i]->isEnabled())
            _observers[i]->postUpdateObserver(delta);
    for (auto& [name, pool] : _emittedEmitterParticlePool)
        for (const auto& particle : pool->getActiveDataList())
            if (PUEmitter* emitter = record(particle.get())->getEmitterEntity())
                emitter->postUpdateEmitter(delta);
    for (auto& [name, pool] : _emittedSystemParticlePool)
        for (const auto& particle : pool->getActiveDataList())
            if (PUParticleSystem3D* technique = record(particle.get())->getTechniqueEntity())
                technique->postUpdateComponents(delta);
}

void PUParticleSystem3D::processParticlePool(ParticlePool& pool, bool& firstActiveParticle,
                                             bool& firstParticle, float delta)
{
    // Read once per pool, as it is the same for all its particles.
    const Vec3 scale = getDerivedScale();
    pool.walk(
        [&](Particle3D* data, auto& release)
        {
            PUParticle3D* particle = record(data);
            // Remembered so that the end of the step can tell whether the record was emitted again
            // in the meantime.
            const std::uint64_t emission = particle->getEmissionSerial();
            // Expires when the life left does not cover this frame: 0.05 left with a delta of 0.1
            // ends now. Exactly 0.1 left survives the step, drops to 0 and ends in the next one.
            if (particle->timeToLive < delta)
            {
                // Set first, so the behaviours, listeners and observers called for this record all
                // see it.
                particle->addEventFlags(PUParticle3D::PEF_EXPIRED);
                if (PUParticleSystem3D* technique = particle->getTechniqueEntity())
                    technique->unPrepare();
                else if (PUEmitter* emitter = particle->getEmitterEntity())
                    emitter->unPrepare();
                for (const auto& behaviour : particle->behaviours)
                    behaviour->particleExpired(particle, delta);
                for (std::size_t l = 0; l < _listeners.size(); ++l)
                    _listeners[l]->particleExpired(this, particle);
                // Released before the observers run, so a handler that emits may get this very
                // record back. The record itself stays in its pool and can still be read.
                release();
            }
            else
            {
                const float total = particle->totalTimeToLive;
                // Runs from 0 at birth to 1 at the end: with 10 in total and 7 left it is 0.3. A
                // total of 0 counts as finished and avoids the division.
                particle->timeFraction = total != 0.0f ? (total - particle->timeToLive) / total : 1.0f;
                for (const auto& behaviour : particle->behaviours)
                    behaviour->updateBehaviour(particle, delta);
                for (std::size_t i = 0; i < _emitters.size(); ++i)
                    if (_emitters[i]->isEnabled() && !_emitters[i]->isMarkedForEmission())
                        _emitters[i]->updateEmitter(particle, delta);
                for (std::size_t i = 0; i < _affectors.size(); ++i)
                    if (_affectors[i]->isEnabled())
                        static_cast<PUAffector*>(_affectors[i].get())
                            ->processParticle(particle, firstActiveParticle, delta);
                if (PURender* render = getPURender())
                    render->updateRender(particle, firstActiveParticle, delta);
                // forceUpdate does not test this, so a disabled technique reached through its
                // owner still ages its particles but does not drive the entities they carry.
                if (_isEnabled)
                {
                    if (PUParticleSystem3D* technique = particle->getTechniqueEntity())
                    {
                        // Position and rotation go in before the update, because the carried
                        // technique takes its derived position and orientation from these local
                        // values.
                        technique->setPosition3D(particle->position);
                        technique->setRotationQuat(particle->orientation);
                        technique->forceUpdate(delta);
                    }
                    else if (PUEmitter* emitter = particle->getEmitterEntity())
                    {
                        emitter->setLocalPosition(particle->position);
                        const unsigned int requested = emitter->calculateRequestedParticles(delta);
                        // The carried emitter draws on this system's pools, so what it emits
                        // belongs to this system and is processed here.
                        if (ParticlePool* target = emissionPool(emitter))
                            emitParticles(*target, emitter, requested, delta);
                    }
                }
                // Cleared by surviving records only, whereas firstParticle is cleared by expired
                // ones as well.
                firstActiveParticle = false;
                // Saved just before the move, so latestPosition is where the particle was before
                // this frame's motion.
                particle->latestPosition = particle->position;
                processMotion(particle, scale, delta);
            }
            // Expired records are shown as well; without that no observer could react to an
            // expiry.
            for (std::size_t i = 0; i < _observers.size(); ++i)
                if (_observers[i]->isEnabled())
                    _observers[i]->updateObserver(particle, delta, firstParticle);
            firstParticle = false;
            // A record an observer's handler emitted again belongs to its new emission.
            if (particle->getEmissionSerial() != emission)
                return;
            // Emission and collision marks last for one pass. The expired mark stays until the
            // next emission overwrites the flags.
            particle->eventFlags &= PUParticle3D::PEF_EXPIRED;
            particle->timeToLive -= delta;
        });
}

void PUParticleSystem3D::processMotion(PUParticle3D* particle, const Vec3& scale, float delta)
{
    // A frozen particle neither follows the system nor travels, yet its life keeps running down in
    // the caller.
    if (particle->frozen)
        return;
    // Emitters live in techniques, whose parent is set when the system starts; one without a parent
    // moves its particles as if the parent kept nothing local.
    const PUParticleSystem3D* parent = _parentParticleSystem;
    const bool parentKeepsLocal = parent != nullptr && parent->isKeepLocal();
    const bool emittedThisFrame = particle->hasEventFlags(PUParticle3D::PEF_EMITTED);
    // A particle emitted in this frame was placed using the system's current position, so shifting
    // it by the system's movement would count that movement twice.
    if (!emittedThisFrame)
    {
        // At most one of the three shifts is applied: the emitter is asked first, then this
        // system's own setting, then the parent's. An emitter that answers true has dealt with the
        // particle, so nothing is left to do.
        if (particle->parentEmitter != nullptr && particle->parentEmitter->makeParticleLocal(particle))
        {
        }
        else if (_keepLocal)
        {
            particle->position += _latestPositionDiff;
        }
        else if (parentKeepsLocal)
        {
            particle->position += parent->getLatestPositionDiff();
        }
    }
    const PURender* render = getPURender();
    // Carries the particles around when the parent keeps them local and has turned, unless this
    // system keeps its own or the render rotates by itself.
    if (parentKeepsLocal && !_keepLocal && render != nullptr && !render->isAutoRotate())
        parent->applyRotationOffset(particle->position);
    // emitParticles has already placed the new particle along its path, so it starts travelling in
    // the next frame.
    if (emittedThisFrame)
        return;
    if (_maxVelocitySet && particle->calculateVelocity() > _maxVelocity)
    {
        const float length = particle->direction.length();
        // The test keeps the division away from a direction of zero length, which could not be
        // rescaled anyway.
        if (length > 0.0f)
            particle->direction *= _maxVelocity / length;
    }
    // A direction of (0, 10, 0) with a y scale of 2, a scale velocity of 1 and a delta of 0.1
    // moves the particle up by 2.
    particle->position += puMultiply(particle->direction, scale) * (_particleSystemScaleVelocity * delta);
}

void PUParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    if (!_isEnabled || getAliveParticleCount() < 1)
        return;
    if (_render)
        _render->render(renderer, transform, this);
    // Emitted techniques are not nodes in the scene tree, so nobody else draws them. They get the
    // same transform as their owner.
    for (auto& [name, pool] : _emittedSystemParticlePool)
        for (const auto& particle : pool->getActiveDataList())
            if (PUParticleSystem3D* technique = record(particle.get())->getTechniqueEntity())
                technique->draw(renderer, transform, flags);
}

void PUParticleSystem3D::notifyRescaledAll()
{
    // The same scale goes to all of this system's components and to its emitted emitters, while an
    // emitted technique works out its own.
    const Vec3 scale = getDerivedScale();
    if (_render)
        _render->notifyRescaled(scale);
    for (const auto& emitter : _emitters)
        emitter->notifyRescaled(scale);
    for (const auto& affector : _affectors)
        static_cast<PUAffector*>(affector.get())->notifyRescaled(scale);
    for (const auto& observer : _observers)
        observer->notifyRescaled(scale);
    for (auto& [name, pool] : _emittedEmitterParticlePool)
        for (const auto& particle : pool->getActiveDataList())
            if (PUEmitter* emitter = record(particle.get())->getEmitterEntity())
                emitter->notifyRescaled(scale);
    for (auto& [name, pool] : _emittedSystemParticlePool)
        for (const auto& particle : pool->getActiveDataList())
            if (PUParticleSystem3D* technique = record(particle.get())->getTechniqueEntity())
                if (!technique->_emitters.empty())
                    technique->notifyRescaledAll();
}

void PUParticleSystem3D::prepare()
{
    // Called for each forced update, but this part runs once until unPrepare clears the mark.
    if (!_prepared)
    {
        if (PURender* render = getPURender())
            render->prepare();
        for (const auto& behaviour : _behaviourTemplates)
            behaviour->prepare();
        for (std::size_t i = 0; i < _emitters.size(); ++i)
            _emitters[i]->prepare();
        for (std::size_t i = 0; i < _affectors.size(); ++i)
            static_cast<PUAffector*>(_affectors[i].get())->prepare();
        // Pools outlive unPrepare, so a restart reuses their records. The behaviour templates are
        // prepared above before preparePools clones them into the records.
        if (!_poolPrepared)
            preparePools();
        _prepared = true;
        _timeElapsedSinceStart = 0.0f;
        _latestPosition = getDerivedPosition();
        // A child takes over the parent's scale velocity at this moment; a later change in the
        // parent reaches it at the next preparation.
        if (_parentParticleSystem != nullptr)
            _particleSystemScaleVelocity = _parentParticleSystem->getParticleSystemScaleVelocity();
    }
    // Outside the block above, so a change of the node's scale reaches the components in the next
    // update.
    if (!_emitters.empty())
        notifyRescaledAll();
}

void PUParticleSystem3D::addRecord(ParticlePool& pool, std::unique_ptr<PUParticle3D> particle)
{
    // Each record gets its own clones, so behaviour state is not shared between particles.
    particle->copyBehaviourTemplates(_behaviourTemplates);
    pool.addData(std::move(particle));
}

void PUParticleSystem3D::preparePools()
{
    // A nested call runs with a depth above 0 and must not refill the budget, or each level would
    // get a full one of its own.
    const bool outermost = s_emissionDepth == 0;
    if (outermost)
    {
        s_recordsLeft = MAX_PREPARED_RECORDS;
        s_recordBudgetReported = false;
    }
    // Takes one record from the budget, or answers false when it is spent. The message is logged
    // once, however many loops then give up.
    const auto takeRecord = []
    {
        if (s_recordsLeft > 0)
        {
            --s_recordsLeft;
            return true;
        }
        if (!s_recordBudgetReported)
            kiln::log("PARTICLE3D: more than {} particle records in one system; the rest are not made",
                      MAX_PREPARED_RECORDS);
        s_recordBudgetReported = true;
        return false;
    };
    for (std::size_t e = 0; e < _emitters.size(); ++e)
    {
        PUEmitter* emitter = _emitters[e].get();
        if (emitter->getEmitsType() == PUEmitsType::TECHNIQUE)
        {
            auto* templateTechnique = dynamic_cast<PUParticleSystem3D*>(emitter->getEmitsEntity());
            if (templateTechnique == nullptr)
                continue;
            // Preparing a clone below comes back into this function, so the depth limit is what
            // ends a chain of techniques that emit techniques.
            if (s_emissionDepth >= MAX_EMISSION_DEPTH)
            {
                kiln::log("PARTICLE3D: technique \"{}\" emitted more than {} levels deep; not prepared",
                          templateTechnique->getName(), MAX_EMISSION_DEPTH);
                continue;
            }
            // Emitters that emit the same name share a pool, and each adds a quota of its own: two
            // emitters with a quota of 50 give 100 records.
            auto& pool = _emittedSystemParticlePool[templateTechnique->getName()];
            if (pool == nullptr)
                pool = std::make_unique<ParticlePool>();
            // The quota is tested first, so the budget is charged only for records that are really
            // made.
            for (unsigned int i = 0; i < _emittedSystemQuota && takeRecord(); ++i)
            {
                RefPtr<PUParticleSystem3D> clone(templateTechnique->clone());
                auto particle = std::make_unique<PUParticle3D>();
                particle->particleType = PUEmitsType::TECHNIQUE;
                particle->entity = clone;
                addRecord(*pool, std::move(particle));
                ++s_emissionDepth;
                // The clone builds its own pools here, drawing on the same budget. The depth is
                // raised around this call alone.
                clone->prepare();
                --s_emissionDepth;
            }
        }
        else if (emitter->getEmitsType() == PUEmitsType::EMITTER)
        {
            auto* templateEmitter = dynamic_cast<PUEmitter*>(emitter->getEmitsEntity());
            if (templateEmitter == nullptr)
                continue;
            auto& pool = _emittedEmitterParticlePool[templateEmitter->getName()];
            if (pool == nullptr)
                pool = std::make_unique<ParticlePool>();
            for (unsigned int i = 0; i < _emittedEmitterQuota && takeRecord(); ++i)
            {
                auto particle = std::make_unique<PUParticle3D>();
                particle->particleType = PUEmitsType::EMITTER;
                particle->entity = RefPtr<PUEmitter>(templateEmitter->clone());
                addRecord(*pool, std::move(particle));
            }
        }
    }
    // Visual records come last, so they are the first to run short when emitted entities use up
    // the budget: with 10 left and a quota of 20, 10 are made.
    for (unsigned int i = 0; i < _particleQuota && takeRecord(); ++i)
        addRecord(_particlePool, std::make_unique<PUParticle3D>());
    _poolPrepared = true;
}

void PUParticleSystem3D::unPrepare()
{
    // Lets the stops and the destructor call this freely; a second call in a row does nothing.
    if (!_prepared)
        return;
    if (PURender* render = getPURender())
        render->unPrepare();
    for (const auto& behaviour : _behaviourTemplates)
        behaviour->unPrepare();
    for (const auto& emitter : _emitters)
        if (emitter->isEnabled())
            emitter->unPrepare();
    for (const auto& affector : _affectors)
        if (affector->isEnabled())
            static_cast<PUAffector*>(affector.get())->unPrepare();
    _particlePool.lockAllDatas();
    for (auto& [name, pool] : _emittedEmitterParticlePool)
    {
        // Entities are unprepared while the active list still names their records, before the pool
        // takes those back.
        for (const auto& particle : pool->getActiveDataList())
            if (PUEmitter* emitter = record(particle.get())->getEmitterEntity())
                emitter->unPrepare();
        pool->lockAllDatas();
    }
    for (auto& [name, pool] : _emittedSystemParticlePool)
    {
        for (const auto& particle : pool->getActiveDataList())
            if (PUParticleSystem3D* technique = record(particle.get())->getTechniqueEntity())
                technique->unPrepare();
        pool->lockAllDatas();
    }
    // _poolPrepared stays set, so the next prepare finds the records in place and does not build
    // them again.
    _prepared = false;
}

void PUParticleSystem3D::clearVisualData()
{
    // Drops the pointers without deleting the data, which belongs to the render. Free records are
    // covered too, as they may still hold a pointer from their last life.
    forEachRecord([](PUParticle3D* particle) { particle->visualData = nullptr; });
}

void PUParticleSystem3D::deleteAllRecords()
{
    _particlePool.removeAllDatas();
    for (auto& [name, pool] : _emittedEmitterParticlePool)
        pool->removeAllDatas();
    for (auto& [name, pool] : _emittedSystemParticlePool)
        pool->removeAllDatas();
    _emittedEmitterParticlePool.clear();
    _emittedSystemParticlePool.clear();
    // Lets the next prepare build new pools, which then follow the quotas in force at that time.
    _poolPrepared = false;
}

// Visits the active and the free records of this system's own pools; it does not go into the pools
// of the techniques they carry.
template <typename Visit> void PUParticleSystem3D::forEachRecord(Visit&& visit)
{
    const auto visitPool = [&](const ParticlePool& pool)
    {
        for (const auto& particle : pool.getActiveDataList())
            visit(record(particle.get()));
        for (const auto& particle : pool.getFreeDataList())
            visit(record(particle.get()));
    };
    visitPool(_particlePool);
    for (auto& [name, pool] : _emittedEmitterParticlePool)
        visitPool(*pool);
    for (auto& [name, pool] : _emittedSystemParticlePool)
        visitPool(*pool);
}

void PUParticleSystem3D::forgetParent(const PUParticleSystem3D* parent)
{
    // Compares before clearing, so a system that already has another parent keeps it.
    if (_parentParticleSystem == parent)
        _parentParticleSystem = nullptr;
    for (auto& [name, pool] : _emittedSystemParticlePool)
    {
        for (const auto& particle : pool->getActiveDataList())
            if (PUParticleSystem3D* technique = record(particle.get())->getTechniqueEntity())
                technique->forgetParent(parent);
        // Free records are searched too, because a technique waiting in one holds the same pointer
        // and would bring it back at its next emission.
        for (const auto& particle : pool->getFreeDataList())
            if (PUParticleSystem3D* technique = record(particle.get())->getTechniqueEntity())
                technique->forgetParent(parent);
    }
}

// Direct children in the scene tree only. Emitted techniques are held by records and do not show
// up here.
std::vector<PUParticleSystem3D*> PUParticleSystem3D::childTechniques() const
{
    std::vector<PUParticleSystem3D*> techniques;
    for (Node* child : getChildren())
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child))
            techniques.push_back(technique);
    return techniques;
}

// ---- Copies ---------------------------------------------------------------------------------------------

PUParticleSystem3D* PUParticleSystem3D::clone()
{
    PUParticleSystem3D* system = create();
    copyAttributesTo(system);
    // Each child is cloned with its own children, so the whole tree below this system is copied.
    for (PUParticleSystem3D* child : childTechniques())
        system->addChild(child->clone());
    return system;
}

void PUParticleSystem3D::copyAttributesTo(PUParticleSystem3D* system)
{
    // The target is emptied first, so copying a system onto itself would destroy what is to be
    // copied.
    if (system == nullptr || system == this)
        return;
    // A prepared target gives its live particles and emitted entities back before they go.
    system->unPrepare();
    system->removeAllEmitters();
    system->removeAllAffectors();
    system->removeAllObservers();
    system->removeAllBehaviourTemplates();
    system->removeAllListeners();
    system->deleteAllRecords();

    system->setName(getName());
    // The state is copied, but not the place on the update schedule; a clone is scheduled when it
    // is started.
    system->_state = _state;
    if (PURender* render = getPURender())
        system->setRender(render->clone());
    else
        system->_render = nullptr;
    // Assigned directly, since the source's quota was already capped by its setter.
    system->_particleQuota = _particleQuota;
    system->setBlendFunc(_blend);
    system->_keepLocal = _keepLocal;
    system->_isEnabled = _isEnabled;

    for (const auto& affector : _affectors)
    {
        auto* source = static_cast<PUAffector*>(affector.get());
        // Made anew from the type word. An affector whose type the registry cannot make is left
        // out of the copy.
        if (PUAffector* copy =
                PUAffectorTypeRegistry::getInstance()->createAffector(source->getAffectorType()))
        {
            source->copyAttributesTo(copy);
            system->addAffector(copy);
        }
    }
    // Emitters clone themselves, so one made in code without a type word is copied too.
    for (const auto& emitter : _emitters)
        system->addEmitter(emitter->clone());
    for (const auto& observer : _observers)
    {
        if (PUObserver* copy =
                PUObserverTypeRegistry::getInstance()->createObserver(observer->getObserverType()))
        {
            observer->copyAttributesTo(copy);
            system->addObserver(copy);
        }
    }
    for (const auto& behaviour : _behaviourTemplates)
        system->addBehaviourTemplate(behaviour->clone().get());

    system->_emittedEmitterQuota = _emittedEmitterQuota;
    system->_emittedSystemQuota = _emittedSystemQuota;
    // The copy builds its own preparation and records on its first update, even if the source is
    // prepared.
    system->_prepared = false;
    system->_particleSystemScaleVelocity = _particleSystemScaleVelocity;
    system->_defaultWidth = _defaultWidth;
    system->_defaultHeight = _defaultHeight;
    system->_defaultDepth = _defaultDepth;
    system->_maxVelocity = _maxVelocity;
    system->_maxVelocitySet = _maxVelocitySet;
    system->_matName = _matName;
    system->_isMarkedForEmission = _isMarkedForEmission;
    // The copy starts with the source's parent pointer, which is why forgetParent also searches
    // the techniques held by records.
    system->_parentParticleSystem = _parentParticleSystem;
}

} // namespace kiln
