#pragma once

// The live record of a tutorial's stages that the main and the triggered tutorials share: the finished
// flags, the stage that runs now, the save a finished stage asks for and the handlers told of each change.
// Handler has OnStageStarted, OnStageFinished and OnStageCleared, each taking a Stage. Main thread only.

#include "base/HandlerList.h"
#include "game/Game/TutorialProgress.h"
#include "game/Tutorial/StageFlags.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace Velmora::Tutorial
{

template <class Stage, std::size_t N, class Handler> class Progress : public TutorialProgress
{
public:
    using Entry = typename StageFlags<Stage, N>::Entry;

    // A stage starts (its handlers hear OnStageStarted), or nothing gives the running one up (they hear
    // OnStageCleared). Values outside the enumeration are ignored.
    void SetRunningStage(std::optional<Stage> stage)
    {
        if (stage && !StageIndex<N>(*stage))
            return;
        const std::optional<Stage> previous = running_;
        OnRunningStageSet();
        SetRunningTo(stage);
        if (stage)
            handlers_.Notify([stage](Handler* handler) { handler->OnStageStarted(*stage); });
        else if (previous)
            handlers_.Notify([previous](Handler* handler) { handler->OnStageCleared(*previous); });
    }
    // Marks the stage finished; the running stage ends only when it is that stage. Requests a save.
    // Values outside the enumeration are ignored.
    void SetFinishState(Stage stage)
    {
        if (!StageIndex<N>(stage))
            return;
        flags_.SetFinished(stage, true);
        if (running_ == stage)
            SetRunningTo(std::nullopt);
        NotifyFinished(stage);
        RequestSave();
    }

    std::optional<Stage> GetRunningStage() const { return running_; }
    // Values outside the enumeration read as finished.
    bool IsFinished(Stage stage) const { return flags_.IsFinished(stage); }
    const typename StageFlags<Stage, N>::Entries& GetEntries() const { return flags_.GetEntries(); }

    // Called after a stage finished, so that the record reaches the save file soon.
    void SetSaveRequest(std::function<void()> request) { saveRequest_ = std::move(request); }

    void AddHandler(Handler* handler, int order = 0) { handlers_.Add(handler, order); }
    void RemoveHandler(Handler* handler) { handlers_.Remove(handler); }
    const HandlerList<Handler>& GetHandlers() const { return handlers_; }

protected:
    Progress() = default;
    // The finished flags of the saved record (State has IsFinished).
    template <class State> explicit Progress(const State& state)
    {
        for (const Entry& entry : flags_.GetEntries())
            flags_.SetFinished(entry.stage, state.IsFinished(entry.stage));
    }

    // Before SetRunningStage stores a stage, or nothing.
    virtual void OnRunningStageSet() {}

    StageFlags<Stage, N>& Flags() { return flags_; }
    const StageFlags<Stage, N>& Flags() const { return flags_; }
    HandlerList<Handler>& Handlers() { return handlers_; }
    void SetRunningTo(std::optional<Stage> stage)
    {
        running_ = stage;
        TutorialProgress::SetRunning(stage.has_value());
    }
    void NotifyFinished(Stage stage)
    {
        handlers_.Notify([stage](Handler* handler) { handler->OnStageFinished(stage); });
    }
    void RequestSave()
    {
        if (saveRequest_)
            saveRequest_();
    }

private:
    HandlerList<Handler> handlers_;
    StageFlags<Stage, N> flags_;
    std::optional<Stage> running_;
    std::function<void()> saveRequest_;
};

} // namespace Velmora::Tutorial
