#pragma once

#include "game/Tutorial/MainTutorialStage.h"
#include "game/Tutorial/StageQueries.h"

#include <memory>

namespace Velmora::TutorialV3
{

class Progress;

// How the rest of the game sees the main tutorial of a play-through: the stage flags first
// (Tutorial::IStageQueries), the destructor last.
class ITutorialContext : public Tutorial::IStageQueries<Stage>
{
public:
    // While a stage of the tutorial is not finished.
    virtual bool IsActive() const = 0;
    // Once the ending is finished.
    virtual bool IsCompleted() const = 0;
    virtual bool GetSecondJobFlag() const = 0;
    virtual void ClearSecondJobFlag() = 0;
    virtual std::shared_ptr<Progress> GetProgress() const = 0;
    virtual ~ITutorialContext() = default;
};

} // namespace Velmora::TutorialV3
