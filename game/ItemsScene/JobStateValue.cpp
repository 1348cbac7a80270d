/*
 * Works out the state a job's row shows from the held jobs and the job's requirements, anew on
 * each read. The nested class compares one job with the career ladder and passes on the ladder's
 * changes. The outer value listens to it and to the requirements, and turns a notice from either
 * into its own. Without a job state the answer is Unsuitable.
 */
#include "game/ItemsScene/JobStateValue.h"

namespace Velmora::FullVersion
{

using ItemsScene::State;

// The shared job is copied into job_ before it is moved into the registration; the declaration
// order of the members guarantees this.
JobStateValue::JobItemState2::JobItemState2(Game::JobItem item, std::shared_ptr<Game::IJob> job)
    : item_(std::move(item)), job_(job), registration_(std::move(job), static_cast<Game::IJobHandler*>(this))
{
}

bool JobStateValue::JobItemState2::IsNextJob() const
{
    if (job_ == nullptr)
        return false;
    if (const Game::JobItem* next = job_->GetNextJob())
        return next->id == item_.id;
    // With nothing after the current job, only FirstJob can be next: when no job is held, or when
    // the held one is not LastJob.
    if (item_.id != Game::IJob::FirstJob)
        return false;
    const Game::JobItem* current = Game::GetCurrentJob(*job_);
    return current == nullptr || current->id != Game::IJob::LastJob;
}

bool JobStateValue::JobItemState2::IsExperienceMissing() const
{
    return job_ != nullptr && job_->IsExperienceMissing(item_.id);
}

bool JobStateValue::JobItemState2::IsHeld() const
{
    return job_ != nullptr && Game::IsCurrentJob(*job_, item_);
}

bool JobStateValue::JobItemState2::IsAboveCurrentJob() const
{
    return job_ != nullptr && Game::IsNotPassed(*job_, item_);
}

void JobStateValue::JobItemState2::OnChanged(Game::IJob&)
{
    Notify();
}

JobStateValue::JobStateValue(std::unique_ptr<JobItemState2> jobState,
                             QethGames::Utils::Value<bool> requirements)
    : jobState_(std::move(jobState)), requirements_(std::move(requirements)),
      requirementsRegistration_(requirements_.GetDispatcher(),
                                static_cast<QethGames::Utils::IValueHandler*>(this))
{
    if (jobState_ != nullptr)
        jobState_->AddHandler(this);
}

JobStateValue::~JobStateValue()
{
    requirementsRegistration_.Release();
    if (jobState_ != nullptr)
        jobState_->RemoveHandler(this);
}

State JobStateValue::Get() const
{
    if (jobState_ == nullptr)
        return State::Unsuitable;
    // The order of the tests settles overlaps: FirstJob can be next and held at once, and then
    // reads InProgress if experience is missing, otherwise Active, but not Available.
    const bool next = jobState_->IsNextJob();
    if (next && jobState_->IsExperienceMissing())
        return State::InProgress;
    if (jobState_->IsHeld())
        return State::Active;
    if (next)
        return requirements_.Get() ? State::Available : State::Locked;
    return jobState_->IsAboveCurrentJob() ? State::Unsuitable : State::Locked;
}

} // namespace Velmora::FullVersion
