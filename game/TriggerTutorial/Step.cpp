#include "game/TriggerTutorial/Step.h"

#include <cmath>
#include <utility>

namespace Velmora::TriggerTutorial
{

std::unique_ptr<Step> Step::Call(const std::function<void()>& f, std::string name)
{
    return std::make_unique<IntervalStep>(
        0.0f,
        [f]
        {
            if (f)
                f();
            return 0.0f;
        },
        std::move(name));
}

std::unique_ptr<Step> Step::Delay(float seconds, std::string name)
{
    return std::make_unique<IntervalStep>(seconds, nullptr, std::move(name));
}

std::unique_ptr<Step> Step::Action(std::function<float()> action, std::string name)
{
    return std::make_unique<IntervalStep>(0.0f, std::move(action), std::move(name));
}

std::unique_ptr<Step> Step::Wait(std::function<void(std::function<void()>)> start, std::string name)
{
    return std::make_unique<WaitStep>(std::move(start), std::move(name));
}

Step::IntervalStep::IntervalStep(float remaining, std::function<float()> action, std::string name)
    : remaining_(std::isnan(remaining) ? 0.0f : remaining), action_(std::move(action)), name_(std::move(name))
{
}

void Step::IntervalStep::Run()
{
    if (!action_)
        return;
    const float wait = action_();
    remaining_ = std::isnan(wait) ? 0.0f : wait;
}

Step::WaitStep::WaitStep(std::function<void(std::function<void()>)> start, std::string name)
    : start_(std::move(start)), name_(std::move(name))
{
}

void Step::WaitStep::Run()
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

} // namespace Velmora::TriggerTutorial
