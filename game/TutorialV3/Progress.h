#pragma once

#include "game/HandlerList.h"
#include "game/TutorialProgress.h"
#include "game/TutorialV3/Stage.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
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
// stage runs.
class Progress : public TutorialProgress
{
public:
    struct Entry
    {
        Stage stage;
        bool finished = false;
    };

    Progress();
    explicit Progress(const State& state);

    // A stage starts (its handlers hear OnStageStarted), or nothing gives the running one up (they
    // hear OnStageCleared). Either clears the stage mark. Values outside the enumeration are ignored.
    void SetRunningStage(std::optional<Stage> stage);
    // Marks the stage finished; the running stage ends only when it is that stage. Requests a save.
    // Values outside the enumeration are ignored.
    void SetFinishState(Stage stage);
    // Marks every stage finished before the handlers hear of the first, then tells them in the order of
    // the values: no stage starts in between. Requests a save.
    void FinishAll();
    // Reaches the handlers only when the tag is not empty.
    void SendStatisticTag(std::string tag);

    // While a stage of the stage order is unfinished.
    bool IsActive() const;
    // Values outside the enumeration read as finished.
    bool IsStageFinished(Stage stage) const;
    std::optional<Stage> GetRunningStage() const { return running_; }
    const std::array<Entry, kStageCount>& GetEntries() const { return stages_; }

    bool GetStageMark() const { return mark_; }
    void SetStageMark(bool mark) { mark_ = mark; }

    // Called after a stage finished, so that the record reaches the save file soon.
    void SetSaveRequest(std::function<void()> request) { saveRequest_ = std::move(request); }

    void AddHandler(IStageHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IStageHandler* handler) { handlers_.Remove(handler); }
    const HandlerList<IStageHandler>& GetHandlers() const { return handlers_; }

private:
    void UpdateRunning(std::optional<Stage> stage);

    HandlerList<IStageHandler> handlers_;
    std::array<Entry, kStageCount> stages_;
    std::optional<Stage> running_;
    bool mark_ = false;
    std::function<void()> saveRequest_;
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
