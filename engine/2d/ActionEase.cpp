// Ease actions: one class per easing curve over an inner interval action.

#include "engine/2d/ActionEase.h"

#include "engine/2d/TweenFunction.h"
#include "engine/base/Log.h"

namespace kiln
{

// The action must not be null, as it is read at once; the create functions test for that before
// they build an ease. The duration is copied here, so a later setDuration on the inner action does
// not change how long the ease runs.
bool ActionEase::initWithAction(ActionInterval* action)
{
    initWithDuration(action->getDuration());
    _inner.reset(action);
    return true;
}

// Passing null through instead of failing lets clone and reverse hand over whatever the inner
// action returns: an inner action that cannot be cloned or reversed gives null, and so does the
// ease around it.
ActionEase* ActionEase::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new ActionEase(), action) : nullptr;
}

// The copy gets its own clone of the inner action, so the two eases can run on different nodes at
// once. create is static and builds this very class, which is why each curve below has its own
// clone: inheriting this one would lose the curve.
ActionEase* ActionEase::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* ActionEase::reverse() const
{
    return _inner ? create(_inner->reverse()) : nullptr;
}

// An ease without a target or an inner action is turned away before any state changes.
void ActionEase::startWithTarget(Node* target)
{
    KILN_CHECK_RETURN(target != nullptr && _inner, ,
                      "ActionEase::startWithTarget error: target or _inner is nullptr!");
    // The base class goes first because it sets _target, which the next line hands to the inner
    // action.
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(_target);
}

// The inner action is stopped before the ease clears its own target. Unlike update, this tests
// _inner, so stopping an ease whose start was refused for want of an inner action does nothing to
// it.
void ActionEase::stop()
{
    if (_inner)
    {
        _inner->stop();
    }
    ActionInterval::stop();
}

// The inner action is driven through update alone and never through step: the ease keeps the time,
// and the inner action only turns progress into a change of the node. The plain ease passes
// progress on as it is, so it runs evenly; subclasses bend the value first. _inner must be set by
// now.
void ActionEase::update(float time)
{
    _inner->update(time);
}

// The rate is the exponent-like strength of the curve and is stored as given, without a range
// check. It is written after adoptEase, which knows only the action.
EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    auto* ease = action != nullptr ? adoptEase(new EaseIn(), action) : nullptr;
    if (ease != nullptr)
    {
        ease->_rate = rate;
    }
    return ease;
}

EaseIn* EaseIn::clone() const
{
    return _inner ? create(_inner->clone(), _rate) : nullptr;
}

// The class stays EaseIn and the rate is inverted: 2 becomes 0.5, and reversing once more brings
// back 2. The rate must therefore not be 0, since the division would give infinity.
EaseIn* EaseIn::reverse() const
{
    return _inner ? EaseIn::create(_inner->reverse(), 1.0f / _rate) : nullptr;
}

void EaseIn::update(float time)
{
    _inner->update(tweenfunc::easeIn(time, _rate));
}

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    auto* ease = action != nullptr ? adoptEase(new EaseOut(), action) : nullptr;
    if (ease != nullptr)
    {
        ease->_rate = rate;
    }
    return ease;
}

// The rate is handed over along with the cloned inner action; without it the copy would follow a
// different curve.
EaseOut* EaseOut::clone() const
{
    return _inner ? create(_inner->clone(), _rate) : nullptr;
}

// Handled as in EaseIn: the class is kept and a rate of 4 turns into 0.25.
EaseOut* EaseOut::reverse() const
{
    return _inner ? EaseOut::create(_inner->reverse(), 1.0f / _rate) : nullptr;
}

void EaseOut::update(float time)
{
    _inner->update(tweenfunc::easeOut(time, _rate));
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseExponentialIn(), action) : nullptr;
}

EaseExponentialIn* EaseExponentialIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

// Played backwards, a slow start becomes a slow end, so In is exchanged for Out around the
// reversed inner action. The return type is the common base because the result is a sibling class
// and not another EaseExponentialIn.
ActionEase* EaseExponentialIn::reverse() const
{
    return _inner ? EaseExponentialOut::create(_inner->reverse()) : nullptr;
}

