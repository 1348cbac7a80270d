/*
 * Bends the timing of another action. No class here overrides step, so an ease run by itself goes
 * through ActionInterval::step, which turns elapsed seconds into a linear progress and calls the
 * virtual update; each curve class supplies its own. The inner action sits in one field of the
 * base class and gets its progress from the ease, not from steps of its own. Curves that need a
 * number take it from a small shared base, and the one that needs four values keeps them itself.
 */
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace kiln
{

// Ease actions run an inner interval action over its duration and hand it the value of an easing curve
// at their own linear progress. The ease owns its inner action, starts it when started and stops it
// when stopped; in between it only updates it. A null inner action is refused at creation (null) and at
// start (a log line).
class ActionEase : public ActionInterval
{
public:
    // Each curve class declares its own create, and that hides this one. EaseIn::create(action)
    // without a rate therefore does not compile.
    [[nodiscard]] static ActionEase* create(ActionInterval* action);

    // The return type narrows in each curve class, so cloning through an EaseSineIn pointer needs
    // no cast.
    ActionEase* clone() const override;
    // Typed as ActionEase so that a subclass may answer with another curve class. An override that
    // narrows the type further, as in EaseIn, promises to stay within it.
    ActionEase* reverse() const override;
    // Has to come before the first update. An inner Sequence, for example, forgets here which of
    // its parts was running.
    void startWithTarget(Node* target) override;
    // The inner action depends on this call for its own stop. A Sequence inside uses it to stop
    // the part that is still running.
    void stop() override;
    // A 2 second ease with 0.5 seconds elapsed gets 0.25 here. What the curve makes of it becomes
    // the inner action's progress.
    void update(float time) override;
    // The pointer is borrowed: a caller that needs the action for longer than the ease lives must
    // hold a reference of its own.
    virtual ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    // Initialises a new ease over the (non-null) action and autoreleases it.
    template <class T> static T* adoptEase(T* ease, ActionInterval* action)
    {
        // The result is not looked at, so a null action has to be turned away before this call;
        // otherwise the ease would still be handed out.
        ease->initWithAction(action);
        // The pool now holds the creation reference. An ease that nobody runs or retains goes away
        // when the pool drains.
        ease->autorelease();
        // Returning T lets a create function give back its own class without a cast. The caller
        // builds the object because a subclass's protected constructor cannot be reached from
        // here.
        return ease;
    }

    // One action object should serve one ease only. It carries running state such as elapsed time
    // and target, which two owners would overwrite for each other; give the second one a clone.
    RefPtr<ActionInterval> _inner;
};

// An ease with a rate; never created on its own.
class EaseRateAction : public ActionEase
{
public:
    float getRate() const { return _rate; }
    // Stores the value with no range check, so zero and negative rates are accepted.
    void setRate(float rate) { _rate = rate; }

protected:
    // Protected, yet EaseRateAction::create still compiles: it finds the inherited
    // ActionEase::create and gives a plain ActionEase, without a rate.
    EaseRateAction() = default;

    // Both subclasses ask for the rate as a required argument of create, so this 0 is only the
    // value before that.
    float _rate = 0.0f;
};

// An elastic ease with a period; never created on its own.
class EaseElastic : public ActionEase
{
public:
    float getPeriod() const { return _period; }
    // Stored unchecked, zero included.
    void setPeriod(float period) { _period = period; }

protected:
    EaseElastic() = default;

    // None of the elastic create functions has a default argument, so a caller always names a
    // period and does not get this one by leaving it out.
    float _period = 0.3f;
};

// The reverse is again an EaseIn, so its rate can be read or changed without a cast.
class EaseIn : public EaseRateAction
{
public:
    // Marked nodiscard because a dropped result is an ease that never runs.
    [[nodiscard]] static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    EaseIn* reverse() const override;
    void update(float time) override;

protected:
    EaseIn() = default;
};

// Shares only EaseRateAction with EaseIn. Code that accepts either should take a pointer to that
// base.
class EaseOut : public EaseRateAction
{
public:
    [[nodiscard]] static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;
    void update(float time) override;

protected:
    EaseOut() = default;
};

// Has no settings: the inner action is the only state added to that of ActionInterval.
class EaseExponentialIn : public ActionEase
{
public:
    [[nodiscard]] static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    // Callers must not count on getting this same class back; the type promises some ActionEase
    // and no more.
    ActionEase* reverse() const override;
    // The last step passes exactly 1 however long the frame was, since the step rule caps progress
    // there. The curve's value at 1 is therefore what the inner action ends on.
    void update(float time) override;

protected:
    EaseExponentialIn() = default;
};

class EaseExponentialOut : public ActionEase
{
public:
    [[nodiscard]] static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseExponentialOut() = default;
};

// The classes of one family are siblings, not parent and child, so a dynamic_cast to one of them
// never matches another.
class EaseExponentialInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseExponentialInOut* create(ActionInterval* action);
    EaseExponentialInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseExponentialInOut() = default;
};

class EaseSineIn : public ActionEase
{
public:
    [[nodiscard]] static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    // As part of a Sequence, the ease gets its time from there and not from step. Time can also go
    // back: the Sequence then sends 0 before it stops the part.
    void update(float time) override;

protected:
    EaseSineIn() = default;
};

class EaseSineOut : public ActionEase
{
public:
    [[nodiscard]] static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseSineOut() = default;
};

// There is no mode flag to switch curves. The class chosen at creation fixes the shape for the
// life of the object.
class EaseSineInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseSineInOut() = default;
};

class EaseBounceIn : public ActionEase
{
public:
    [[nodiscard]] static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBounceIn() = default;
};

