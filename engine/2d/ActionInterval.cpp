// Interval actions: the step rule and the composites (sequence, spawn, repeat-forever, delay).
// Composites own their inner actions and drive them through start, update and stop only (the repeat
// steps its inner action). Failures are the messages the composites have always printed. Main thread.

#include "engine/2d/ActionInterval.h"

#include <cfloat>
#include <cmath>

#include "engine/2d/ActionInstant.h"
#include "engine/base/Log.h"

namespace kiln
{

// ---- The step rule ------------------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration)
{
    _duration = duration;
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt)
{
    if (_firstTick)
    {
        // The first step ignores its dt and shows the action at time zero. Three steps of 0.5 give
        // elapsed times of 0, 0.5 and 1.
        _firstTick = false;
        _elapsed = 0.0f;
    }
    else
    {
        _elapsed += dt;
    }
    // fmin and fmax return the number when the other operand is NaN: a zero duration gives 1.
    const float progress = std::fmax(std::fmin(_elapsed / _duration, 1.0f), 0.0f);
    update(progress);
    // Set after update, so during the last update the action does not yet count as done. With a
    // duration of 0 the first step already finishes it, as 0 >= 0.
    _done = _elapsed >= _duration;
}

namespace
{

// A left fold of a list into pairs, up to its first null entry; one action is paired with an empty
// action. Null for a null first action.
template <class Pair> Pair* foldList(std::initializer_list<FiniteTimeAction*> actions)
{
    auto next = actions.begin();
    // Reads the first entry without a size check: the list must hold at least one, which may be
    // null.
    FiniteTimeAction* first = *next++;
    if (first == nullptr)
    {
        return nullptr;
    }
    FiniteTimeAction* result = first;
    Pair* pair = nullptr;
    // A, B, C, null becomes ((A, B), C). Entries after the null are not looked at.
    for (; next != actions.end() && *next != nullptr; ++next)
    {
        pair = Pair::createWithTwoActions(result, *next);
        if (pair == nullptr)
        {
            return nullptr;
        }
        result = pair;
    }
    // A null pair here means the loop never ran, since a failed pair has already returned.
    return pair != nullptr ? pair : Pair::createWithTwoActions(first, ExtraAction::create());
}

// The same over a vector: nested pairs, the deepest holding the first two. Null for an empty list.
template <class Pair> Pair* foldVector(const Vector<FiniteTimeAction*>& actions)
{
    const std::size_t count = actions.size();
    if (count == 0)
    {
        return nullptr;
    }
    if (count == 1)
    {
        return Pair::createWithTwoActions(actions[0], ExtraAction::create());
    }
    FiniteTimeAction* previous = actions[0];
    // Stops one short, because the return makes the outermost pair. With four actions the loop
    // makes (0, 1) and then adds 2, and the return adds 3; with two it does not run.
    for (std::size_t i = 1; i + 1 < count; ++i)
    {
        previous = Pair::createWithTwoActions(previous, actions[i]);
        if (previous == nullptr)
        {
            return nullptr;
        }
    }
    return Pair::createWithTwoActions(previous, actions[count - 1]);
}

} // namespace

// ---- Sequence -----------------------------------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    auto* sequence = new Sequence();
    if (!sequence->initWithTwoActions(one, two))
    {
        // Deleted directly, as the object has not been given to the autorelease pool yet.
        delete sequence;
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    KILN_CHECK_RETURN(one != nullptr && two != nullptr, false,
                      "Sequence::initWithTwoActions error: action is nullptr!!");
    // The durations are read once, here. A part whose duration changes later does not change the
    // total.
    initWithDuration(one->getDuration() + two->getDuration());
    _actions[0].reset(one);
    _actions[1].reset(two);
    return true;
}

Sequence* Sequence::createWithList(std::initializer_list<FiniteTimeAction*> actions)
{
    return foldList<Sequence>(actions);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    return foldVector<Sequence>(actions);
}

Sequence* Sequence::clone() const
{
    if (!_actions[0] || !_actions[1])
    {
        return nullptr;
    }
    return create(_actions[0]->clone(), _actions[1]->clone(), nullptr);
}

Sequence* Sequence::reverse() const
{
    if (!_actions[0] || !_actions[1])
    {
        return nullptr;
    }
    // Both the order and the parts are turned round: A then B becomes B reversed, then A reversed.
    // A part that has no reverse gives null, which makes the whole result null.
    return createWithTwoActions(_actions[1]->reverse(), _actions[0]->reverse());
}

void Sequence::startWithTarget(Node* target)
{
    KILN_CHECK_RETURN(target != nullptr, , "Sequence::startWithTarget error: target is nullptr!");
    KILN_CHECK_RETURN(_actions[0] && _actions[1], ,
                      "Sequence::startWithTarget error: _actions[0] or _actions[1] is nullptr!");
    if (_duration > FLT_EPSILON)
    {
        const float first = _actions[0]->getDuration();
        // The first part's share of the total: 1 second followed by 3 gives 0.25. A first part of
        // no length gets 0, so progress from 0 up belongs to the second part.
        _split = first > FLT_EPSILON ? first / _duration : 0.0f;
    }
    ActionInterval::startWithTarget(target);
    // -1 means that no part has been started in this run; otherwise this is the index of the part
    // updated last.
    _last = -1;
}

void Sequence::stop()
{
    // Only the current part needs a stop, because update stops a part when it moves on to the
    // other.
    if (_last != -1 && _actions[_last])
    {
        _actions[_last]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float time)
{
    int found = 0;
    float localTime = 0.0f;
    if (time < _split)
    {
        found = 0;
        // Stretches the share to a full 0 to 1: with a split of 0.25, time 0.1 becomes 0.4. With a
        // split of 0 this branch is reached only by a negative time, and the test avoids the
        // division.
        localTime = _split != 0.0f ? time / _split : 1.0f;
        if (_last == 1)
        {
            // Time went back: the second action had been running.
            _actions[1]->update(0.0f);
            // The first part is started afresh below, because found now differs from _last.
            _actions[1]->stop();
        }
    }
    else
    {
        found = 1;
        // With a split of 0.25, time 0.625 gives 0.375 / 0.75 = 0.5. A split of 1 means a second
        // part of no length, which gets 1 instead of a division by zero.
        localTime = _split == 1.0f ? 1.0f : (time - _split) / (1.0f - _split);
        if (_last == -1)
        {
            // The first action's whole share was skipped in one frame.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
        else if (_last == 0)
        {
            // The last frame before the split has usually stopped short of the end, so the first
            // part is brought to exactly 1 before the second starts.
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    }
    FiniteTimeAction* current = _actions[found].get();
    // Keeps an instant action from acting again on later frames, since its own update marks it
    // done. An interval part sets that flag in step, which is not called here, so it goes on being
    // updated.
    if (found == _last && current->isDone())
    {
        return;
    }
    if (found != _last)
    {
        current->startWithTarget(_target);
    }
    current->update(localTime);
    _last = found;
}

bool Sequence::isDone() const
{
    // If the sequence ends in an instant action, running out of time is not enough: that action
    // must have acted too.
    if (dynamic_cast<const ActionInstant*>(_actions[1].get()) != nullptr)
    {
        return _done && _actions[1]->isDone();
    }
    return _done;
}

// ---- Spawn --------------------------------------------------------------------------------------------

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    auto* spawn = new Spawn();
    if (!spawn->initWithTwoActions(one, two))
    {
        delete spawn;
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    KILN_CHECK_RETURN(one != nullptr && two != nullptr, false,
                      "Spawn::initWithTwoActions error: action is nullptr!");
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    initWithDuration(d1 > d2 ? d1 : d2);
    _one.reset(one);
    _two.reset(two);
    // Both parts get the same progress, so they must be equally long. With 1 and 3 seconds the
    // shorter one is followed by a 2 second delay; without it, it would be stretched to 3 seconds.
    if (d1 > d2)
    {
        _two.reset(Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2)));
    }
    else if (d1 < d2)
    {
        _one.reset(Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1)));
    }
    return true;
}

