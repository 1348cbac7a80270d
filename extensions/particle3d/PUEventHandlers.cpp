/*
 * Carries out the actions observers trigger: running an affector, switching components on or off,
 * expiring, freezing or scaling a particle, stopping the system, and emitting particles at the
 * place of another. Handlers that name a component look in the observer's technique first and then
 * in the other techniques of the system. The placement handler also listens to the technique that
 * holds its emitter, so that it can change new particles while its own forced emission runs. The
 * translators at the end fill the handlers from script properties, finding them through the
 * context of the parent object.
 */
#include "extensions/particle3d/PUEventHandlers.h"

#include <utility>

#include "extensions/particle3d/PUAffector.h"
#include "extensions/particle3d/PUEmitter.h"
#include "extensions/particle3d/PUObserver.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

namespace
{

// The component `find` gives in the technique, else in its system's techniques in child order, with the
// technique that holds it; without a system the search ends after the technique.
template <typename Find>
auto findComponent(PUParticleSystem3D* technique, Find&& find)
    -> std::pair<decltype(find(technique)), PUParticleSystem3D*>
{
    if (technique == nullptr)
        return {nullptr, nullptr};
    // The observer's own technique comes first, so its component wins over one of the same name
    // elsewhere in the system.
    if (auto* component = find(technique))
        return {component, technique};
    if (PUParticleSystem3D* system = technique->getParentParticleSystem())
    {
        for (Node* child : system->getChildren())
        {
            auto* sibling = dynamic_cast<PUParticleSystem3D*>(child);
            // The system's children are plain nodes, and those that are not techniques are passed
            // over.
            if (sibling == nullptr)
                continue;
            // The holder is returned with the component because the placement handler must emit
            // through, and listen to, the technique that owns the emitter, which need not be the
            // one it was called with.
            if (auto* component = find(sibling))
                return {component, sibling};
        }
    }
    return {nullptr, nullptr};
}

} // namespace

// ---- Do affector ----------------------------------------------------------------------------------------

PUDoAffectorEventHandler* PUDoAffectorEventHandler::create()
{
    return puAutoreleased(new PUDoAffectorEventHandler());
}

void PUDoAffectorEventHandler::handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle,
                                      float timeElapsed)
{
    // Affectors act on a particle: an observation without one runs nothing.
    if (particle == nullptr)
        return;
    // The name is looked up again on every event, so the handler keeps no pointer to an affector
    // between events.
    PUAffector* affector =
        findComponent(particleSystem, [this](PUParticleSystem3D* t) { return t->getAffector(_affectorName); })
            .first;
    if (affector == nullptr)
        return;
    // With the flag set, the affector's preparation and finishing steps run around this one
    // particle, so they run once per handled event. Three particles that trigger the observer give
    // three full rounds of pre, affect and post.
    if (_prePost)
        affector->preUpdateAffector(timeElapsed);
    affector->affectParticle(particle, timeElapsed);
    if (_prePost)
        affector->postUpdateAffector(timeElapsed);
}

void PUDoAffectorEventHandler::copyAttributesTo(PUEventHandler* eventHandler)
{
    // The common attributes go over first. A target of another kind fails the cast below and
    // receives only those.
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* handler = dynamic_cast<PUDoAffectorEventHandler*>(eventHandler);
    if (handler == nullptr || handler == this)
        return;
    handler->_affectorName = _affectorName;
    handler->_prePost = _prePost;
}

// ---- Do enable component --------------------------------------------------------------------------------

PUDoEnableComponentEventHandler* PUDoEnableComponentEventHandler::create()
{
    return puAutoreleased(new PUDoEnableComponentEventHandler());
}

