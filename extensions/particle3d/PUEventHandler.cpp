/*
 * Turns a handler object of a particle script into an event handler and hands it to the observer
 * around it. A registry, built once, pairs the type word with a settings translator and a factory.
 * The translator takes both from it, stores the new handler as the object's context, and only then
 * lets the settings translator read the child nodes into it.
 */
#include "extensions/particle3d/PUEventHandler.h"

#include "extensions/particle3d/PUEventHandlers.h"
#include "extensions/particle3d/PUObserver.h"

namespace kiln
{

namespace
{

// The factories need one common signature, while each create() returns its own handler type, so
// this wrapper converts the result to the base pointer.
template <typename Handler> PUEventHandler* make()
{
    return Handler::create();
}

} // namespace

void PUEventHandler::copyAttributesTo(PUEventHandler* eventHandler)
{
    // A null target or a copy onto itself changes nothing.
    if (eventHandler == nullptr || eventHandler == this)
        return;
    eventHandler->_name = _name;
    eventHandler->_parentObserver = _parentObserver;
    eventHandler->_eventHandlerScale = _eventHandlerScale;
}

PUEventHandlerTypeRegistry* PUEventHandlerTypeRegistry::getInstance()
{
    static PUEventHandlerTypeRegistry registry;
    return &registry;
}

PUEventHandlerTypeRegistry::PUEventHandlerTypeRegistry()
{
    _types.add("DoAffector", std::make_unique<PUDoAffectorEventHandlerTranslator>(),
               &make<PUDoAffectorEventHandler>);
    _types.add("DoEnableComponent", std::make_unique<PUDoEnableComponentEventHandlerTranslator>(),
               &make<PUDoEnableComponentEventHandler>);
    _types.add("DoExpire", std::make_unique<PUDoExpireEventHandlerTranslator>(),
               &make<PUDoExpireEventHandler>);
    _types.add("DoFreeze", std::make_unique<PUDoFreezeEventHandlerTranslator>(),
               &make<PUDoFreezeEventHandler>);
    _types.add("DoPlacementParticle", std::make_unique<PUDoPlacementParticleEventHandlerTranslator>(),
               &make<PUDoPlacementParticleEventHandler>);
    _types.add("DoScale", std::make_unique<PUDoScaleEventHandlerTranslator>(), &make<PUDoScaleEventHandler>);
    _types.add("DoStopSystem", std::make_unique<PUDoStopSystemEventHandlerTranslator>(),
               &make<PUDoStopSystemEventHandler>);
}

void PUEventHandlerTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    const PUEventHandlerTypeRegistry* registry = PUEventHandlerTypeRegistry::getInstance();
    PUScriptTranslator* typeTranslator = registry->getTranslator(object->name);
    if (typeTranslator == nullptr)
        return;
    // The word has a translator, and translators are registered together with factories, so the
    // handler is used without a null check.
    PUEventHandler* handler = registry->createEventHandler(object->name);
    handler->setEventHandlerType(object->name);
    if (auto* observer = parentContext<PUObserver>(node))
        observer->addEventHandler(handler);
    if (!object->values.empty())
        handler->setName(object->values.front()->value);
    // The context must be set before the children are translated, because the settings translators
    // find their handler through it.
    object->context = handler;
    delegateChildren(compiler, object, typeTranslator);
}

} // namespace kiln
