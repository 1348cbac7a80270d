/*
 * Decides on each frame whether an observer looks at particles, tests its condition and runs its
 * event handlers, and builds observers from script nodes. The pre-update settles whether the frame
 * observes; the per-particle update then filters by particle type and passes through handleObserve
 * to the subclass's condition, and from there to handleEvent. The two halves communicate through
 * the observe flag, so the pre-update has to run before the particles. The type registry pairs
 * each script word with a translator and a factory, which both the translator and its
 * type-specific properties rely on.
 */
#include "extensions/particle3d/PUObserver.h"

#include "engine/base/Log.h"
#include "extensions/particle3d/PUEventHandler.h"
#include "extensions/particle3d/PUObservers.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

namespace
{

// Gives every factory the same signature: create() returns a pointer to the concrete type, which
// the table could not store as one function type.
template <typename Observer> PUObserver* make()
{
    return Observer::create();
}

} // namespace

// ---- Observer -------------------------------------------------------------------------------------------

PUObserver::~PUObserver() = default;

void PUObserver::setEnabled(bool enabled)
{
    _enabled = enabled;
    // Later calls change only the current state. Disabling before the first start therefore lasts
    // across restarts, while disabling afterwards is undone by the next one.
    if (!_originalEnabledSet)
    {
        _originalEnabled = enabled;
        _originalEnabledSet = true;
    }
}

void PUObserver::notifyStart()
{
    _eventHandlersExecuted = false;
    _observe = true;
    // If nothing has set the flag yet, this call itself records the default of true as the value
    // to restore.
    setEnabled(_originalEnabled);
}

void PUObserver::notifyRescaled(const Vec3& scale)
{
    _observerScale = scale;
    for (const auto& handler : _eventHandlers)
        handler->notifyRescaled(scale);
}

void PUObserver::stepInterval(float deltaTime)
{
    // Without an interval the observe flag keeps the true it got at start, so every frame
    // observes.
    if (!_enabled || !_observeIntervalSet)
        return;
    _observeIntervalRemainder -= deltaTime;
    if (_observeIntervalRemainder < 0.0f)
    {
        // Adding the interval to the overshoot, rather than restarting from it, keeps the average
        // rate. With 0.05 and frames of 0.016 the remainder goes 0.034, 0.018, 0.002, then -0.014
        // becomes 0.036: frames one and four observe. Only one interval is added per call, so
        // after a long frame the remainder can stay negative and the next frames observe too.
        _observeIntervalRemainder += _observeInterval;
        _observe = true;
    }
    else
    {
        _observe = false;
    }
}

void PUObserver::preUpdateObserver(float deltaTime)
{
    stepInterval(deltaTime);
}

void PUObserver::updateObserver(PUParticle3D* particle, float deltaTime, bool firstParticle)
{
    if (!_enabled)
        return;
    // Runs before the type filter and regardless of the interval, so subclasses get it even when
    // the first particle is not of the observed type.
    if (firstParticle)
        firstParticleUpdate(particle, deltaTime);
    // A null particle gets through only while no type is set, which is why conditions must cope
    // with null.
    if (!_particleTypeToObserveSet ||
        (particle != nullptr && particle->particleType == _particleTypeToObserve))
        handleObserve(particle, deltaTime);
}

void PUObserver::handleObserve(PUParticle3D* particle, float timeElapsed)
{
    if (!_enabled || !_observe || (_observeUntilEvent && _eventHandlersExecuted))
        return;
    if (observe(particle, timeElapsed))
        handleEvent(particle, timeElapsed);
}

void PUObserver::handleEvent(PUParticle3D* particle, float timeElapsed)
{
    // Returning here leaves the executed flag unset, so an observer without handlers never counts
    // as having had its event.
    if (_eventHandlers.empty())
        return;
    // Indexed: a handler may add to the list.
    for (std::size_t i = 0; i < _eventHandlers.size(); ++i)
        _eventHandlers[i]->handle(_particleSystem, particle, timeElapsed);
    // Together with observe-until-event this silences the observer until notifyStart clears it.
    _eventHandlersExecuted = true;
}

void PUObserver::addEventHandler(PUEventHandler* eventHandler)
{
    KILN_CHECK_RETURN(eventHandler != nullptr, , "PARTICLE3D: null event handler refused");
    eventHandler->setParentObserver(this);
    eventHandler->notifyRescaled(_observerScale);
    _eventHandlers.emplace_back(eventHandler);
}

void PUObserver::setObserveInterval(float interval)
{
    // The default interval has no effect until this call switches interval stepping on.
    _observeInterval = interval;
    _observeIntervalSet = true;
}

void PUObserver::setParticleTypeToObserve(PUEmitsType type)
{
    _particleTypeToObserve = type;
    _particleTypeToObserveSet = true;
}

void PUObserver::copyAttributesTo(PUObserver* observer)
{
    if (observer == nullptr || observer == this)
        return;
    observer->_observerType = _observerType;
    observer->_name = _name;
    observer->_particleTypeToObserve = _particleTypeToObserve;
    observer->_particleTypeToObserveSet = _particleTypeToObserveSet;
    observer->_particleSystem = _particleSystem;
    // Must precede the handler loop, because addEventHandler passes this scale on to each copy.
    observer->_observerScale = _observerScale;
    observer->_observeInterval = _observeInterval;
    observer->_observeIntervalRemainder = _observeIntervalRemainder;
    observer->_observeIntervalSet = _observeIntervalSet;
    observer->_observeUntilEvent = _observeUntilEvent;
    observer->_eventHandlersExecuted = _eventHandlersExecuted;
    observer->_enabled = _enabled;
    observer->_originalEnabled = _originalEnabled;
    observer->_originalEnabledSet = _originalEnabledSet;
    const PUEventHandlerTypeRegistry* registry = PUEventHandlerTypeRegistry::getInstance();
    // Handlers are duplicated, not shared, since each has a single parent observer. Copies are
    // appended to those the target already has, and a handler whose type the registry cannot
    // create is left out.
    for (const auto& handler : _eventHandlers)
    {
        if (PUEventHandler* copy = registry->createEventHandler(handler->getEventHandlerType()))
        {
            handler->copyAttributesTo(copy);
            // Adding after the attribute copy makes the target's parent link and scale the last
            // ones applied.
            observer->addEventHandler(copy);
        }
    }
}