void PUDoEnableComponentEventHandler::handle(PUParticleSystem3D* particleSystem, PUParticle3D*, float)
{
    if (particleSystem == nullptr)
        return;
    switch (_componentType)
    {
    case ComponentType::CT_TECHNIQUE:
        // Techniques are matched by name among the children of the parent system, which may give
        // the observer's own technique as well. Without a parent system nothing is switched.
        if (PUParticleSystem3D* system = particleSystem->getParentParticleSystem())
        {
            for (Node* child : system->getChildren())
            {
                auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
                if (technique != nullptr && technique->getName() == _componentName)
                {
                    technique->setEnabled(_enabled);
                    // Only the first technique with the name is switched; later ones that share it
                    // keep their state.
                    break;
                }
            }
        }
        break;
    case ComponentType::CT_EMITTER:
        // Emitters, affectors and observers use the common search, so one in the observer's
        // technique is preferred. Only the component is needed here, hence the first half of the
        // pair; a name that matches nothing is ignored.
        if (PUEmitter* emitter = findComponent(particleSystem, [this](PUParticleSystem3D* t)
                                               { return t->getEmitter(_componentName); })
                                     .first)
            emitter->setEnabled(_enabled);
        break;
    case ComponentType::CT_AFFECTOR:
        if (PUAffector* affector = findComponent(particleSystem, [this](PUParticleSystem3D* t)
                                                 { return t->getAffector(_componentName); })
                                       .first)
            affector->setEnabled(_enabled);
        break;
    case ComponentType::CT_OBSERVER:
        if (PUObserver* observer = findComponent(particleSystem, [this](PUParticleSystem3D* t)
                                                 { return t->getObserver(_componentName); })
                                       .first)
            observer->setEnabled(_enabled);
        break;
    }
}

void PUDoEnableComponentEventHandler::copyAttributesTo(PUEventHandler* eventHandler)
{
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* handler = dynamic_cast<PUDoEnableComponentEventHandler*>(eventHandler);
    if (handler == nullptr || handler == this)
        return;
    handler->_componentType = _componentType;
    handler->_componentName = _componentName;
    handler->_enabled = _enabled;
}

// ---- Do expire, freeze, stop ----------------------------------------------------------------------------

PUDoExpireEventHandler* PUDoExpireEventHandler::create()
{
    return puAutoreleased(new PUDoExpireEventHandler());
}

// Sets the remaining life to zero and leaves the particle where it is; it is not removed here. An
// event without a particle does nothing.
void PUDoExpireEventHandler::handle(PUParticleSystem3D*, PUParticle3D* particle, float)
{
    if (particle != nullptr)
        particle->timeToLive = 0.0f;
}

PUDoFreezeEventHandler* PUDoFreezeEventHandler::create()
{
    return puAutoreleased(new PUDoFreezeEventHandler());
}

// Marks the particle as frozen. No handler in these sources clears the mark again.
void PUDoFreezeEventHandler::handle(PUParticleSystem3D*, PUParticle3D* particle, float)
{
    if (particle != nullptr)
        particle->frozen = true;
}

PUDoStopSystemEventHandler* PUDoStopSystemEventHandler::create()
{
    return puAutoreleased(new PUDoStopSystemEventHandler());
}

// Stops the whole parent system, not just the observer's technique. The particle plays no part, so
// this also works for an event without one; a technique without a parent system is left running.
void PUDoStopSystemEventHandler::handle(PUParticleSystem3D* particleSystem, PUParticle3D*, float)
{
    if (particleSystem != nullptr)
        if (PUParticleSystem3D* system = particleSystem->getParentParticleSystem())
            system->stopParticleSystem();
}

// ---- Do scale -------------------------------------------------------------------------------------------

PUDoScaleEventHandler* PUDoScaleEventHandler::create()
{
    return puAutoreleased(new PUDoScaleEventHandler());
}

// Scales by a factor that depends on the elapsed time, so the effect builds up over repeated
// events. With a fraction of 0.5 and 0.1 seconds elapsed, a remaining life of 2 becomes 2 × 0.95 =
// 1.9, while in the velocity case the direction is multiplied by 1.05. A positive fraction
// therefore shortens life but lengthens the direction.
void PUDoScaleEventHandler::handle(PUParticleSystem3D*, PUParticle3D* particle, float timeElapsed)
{
    if (particle == nullptr)
        return;
    if (_scaleType == ScaleType::ST_TIME_TO_LIVE)
        particle->timeToLive *= 1.0f - _scaleFraction * timeElapsed;
    else
        particle->direction *= 1.0f + _scaleFraction * timeElapsed;
}

