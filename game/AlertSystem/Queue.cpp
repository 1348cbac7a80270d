/*
 * Keeps waiting alerts sorted by priority, so that filing and removing use a binary search and the
 * next alert to show is taken from the back.
 */
#include "game/AlertSystem/Queue.h"

#include <algorithm>

namespace Velmora::AlertSystem
{

std::vector<std::unique_ptr<Alert>>::iterator Queue::LowerBound(int priority)
{
    return std::lower_bound(alerts_.begin(), alerts_.end(), priority,
                            [](const std::unique_ptr<Alert>& queued, int value)
                            { return queued->GetPriority() < value; });
}

void Queue::Report(std::unique_ptr<Alert> alert)
{
    if (alert == nullptr)
        return;
    // One comparison finds the queued alert of the same kind as long as no two kinds share a
    // priority.
    const auto position = LowerBound(alert->GetPriority());
    if (position != alerts_.end() && (*position)->IsSameKind(*alert))
        *position = std::move(alert);
    else
        alerts_.insert(position, std::move(alert));
    // Told after filing, so a handler can already pop the new alert.
    handlers_.Notify([this](IAlertHandler* handler) { handler->OnAlert(*this); });
}

std::unique_ptr<Alert> Queue::Pop()
{
    if (alerts_.empty())
        return nullptr;
    std::unique_ptr<Alert> alert = std::move(alerts_.back());
    alerts_.pop_back();
    return alert;
}

void Queue::Remove(const Alert& alert)
{
    const auto position = LowerBound(alert.GetPriority());
    if (position != alerts_.end() && (*position)->IsSameKind(alert))
        alerts_.erase(position);
}

} // namespace Velmora::AlertSystem