void EaseExponentialIn::update(float time)
{
    _inner->update(tweenfunc::expoEaseIn(time));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseExponentialOut(), action) : nullptr;
}

EaseExponentialOut* EaseExponentialOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

// The other half of the pair: reversing twice leads back to an EaseExponentialOut. A change to one
// of the two reverse methods needs the matching change in the other.
ActionEase* EaseExponentialOut::reverse() const
{
    return _inner ? EaseExponentialIn::create(_inner->reverse()) : nullptr;
}

void EaseExponentialOut::update(float time)
{
    _inner->update(tweenfunc::expoEaseOut(time));
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseExponentialInOut(), action) : nullptr;
}

EaseExponentialInOut* EaseExponentialInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

// A curve that eases at both ends is symmetric about its middle, so it is its own mirror image and
// only the inner action has to be reversed.
ActionEase* EaseExponentialInOut::reverse() const
{
    return _inner ? EaseExponentialInOut::create(_inner->reverse()) : nullptr;
}

void EaseExponentialInOut::update(float time)
{
    _inner->update(tweenfunc::expoEaseInOut(time));
}

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseSineIn(), action) : nullptr;
}

EaseSineIn* EaseSineIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

// Sine curves swap In and Out in the same way as the exponential ones.
ActionEase* EaseSineIn::reverse() const
{
    return _inner ? EaseSineOut::create(_inner->reverse()) : nullptr;
}

void EaseSineIn::update(float time)
{
    // The sine curve starts slowly and gains speed: half of the time gives about 0.29 of the
    // progress, where the Out form gives about 0.71.
    _inner->update(tweenfunc::sineEaseIn(time));
}

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseSineOut(), action) : nullptr;
}

EaseSineOut* EaseSineOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseSineOut::reverse() const
{
    return _inner ? EaseSineIn::create(_inner->reverse()) : nullptr;
}

void EaseSineOut::update(float time)
{
    _inner->update(tweenfunc::sineEaseOut(time));
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseSineInOut(), action) : nullptr;
}

EaseSineInOut* EaseSineInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseSineInOut::reverse() const
{
    return _inner ? EaseSineInOut::create(_inner->reverse()) : nullptr;
}

void EaseSineInOut::update(float time)
{
    _inner->update(tweenfunc::sineEaseInOut(time));
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseBounceIn(), action) : nullptr;
}

EaseBounceIn* EaseBounceIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

// The bounces of the In form come at the start of the run; in the reversed action they have to
// come at the end, which is what the Out form does.
ActionEase* EaseBounceIn::reverse() const
{
    return _inner ? EaseBounceOut::create(_inner->reverse()) : nullptr;
}

// Bounce progress rises and falls several times during one run. The inner action must be able to
// take a time smaller than the one before it, so it may not rely on progress that only grows.
void EaseBounceIn::update(float time)
{
    _inner->update(tweenfunc::bounceEaseIn(time));
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseBounceOut(), action) : nullptr;
}

EaseBounceOut* EaseBounceOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseBounceOut::reverse() const
{
    return _inner ? EaseBounceIn::create(_inner->reverse()) : nullptr;
}

void EaseBounceOut::update(float time)
{
    _inner->update(tweenfunc::bounceEaseOut(time));
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseBounceInOut(), action) : nullptr;
}

EaseBounceInOut* EaseBounceInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseBounceInOut::reverse() const
{
    return _inner ? EaseBounceInOut::create(_inner->reverse()) : nullptr;
}

void EaseBounceInOut::update(float time)
{
    _inner->update(tweenfunc::bounceEaseInOut(time));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseBackIn(), action) : nullptr;
}

EaseBackIn* EaseBackIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

// In and Out are exchanged here too, which moves the overshoot from the start of the run to its
// end.
ActionEase* EaseBackIn::reverse() const
{
    return _inner ? EaseBackOut::create(_inner->reverse()) : nullptr;
}

// A back curve first pulls away from the goal, so the inner action receives values below 0 early
// in the run. An inner action that clamps its time to 0 would lose that pull.
void EaseBackIn::update(float time)
{
    _inner->update(tweenfunc::backEaseIn(time));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseBackOut(), action) : nullptr;
}

