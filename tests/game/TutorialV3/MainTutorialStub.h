#pragma once

#include "game/Tutorial/IMainTutorialContext.h"
#include "game/TutorialV3/Progress.h"

#include <memory>
#include <optional>

namespace Velmora::TutorialV3
{

// The main tutorial as the screens see it: active or over, with an optional running stage.
class MainTutorialStub : public ITutorialContext
{
public:
    bool IsStageFinished(Stage) const override { return !active; }
    bool IsStageRunning(Stage stage) const override { return running == stage; }
    bool IsActive() const override { return active; }
    bool IsCompleted() const override { return !active; }
    bool GetSecondJobFlag() const override { return secondJob; }
    void ClearSecondJobFlag() override { secondJob = false; }
    std::shared_ptr<Progress> GetProgress() const override { return progress; }

    bool active = true;
    bool secondJob = true;
    std::optional<Stage> running;
    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
};

} // namespace Velmora::TutorialV3
