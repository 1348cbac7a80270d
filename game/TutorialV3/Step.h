#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Velmora::TutorialV3
{

// One step of a tutorial script: started once by Run, advanced by Update, dropped once done.
class Step
{
public:
    class IntervalStep;
    class WaitStep;

    using Completion = std::function<void()>;
    using WaitFunction = std::function<void(Completion)>;

    virtual ~Step() = default;
    virtual void Run() = 0;
    virtual void Update(float dt) = 0;
    virtual bool IsDone() const = 0;

    // Runs the action when started and is done at once.
    static std::unique_ptr<Step> Call(const std::function<void()>& action, std::string label);
    // Done after that much update time.
    static std::unique_ptr<Step> Interval(float seconds, std::string label);
    // Runs the function when started and waits the time it returns.
    static std::unique_ptr<Step> Interval(const std::function<float()>& duration, std::string label);
    // Hands the wait function a completion when started; done once it is called. A completion called
    // after the step is gone does nothing.
    static std::unique_ptr<Step> Wait(const WaitFunction& wait, std::string label);
};

class Step::IntervalStep final : public Step
{
public:
    IntervalStep(float remaining, std::function<float()> duration, std::string label);

    void Run() override;
    void Update(float dt) override { remaining_ -= dt; }
    // A time that is not a number never runs out.
    bool IsDone() const override { return remaining_ <= 0.0f; }
    const std::string& GetLabel() const { return label_; }

private:
    float remaining_;
    std::function<float()> duration_;
    std::string label_;
};

class Step::WaitStep final : public Step
{
public:
    WaitStep(WaitFunction wait, std::string label);

    void Run() override;
    void Update(float) override {}
    bool IsDone() const override { return *done_; }
    const std::string& GetLabel() const { return label_; }

private:
    WaitFunction wait_;
    // Held weakly by the completions, so that they expire with the step.
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
    std::string label_;
};

} // namespace Velmora::TutorialV3
