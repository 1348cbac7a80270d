#pragma once

#include "platform/usernotifications/UserNotifications.h"

#include <functional>
#include <vector>

namespace platform::usernotifications::testing
{

// Holds the centre's replies until the test runs them.
class HeldQueue : public MainQueue
{
public:
    void Post(std::function<void()> task) override { tasks.push_back(std::move(task)); }
    void RunAll()
    {
        std::vector<std::function<void()>> ready;
        ready.swap(tasks);
        for (const auto& task : ready)
            task();
    }

    std::vector<std::function<void()>> tasks;
};

} // namespace platform::usernotifications::testing
