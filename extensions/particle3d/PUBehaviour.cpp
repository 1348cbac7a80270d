/*
 * Builds per-particle behaviours from scripts and implements the one that pins a particle to a
 * master. The translator looks up an object's name in a shared registry, gets a property
 * translator and a new behaviour, adds that behaviour to the enclosing technique as a template and
 * then translates the child nodes into it. Clones are made as the same class and filled through
 * copyAttributesTo.
 */
#include "extensions/particle3d/PUBehaviour.h"

#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

PUBehaviour* PUBehaviour::create()
{
    auto* behaviour = new PUBehaviour();
    behaviour->autorelease();
    return behaviour;
}

RefPtr<PUBehaviour> PUBehaviour::clone()
{
    auto copy = RefPtr<PUBehaviour>::adopt(new PUBehaviour());
    copyAttributesTo(copy.get());
    return copy;
}

void PUBehaviour::copyAttributesTo(PUBehaviour* behaviour) const
{
    if (behaviour == nullptr || behaviour == this)
        return;
    behaviour->_technique = _technique;
    behaviour->_behaviourType = _behaviourType;
    behaviour->_behaviourScale = _behaviourScale;
}

PUSlaveBehaviour* PUSlaveBehaviour::create()
{
    return puAutoreleased(new PUSlaveBehaviour());
}

void PUSlaveBehaviour::updateBehaviour(PUParticle3D* particle, float)
{
    // When the reference is empty or the master is flagged as expired, the particle keeps its last
    // position and direction.
    const PUParticle3D* master = _masterParticle.get();
    if (master == nullptr || master->hasEventFlags(PUParticle3D::PEF_EXPIRED))
        return;
    particle->position = master->position;
    particle->direction = master->direction;
}

RefPtr<PUBehaviour> PUSlaveBehaviour::clone()
{
    auto copy = RefPtr<PUBehaviour>::adopt(new PUSlaveBehaviour());
    // Copies just the base settings: the master is not among them, so a clone follows nothing
    // until setMasterParticle is called on it.
    copyAttributesTo(copy.get());
    return copy;
}

PUBehaviourTypeRegistry* PUBehaviourTypeRegistry::getInstance()
{
    static PUBehaviourTypeRegistry registry;
    return &registry;
}

PUScriptTranslator* PUBehaviourTypeRegistry::getTranslator(const std::string& type)
{
    return type == "Slave" ? &_slaveTranslator : nullptr;
}

PUBehaviour* PUBehaviourTypeRegistry::createBehaviour(const std::string& type)
{
    return type == "Slave" ? PUSlaveBehaviour::create() : nullptr;
}

void PUBehaviourTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    PUBehaviourTypeRegistry* registry = PUBehaviourTypeRegistry::getInstance();
    PUScriptTranslator* typeTranslator = registry->getTranslator(object->name);
    PUBehaviour* behaviour = registry->createBehaviour(object->name);
    // An unknown type stops here, before the technique or the node is changed.
    if (typeTranslator == nullptr || behaviour == nullptr)
        return;
    behaviour->setBehaviourType(object->name);
    if (auto* technique = parentContext<PUParticleSystem3D>(node))
        technique->addBehaviourTemplate(behaviour);
    // Must precede the delegation, since property translators find their target through the
    // parent's context.
    object->context = behaviour;
    delegateChildren(compiler, object, typeTranslator);
}

} // namespace kiln
