#pragma once

#include "game/Tutorial/Step.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace Velmora::TriggerTutorial
{

// One step of a tutorial script: it starts with Run, is advanced by Update and leaves the queue once done.
class Step : public Tutorial::StepKinds<Step>
{
public:
    // Runs f and is done at once.
    static std::unique_ptr<Step> Call(const std::function<void()>& f, std::string name);
    // Done after that much update time once it is the front step.
    static std::unique_ptr<Step> Delay(float seconds, std::string name);
    // Runs the action, then waits the time it returns.
    static std::unique_ptr<Step> Action(std::function<float()> action, std::string name);
    // Calls start with a completion; done once the completion is called. A completion called after the
    // step is gone does nothing.
    static std::unique_ptr<Step> Wait(std::function<void(std::function<void()>)> start, std::string name);

    // A time that is not a number is no time.
    static float TimeOf(float seconds) { return std::isnan(seconds) ? 0.0f : seconds; }
};

} // namespace Velmora::TriggerTutorial
