/*
 * Emits in reaction to another technique: prepare registers this emitter as a listener, and each
 * accepted particleEmitted call stores the master particle's values, then asks the emitter's own
 * technique for a forced emission. The two init methods copy those stored values, so they depend
 * on particleEmitted having filled them first. The translator supplies the names that choose the
 * master technique and, optionally, one of its emitters.
 */
#include "extensions/particle3d/PUSlaveEmitter.h"

#include "extensions/particle3d/PUBehaviour.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

PUSlaveEmitter* PUSlaveEmitter::create()
{
    auto* emitter = new PUSlaveEmitter();
    emitter->autorelease();
    return emitter;
}

void PUSlaveEmitter::setMasterEmitterName(const std::string& name)
{
    _masterEmitterName = name;
    // Switches on the filter in particleEmitted; until then, particles from all of the master's
    // emitters are accepted.
    _masterEmitterNameSet = true;
}

void PUSlaveEmitter::notifyStart()
{
    PUEmitter::notifyStart();
    setEnabled(false);
}

PUParticleSystem3D* PUSlaveEmitter::findMaster() const
{
    PUParticleSystem3D* parent = _technique != nullptr ? _technique->getParentParticleSystem() : nullptr;
    if (parent == nullptr)
        return nullptr;
    // Children that are not techniques fail the cast and are skipped. When names repeat, the first
    // match in child order wins.
    for (Node* child : parent->getChildren())
    {
        auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
        if (technique != nullptr && technique->getName() == _masterTechniqueName)
            return technique;
    }
    return nullptr;
}

void PUSlaveEmitter::prepare()
{
    PUEmitter::prepare();
    // Preparing again with the same master skips this block, so the listener is not added twice.
    // If no technique matches, the former master is kept.
    if (PUParticleSystem3D* master = findMaster(); master != nullptr && master != _master)
    {
        if (_master != nullptr)
            _master->removeListener(this);
        // Assigned after removeListener, because listenerRemoved sets _master to null if it is
        // called for the old master.
        _master = master;
        _master->addListener(this);
    }
    setEnabled(false);
}

void PUSlaveEmitter::unPrepare()
{
    PUEmitter::unPrepare();
    if (_master != nullptr)
        _master->removeListener(this);
}

void PUSlaveEmitter::listenerRemoved(PUParticleSystem3D* particleSystem)
{
    // A notice from any other system must not drop the current master.
    if (particleSystem == _master)
        _master = nullptr;
}

void PUSlaveEmitter::particleEmitted(PUParticleSystem3D*, PUParticle3D* particle)
{
    // A nested call stops before it can overwrite the stored values that the outer emission still
    // uses.
    if (_emitting || particle == nullptr)
        return;
    if (_masterEmitterNameSet &&
        (particle->parentEmitter == nullptr || particle->parentEmitter->getName() != _masterEmitterName))
        return;
    _masterPosition = particle->position;
    _masterDirection = particle->direction;
    _masterParticle = PUParticleRef(particle);
    if (_technique == nullptr)
        return;
    _emitting = true;
    _isEnabled = true;
    _technique->forceEmission(this, 1);
    _isEnabled = false;
    _emitting = false;
}

void PUSlaveEmitter::initParticlePosition(PUParticle3D* particle)
{
    particle->position = _masterPosition;
    particle->initialPosition = _masterPosition;
}

void PUSlaveEmitter::initParticleDirection(PUParticle3D* particle)
{
    particle->direction = _masterDirection;
    particle->initialDirection = _masterDirection;
    // The direction is copied unnormalised, so its length carries over: (0, 3, 4) gives 5.
    particle->initialDirectionLength = _masterDirection.length();
    PUParticle3D* master = _masterParticle.get();
    for (const auto& behaviour : particle->behaviours)
        if (behaviour->getBehaviourType() == "Slave")
            static_cast<PUSlaveBehaviour*>(behaviour.get())->setMasterParticle(master);
}

PUEmitter* PUSlaveEmitter::clone()
{
    PUSlaveEmitter* emitter = create();
    copyAttributesTo(emitter);
    return emitter;
}

void PUSlaveEmitter::copyAttributesTo(PUEmitter* emitter)
{
    PUEmitter::copyAttributesTo(emitter);
    // An emitter of another class gets the base attributes only. The listened master is not
    // copied; a copy looks up its own in prepare.
    if (auto* slave = dynamic_cast<PUSlaveEmitter*>(emitter); slave != nullptr && slave != this)
    {
        slave->_masterTechniqueName = _masterTechniqueName;
        slave->_masterEmitterName = _masterEmitterName;
        slave->_masterEmitterNameSet = _masterEmitterNameSet;
    }
}

bool PUSlaveEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* emitter = parentContext<PUSlaveEmitter>(node);
    if (property == nullptr || emitter == nullptr)
        return false;
    std::string name;
    if (property->name == puKeyword("master_technique_name"))
    {
        if (wordValue(property, name))
            emitter->setMasterTechniqueName(name);
        // True even when the value is not a word: the property was recognised, and the old name
        // stays.
        return true;
    }
    if (property->name == puKeyword("master_emitter_name"))
    {
        if (wordValue(property, name))
            emitter->setMasterEmitterName(name);
        return true;
    }
    return false;
}

} // namespace kiln
