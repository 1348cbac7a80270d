#pragma once

#include "game/Tutorial/MainTutorialStage.h"
#include "game/Tutorial/Progress.h"

#include <functional>
#include <memory>
#include <string>

namespace Velmora::TutorialV3
{

class State;

class IStageHandler
{
public:
    virtual ~IStageHandler() = default;
    virtual void OnStageStarted(Stage) {}
    virtual void OnStageFinished(Stage) {}
    virtual void OnStatisticTag(const std::string&) {}
    // The running stage was given up without being finished.
    virtual void OnStageCleared(Stage) {}
};

// The live record of the main tutorial of one play-through: the finished stages, the stage that runs
// now and the mark its script keeps between branches. The game model reads it as running while a
// stage runs. SetRunningStage clears the stage mark; SetFinishState keeps it.
class Progress : public Tutorial::Progress<Stage, kStageCount, IStageHandler>
{
public:
    Progress() = default;
    explicit Progress(const State& state);

    // Marks every stage finished before the handlers hear of the first, then tells them in the order of
    // the values: no stage starts in between. Requests a save.
    void FinishAll();
    // Reaches the handlers only when the tag is not empty.
    void SendStatisticTag(std::string tag);

    // While a stage of the stage order is unfinished.
    bool IsActive() const { return Flags().HasUnfinished(); }
    // Values outside the enumeration read as finished.
    bool IsStageFinished(Stage stage) const { return IsFinished(stage); }

    bool GetStageMark() const { return mark_; }
    void SetStageMark(bool mark) { mark_ = mark; }

private:
    void OnRunningStageSet() override { mark_ = false; }

    bool mark_ = false;
};

// Runs an action each time its stage starts; registered with the progress while it lives.
class ProgressListenerAction : public IStageHandler
{
public:
    ProgressListenerAction(std::shared_ptr<Progress> progress, Stage stage, std::function<void()> action);
    ~ProgressListenerAction() override;
    ProgressListenerAction(const ProgressListenerAction&) = delete;
    ProgressListenerAction& operator=(const ProgressListenerAction&) = delete;

    void OnStageStarted(Stage stage) override;

private:
    std::shared_ptr<Progress> progress_;
    Stage stage_;
    std::function<void()> action_;
};

} // namespace Velmora::TutorialV3