class EaseBounceOut : public ActionEase
{
public:
    [[nodiscard]] static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBounceOut() = default;
};

class EaseBounceInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBounceInOut() = default;
};

class EaseBackIn : public ActionEase
{
public:
    [[nodiscard]] static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    // The inner update is called directly, without the clamp in ActionInterval::step, so a curve
    // value outside 0 to 1 would arrive as it is. A Sequence split at 0.5 that is given 1.1 passes
    // 1.2 to its second part.
    void update(float time) override;

protected:
    EaseBackIn() = default;
};

class EaseBackOut : public ActionEase
{
public:
    [[nodiscard]] static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBackOut() = default;
};

class EaseBackInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBackInOut() = default;
};

class EaseQuadraticActionIn : public ActionEase
{
public:
    [[nodiscard]] static EaseQuadraticActionIn* create(ActionInterval* action);
    EaseQuadraticActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuadraticActionIn() = default;
};

class EaseQuadraticActionOut : public ActionEase
{
public:
    [[nodiscard]] static EaseQuadraticActionOut* create(ActionInterval* action);
    EaseQuadraticActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuadraticActionOut() = default;
};

class EaseQuadraticActionInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseQuadraticActionInOut* create(ActionInterval* action);
    EaseQuadraticActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuadraticActionInOut() = default;
};

class EaseQuarticActionIn : public ActionEase
{
public:
    [[nodiscard]] static EaseQuarticActionIn* create(ActionInterval* action);
    EaseQuarticActionIn* clone() const override;
    // This family has only In and InOut classes, so a caller can expect no matching Out type here.
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuarticActionIn() = default;
};

class EaseQuarticActionInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseQuarticActionInOut* create(ActionInterval* action);
    EaseQuarticActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuarticActionInOut() = default;
};

class EaseQuinticActionIn : public ActionEase
{
public:
    [[nodiscard]] static EaseQuinticActionIn* create(ActionInterval* action);
    EaseQuinticActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuinticActionIn() = default;
};

class EaseQuinticActionOut : public ActionEase
{
public:
    [[nodiscard]] static EaseQuinticActionOut* create(ActionInterval* action);
    EaseQuinticActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuinticActionOut() = default;
};

class EaseQuinticActionInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseQuinticActionInOut* create(ActionInterval* action);
    EaseQuinticActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuinticActionInOut() = default;
};

class EaseCircleActionIn : public ActionEase
{
public:
    [[nodiscard]] static EaseCircleActionIn* create(ActionInterval* action);
    EaseCircleActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCircleActionIn() = default;
};

class EaseCircleActionOut : public ActionEase
{
public:
    [[nodiscard]] static EaseCircleActionOut* create(ActionInterval* action);
    EaseCircleActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCircleActionOut() = default;
};

class EaseCircleActionInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseCircleActionInOut* create(ActionInterval* action);
    EaseCircleActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCircleActionInOut() = default;
};

// An ease is itself an ActionInterval and can be the inner action of another ease. The outer curve
// is then applied first and the inner curve to its result.
class EaseCubicActionIn : public ActionEase
{
public:
    [[nodiscard]] static EaseCubicActionIn* create(ActionInterval* action);
    EaseCubicActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCubicActionIn() = default;
};

class EaseCubicActionOut : public ActionEase
{
public:
    [[nodiscard]] static EaseCubicActionOut* create(ActionInterval* action);
    EaseCubicActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCubicActionOut() = default;
};

class EaseCubicActionInOut : public ActionEase
{
public:
    [[nodiscard]] static EaseCubicActionInOut* create(ActionInterval* action);
    EaseCubicActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCubicActionInOut() = default;
};

class EaseElasticIn : public EaseElastic
{
public:
    [[nodiscard]] static EaseElasticIn* create(ActionInterval* action, float period);
    EaseElasticIn* clone() const override;
    // Narrowed to EaseElastic and not to this class: the period of the reverse is within reach
    // without a cast, while its concrete class stays open.
    EaseElastic* reverse() const override;
    void update(float time) override;

protected:
    EaseElasticIn() = default;
};

class EaseElasticOut : public EaseElastic
{
public:
    [[nodiscard]] static EaseElasticOut* create(ActionInterval* action, float period);
    EaseElasticOut* clone() const override;
    EaseElastic* reverse() const override;
    void update(float time) override;

protected:
    EaseElasticOut() = default;
};

class EaseElasticInOut : public EaseElastic
{
public:
    [[nodiscard]] static EaseElasticInOut* create(ActionInterval* action, float period);
    EaseElasticInOut* clone() const override;
    EaseElastic* reverse() const override;
    void update(float time) override;

protected:
    EaseElasticInOut() = default;
};

// A cubic curve through four values; the values are set right after creation.
class EaseBezierAction : public ActionEase
{
public:
    // Takes no curve values, so all four are 0 until setBezierParameters is called. Set them
    // before the action runs.
    [[nodiscard]] static EaseBezierAction* create(ActionInterval* action);
    // Takes all four values together, so a change cannot leave out one of them.
    virtual void setBezierParameters(float p0, float p1, float p2, float p3);
    // A faithful copy needs the four values as well as the inner action, because create alone
    // leaves them at 0.
    EaseBezierAction* clone() const override;
    // The values in the opposite order.
    EaseBezierAction* reverse() const override;
    void update(float time) override;

protected:
    EaseBezierAction() = default;

    // The order matters, because reversing swaps it: 0, 0.2, 0.9, 1 becomes 1, 0.9, 0.2, 0.
    float _p0 = 0.0f;
    float _p1 = 0.0f;
    float _p2 = 0.0f;
    float _p3 = 0.0f;
};

} // namespace kiln
