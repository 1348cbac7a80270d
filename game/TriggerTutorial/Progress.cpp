#include "game/TriggerTutorial/Progress.h"

#include "game/TriggerTutorial/State.h"

#include <algorithm>

namespace Velmora::TriggerTutorial
{

Progress::Progress(const State& state)
{
    for (Entry& entry : finished_)
        entry.finished = state.IsFinished(entry.stage);
}

void Progress::UpdateRunning(std::optional<Stage> stage)
{
    running_ = stage;
    TutorialProgress::SetRunning(stage.has_value());
}

void Progress::SetRunningStage(std::optional<Stage> stage)
{
    if (stage && !IndexOf(*stage))
        return;
    const std::optional<Stage> previous = running_;
    UpdateRunning(stage);
    if (stage)
        handlers_.Notify([stage](IStageHandler* handler) { handler->OnStageStarted(*stage); });
    else if (previous)
        handlers_.Notify([previous](IStageHandler* handler) { handler->OnStageCleared(*previous); });
}

void Progress::SetFinishState(Stage stage)
{
    const auto index = IndexOf(stage);
    if (!index)
        return;
    finished_[*index].finished = true;
    if (running_ == stage)
        UpdateRunning(std::nullopt);
    handlers_.Notify([stage](IStageHandler* handler) { handler->OnStageFinished(stage); });
    if (saveRequest_)
        saveRequest_();
}

bool Progress::HasUnfinishedStages() const
{
    return std::any_of(finished_.begin(), finished_.end(),
                       [](const Entry& entry) { return !entry.finished; });
}

bool Progress::IsFinished(Stage stage) const
{
    const auto index = IndexOf(stage);
    return !index || finished_[*index].finished;
}

} // namespace Velmora::TriggerTutorial
