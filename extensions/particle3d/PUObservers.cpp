/*
 * Decides when the events that a particle technique reacts to have happened. An observer's observe
 * function answers one question, about a flag on the record, a count, a position, an age, a speed,
 * a quota or a chance. The technique calls preUpdateObserver before it walks its records,
 * updateObserver for the records it walks, and postUpdateObserver after the walk; kinds that
 * measure the technique as a whole hook the first or the last of these. The emission count and the
 * mark for seen particles last between frames and are set again in notifyStart. The translators at
 * the end turn script properties into settings of the observer being built.
 */
#include "extensions/particle3d/PUObservers.h"

#include <algorithm>
#include <cmath>

#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

namespace
{

using Comparison = PUObserver::ComparisonOperator;

// Greater, less, or equal within one percent of the larger magnitude.
bool compareWithTolerance(float value, float threshold, Comparison comparison)
{
    switch (comparison)
    {
    // Greater and less are strict and have no tolerance, so 100.5 against 100 passes both the
    // greater and the equal test.
    case Comparison::CO_GREATER_THAN:
        return value > threshold;
    case Comparison::CO_LESS_THAN:
        return value < threshold;
    case Comparison::CO_EQUALS:
        // For 99.5 against 100 the difference 0.5 is within 0.01 * 100 = 1, so they count as
        // equal; 98 is 2 away and does not. The margin shrinks with the values, so against a
        // threshold of 0 nothing but 0 itself matches.
        return std::fabs(value - threshold) <= 0.01f * std::max(std::fabs(value), std::fabs(threshold));
    }
    // Reached when the comparison holds none of the three enumerators; such a comparison is not
    // met.
    return false;
}

// Used for coordinates. Equality has no margin here: 5.001 does not equal 5, so a moving particle
// matches only if a step lands on the very value.
bool compareExactly(float value, float threshold, Comparison comparison)
{
    switch (comparison)
    {
    case Comparison::CO_GREATER_THAN:
        return value > threshold;
    case Comparison::CO_LESS_THAN:
        return value < threshold;
    case Comparison::CO_EQUALS:
        return value == threshold;
    }
    return false;
}

// A comparison word and a number: the number is stored whatever the word; false when the values are not
// two or the number does not read.
template <typename Number>
bool readComparison(const PUPropertyAbstractNode* property, Comparison& comparison, Number& number)
{
    // The word is values[0] and the number values[1]; the size test must come first because both
    // are indexed without a further check.
    if (property->values.size() != 2)
        return false;
    Number value{};
    bool read = false;
    // Chosen when the template is instantiated, so each version compiles a single reader call and
    // the other reader never sees a reference of the wrong type.
    if constexpr (std::is_same_v<Number, unsigned int>)
        read = PUScriptTranslator::readUInt(property->values[1].get(), value);
    else
        read = PUScriptTranslator::readFloat(property->values[1].get(), value);
    if (!read)
        return false;
    std::string word;
    // A first value that does not read as a string leaves the comparison as the caller filled it.
    // The callers pass in the observer's current comparison, so in that case the setting stays as
    // it was.
    if (PUScriptTranslator::readString(property->values[0].get(), word))
        PUObserver::parseComparison(word, comparison);
    // Written after the early returns, so a false result leaves both of the caller's variables
    // untouched.
    number = value;
    return true;
}

} // namespace

// ---- On clear -------------------------------------------------------------------------------------------

PUOnClearObserver* PUOnClearObserver::create()
{
    return puAutoreleased(new PUOnClearObserver());
}

void PUOnClearObserver::notifyStart()
{
    PUObserver::notifyStart();
    // A restart forgets the particles of the previous run; without this a technique that was
    // restarted before it emitted anything could report itself cleared.
    _particlesSeen = false;
}

void PUOnClearObserver::updateObserver(PUParticle3D*, float, bool firstParticle)
{
    // The technique passes true for the first record of a frame's walk, and that one call is
    // enough to know the technique was not empty. Expired records are walked too, so a frame in
    // which the last particle dies still sets the mark.
    if (firstParticle)
        _particlesSeen = true;
}

