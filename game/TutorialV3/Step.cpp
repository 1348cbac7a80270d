#include "game/TutorialV3/Step.h"

#include <utility>

namespace Velmora::TutorialV3
{

std::unique_ptr<Step> Step::Call(const std::function<void()>& action, std::string label)
{
    return std::make_unique<IntervalStep>(
        0.0f,
        [action]
        {
            action();
            return 0.0f;
        },
        std::move(label));
}

std::unique_ptr<Step> Step::Interval(float seconds, std::string label)
{
    return std::make_unique<IntervalStep>(seconds, nullptr, std::move(label));
}

std::unique_ptr<Step> Step::Interval(const std::function<float()>& duration, std::string label)
{
    return std::make_unique<IntervalStep>(0.0f, duration, std::move(label));
}

std::unique_ptr<Step> Step::Wait(const WaitFunction& wait, std::string label)
{
    return std::make_unique<WaitStep>(wait, std::move(label));
}

Step::IntervalStep::IntervalStep(float remaining, std::function<float()> duration, std::string label)
    : remaining_(remaining), duration_(std::move(duration)), label_(std::move(label))
{
}

void Step::IntervalStep::Run()
{
    if (duration_)
        remaining_ = duration_();
}

Step::WaitStep::WaitStep(WaitFunction wait, std::string label)
    : wait_(std::move(wait)), label_(std::move(label))
{
}

void Step::WaitStep::Run()
{
    wait_(
        [token = std::weak_ptr<bool>(done_)]
        {
            if (const auto done = token.lock())
                *done = true;
        });
}

} // namespace Velmora::TutorialV3
