/*
 * Declares the kinds of observer that a particle technique can carry and the translators that read
 * their settings from a script. A kind overrides observe to say whether its event holds, and some
 * also replace the calls made before, during or after the walk over the particles. Constructors
 * are protected, so instances come from the static create functions. The kinds with settings
 * override copyAttributesTo, because a technique is cloned by making a new observer of the same
 * type and copying its attributes; a setting left out there is lost in the clone.
 */
#pragma once

#include <cstdint>

#include "extensions/particle3d/PUObserver.h"

namespace kiln
{

// The observer kinds. Those that read a particle answer false without one.

// Runs its handlers (directly, once) in the frame the technique's last particle went.
class PUOnClearObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnClearObserver* create();

    void notifyStart() override;
    // Only notes that a record was seen; no handler runs from here.
    void updateObserver(PUParticle3D* particle, float deltaTime, bool firstParticle) override;
    void postUpdateObserver(float deltaTime) override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;

protected:
    PUOnClearObserver() = default;

private:
    // Set while records are walked and cleared once the handlers have run, so an emptied technique
    // triggers once and not in each empty frame that follows.
    bool _particlesSeen = false;
};

// Holds while the record carries PEF_COLLIDED. It keeps no state of its own and depends on that
// flag being set before the observers are shown the record.
class PUOnCollisionObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnCollisionObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;

protected:
    PUOnCollisionObserver() = default;
};

// Counts the particles emitted since the start against a threshold.
class PUOnCountObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnCountObserver* create();

    void notifyStart() override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    void setThreshold(unsigned int threshold) { _threshold = threshold; }
    unsigned int getThreshold() const { return _threshold; }
    // Changing the comparison or the threshold does not reset the count; that happens in
    // notifyStart.
    void setCompare(ComparisonOperator comparison) { _compare = comparison; }
    ComparisonOperator getCompare() const { return _compare; }

protected:
    PUOnCountObserver() = default;

private:
    // The number of the emission to be judged next. In the less-than and greater-than modes it
    // stops moving once the threshold has settled the answer.
    unsigned int _count = 1;
    unsigned int _threshold = 0;
    // Together with the default threshold of 0 this passes for no emission, since the count starts
    // at 1 and 1 is not below 0.
    ComparisonOperator _compare = ComparisonOperator::CO_LESS_THAN;
};

// Holds for a record that still carries PEF_EMITTED, which the technique removes after the
// record's first pass through the observers.
class PUOnEmissionObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnEmissionObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;

protected:
    PUOnEmissionObserver() = default;
};

// Matches records by a mask of event flags, so one observer can wait for several events at once;
// any one bit in common is enough.
class PUOnEventFlagObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnEventFlagObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    void setEventFlag(std::uint32_t flag) { _eventFlag = flag; }
    std::uint32_t getEventFlag() const { return _eventFlag; }

protected:
    PUOnEventFlagObserver() = default;

private:
    // At 0 the observer matches nothing, so it stays silent until a mask is set.
    std::uint32_t _eventFlag = 0;
};

// Holds for a record in the pass in which its life ran out. The record has been released by then,
// but its fields can still be read.
class PUOnExpireObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnExpireObserver* create();
    bool observe(PUParticle3D* particle, float timeElapsed) override;

protected:
    PUOnExpireObserver() = default;
};

// A coordinate of the particle against a threshold (times the observer scale), per set axis.
class PUOnPositionObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnPositionObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    // Each of these setters also switches its axis on, and there is no setter that switches one
    // off again.
    void setPositionXThreshold(float threshold, ComparisonOperator comparison);
    void setPositionYThreshold(float threshold, ComparisonOperator comparison);
    void setPositionZThreshold(float threshold, ComparisonOperator comparison);
    // The comparison of an axis: 0 x, 1 y, 2 z.
    ComparisonOperator getAxisCompare(int axis) const { return _compare[clampAxis(axis)]; }
    const Vec3& getThreshold() const { return _threshold; }

protected:
    PUOnPositionObserver() = default;

