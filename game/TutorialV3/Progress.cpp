#include "game/TutorialV3/Progress.h"

#include "game/TutorialV3/State.h"

#include <algorithm>
#include <utility>

namespace Velmora::TutorialV3
{

Progress::Progress()
{
    for (std::size_t i = 0; i < kStageCount; ++i)
        stages_[i] = Entry{static_cast<Stage>(i), false};
}

Progress::Progress(const State& state) : Progress()
{
    for (Entry& entry : stages_)
        entry.finished = state.IsFinished(entry.stage);
}

void Progress::UpdateRunning(std::optional<Stage> stage)
{
    mark_ = false;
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
    stages_[*index].finished = true;
    if (running_ == stage)
    {
        running_.reset();
        TutorialProgress::SetRunning(false);
    }
    handlers_.Notify([stage](IStageHandler* handler) { handler->OnStageFinished(stage); });
    if (saveRequest_)
        saveRequest_();
}

void Progress::FinishAll()
{
    for (Entry& entry : stages_)
        entry.finished = true;
    running_.reset();
    TutorialProgress::SetRunning(false);
    for (const Entry& entry : stages_)
    {
        const Stage stage = entry.stage;
        handlers_.Notify([stage](IStageHandler* handler) { handler->OnStageFinished(stage); });
    }
    if (saveRequest_)
        saveRequest_();
}

void Progress::SendStatisticTag(std::string tag)
{
    if (tag.empty())
        return;
    handlers_.Notify([&tag](IStageHandler* handler) { handler->OnStatisticTag(tag); });
}

bool Progress::IsActive() const
{
    return std::any_of(kStageOrder.begin(), kStageOrder.end(),
                       [this](Stage stage) { return !IsStageFinished(stage); });
}

bool Progress::IsStageFinished(Stage stage) const
{
    const auto index = IndexOf(stage);
    return !index || stages_[*index].finished;
}

ProgressListenerAction::ProgressListenerAction(std::shared_ptr<Progress> progress, Stage stage,
                                               std::function<void()> action)
    : progress_(std::move(progress)), stage_(stage), action_(std::move(action))
{
    if (progress_)
        progress_->AddHandler(this, 0);
}

ProgressListenerAction::~ProgressListenerAction()
{
    if (progress_)
        progress_->RemoveHandler(this);
}

void ProgressListenerAction::OnStageStarted(Stage stage)
{
    if (stage == stage_ && action_)
        action_();
}

} // namespace Velmora::TutorialV3