// An unknown word returns false and leaves the comparison as it was.
bool PUObserver::parseComparison(const std::string& word, ComparisonOperator& comparison)
{
    if (word == puKeyword("less_than"))
        comparison = ComparisonOperator::CO_LESS_THAN;
    else if (word == puKeyword("equals"))
        comparison = ComparisonOperator::CO_EQUALS;
    else if (word == puKeyword("greater_than"))
        comparison = ComparisonOperator::CO_GREATER_THAN;
    else
        return false;
    return true;
}

// ---- Translation ----------------------------------------------------------------------------------------

PUObserverTypeRegistry* PUObserverTypeRegistry::getInstance()
{
    static PUObserverTypeRegistry registry;
    return &registry;
}

PUObserverTypeRegistry::PUObserverTypeRegistry()
{
    _types.add("OnClear", std::make_unique<PUOnClearObserverTranslator>(), &make<PUOnClearObserver>);
    _types.add("OnCollision", std::make_unique<PUOnCollisionObserverTranslator>(),
               &make<PUOnCollisionObserver>);
    _types.add("OnCount", std::make_unique<PUOnCountObserverTranslator>(), &make<PUOnCountObserver>);
    _types.add("OnEmission", std::make_unique<PUOnEmissionObserverTranslator>(), &make<PUOnEmissionObserver>);
    _types.add("OnEventFlag", std::make_unique<PUOnEventFlagObserverTranslator>(),
               &make<PUOnEventFlagObserver>);
    _types.add("OnExpire", std::make_unique<PUOnExpireObserverTranslator>(), &make<PUOnExpireObserver>);
    _types.add("OnPosition", std::make_unique<PUOnPositionObserverTranslator>(), &make<PUOnPositionObserver>);
    _types.add("OnQuota", std::make_unique<PUOnQuotaObserverTranslator>(), &make<PUOnQuotaObserver>);
    _types.add("OnRandom", std::make_unique<PUOnRandomObserverTranslator>(), &make<PUOnRandomObserver>);
    _types.add("OnTime", std::make_unique<PUOnTimeObserverTranslator>(), &make<PUOnTimeObserver>);
    _types.add("OnVelocity", std::make_unique<PUOnVelocityObserverTranslator>(), &make<PUOnVelocityObserver>);
}

void PUObserverTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    const PUObserverTypeRegistry* registry = PUObserverTypeRegistry::getInstance();
    PUScriptTranslator* typeTranslator = registry->getTranslator(object->name);
    // An unknown type creates nothing, and its children are not translated. The same table serves
    // both lookups, so passing this check also covers the creation below.
    if (typeTranslator == nullptr)
        return;
    PUObserver* observer = registry->createObserver(object->name);
    observer->setObserverType(object->name);
    if (auto* technique = parentContext<PUParticleSystem3D>(node))
        technique->addObserver(observer);
    if (!object->values.empty())
        observer->setName(object->values.front()->value);
    // Set before the children are translated, so that nested nodes can find this observer as their
    // parent context.
    object->context = observer;

    // Common properties are matched first, so a type's translator never sees them. A common
    // property with an unreadable value is skipped without a report and the setting keeps its
    // previous value; only names that the type translator declines as well are reported.
    const auto translateProperty = [&](PUPropertyAbstractNode* property)
    {
        bool flag = false;
        float interval = 0.0f;
        std::string word;
        if (isNamed(property, puKeyword("enabled")))
        {
            if (boolValue(property, flag))
                observer->setEnabled(flag);
        }
        else if (isNamed(property, puKeyword("observe_particle_type")))
        {
            if (!stringValue(property, word))
                return;
            if (word == puKeyword("visual_particle"))
                observer->setParticleTypeToObserve(PUEmitsType::VISUAL);
            else if (word == puKeyword("technique_particle"))
                observer->setParticleTypeToObserve(PUEmitsType::TECHNIQUE);
            else if (word == puKeyword("emitter_particle"))
                observer->setParticleTypeToObserve(PUEmitsType::EMITTER);
            else if (word == puKeyword("affector_particle"))
                observer->setParticleTypeToObserve(PUEmitsType::AFFECTOR);
            else if (word == puKeyword("system_particle"))
                observer->setParticleTypeToObserve(PUEmitsType::SYSTEM);
        }
        else if (isNamed(property, puKeyword("observe_interval")))
        {
            if (realValue(property, interval))
                observer->setObserveInterval(interval);
        }
        else if (isNamed(property, puKeyword("observe_until_event")))
        {
            if (boolValue(property, flag))
                observer->setObserveUntilEvent(flag);
        }
        else if (!typeTranslator->translateChildProperty(compiler, property))
        {
            reportUnexpectedProperty(compiler, property);
        }
    };
    puTranslateChildren(compiler, object, translateProperty);
}

} // namespace kiln
