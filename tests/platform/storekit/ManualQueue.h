#pragma once

#include <functional>
#include <map>
#include <utility>

#include "platform/storekit/PaymentQueue.h"

namespace platform::storekit::testing
{

// A main queue driven by the test's own clock.
class ManualQueue final : public MainQueue
{
public:
    void Post(double delay, std::function<void()> task) override
    {
        tasks_.emplace(now_ + delay, std::move(task));
    }
    // Runs every task due within the next seconds, in time order, tasks posted meanwhile included.
    void Advance(double seconds)
    {
        const double end = now_ + seconds;
        while (!tasks_.empty() && tasks_.begin()->first <= end)
        {
            auto node = tasks_.extract(tasks_.begin());
            now_ = node.key();
            node.mapped()();
        }
        now_ = end;
    }
    std::size_t Pending() const { return tasks_.size(); }

private:
    double now_ = 0.0;
    std::multimap<double, std::function<void()>> tasks_;
};

} // namespace platform::storekit::testing