void PUOnClearObserver::postUpdateObserver(float deltaTime)
{
    // Runs after the walk has released the expired records, so the count is already down when the
    // last one goes. For example, one particle left that expires now sets the mark in the walk and
    // gives a count of 0 here, in the same frame.
    if (_particlesSeen && _particleSystem != nullptr && _particleSystem->getAliveParticleCount() <= 0)
    {
        // The handlers get no particle, since the event belongs to the technique and the last
        // record is already released.
        handleEvent(nullptr, deltaTime);
        // Without this the handlers would run again in the next empty frame. The mark comes back
        // when a later walk meets a record.
        _particlesSeen = false;
    }
}

bool PUOnClearObserver::observe(PUParticle3D*, float)
{
    // The answer is fixed because the event is raised from postUpdateObserver, which does not ask
    // here.
    return false;
}

// ---- Flag observers -------------------------------------------------------------------------------------

PUOnCollisionObserver* PUOnCollisionObserver::create()
{
    return puAutoreleased(new PUOnCollisionObserver());
}

bool PUOnCollisionObserver::observe(PUParticle3D* particle, float)
{
    // The technique strips this bit once the record's observers have run, so a collision mark is
    // seen in one pass and not again in the next.
    return particle != nullptr && particle->hasEventFlags(PUParticle3D::PEF_COLLIDED);
}

PUOnEmissionObserver* PUOnEmissionObserver::create()
{
    return puAutoreleased(new PUOnEmissionObserver());
}

bool PUOnEmissionObserver::observe(PUParticle3D* particle, float)
{
    // Emission sets the flag before the records are walked, so a particle from a regular emitter
    // is seen in its first frame. One emitted into a pool already walked keeps the flag until the
    // following frame's walk.
    return particle != nullptr && particle->hasEventFlags(PUParticle3D::PEF_EMITTED);
}

PUOnExpireObserver* PUOnExpireObserver::create()
{
    return puAutoreleased(new PUOnExpireObserver());
}

bool PUOnExpireObserver::observe(PUParticle3D* particle, float)
{
    // The technique sets this flag just before it releases the record and still shows the record
    // to its observers in that pass.
    return particle != nullptr && particle->hasEventFlags(PUParticle3D::PEF_EXPIRED);
}

PUOnEventFlagObserver* PUOnEventFlagObserver::create()
{
    return puAutoreleased(new PUOnEventFlagObserver());
}

bool PUOnEventFlagObserver::observe(PUParticle3D* particle, float)
{
    // True when at least one bit of the mask is set on the record: a mask of 3 matches a particle
    // that was emitted or has expired. A mask of 0 shares no bit with any flags and never matches.
    return particle != nullptr && particle->hasEventFlags(_eventFlag);
}

void PUOnEventFlagObserver::copyAttributesTo(PUObserver* observer)
{
    PUObserver::copyAttributesTo(observer);
    // The cast yields null for an observer of another kind, which then receives the base
    // attributes alone.
    if (auto* flag = dynamic_cast<PUOnEventFlagObserver*>(observer); flag != nullptr)
        flag->_eventFlag = _eventFlag;
}

// ---- On count -------------------------------------------------------------------------------------------

PUOnCountObserver* PUOnCountObserver::create()
{
    return puAutoreleased(new PUOnCountObserver());
}

void PUOnCountObserver::notifyStart()
{
    PUObserver::notifyStart();
    // The count holds the number of the emission to be judged next, so the first one compares as
    // 1.
    _count = 1;
}

bool PUOnCountObserver::observe(PUParticle3D* particle, float)
{
    // Records in later frames of their life no longer carry PEF_EMITTED, so a particle is not
    // counted again each frame.
    if (particle == nullptr || !particle->hasEventFlags(PUParticle3D::PEF_EMITTED))
        return false;
    // Stops at the largest value instead of wrapping to 0, which would make a long-running
    // technique pass the less-than test again or match an equal threshold a second time.
    const auto grow = [this] { _count = _count < UINT32_MAX ? _count + 1 : _count; };
    switch (_compare)
    {
    case Comparison::CO_LESS_THAN:
        // With a threshold of 3 the counts 1 and 2 pass and the third emission finds 3 and fails.
        // The count then stays put, so all later emissions fail as well.
        if (_count >= _threshold)
            return false;
        grow();
        return true;
    case Comparison::CO_GREATER_THAN:
        // With a threshold of 3 the first three emissions fail and raise the count to 4; the
        // fourth and those after it pass without moving it further.
        if (_count > _threshold)
            return true;
        grow();
        return false;
    case Comparison::CO_EQUALS:
    {
        // Compared before the count grows, so a threshold of 3 passes for the third emission and
        // not for the second.
        const bool equal = _count == _threshold;
        grow();
        return equal;
    }
    }
    return false;
}