void PUDoScaleEventHandler::copyAttributesTo(PUEventHandler* eventHandler)
{
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* handler = dynamic_cast<PUDoScaleEventHandler*>(eventHandler);
    if (handler == nullptr || handler == this)
        return;
    handler->_scaleFraction = _scaleFraction;
    handler->_scaleType = _scaleType;
}

// ---- Do placement particle ------------------------------------------------------------------------------

PUDoPlacementParticleEventHandler* PUDoPlacementParticleEventHandler::create()
{
    return puAutoreleased(new PUDoPlacementParticleEventHandler());
}

// Clears the whole lookup at once, so that the next event with a particle searches for the emitter
// again.
void PUDoPlacementParticleEventHandler::forgetEmitter()
{
    _found = false;
    _system = nullptr;
    _emitter = nullptr;
}

// Forces the emitter to emit the set number of particles, with the triggering particle as their
// model. The values are not copied here but in particleEmitted, which the technique calls for new
// particles while forceEmission runs.
void PUDoPlacementParticleEventHandler::handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle,
                                               float)
{
    if (particle == nullptr)
        return;
    // The search and the registration as listener happen once and are kept. Registering on every
    // event would add this handler to the technique again and again.
    if (!_found)
    {
        const auto [emitter, holder] = findComponent(particleSystem, [this](PUParticleSystem3D* t)
                                                     { return t->getEmitter(_forceEmitterName); });
        // A failed search leaves the found mark unset, so the next event tries again.
        if (emitter == nullptr)
            return;
        _emitter.reset(emitter);
        _system = holder;
        // The listener goes on the technique that holds the emitter, since that is where the
        // forced particles appear.
        _system->addListener(this);
        _found = true;
    }
    // The model particle is set only for the length of the forced emission. Outside it the pointer
    // is null, and particleEmitted leaves the emitter's ordinary particles alone.
    _baseParticle = particle;
    _system->forceEmission(_emitter.get(), _numberOfParticles);
    _baseParticle = nullptr;
}

// Once the technique drops this listener, the stored emitter and technique must not be used any
// more. The next event then searches and registers anew. Notices from other techniques are
// ignored.
void PUDoPlacementParticleEventHandler::listenerRemoved(PUParticleSystem3D* particleSystem)
{
    if (particleSystem == _system)
        forgetEmitter();
}

void PUDoPlacementParticleEventHandler::particleEmitted(PUParticleSystem3D*, PUParticle3D* particle)
{
    const PUParticle3D* base = _baseParticle;
    // The technique may report particles of its other emitters too, so the emitter is compared as
    // well as the model particle.
    if (base == nullptr || particle == nullptr || particle->parentEmitter != _emitter.get())
        return;
    // Orientation, texture animation, colour and size are taken over only between two visual
    // particles; position, direction, life and mass pass between particles of any kind.
    const bool bothVisual = base->isVisual() && particle->isVisual();
    if (inheritPosition)
    {
        particle->position = base->position;
        // The start position is the model's current position, not the place where the model itself
        // was emitted, so the new particle counts as born here.
        particle->initialPosition = base->position;
    }
    if (inheritDirection)
    {
        // Unlike the position, the initial direction values come from the model's own initial
        // values, while the direction is its current one.
        particle->direction = base->direction;
        particle->initialDirection = base->initialDirection;
        particle->initialDirectionLength = base->initialDirectionLength;
        particle->initialVelocity = base->initialVelocity;
        particle->initialScaledDirectionLength = base->initialScaledDirectionLength;
    }
    if (inheritOrientation && bothVisual)
    {
        particle->orientation = base->orientation;
        particle->initialOrientation = base->initialOrientation;
    }
    if (inheritTimeToLive)
    {
        // Remaining life, total life and the fraction are copied together so that they agree. A
        // model with 0.5 of its 2 seconds left gives a particle that also has 0.5 of 2 seconds
        // left, not a fresh 2 seconds.
        particle->timeToLive = base->timeToLive;
        particle->totalTimeToLive = base->totalTimeToLive;
        particle->timeFraction = base->timeFraction;
    }
    if (inheritMass)
        particle->mass = base->mass;
    if (inheritTextureCoordinate && bothVisual)
    {
        // The frame, the time step, its counter and the running direction go together, so the new
        // particle continues the animation at the model's point in it.
        particle->textureAnimationTimeStep = base->textureAnimationTimeStep;
        particle->textureAnimationTimeStepCount = base->textureAnimationTimeStepCount;
        particle->textureCoordsCurrent = base->textureCoordsCurrent;
        particle->textureAnimationDirectionUp = base->textureAnimationDirectionUp;
    }
    if (inheritColour && bothVisual)
    {
        particle->color = base->color;
        particle->initialColor = base->initialColor;
    }
    // Each of the three size steps replaces one dimension and passes the particle's other two back
    // in, so the flags can be combined freely.
    if (inheritParticleWidth && bothVisual)
        particle->setOwnDimensions(base->width, particle->height, particle->depth);
    if (inheritParticleHeight && bothVisual)
        particle->setOwnDimensions(particle->width, base->height, particle->depth);
    if (inheritParticleDepth && bothVisual)
        particle->setOwnDimensions(particle->width, particle->height, base->depth);
}

