#pragma once

#include "game/Tutorial/Step.h"

#include <functional>
#include <memory>
#include <string>

namespace Velmora::TutorialV3
{

// One step of a tutorial script: started once by Run, advanced by Update, dropped once done.
class Step : public Tutorial::StepKinds<Step>
{
public:
    using Completion = std::function<void()>;
    using WaitFunction = std::function<void(Completion)>;

    // Runs the action when started and is done at once.
    static std::unique_ptr<Step> Call(const std::function<void()>& action, std::string label);
    // Done after that much update time.
    static std::unique_ptr<Step> Interval(float seconds, std::string label);
    // Runs the function when started and waits the time it returns.
    static std::unique_ptr<Step> Interval(const std::function<float()>& duration, std::string label);
    // Hands the wait function a completion when started; done once it is called. A completion called
    // after the step is gone does nothing.
    static std::unique_ptr<Step> Wait(const WaitFunction& wait, std::string label);

    // A time that is not a number never runs out.
    static float TimeOf(float seconds) { return seconds; }
};

} // namespace Velmora::TutorialV3