Spawn* Spawn::createWithList(std::initializer_list<FiniteTimeAction*> actions)
{
    return foldList<Spawn>(actions);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions)
{
    return foldVector<Spawn>(actions);
}

Spawn* Spawn::clone() const
{
    if (!_one || !_two)
    {
        return nullptr;
    }
    return createWithTwoActions(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() const
{
    if (!_one || !_two)
    {
        return nullptr;
    }
    // The padding is reversed as well, so the delay comes first. A 1 second action beside a 3
    // second one then runs in the last second.
    return createWithTwoActions(_one->reverse(), _two->reverse());
}

void Spawn::startWithTarget(Node* target)
{
    KILN_CHECK_RETURN(target != nullptr, , "Spawn::startWithTarget error: target is nullptr!");
    KILN_CHECK_RETURN(_one && _two, , "Spawn::startWithTarget error: _one or _two is nullptr!");
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop()
{
    if (_one)
    {
        _one->stop();
    }
    if (_two)
    {
        _two->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float time)
{
    if (_one)
    {
        // The progress needs no rescaling, because the parts were made equally long at creation.
        _one->update(time);
    }
    if (_two)
    {
        _two->update(time);
    }
}

// ---- Repeat forever and delay -------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    KILN_CHECK_RETURN(action != nullptr, nullptr, "RepeatForever::initWithAction error:action is nullptr!");
    auto* repeat = new RepeatForever();
    repeat->_innerAction.reset(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const
{
    return create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    // create refuses a null action, so an inner action without a reverse gives null here.
    return create(_innerAction->reverse());
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    // The inner action is stepped, not updated, because the carry below needs its own elapsed
    // time. ActionInterval::step is not called for this object, so its _done stays false and the
    // repeat does not end by itself.
    _innerAction->step(dt);
    const float duration = _innerAction->getDuration();
    // An inner action of no length is not restarted here, which also keeps zero out of fmod.
    if (_innerAction->isDone() && duration > 0.0f)
    {
        const float over = _innerAction->getElapsed() - duration;
        // With a duration of 1 and 3.25 elapsed, over is 2.25 and the carry 0.25: whole laps
        // missed in a long frame are dropped, not played.
        const float carry = over > duration ? std::fmod(over, duration) : over;
        _innerAction->startWithTarget(_target);
        // The first tick counts no time, so the carry needs a step of its own.
        _innerAction->step(0.0f);
        _innerAction->step(carry);
    }
}

DelayTime* DelayTime::create(float seconds)
{
    auto* delay = new DelayTime();
    delay->initWithDuration(seconds);
    delay->autorelease();
    return delay;
}

DelayTime* DelayTime::clone() const
{
    // The copy waits the full time, however much of this delay has already passed.
    return create(_duration);
}

DelayTime* DelayTime::reverse() const
{
    return create(_duration);
}

} // namespace kiln
