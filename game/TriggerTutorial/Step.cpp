/*
 * Builds script steps of two kinds: timed ones, and ones that last until a completion is called.
 */
#include "game/TriggerTutorial/Step.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

std::unique_ptr<Step> Step::Call(const std::function<void()>& f, std::string name)
{
    // The action's result is the time to wait, so f is wrapped to return 0. An empty f gives a
    // step that simply passes.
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

} // namespace Velmora::TriggerTutorial