EaseBackOut* EaseBackOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseBackOut::reverse() const
{
    return _inner ? EaseBackIn::create(_inner->reverse()) : nullptr;
}

// Here the value passes 1 before it settles, so a move goes beyond its end point and comes back to
// it. The inner action has to extrapolate for this to show.
void EaseBackOut::update(float time)
{
    _inner->update(tweenfunc::backEaseOut(time));
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseBackInOut(), action) : nullptr;
}

EaseBackInOut* EaseBackInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseBackInOut::reverse() const
{
    return _inner ? EaseBackInOut::create(_inner->reverse()) : nullptr;
}

// Both effects are joined: values below 0 near the start and above 1 near the end.
void EaseBackInOut::update(float time)
{
    _inner->update(tweenfunc::backEaseInOut(time));
}

EaseQuadraticActionIn* EaseQuadraticActionIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseQuadraticActionIn(), action) : nullptr;
}

EaseQuadraticActionIn* EaseQuadraticActionIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

// From here to the cubic eases, reversing keeps the class: an In stays an In and an Out stays an
// Out. The reversed action thus also starts slowly, unlike that of EaseSineIn, which changes to
// Out.
ActionEase* EaseQuadraticActionIn::reverse() const
{
    return _inner ? EaseQuadraticActionIn::create(_inner->reverse()) : nullptr;
}

void EaseQuadraticActionIn::update(float time)
{
    // With the quadratic curve t * t, half of the time gives 0.25 of the progress.
    _inner->update(tweenfunc::quadraticIn(time));
}

EaseQuadraticActionOut* EaseQuadraticActionOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseQuadraticActionOut(), action) : nullptr;
}

EaseQuadraticActionOut* EaseQuadraticActionOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseQuadraticActionOut::reverse() const
{
    return _inner ? EaseQuadraticActionOut::create(_inner->reverse()) : nullptr;
}

void EaseQuadraticActionOut::update(float time)
{
    // The mirrored curve is fast first: half of the time gives 0.75 of the progress.
    _inner->update(tweenfunc::quadraticOut(time));
}

EaseQuadraticActionInOut* EaseQuadraticActionInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseQuadraticActionInOut(), action) : nullptr;
}

EaseQuadraticActionInOut* EaseQuadraticActionInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseQuadraticActionInOut::reverse() const
{
    return _inner ? EaseQuadraticActionInOut::create(_inner->reverse()) : nullptr;
}

void EaseQuadraticActionInOut::update(float time)
{
    // Each half of the time covers half of the way: a time of 0.25 gives 0.125, and 0.75 gives
    // 0.875.
    _inner->update(tweenfunc::quadraticInOut(time));
}

EaseQuarticActionIn* EaseQuarticActionIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseQuarticActionIn(), action) : nullptr;
}

EaseQuarticActionIn* EaseQuarticActionIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseQuarticActionIn::reverse() const
{
    return _inner ? EaseQuarticActionIn::create(_inner->reverse()) : nullptr;
}

void EaseQuarticActionIn::update(float time)
{
    // The fourth power holds back longer than the quadratic curve: 0.5 gives 0.0625.
    _inner->update(tweenfunc::quartEaseIn(time));
}

EaseQuarticActionInOut* EaseQuarticActionInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseQuarticActionInOut(), action) : nullptr;
}

EaseQuarticActionInOut* EaseQuarticActionInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseQuarticActionInOut::reverse() const
{
    return _inner ? EaseQuarticActionInOut::create(_inner->reverse()) : nullptr;
}

void EaseQuarticActionInOut::update(float time)
{
    _inner->update(tweenfunc::quartEaseInOut(time));
}

EaseQuinticActionIn* EaseQuinticActionIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseQuinticActionIn(), action) : nullptr;
}

EaseQuinticActionIn* EaseQuinticActionIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

// Only the inner action changes direction; the quintic curve is applied to it as before.
ActionEase* EaseQuinticActionIn::reverse() const
{
    return _inner ? EaseQuinticActionIn::create(_inner->reverse()) : nullptr;
}

void EaseQuinticActionIn::update(float time)
{
    // The fifth power is the steepest of the power curves here: 0.5 gives 0.03125, so nearly all
    // the movement falls in the second half.
    _inner->update(tweenfunc::quintEaseIn(time));
}

