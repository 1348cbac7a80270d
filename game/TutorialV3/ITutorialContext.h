#pragma once

#include "game/TutorialV3/Stage.h"

#include <memory>

namespace Velmora::TutorialV3
{

class Progress;

// How the rest of the game sees the main tutorial of a play-through.
class ITutorialContext
{
public:
    virtual ~ITutorialContext() = default;
    // Values outside the enumeration read as finished.
    virtual bool IsStageFinished(Stage stage) const = 0;
    // Values outside the enumeration read as running.
    virtual bool IsStageRunning(Stage stage) const = 0;
    // While a stage of the tutorial is not finished.
    virtual bool IsActive() const = 0;
    // Once the ending is finished.
    virtual bool IsCompleted() const = 0;
    virtual bool GetSecondJobFlag() const = 0;
    virtual void ClearSecondJobFlag() = 0;
    virtual std::shared_ptr<Progress> GetProgress() const = 0;
};

} // namespace Velmora::TutorialV3