void PUOnCountObserver::copyAttributesTo(PUObserver* observer)
{
    PUObserver::copyAttributesTo(observer);
    auto* count = dynamic_cast<PUOnCountObserver*>(observer);
    if (count == nullptr || count == this)
        return;
    // The running count goes along with the settings, so a copy carries on from the source's count
    // until its own notifyStart sets it back to 1.
    count->_count = _count;
    count->_threshold = _threshold;
    count->_compare = _compare;
}

// ---- On position ----------------------------------------------------------------------------------------

PUOnPositionObserver* PUOnPositionObserver::create()
{
    return puAutoreleased(new PUOnPositionObserver());
}

void PUOnPositionObserver::setPositionXThreshold(float threshold, ComparisonOperator comparison)
{
    _threshold.x = threshold;
    _compare[0] = comparison;
    // Marks the axis as taking part; a threshold on an axis without its mark is ignored by
    // observe.
    _set[0] = true;
}

void PUOnPositionObserver::setPositionYThreshold(float threshold, ComparisonOperator comparison)
{
    _threshold.y = threshold;
    _compare[1] = comparison;
    _set[1] = true;
}

void PUOnPositionObserver::setPositionZThreshold(float threshold, ComparisonOperator comparison)
{
    _threshold.z = threshold;
    _compare[2] = comparison;
    _set[2] = true;
}

bool PUOnPositionObserver::observe(PUParticle3D* particle, float)
{
    if (particle == nullptr)
        return false;
    const Vec3& p = particle->position;
    const Vec3& s = _observerScale;
    // One matching axis is enough; the axes are not combined into a box. Thresholds grow with the
    // observer's scale: with a y threshold of 10 and a y scale of 2 the particle's y is compared
    // with 20. With no axis set the result is false.
    return (_set[0] && compareExactly(p.x, _threshold.x * s.x, _compare[0])) ||
           (_set[1] && compareExactly(p.y, _threshold.y * s.y, _compare[1])) ||
           (_set[2] && compareExactly(p.z, _threshold.z * s.z, _compare[2]));
}

void PUOnPositionObserver::copyAttributesTo(PUObserver* observer)
{
    PUObserver::copyAttributesTo(observer);
    auto* position = dynamic_cast<PUOnPositionObserver*>(observer);
    // The test for the same object matters for the copies below, because std::copy must not write
    // to the start of the range it reads.
    if (position == nullptr || position == this)
        return;
    position->_threshold = _threshold;
    std::copy(std::begin(_set), std::end(_set), std::begin(position->_set));
    std::copy(std::begin(_compare), std::end(_compare), std::begin(position->_compare));
}

// ---- On quota -------------------------------------------------------------------------------------------

PUOnQuotaObserver* PUOnQuotaObserver::create()
{
    return puAutoreleased(new PUOnQuotaObserver());
}

void PUOnQuotaObserver::postUpdateObserver(float)
{
    // Cleared first, so an observer without a technique reports false rather than an old result.
    _quotaReached = false;
    if (_particleSystem == nullptr)
        return;
    // The count covers visual particles, emitted emitters, emitted techniques and the particles
    // inside those techniques. The wide signed type keeps the comparison with the unsigned quotas
    // free of sign conversion.
    const long long alive = _particleSystem->getAliveParticleCount();
    long long quota = 0;
    if (!_particleTypeToObserveSet)
    {
        // Widened before adding, so the sum of three unsigned quotas cannot wrap.
        quota = static_cast<long long>(_particleSystem->getParticleQuota()) +
                _particleSystem->getEmittedSystemQuota() + _particleSystem->getEmittedEmitterQuota();
    }
    else
    {
        switch (_particleTypeToObserve)
        {
        case PUEmitsType::VISUAL:
            quota = _particleSystem->getParticleQuota();
            break;
        case PUEmitsType::TECHNIQUE:
            quota = _particleSystem->getEmittedSystemQuota();
            break;
        case PUEmitsType::EMITTER:
            quota = _particleSystem->getEmittedEmitterQuota();
            break;
        case PUEmitsType::AFFECTOR:
        case PUEmitsType::SYSTEM:
            break;
        }
    }
    // Being exactly full counts: with a quota of 100, 100 alive gives true and 99 gives false.
    _quotaReached = alive >= quota;
}

