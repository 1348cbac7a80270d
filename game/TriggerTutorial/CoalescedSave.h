#pragma once

#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"

#include <functional>
#include <memory>

namespace Velmora::TriggerTutorial
{

// Turns every save request of one frame into one save, on the scheduler's next turn. Without a
// scheduler each request saves at once. A request still pending when the object goes is dropped: the
// saver's own writes (its interval, the pause, the way out) carry the record from there.
class CoalescedSave
{
public:
    CoalescedSave(std::shared_ptr<QethGames::System::IScheduler> scheduler, std::function<void()> save);
    CoalescedSave(const CoalescedSave&) = delete;
    CoalescedSave& operator=(const CoalescedSave&) = delete;

    void Request();
    bool IsPending() const { return timer_ && timer_->IsScheduled(); }
    // Requests made, and saves they led to.
    long long GetRequestCount() const { return requests_; }
    long long GetSaveCount() const { return saves_; }

private:
    void Save();

    std::shared_ptr<QethGames::System::IScheduler> scheduler_;
    std::function<void()> save_;
    std::unique_ptr<QethGames::System::ITimer> timer_;
    long long requests_ = 0;
    long long saves_ = 0;
};

} // namespace Velmora::TriggerTutorial
