/*
 * Repeats a callback at a fixed interval by comparing a time source with a stored due time. The
 * constructor, a resume and each wake-up run Check, which moves the due time on, calls back and
 * arms a one-shot wake-up for the next one. Pausing stops only the wake-up; the due time stays, so
 * the next Check can count what was missed.
 */
#include "game/Utils/Timer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Velmora::Utils
{
namespace
{

// The shortest wake-up: a delay that rounds to 0 would call back at once and recurse.
constexpr float kMinimumDelay = 0.001f;

} // namespace

Timer::Timer(std::shared_ptr<QethGames::System::IApplication> application,
             QethGames::System::IScheduler& scheduler, std::shared_ptr<QethGames::System::ITime> time,
             Callback callback, double firstDueTime, double interval)
    : time_(std::move(time)), dueTime_(firstDueTime), interval_(interval), callback_(std::move(callback))
{
    if (!(interval_ > 0.0) || !std::isfinite(interval_))
        throw std::invalid_argument("Timer: the interval must be a positive number of seconds");
    if (time_ == nullptr)
        throw std::invalid_argument("Timer: no time source");
    if (!std::isfinite(dueTime_))
        dueTime_ = time_->Now();
    subscription_ = QethGames::System::ApplicationSubscription(std::move(application), this);
    wakeUp_ = scheduler.CreateTimer();
    // Check arms the wake-up, so it comes last; a first due time already reached fires the
    // callback from inside the constructor.
    Check();
}

void Timer::Check()
{
    const double now = time_->Now();
    if (!std::isfinite(now))
        return;
    if (dueTime_ <= now)
    {
        // Whole intervals past the due time; the count saturates, the due time stays exact.
        const double missed = std::floor((now - dueTime_) / interval_);
        // With a due time of 100, an interval of 10 and now at 125, missed is 2 and the next due
        // time 130. It moves before the callback runs, so a nested Check does not fire for the
        // same interval again.
        dueTime_ += interval_ * (missed + 1.0);
        // A tiny interval can vanish in rounding beside a large due time; the next due time must
        // still end up later than now.
        if (!(dueTime_ > now))
            dueTime_ =
                std::max(now + interval_, std::nextafter(now, std::numeric_limits<double>::infinity()));
        const int count = missed >= static_cast<double>(std::numeric_limits<int>::max())
                              ? std::numeric_limits<int>::max()
                              : static_cast<int>(missed);
        if (callback_)
        {
            // The callback may destroy this timer.
            const std::weak_ptr<const bool> alive = alive_;
            callback_(count);
            if (alive.expired())
                return;
        }
    }
    // The callback may have run Check itself and armed the wake-up already.
    if (wakeUp_ == nullptr || wakeUp_->IsScheduled())
        return;
    const double delay = dueTime_ - now;
    const float seconds = static_cast<float>(std::clamp(
        delay, static_cast<double>(kMinimumDelay), static_cast<double>(std::numeric_limits<float>::max())));
    wakeUp_->Once(std::isnan(delay) ? kMinimumDelay : seconds, [this](float) { Check(); });
}

void Timer::OnPauseApplication()
{
    if (wakeUp_ != nullptr)
        wakeUp_->Stop();
}

} // namespace Velmora::Utils