EaseQuinticActionOut* EaseQuinticActionOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseQuinticActionOut(), action) : nullptr;
}

EaseQuinticActionOut* EaseQuinticActionOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseQuinticActionOut::reverse() const
{
    return _inner ? EaseQuinticActionOut::create(_inner->reverse()) : nullptr;
}

void EaseQuinticActionOut::update(float time)
{
    // At half of the time 0.96875 of the way is already done.
    _inner->update(tweenfunc::quintEaseOut(time));
}

EaseQuinticActionInOut* EaseQuinticActionInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseQuinticActionInOut(), action) : nullptr;
}

EaseQuinticActionInOut* EaseQuinticActionInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseQuinticActionInOut::reverse() const
{
    return _inner ? EaseQuinticActionInOut::create(_inner->reverse()) : nullptr;
}

void EaseQuinticActionInOut::update(float time)
{
    _inner->update(tweenfunc::quintEaseInOut(time));
}

EaseCircleActionIn* EaseCircleActionIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseCircleActionIn(), action) : nullptr;
}

EaseCircleActionIn* EaseCircleActionIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseCircleActionIn::reverse() const
{
    return _inner ? EaseCircleActionIn::create(_inner->reverse()) : nullptr;
}

void EaseCircleActionIn::update(float time)
{
    // The curve follows a quarter of a circle, 1 - sqrt(1 - t * t): a time of 0.6 gives 0.2. It is
    // defined for times up to 1 only, so this ease should not be the inner action of one that
    // overshoots, such as EaseBackOut.
    _inner->update(tweenfunc::circEaseIn(time));
}

EaseCircleActionOut* EaseCircleActionOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseCircleActionOut(), action) : nullptr;
}

EaseCircleActionOut* EaseCircleActionOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseCircleActionOut::reverse() const
{
    return _inner ? EaseCircleActionOut::create(_inner->reverse()) : nullptr;
}

void EaseCircleActionOut::update(float time)
{
    // The same arc seen from its other end: a time of 0.4 gives 0.8.
    _inner->update(tweenfunc::circEaseOut(time));
}

EaseCircleActionInOut* EaseCircleActionInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseCircleActionInOut(), action) : nullptr;
}

EaseCircleActionInOut* EaseCircleActionInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseCircleActionInOut::reverse() const
{
    return _inner ? EaseCircleActionInOut::create(_inner->reverse()) : nullptr;
}

void EaseCircleActionInOut::update(float time)
{
    _inner->update(tweenfunc::circEaseInOut(time));
}

EaseCubicActionIn* EaseCubicActionIn::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseCubicActionIn(), action) : nullptr;
}

EaseCubicActionIn* EaseCubicActionIn::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseCubicActionIn::reverse() const
{
    return _inner ? EaseCubicActionIn::create(_inner->reverse()) : nullptr;
}

void EaseCubicActionIn::update(float time)
{
    // With t * t * t, half of the time gives 0.125, which lies between the quadratic and the
    // quartic curve.
    _inner->update(tweenfunc::cubicEaseIn(time));
}

EaseCubicActionOut* EaseCubicActionOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseCubicActionOut(), action) : nullptr;
}

EaseCubicActionOut* EaseCubicActionOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseCubicActionOut::reverse() const
{
    return _inner ? EaseCubicActionOut::create(_inner->reverse()) : nullptr;
}

void EaseCubicActionOut::update(float time)
{
    _inner->update(tweenfunc::cubicEaseOut(time));
}

EaseCubicActionInOut* EaseCubicActionInOut::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseCubicActionInOut(), action) : nullptr;
}

EaseCubicActionInOut* EaseCubicActionInOut::clone() const
{
    return _inner ? create(_inner->clone()) : nullptr;
}

ActionEase* EaseCubicActionInOut::reverse() const
{
    return _inner ? EaseCubicActionInOut::create(_inner->reverse()) : nullptr;
}

void EaseCubicActionInOut::update(float time)
{
    // A time of 0.25 gives 0.0625 and 0.75 gives 0.9375; the two add up to 1 because the halves
    // mirror each other.
    _inner->update(tweenfunc::cubicEaseInOut(time));
}

