#include "game/TriggerTutorial/CoalescedSave.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

CoalescedSave::CoalescedSave(std::shared_ptr<QethGames::System::IScheduler> scheduler,
                             std::function<void()> save)
    : scheduler_(std::move(scheduler)), save_(std::move(save)),
      // The scheduler is optional: without one each request saves at once.
      timer_(scheduler_ ? scheduler_->CreateTimer() : nullptr)
{
}

void CoalescedSave::Request()
{
    ++requests_;
    if (!save_)
        return;
    if (!timer_)
    {
        Save();
        return;
    }
    if (timer_->IsScheduled())
        return;
    // One timer for every request: it is free again before its callback runs, so a request made by the
    // save itself waits for the next turn.
    timer_->Defer([this](float) { Save(); });
}

void CoalescedSave::Save()
{
    ++saves_;
    save_();
}

} // namespace Velmora::TriggerTutorial
