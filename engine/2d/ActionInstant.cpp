/*
 * Carries out actions that take effect in one update. Starting one clears its done flag, and the
 * update of each concrete instant action sets the flag before it touches the target or calls a
 * function. Composites may call update without step, which works because none of these updates
 * reads its argument.
 */
#include "engine/2d/ActionInstant.h"

#include "engine/2d/Node.h"

namespace kiln
{

namespace
{

template <class T> T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}

} // namespace

void ActionInstant::step(float)
{
    update(1.0f);
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    // Without this, an action started a second time would report done before it had acted.
    _done = false;
}

Show* Show::create()
{
    return autoreleased(new Show());
}

void Show::update(float)
{
    _done = true;
    if (_target != nullptr)
    {
        _target->setVisible(true);
    }
}

Show* Show::clone() const
{
    return create();
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

Hide* Hide::create()
{
    return autoreleased(new Hide());
}

void Hide::update(float)
{
    _done = true;
    if (_target != nullptr)
    {
        _target->setVisible(false);
    }
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp)
{
    auto* action = new RemoveSelf();
    action->_isNeedCleanUp = isNeedCleanUp;
    return autoreleased(action);
}

void RemoveSelf::update(float)
{
    _done = true;
    if (_target != nullptr)
    {
        // Removal with cleanup can stop this action and drop references to it, so no member is
        // used after the call.
        _target->removeFromParentAndCleanup(_isNeedCleanUp);
    }
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(_isNeedCleanUp);
}

RemoveSelf* RemoveSelf::reverse() const
{
    return create(_isNeedCleanUp);
}

CallFunc* CallFunc::create(const std::function<void()>& func)
{
    auto* action = new CallFunc();
    action->_function = func;
    return autoreleased(action);
}

void CallFunc::execute()
{
    if (_function)
    {
        _function();
    }
}

void CallFunc::update(float)
{
    _done = true;
    // CallFuncN inherits this update; the virtual execute leads to its own function.
    execute();
}

CallFunc* CallFunc::clone() const
{
    return create(_function);
}

CallFunc* CallFunc::reverse() const
{
    // A call has no opposite. Since clone is virtual, a reversed CallFuncN is still a CallFuncN.
    return clone();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func)
{
    auto* action = new CallFuncN();
    action->_functionN = func;
    return autoreleased(action);
}

void CallFuncN::execute()
{
    if (_functionN)
    {
        // The target is passed on unchecked, so the function must cope with null if the action has
        // none.
        _functionN(_target);
    }
}

CallFuncN* CallFuncN::clone() const
{
    return create(_functionN);
}

ExtraAction* ExtraAction::create()
{
    return autoreleased(new ExtraAction());
}

ExtraAction* ExtraAction::clone() const
{
    return create();
}

ExtraAction* ExtraAction::reverse() const
{
    return create();
}

} // namespace kiln