bool PUOnQuotaObserver::observe(PUParticle3D*, float)
{
    // Gives the result stored after the previous walk, because postUpdateObserver runs after the
    // records have been shown to the observers. The answer is thus the same for all records of a
    // walk.
    return _quotaReached;
}

// ---- On random ------------------------------------------------------------------------------------------

PUOnRandomObserver* PUOnRandomObserver::create()
{
    return puAutoreleased(new PUOnRandomObserver());
}

void PUOnRandomObserver::preUpdateObserver(float deltaTime)
{
    PUObserver::preUpdateObserver(deltaTime);
    // Draws without a particle, so handlers run from here must cope with null.
    handleObserve(nullptr, deltaTime);
}

// Left empty so that the number of particles does not change the odds: with a draw per record, a
// technique with many particles would trigger nearly every frame.
void PUOnRandomObserver::updateObserver(PUParticle3D*, float, bool) {}

bool PUOnRandomObserver::observe(PUParticle3D*, float)
{
    // A higher threshold makes the event rarer: a draw of 0.7 passes 0.5, while a draw of exactly
    // 0.5 does not.
    return PURandom::uniform() > _threshold;
}

void PUOnRandomObserver::copyAttributesTo(PUObserver* observer)
{
    PUObserver::copyAttributesTo(observer);
    if (auto* random = dynamic_cast<PUOnRandomObserver*>(observer); random != nullptr)
        random->_threshold = _threshold;
}

// ---- On time --------------------------------------------------------------------------------------------

PUOnTimeObserver* PUOnTimeObserver::create()
{
    return puAutoreleased(new PUOnTimeObserver());
}

void PUOnTimeObserver::preUpdateObserver(float deltaTime)
{
    PUObserver::preUpdateObserver(deltaTime);
    // With no particle alive there is no record to carry the question, so it is asked once with
    // null. In particle-age mode observe turns null down, so this call matters for the time since
    // start.
    if (_particleSystem != nullptr && _particleSystem->getAliveParticleCount() < 1)
        handleObserve(nullptr, deltaTime);
}

bool PUOnTimeObserver::observe(PUParticle3D* particle, float)
{
    float value = 0.0f;
    if (_sinceStartSystem)
    {
        if (_particleSystem == nullptr)
            return false;
        // The technique adds a frame's delta after its observers have run, so this is the time at
        // the start of the current frame, counted from when the technique was prepared.
        value = _particleSystem->getTimeElapsedSinceStart();
    }
    else
    {
        if (particle == nullptr)
            return false;
        // The age is what has been used up of the whole life: with 10 in total and 7 left it is 3.
        value = particle->totalTimeToLive - particle->timeToLive;
    }
    // Frame steps seldom land on a threshold exactly, which is why equality needs its margin: an
    // age of 2.98 equals a threshold of 3, being 0.02 away where 0.03 is allowed.
    return compareWithTolerance(value, _threshold, _compare);
}

void PUOnTimeObserver::copyAttributesTo(PUObserver* observer)
{
    PUObserver::copyAttributesTo(observer);
    auto* time = dynamic_cast<PUOnTimeObserver*>(observer);
    if (time == nullptr || time == this)
        return;
    time->_threshold = _threshold;
    time->_compare = _compare;
    time->_sinceStartSystem = _sinceStartSystem;
}

// ---- On velocity ----------------------------------------------------------------------------------------

PUOnVelocityObserver* PUOnVelocityObserver::create()
{
    return puAutoreleased(new PUOnVelocityObserver());
}

bool PUOnVelocityObserver::observe(PUParticle3D* particle, float)
{
    if (particle == nullptr)
        return false;
    const float scaleVelocity =
        _particleSystem != nullptr ? _particleSystem->getParticleSystemScaleVelocity() : 1.0f;
    // The threshold follows the technique's scale velocity: 100 with a scale velocity of 2 asks
    // for a speed beyond 200. Without a technique the threshold is taken as it is.
    return compareWithTolerance(particle->calculateVelocity(), _threshold * scaleVelocity, _compare);
}

