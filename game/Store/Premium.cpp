/*
 * Keeps premium status by name and tells handlers when it changes. NonConsumablePremium holds a
 * plain set, SubscriptionPremium holds end times and uses one timer for the nearest of them, and
 * CombinedPremium listens to two sources and passes on only changes that alter the joined result.
 * State is updated before handlers are called, so a handler that asks back sees the new status.
 */
#include "game/Store/Premium.h"

#include <cmath>

#include "framework/System/IScheduler.h"
#include "framework/System/Time.h"

namespace Velmora::Store
{

void NonConsumablePremium::Add(std::string_view name)
{
    if (!names_.emplace(name).second)
        return;
    handlers_.Notify([&](IPremiumHandler* handler) { handler->OnStatusChanged(*this, name); });
}

SubscriptionPremium::SubscriptionPremium(std::shared_ptr<QethGames::System::IScheduler> scheduler,
                                         std::shared_ptr<QethGames::System::ITime> time,
                                         const std::vector<std::pair<std::string, double>>& ends)
    : time_(std::move(time)), scheduler_(std::move(scheduler))
{
    // A NaN end is dropped because every comparison with it is false. For a name listed twice the
    // first end stays.
    for (const auto& [name, end] : ends)
        if (!std::isnan(end))
            ends_.emplace(name, end);
    // Ends already past at this moment count as announced, so handlers do not hear of them later.
    checked_ = Now();
    ScheduleExpiry();
}

// Defined here because destroying the timer needs its complete type, which the header only
// declares.
SubscriptionPremium::~SubscriptionPremium() = default;

double SubscriptionPremium::Now() const
{
    return time_ != nullptr ? time_->Now() : 0.0;
}

bool SubscriptionPremium::IsActive(std::string_view name) const
{
    const auto found = ends_.find(name);
    // The end itself is no longer active, which matches the inclusive test in OnExpiry.
    return found != ends_.end() && found->second > Now();
}

double SubscriptionPremium::GetEnd(std::string_view name) const
{
    const auto found = ends_.find(name);
    return found != ends_.end() ? found->second : 0.0;
}

std::vector<std::pair<std::string, double>> SubscriptionPremium::GetEnds() const
{
    std::vector<std::pair<std::string, double>> ends;
    for (const auto& [name, end] : ends_)
        ends.emplace_back(name, std::isinf(end) ? ForEver : end);
    return ends;
}

void SubscriptionPremium::Add(std::string_view name, double hours)
{
    // Written as a negation so that NaN is turned away as well.
    if (!(hours > 0.0))
        return;
    const bool wasActive = IsActive(name);
    const double now = Now();
    auto found = ends_.find(name);
    // With now at 1000 and 2 hours added, an end of 4600 becomes 11800, while an end of 400,
    // already past, becomes 8200.
    const double from = found != ends_.end() ? std::max(now, found->second) : now;
    const double end =
        hours >= ForEver ? std::numeric_limits<double>::infinity() : std::fma(hours, 3600.0, from);
    if (found != ends_.end())
        found->second = end;
    else
        ends_.emplace(std::string(name), end);
    ScheduleExpiry();
    if (!wasActive)
        handlers_.Notify([&](IPremiumHandler* handler) { handler->OnStatusChanged(*this, name); });
}

void SubscriptionPremium::ScheduleExpiry()
{
    expiry_.reset();
    if (scheduler_ == nullptr)
        return;
    const double now = Now();
    double next = std::numeric_limits<double>::infinity();
    // Endless ends need no timer, whether held as infinity or as ForEver read back from a saved
    // record.
    for (const auto& [name, end] : ends_)
        if (end > now && end < next && end < ForEver)
            next = end;
    if (std::isinf(next))
        return;
    // A timer waits a day at most; for a later end it fires, finds nothing ended and schedules the
    // next. The added 0.01 s outweighs the rounding to float, so the timer does not aim short of
    // the end.
    const double delay = std::min(next - now, 86400.0);
    expiry_ = scheduler_->Once(static_cast<float>(delay) + 0.01f, [this](float) { OnExpiry(); });
}

void SubscriptionPremium::OnExpiry()
{
    const double now = Now();
    std::vector<std::string> ended;
    // Takes ends after checked_ up to and including now. With checked_ at 1000 and now at 4601, an
    // end of 4600 is announced and one of 900 is not. Names are copied first, so a handler may
    // call Add without disturbing this loop.
    for (const auto& [name, end] : ends_)
        if (end <= now && end > checked_)
            ended.push_back(name);
    checked_ = now;
    ScheduleExpiry();
    for (const std::string& name : ended)
        handlers_.Notify([&](IPremiumHandler* handler) { handler->OnStatusChanged(*this, name); });
}

CombinedPremium::CombinedPremium(std::shared_ptr<IPremium> first, std::shared_ptr<IPremium> second)
    : first_(std::move(first)), second_(std::move(second))
{
    if (first_ != nullptr)
        first_->AddHandler(this);
    if (second_ != nullptr)
        second_->AddHandler(this);
}

CombinedPremium::~CombinedPremium()
{
    if (first_ != nullptr)
        first_->RemoveHandler(this);
    if (second_ != nullptr)
        second_->RemoveHandler(this);
}

bool CombinedPremium::IsActive(std::string_view name) const
{
    return (first_ != nullptr && first_->IsActive(name)) || (second_ != nullptr && second_->IsActive(name));
}

void CombinedPremium::OnStatusChanged(const IPremium& premium, std::string_view name)
{
    // The sender is recognised by address. If the other source still has the name active, the
    // joined status did not change: a subscription running out on an owned name stays silent.
    const std::shared_ptr<IPremium> other = &premium == first_.get() ? second_ : first_;
    if (other != nullptr && other->IsActive(name))
        return;
    handlers_.Notify([&](IPremiumHandler* handler) { handler->OnStatusChanged(*this, name); });
}

} // namespace Velmora::Store