void PUDoPlacementParticleEventHandler::copyAttributesTo(PUEventHandler* eventHandler)
{
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* handler = dynamic_cast<PUDoPlacementParticleEventHandler*>(eventHandler);
    if (handler == nullptr || handler == this)
        return;
    // Only settings are copied. The found emitter and technique stay behind, because the listener
    // registration belongs to this handler and the copy has to make its own.
    handler->_forceEmitterName = _forceEmitterName;
    handler->_numberOfParticles = _numberOfParticles;
    handler->inheritPosition = inheritPosition;
    handler->inheritDirection = inheritDirection;
    handler->inheritOrientation = inheritOrientation;
    handler->inheritTimeToLive = inheritTimeToLive;
    handler->inheritMass = inheritMass;
    handler->inheritTextureCoordinate = inheritTextureCoordinate;
    handler->inheritColour = inheritColour;
    handler->inheritParticleWidth = inheritParticleWidth;
    handler->inheritParticleHeight = inheritParticleHeight;
    handler->inheritParticleDepth = inheritParticleDepth;
}

// ---- Translators ----------------------------------------------------------------------------------------

bool PUDoAffectorEventHandlerTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    // The handler comes from the context of the enclosing object. Under a handler of another kind,
    // or for a node that is not a property, the result is false and nothing is set.
    PUPropertyAbstractNode* property = asProperty(node);
    auto* handler = parentContext<PUDoAffectorEventHandler>(node);
    if (property == nullptr || handler == nullptr)
        return false;
    if (isNamed(property, puKeyword("force_affector")))
    {
        std::string name;
        // A value that cannot be read leaves the handler's earlier setting in place, yet the
        // property still counts as handled.
        if (stringValue(property, name))
            handler->setAffectorName(name);
        return true;
    }
    if (isNamed(property, puKeyword("pre_post")))
    {
        bool prePost = false;
        if (boolValue(property, prePost))
            handler->setPrePost(prePost);
        return true;
    }
    return false;
}

bool PUDoEnableComponentEventHandlerTranslator::translateChildProperty(PUScriptCompiler*,
                                                                       PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* handler = parentContext<PUDoEnableComponentEventHandler>(node);
    if (property == nullptr || handler == nullptr || !isNamed(property, puKeyword("enable_component")))
        return false;
    std::string component;
    std::string name;
    bool enabled = true;
    // The property takes exactly three values in order: the kind of component, its name and the
    // on/off flag. With a wrong count or an unreadable value nothing is set, so the handler never
    // takes over part of a malformed line.
    if (property->values.size() != 3 || !readString(property->values[0].get(), component) ||
        !readString(property->values[1].get(), name) || !readBool(property->values[2].get(), enabled))
        return true;
    using Type = PUDoEnableComponentEventHandler::ComponentType;
    // The kind words choose which lookup handle() uses. A word that matches none of them keeps the
    // kind the handler already has.
    if (component == puKeyword("technique_component"))
        handler->setComponentType(Type::CT_TECHNIQUE);
    else if (component == puKeyword("emitter_component"))
        handler->setComponentType(Type::CT_EMITTER);
    else if (component == puKeyword("affector_component"))
        handler->setComponentType(Type::CT_AFFECTOR);
    else if (component == puKeyword("observer_component"))
        handler->setComponentType(Type::CT_OBSERVER);
    handler->setComponentName(name);
    handler->setComponentEnabled(enabled);
    return true;
}