void PUOnVelocityObserver::copyAttributesTo(PUObserver* observer)
{
    PUObserver::copyAttributesTo(observer);
    auto* velocity = dynamic_cast<PUOnVelocityObserver*>(observer);
    if (velocity == nullptr || velocity == this)
        return;
    velocity->_threshold = _threshold;
    velocity->_compare = _compare;
}

// ---- Translators ----------------------------------------------------------------------------------------

bool PUOnCountObserverTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* observer = parentContext<PUOnCountObserver>(node);
    if (property == nullptr || observer == nullptr || !isNamed(property, puKeyword("count_threshold")))
        return false;
    // Starts from the current setting, so a comparison that cannot be read keeps what the observer
    // had.
    Comparison comparison = observer->getCompare();
    unsigned int threshold = 0;
    if (readComparison(property, comparison, threshold))
    {
        observer->setCompare(comparison);
        observer->setThreshold(threshold);
    }
    // True says that the property was recognised, even when its values did not read and the
    // observer kept its settings; false is left for a name or a parent that is not this
    // translator's. The other translators here answer the same way.
    return true;
}

bool PUOnEventFlagObserverTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* observer = parentContext<PUOnEventFlagObserver>(node);
    if (property == nullptr || observer == nullptr || !isNamed(property, puKeyword("event_flag")))
        return false;
    unsigned int flag = 0;
    // A value that does not read leaves the observer's mask as it was.
    if (uintValue(property, flag))
        observer->setEventFlag(flag);
    return true;
}

bool PUOnPositionObserverTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* observer = parentContext<PUOnPositionObserver>(node);
    if (property == nullptr || observer == nullptr)
        return false;
    // The name is settled before the values are read, because the axis decides which current
    // comparison readComparison starts from.
    int axis = -1;
    if (isNamed(property, puKeyword("position_x")))
        axis = 0;
    else if (isNamed(property, puKeyword("position_y")))
        axis = 1;
    else if (isNamed(property, puKeyword("position_z")))
        axis = 2;
    else
        return false;
    Comparison comparison = observer->getAxisCompare(axis);
    float threshold = 0.0f;
    // Returning before a setter is called also keeps the axis unmarked, so an unreadable position
    // property does not add a condition with a threshold of 0.
    if (!readComparison(property, comparison, threshold))
        return true;
    if (axis == 0)
        observer->setPositionXThreshold(threshold, comparison);
    else if (axis == 1)
        observer->setPositionYThreshold(threshold, comparison);
    else
        observer->setPositionZThreshold(threshold, comparison);
    return true;
}

bool PUOnRandomObserverTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* observer = parentContext<PUOnRandomObserver>(node);
    if (property == nullptr || observer == nullptr || !isNamed(property, puKeyword("random_threshold")))
        return false;
    float threshold = 0.0f;
    if (realValue(property, threshold))
        observer->setThreshold(threshold);
    return true;
}

bool PUOnTimeObserverTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* observer = parentContext<PUOnTimeObserver>(node);
    if (property == nullptr || observer == nullptr)
        return false;
    if (isNamed(property, puKeyword("on_time")))
    {
        Comparison comparison = observer->getCompare();
        float threshold = 0.0f;
        // The comparison and the threshold are set together or not at all.
        if (readComparison(property, comparison, threshold))
        {
            observer->setCompare(comparison);
            observer->setThreshold(threshold);
        }
        return true;
    }
    if (isNamed(property, puKeyword("since_start_system")))
    {
        bool since = false;
        // The setting changes only when the value reads as a boolean, so the false it starts from
        // is not written by accident.
        if (boolValue(property, since))
            observer->setSinceStartSystem(since);
        return true;
    }
    return false;
}

bool PUOnVelocityObserverTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* observer = parentContext<PUOnVelocityObserver>(node);
    if (property == nullptr || observer == nullptr || !isNamed(property, puKeyword("velocity_threshold")))
        return false;
    Comparison comparison = observer->getCompare();
    float threshold = 0.0f;
    if (readComparison(property, comparison, threshold))
    {
        observer->setCompare(comparison);
        observer->setThreshold(threshold);
    }
    return true;
}

} // namespace kiln
