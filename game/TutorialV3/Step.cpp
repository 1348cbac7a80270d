/*
 * Builds the steps of a script from two kinds, an interval and a wait; a call is an interval whose
 * duration function does the work.
 */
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
            // The action runs as the duration is asked for, and the returned zero leaves no time
            // to wait.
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

} // namespace Velmora::TutorialV3
