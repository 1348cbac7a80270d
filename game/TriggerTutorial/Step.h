#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Velmora::TriggerTutorial
{

// One step of a tutorial script: it starts with Run, is advanced by Update and leaves the queue once done.
class Step
{
public:
    class IntervalStep;
    class WaitStep;

    virtual ~Step() = default;
    virtual void Run() = 0;
    virtual void Update(float dt) = 0;
    virtual bool IsDone() const = 0;

    // Runs f and is done at once.
    static std::unique_ptr<Step> Call(const std::function<void()>& f, std::string name);
    // Done after that much update time once it is the front step.
    static std::unique_ptr<Step> Delay(float seconds, std::string name);
    // Runs the action, then waits the time it returns.
    static std::unique_ptr<Step> Action(std::function<float()> action, std::string name);
    // Calls start with a completion; done once the completion is called. A completion called after the
    // step is gone does nothing.
    static std::unique_ptr<Step> Wait(std::function<void(std::function<void()>)> start, std::string name);
};

class Step::IntervalStep final : public Step
{
public:
    IntervalStep(float remaining, std::function<float()> action, std::string name);

    void Run() override;
    void Update(float dt) override { remaining_ -= dt; }
    bool IsDone() const override { return remaining_ <= 0.0f; }

private:
    float remaining_;
    std::function<float()> action_;
    std::string name_;
};

class Step::WaitStep final : public Step
{
public:
    WaitStep(std::function<void(std::function<void()>)> start, std::string name);

    void Run() override;
    void Update(float) override {}
    bool IsDone() const override { return *done_; }

private:
    std::function<void(std::function<void()>)> start_;
    // Shared with nobody: completions hold it weakly, so they expire with the step.
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
    std::string name_;
};

} // namespace Velmora::TriggerTutorial
