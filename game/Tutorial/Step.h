#pragma once

// The steps of a tutorial script, as the main and the triggered tutorials share them: a step starts once
// with Run, is advanced by Update and leaves the script's queue once done. Each tutorial's Step derives
// from StepKinds over itself and names its own factories. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Velmora::Tutorial
{

class Step
{
public:
    virtual ~Step() = default;
    virtual void Run() = 0;
    virtual void Update(float dt) = 0;
    virtual bool IsDone() const = 0;
};

// What a script tells its handlers: a manual step began to wait.
class IScriptStepHandler
{
public:
    virtual ~IScriptStepHandler() = default;
    virtual void OnManualStep() = 0;
};

// The two kinds of steps every tutorial's Step (Derived) has, as its nested IntervalStep and WaitStep.
// Derived::TimeOf(t) says what a time t becomes (a time that is not a number, in particular).
template <class Derived> class StepKinds : public Step
{
public:
    class IntervalStep;
    class WaitStep;
};

// Done once its time has run out; the action, when there is one, runs at the start and gives the time.
template <class Derived> class StepKinds<Derived>::IntervalStep final : public Derived
{
public:
    IntervalStep(float remaining, std::function<float()> action, std::string label)
        : remaining_(Derived::TimeOf(remaining)), action_(std::move(action)), label_(std::move(label))
    {
    }

    void Run() override
    {
        if (action_)
            remaining_ = Derived::TimeOf(action_());
    }
    void Update(float dt) override { remaining_ -= dt; }
    bool IsDone() const override { return remaining_ <= 0.0f; }
    const std::string& GetLabel() const { return label_; }

private:
    float remaining_;
    std::function<float()> action_;
    std::string label_;
};

// Hands its start a completion; done once that is called, at once without a start. A completion called
// after the step is gone does nothing.
template <class Derived> class StepKinds<Derived>::WaitStep final : public Derived
{
public:
    using Completion = std::function<void()>;

    WaitStep(std::function<void(Completion)> start, std::string label)
        : start_(std::move(start)), label_(std::move(label))
    {
    }

    void Run() override
    {
        if (!start_)
        {
            *done_ = true;
            return;
        }
        start_(
            [token = std::weak_ptr<bool>(done_)]
            {
                if (const auto done = token.lock())
                    *done = true;
            });
    }
    void Update(float) override {}
    bool IsDone() const override { return *done_; }
    const std::string& GetLabel() const { return label_; }

private:
    std::function<void(Completion)> start_;
    // Held weakly by the completions, so that they expire with the step.
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
    std::string label_;
};

} // namespace Velmora::Tutorial
