#pragma once

#include <string>

#include "engine/2d/Clonable.h"
#include "engine/base/Ref.h"

namespace kiln
{

class Node;

// An action changes one node over time. The action manager starts it on its target, steps it once per
// frame while the target is not paused, and stops and drops it when it is done. An action does not
// retain its targets; composites own their inner actions. Main thread only.
class Action : public Ref, public Clonable
{
public:
    static constexpr int INVALID_TAG = -1;

    // "<Action | Tag = %d" with the tag.
    virtual std::string description() const;
    // A new, autoreleased action with the same parameters and no run state; null when the class has none.
    Action* clone() const override { return nullptr; }
    // A new, autoreleased action that plays this one backwards; null when the class has none.
    virtual Action* reverse() const { return nullptr; }
    virtual bool isDone() const { return true; }
    // Binds the action to the node and resets its run state.
    virtual void startWithTarget(Node* target);
    // Ends the run: the target is cleared, the original target stays.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt);
    // Applies progress t (0 at the start, 1 at the end; eases may pass values outside).
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

protected:
    Action() = default;

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action
{
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override { return nullptr; }
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

} // namespace kiln
