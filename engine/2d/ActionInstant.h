#pragma once

#include <functional>

#include "engine/2d/Action.h"

namespace kiln
{

// An action that acts once, at its first step (update(1)), and is done after it.
class ActionInstant : public FiniteTimeAction
{
public:
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override { return nullptr; }
    ActionInstant* reverse() const override { return nullptr; }

protected:
    ActionInstant() = default;

    bool _done = false;
};

// Makes the target visible.
class Show : public ActionInstant
{
public:
    [[nodiscard]] static Show* create();
    void update(float time) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    Show() = default;
};

// Makes the target invisible.
class Hide : public ActionInstant
{
public:
    [[nodiscard]] static Hide* create();
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    Hide() = default;
};

// Removes the target from its parent, with cleanup when asked (which also stops this action).
class RemoveSelf : public ActionInstant
{
public:
    [[nodiscard]] static RemoveSelf* create(bool isNeedCleanUp = true);
    void update(float time) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

protected:
    RemoveSelf() = default;

    bool _isNeedCleanUp = true;
};

// Calls a function; an empty one is skipped.
class CallFunc : public ActionInstant
{
public:
    [[nodiscard]] static CallFunc* create(const std::function<void()>& func);
    virtual void execute();
    void update(float time) override;
    CallFunc* clone() const override;
    // The same call (a clone).
    CallFunc* reverse() const override;

protected:
    CallFunc() = default;

    std::function<void()> _function;
};

// Calls a function with the target.
class CallFuncN : public CallFunc
{
public:
    [[nodiscard]] static CallFuncN* create(const std::function<void(Node*)>& func);
    void execute() override;
    CallFuncN* clone() const override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> _functionN;
};

// An empty action of duration 0 (always done), the second place of a sequence or spawn of one action.
class ExtraAction : public FiniteTimeAction
{
public:
    [[nodiscard]] static ExtraAction* create();
    ExtraAction* clone() const override;
    ExtraAction* reverse() const override;
    void update(float) override {}
    void step(float) override {}

protected:
    ExtraAction() = default;
};

} // namespace kiln