bool PUDoPlacementParticleEventHandlerTranslator::translateChildProperty(PUScriptCompiler*,
                                                                         PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* handler = parentContext<PUDoPlacementParticleEventHandler>(node);
    if (property == nullptr || handler == nullptr)
        return false;
    if (isNamed(property, puKeyword("force_emitter")))
    {
        std::string name;
        if (stringValue(property, name))
            handler->setForceEmitterName(name);
        return true;
    }
    if (isNamed(property, puKeyword("number_of_particles")))
    {
        unsigned int count = 0;
        if (uintValue(property, count))
            handler->setNumberOfParticles(count);
        return true;
    }
    // The inherit properties differ only in the flag they set, so the name first picks the flag
    // and the value is then read in one place. A new inherit property needs a branch here, a copy
    // in copyAttributesTo and its step in particleEmitted.
    bool* flag = nullptr;
    if (isNamed(property, puKeyword("inherit_position")))
        flag = &handler->inheritPosition;
    else if (isNamed(property, puKeyword("inherit_direction")))
        flag = &handler->inheritDirection;
    else if (isNamed(property, puKeyword("inherit_orientation")))
        flag = &handler->inheritOrientation;
    else if (isNamed(property, puKeyword("inherit_time_to_live")))
        flag = &handler->inheritTimeToLive;
    else if (isNamed(property, puKeyword("inherit_mass")))
        flag = &handler->inheritMass;
    else if (isNamed(property, puKeyword("inherit_texture_coord")))
        flag = &handler->inheritTextureCoordinate;
    else if (isNamed(property, puKeyword("inherit_colour")))
        flag = &handler->inheritColour;
    else if (isNamed(property, puKeyword("inherit_width")))
        flag = &handler->inheritParticleWidth;
    else if (isNamed(property, puKeyword("inherit_height")))
        flag = &handler->inheritParticleHeight;
    else if (isNamed(property, puKeyword("inherit_depth")))
        flag = &handler->inheritParticleDepth;
    else
        return false;
    bool value = false;
    // The flag is written only when the value reads as a boolean; otherwise it keeps its earlier
    // state.
    if (boolValue(property, value))
        *flag = value;
    return true;
}

bool PUDoScaleEventHandlerTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* handler = parentContext<PUDoScaleEventHandler>(node);
    if (property == nullptr || handler == nullptr)
        return false;
    if (isNamed(property, puKeyword("scale_fraction")))
    {
        float fraction = 0.0f;
        if (realValue(property, fraction))
            handler->setScaleFraction(fraction);
        return true;
    }
    if (isNamed(property, puKeyword("scale_type")))
    {
        std::string word;
        // Unlike the fraction above, a scale type that cannot be read, or is an unknown word,
        // returns false and leaves the type unchanged.
        if (!stringValue(property, word))
            return false;
        // Both the short word and the form with the st_ prefix are accepted for each type.
        if (word == puKeyword("time_to_live") || word == puKeyword("st_time_to_live"))
            handler->setScaleType(PUDoScaleEventHandler::ScaleType::ST_TIME_TO_LIVE);
        else if (word == puKeyword("velocity") || word == puKeyword("st_velocity"))
            handler->setScaleType(PUDoScaleEventHandler::ScaleType::ST_VELOCITY);
        else
            return false;
        return true;
    }
    return false;
}

} // namespace kiln
