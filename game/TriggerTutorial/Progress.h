#pragma once

#include "game/TriggerTutorial/Stage.h"
#include "game/Tutorial/Progress.h"

namespace Velmora::TriggerTutorial
{

class State;

class IStageHandler
{
public:
    virtual ~IStageHandler() = default;
    virtual void OnStageStarted(Stage stage) = 0;
    virtual void OnStageFinished(Stage stage) = 0;
    // The running stage was given up without being finished.
    virtual void OnStageCleared(Stage stage) = 0;
};

// The live record of the triggered tutorials of one play-through: the finished stages and the stage
// whose tutorial runs now. The game model reads it as running while a stage runs.
class Progress : public Tutorial::Progress<Stage, kAllStages.size(), IStageHandler>
{
public:
    Progress() = default;
    explicit Progress(const State& state);

    bool HasUnfinishedStages() const { return Flags().HasUnfinished(); }
};

} // namespace Velmora::TriggerTutorial
