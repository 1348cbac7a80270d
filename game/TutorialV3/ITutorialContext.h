#pragma once

namespace Velmora::TutorialV3
{

// What the mini-games ask of the main tutorial: stages by number (0 to 13).
class ITutorialContext
{
public:
    virtual ~ITutorialContext() = default;
    virtual bool IsStageFinished(int stage) const = 0;
    virtual bool IsStageRunning(int stage) const = 0;
    // While a stage of the tutorial is not finished.
    virtual bool IsActive() const = 0;
};

} // namespace Velmora::TutorialV3
