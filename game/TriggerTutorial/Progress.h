#pragma once

#include "game/HandlerList.h"
#include "game/TriggerTutorial/Stage.h"
#include "game/TutorialProgress.h"

#include <array>
#include <functional>
#include <optional>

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
class Progress : public TutorialProgress
{
public:
    struct Entry
    {
        Stage stage;
        bool finished = false;
    };

    Progress() = default;
    explicit Progress(const State& state);

    // A stage, or nothing to give the running one up (its handlers hear OnStageCleared).
    void SetRunningStage(std::optional<Stage> stage);
    // Marks the stage finished; the running stage ends when it is that stage. Values outside the
    // enumeration are ignored.
    void SetFinishState(Stage stage);
    bool HasUnfinishedStages() const;

    // Values outside the enumeration read as finished.
    bool IsFinished(Stage stage) const;
    std::optional<Stage> GetRunningStage() const { return running_; }
    const std::array<Entry, kAllStages.size()>& GetEntries() const { return finished_; }

    // Called after a stage finished, so that the record reaches the save file soon.
    void SetSaveRequest(std::function<void()> request) { saveRequest_ = std::move(request); }

    void AddHandler(IStageHandler* handler, int order = 0) { handlers_.Add(handler, order); }
    void RemoveHandler(IStageHandler* handler) { handlers_.Remove(handler); }
    const HandlerList<IStageHandler>& GetHandlers() const { return handlers_; }

private:
    void UpdateRunning(std::optional<Stage> stage);

    HandlerList<IStageHandler> handlers_;
    std::array<Entry, kAllStages.size()> finished_{
        {{Stage::TransportSell, false}, {Stage::Business, false}, {Stage::Collection, false}}};
    std::optional<Stage> running_;
    std::function<void()> saveRequest_;
};

} // namespace Velmora::TriggerTutorial
