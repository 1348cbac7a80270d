#pragma once

#include <initializer_list>

#include "engine/2d/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace kiln
{

// An action that runs over its duration. Each step turns frame time into progress: the first step
// counts no time (progress 0), later ones add dt; progress is elapsed / duration clamped to 0..1 (a
// zero duration gives 1), and the action is done once elapsed reaches the duration.
class ActionInterval : public FiniteTimeAction
{
public:
    float getElapsed() const { return _elapsed; }
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }

    // Stores the duration as it is (zero and negative included) and resets the run state.
    bool initWithDuration(float duration);

protected:
    ActionInterval() = default;

    float _elapsed = 0.0f;
    bool _firstTick = true;
    bool _done = false;
};

// Two actions one after the other; longer lists are nested pairs, the deepest holding the first two.
class Sequence : public ActionInterval
{
public:
    // A null-terminated (or plain) list: Sequence::create(a, b, nullptr). Null for a null first action;
    // one action is paired with an empty ExtraAction.
    template <class... Actions>
    [[nodiscard]] static Sequence* create(FiniteTimeAction* first, Actions... rest)
    {
        return createWithList({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    // Null (and a log line) when either action is null.
    [[nodiscard]] static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // Null for an empty list or a null entry.
    [[nodiscard]] static Sequence* create(const Vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    bool isDone() const override;

    FiniteTimeAction* getAction(int index) const { return _actions[index].get(); }

protected:
    Sequence() = default;

    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // Up to the first null entry.
    static Sequence* createWithList(std::initializer_list<FiniteTimeAction*> actions);

    RefPtr<FiniteTimeAction> _actions[2];
    float _split = 0.0f;
    int _last = -1;
};

// Two actions at once, the shorter followed by a delay; longer lists are nested pairs.
class Spawn : public ActionInterval
{
public:
    template <class... Actions> [[nodiscard]] static Spawn* create(FiniteTimeAction* first, Actions... rest)
    {
        return createWithList({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    [[nodiscard]] static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    [[nodiscard]] static Spawn* create(const Vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    Spawn() = default;

    // False (and a log line) when either action is null.
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    static Spawn* createWithList(std::initializer_list<FiniteTimeAction*> actions);

    RefPtr<FiniteTimeAction> _one;
    RefPtr<FiniteTimeAction> _two;
};

// Restarts its inner action for ever, carrying the time that overran into the next round. Never done;
// inside a sequence or spawn (which only update their actions) it does nothing.
class RepeatForever : public ActionInterval
{
public:
    // Null (and a log line) for a null action.
    [[nodiscard]] static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void update(float) override {}
    ActionInterval* getInnerAction() const { return _innerAction.get(); }

protected:
    RepeatForever() = default;

    RefPtr<ActionInterval> _innerAction;
};

// Waits for its duration.
class DelayTime : public ActionInterval
{
public:
    [[nodiscard]] static DelayTime* create(float seconds);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}

protected:
    DelayTime() = default;
};

} // namespace kiln