// The period is the length of one swing as a share of the run, so a smaller value swings more
// often. It is taken over without a check.
EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period)
{
    auto* ease = action != nullptr ? adoptEase(new EaseElasticIn(), action) : nullptr;
    if (ease != nullptr)
    {
        ease->_period = period;
    }
    return ease;
}

EaseElasticIn* EaseElasticIn::clone() const
{
    return _inner ? create(_inner->clone(), _period) : nullptr;
}

// The swings move from the start to the end of the run, while the period stays the same so that
// they keep their length. All three elastic eases return EaseElastic here, which lets a caller go
// on treating the result as an elastic ease.
EaseElastic* EaseElasticIn::reverse() const
{
    return _inner ? EaseElasticOut::create(_inner->reverse(), _period) : nullptr;
}

void EaseElasticIn::update(float time)
{
    // The swings go to both sides of the goal, so the inner action must accept values outside 0 to
    // 1, as with the back curves.
    _inner->update(tweenfunc::elasticEaseIn(time, _period));
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    auto* ease = action != nullptr ? adoptEase(new EaseElasticOut(), action) : nullptr;
    if (ease != nullptr)
    {
        ease->_period = period;
    }
    return ease;
}

EaseElasticOut* EaseElasticOut::clone() const
{
    return _inner ? create(_inner->clone(), _period) : nullptr;
}

EaseElastic* EaseElasticOut::reverse() const
{
    // Back to In with an unchanged period, so two reversals restore both the class and the swing.
    return _inner ? EaseElasticIn::create(_inner->reverse(), _period) : nullptr;
}

void EaseElasticOut::update(float time)
{
    _inner->update(tweenfunc::elasticEaseOut(time, _period));
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period)
{
    auto* ease = action != nullptr ? adoptEase(new EaseElasticInOut(), action) : nullptr;
    if (ease != nullptr)
    {
        ease->_period = period;
    }
    return ease;
}

EaseElasticInOut* EaseElasticInOut::clone() const
{
    return _inner ? create(_inner->clone(), _period) : nullptr;
}

EaseElastic* EaseElasticInOut::reverse() const
{
    // Swings at both ends are symmetric, so the class is kept along with the period.
    return _inner ? EaseElasticInOut::create(_inner->reverse(), _period) : nullptr;
}

void EaseElasticInOut::update(float time)
{
    _inner->update(tweenfunc::elasticEaseInOut(time, _period));
}

// Unlike the rate and the period of other eases, the four control values are not arguments here.
// The caller sets them through setBezierParameters before the action runs.
EaseBezierAction* EaseBezierAction::create(ActionInterval* action)
{
    return action != nullptr ? adoptEase(new EaseBezierAction(), action) : nullptr;
}

// The values are the heights of a one-dimensional cubic Bezier curve: p0 is the progress at the
// start, p3 the progress at the end, and p1 and p2 pull the curve between them. With 0, 0, 1, 1 a
// time of 0.25 gives 0.15625 and 0.5 gives 0.5. Nothing limits them to the range 0 to 1.
void EaseBezierAction::setBezierParameters(float p0, float p1, float p2, float p3)
{
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

EaseBezierAction* EaseBezierAction::clone() const
{
    if (!_inner)
    {
        return nullptr;
    }
    EaseBezierAction* ease = create(_inner->clone());
    // create gives null when the inner action has no clone, so the control values are copied only
    // onto a real ease.
    if (ease != nullptr)
    {
        ease->setBezierParameters(_p0, _p1, _p2, _p3);
    }
    return ease;
}

EaseBezierAction* EaseBezierAction::reverse() const
{
    if (!_inner)
    {
        return nullptr;
    }
    EaseBezierAction* ease = create(_inner->reverse());
    if (ease != nullptr)
    {
        ease->setBezierParameters(_p3, _p2, _p1, _p0);
    }
    return ease;
}

void EaseBezierAction::update(float time)
{
    // The control values are read anew at each update, so changing them during a run takes effect
    // from the next one.
    _inner->update(tweenfunc::bezierAt(_p0, _p1, _p2, _p3, time));
}

} // namespace kiln
