#pragma once

#include "base/HandlerList.h"
#include "game/AlertSystem/Alert.h"

#include <memory>
#include <vector>

namespace Velmora::AlertSystem
{

class Queue;

class IAlertHandler
{
public:
    virtual ~IAlertHandler() = default;
    // Called after every report, a replacement included.
    virtual void OnAlert(Queue& queue) = 0;
};

// The alerts not shown yet, at most one of each kind, ordered by priority. Main thread only; not saved.
class Queue
{
public:
    Queue() = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Files the alert (replacing a queued one of its kind) and tells every handler. A null alert is
    // ignored.
    void Report(std::unique_ptr<Alert> alert);
    // The queued alert of highest priority, handed to the caller; null when empty.
    std::unique_ptr<Alert> Pop();
    // Drops the queued alert of the same kind as the one given, if any; nobody is told.
    void Remove(const Alert& alert);
    bool IsEmpty() const { return alerts_.empty(); }
    std::size_t GetSize() const { return alerts_.size(); }

    void AddHandler(IAlertHandler* handler, int priority) { handlers_.Add(handler, priority); }
    void RemoveHandler(IAlertHandler* handler) { handlers_.Remove(handler); }

private:
    std::vector<std::unique_ptr<Alert>>::iterator LowerBound(int priority);

    HandlerList<IAlertHandler> handlers_;
    // Ascending by priority; the last is shown next.
    std::vector<std::unique_ptr<Alert>> alerts_;
};

} // namespace Velmora::AlertSystem
