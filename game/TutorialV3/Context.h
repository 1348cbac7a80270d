#pragma once

namespace Velmora::TutorialV3
{

// The main tutorial of a play-through as the tester instruments and the main screen use it. The main
// tutorial's own issue builds it.
class Context
{
public:
    static constexpr int StageCount = 14;

    virtual ~Context() = default;
    // While a stage of the main tutorial is not finished.
    virtual bool IsRunning() const { return false; }
    virtual void CompleteStage(int stage) = 0;
};

} // namespace Velmora::TutorialV3