private:
    // Keeps the index inside the three-element arrays whatever is passed: -1 becomes 0 and 7
    // becomes 2.
    static std::size_t clampAxis(int axis) { return axis <= 0 ? 0u : axis == 1 ? 1u : 2u; }

    Vec3 _threshold;
    // Tells an axis that was given a threshold from one that was not; the number alone cannot,
    // since 0 is a valid threshold.
    bool _set[3] = {false, false, false};
    ComparisonOperator _compare[3] = {ComparisonOperator::CO_LESS_THAN, ComparisonOperator::CO_LESS_THAN,
                                      ComparisonOperator::CO_LESS_THAN};
};

// The technique's alive count against its quota of the observed kind, measured after each frame.
class PUOnQuotaObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnQuotaObserver* create();

    void postUpdateObserver(float deltaTime) override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;

protected:
    PUOnQuotaObserver() = default;

private:
    // Carries the measurement from the end of one frame to the observe calls of the next.
    bool _quotaReached = false;
};

// Chance, drawn at most once per frame with no particle.
class PUOnRandomObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnRandomObserver* create();

    void preUpdateObserver(float deltaTime) override;
    // Does nothing, which keeps the draw in preUpdateObserver from being repeated for each
    // particle.
    void updateObserver(PUParticle3D* particle, float deltaTime, bool firstParticle) override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    void setThreshold(float threshold) { _threshold = threshold; }
    float getThreshold() const { return _threshold; }

protected:
    PUOnRandomObserver() = default;

private:
    // Compared with a uniform draw that must be above it, so raising it makes the event rarer.
    float _threshold = 0.5f;
};

// A particle's age, or the technique's time since start, against a threshold; the technique's time also
// triggers while it has no particles.
class PUOnTimeObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnTimeObserver* create();

    // Asks once without a particle when none is alive; otherwise a technique that has emptied
    // would no longer notice its own time passing.
    void preUpdateObserver(float deltaTime) override;
    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    void setThreshold(float threshold) { _threshold = threshold; }
    float getThreshold() const { return _threshold; }
    void setCompare(ComparisonOperator comparison) { _compare = comparison; }
    ComparisonOperator getCompare() const { return _compare; }
    void setSinceStartSystem(bool since) { _sinceStartSystem = since; }
    bool isSinceStartSystem() const { return _sinceStartSystem; }

protected:
    PUOnTimeObserver() = default;

private:
    // In the unit of the delta passed to the technique's update, since ages and elapsed time are
    // both built from it.
    float _threshold = 0.0f;
    // With the default threshold of 0 this holds for a particle as soon as some of its life has
    // been used up.
    ComparisonOperator _compare = ComparisonOperator::CO_GREATER_THAN;
    // Chooses what is measured: false takes the age of the particle at hand, true the time since
    // the technique started, for which no particle is needed.
    bool _sinceStartSystem = false;
};

// A particle's speed against a threshold times the technique's scale velocity.
class PUOnVelocityObserver : public PUObserver
{
public:
    [[nodiscard]] static PUOnVelocityObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUObserver* observer) override;

    void setThreshold(float threshold) { _threshold = threshold; }
    float getThreshold() const { return _threshold; }
    void setCompare(ComparisonOperator comparison) { _compare = comparison; }
    ComparisonOperator getCompare() const { return _compare; }

protected:
    PUOnVelocityObserver() = default;

private:
    // Stored unscaled; the scale velocity is applied at each comparison, so a later change of it
    // takes effect without setting this again.
    float _threshold = 0.0f;
    ComparisonOperator _compare = ComparisonOperator::CO_LESS_THAN;
};

// The type translators; the kinds without settings take no property.
class PUOnClearObserverTranslator : public PUScriptTranslator
{
};

class PUOnCollisionObserverTranslator : public PUScriptTranslator
{
};

// Reads count_threshold, a comparison word followed by an unsigned number.
class PUOnCountObserverTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUOnEmissionObserverTranslator : public PUScriptTranslator
{
};

// Reads event_flag, one unsigned number that is used as a mask.
class PUOnEventFlagObserverTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUOnExpireObserverTranslator : public PUScriptTranslator
{
};

// Reads position_x, position_y and position_z; each switches on its own axis, so a script may give
// one, two or all three.
class PUOnPositionObserverTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUOnQuotaObserverTranslator : public PUScriptTranslator
{
};

// Reads random_threshold, a single number without a comparison word.
class PUOnRandomObserverTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// Reads on_time, a comparison word and a number, and since_start_system, a boolean.
class PUOnTimeObserverTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUOnVelocityObserverTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
