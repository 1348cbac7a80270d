/*
 * Tells stage handlers about the main tutorial: FinishAll closes it in one go, SendStatisticTag
 * passes a tag on, and ProgressListenerAction turns the start of one stage into a call.
 */
#include "game/TutorialV3/Progress.h"

#include "game/Tutorial/MainTutorialState.h"

#include <utility>

namespace Velmora::TutorialV3
{

Progress::Progress(const State& state) : Tutorial::Progress<Stage, kStageCount, IStageHandler>(state) {}

void Progress::FinishAll()
{
    Flags().SetAllFinished(true);
    // No stage is running any more by the time the first handler is told.
    SetRunningTo(std::nullopt);
    for (const Entry& entry : GetEntries())
        NotifyFinished(entry.stage);
    RequestSave();
}

void Progress::SendStatisticTag(std::string tag)
{
    if (tag.empty())
        return;
    Handlers().Notify([&tag](IStageHandler* handler) { handler->OnStatisticTag(tag); });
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
    // The progress was given a bare pointer to this object, so it must be taken back before the
    // object goes.
    if (progress_)
        progress_->RemoveHandler(this);
}

void ProgressListenerAction::OnStageStarted(Stage stage)
{
    if (stage == stage_ && action_)
        action_();
}

} // namespace Velmora::TutorialV3
