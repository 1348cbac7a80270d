/*
 * Keeps posted tasks with their due times and runs them, earliest first, when a test calls
 * Advance. During a task, now is its due time, so a follow-up it posts is timed from there and
 * still runs in the same call if it falls due.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/ads/AppLovinHelper.h"

namespace platform::ads::Testing
{

// The main-thread queue on a clock the test moves.
class MainQueue
{
public:
    MainThreadPoster Poster()
    {
        return [this](float delay, std::function<void()> task) {
            tasks.push_back({now + delay, std::move(task)});
        };
    }
    void Advance(double seconds)
    {
        const double until = now + seconds;
        for (;;)
        {
            auto next = std::min_element(tasks.begin(), tasks.end(),
                                         [](const Task& a, const Task& b) { return a.due < b.due; });
            if (next == tasks.end() || next->due > until)
                break;
            now = std::max(now, next->due);
            // Taken out and erased before it runs: a task may post another, and the growing vector
            // would invalidate next.
            std::function<void()> task = std::move(next->run);
            tasks.erase(next);
            task();
        }
        now = until;
    }
    struct Task
    {
        double due;
        std::function<void()> run;
    };
    std::vector<Task> tasks;
    double now = 0.0;
};

} // namespace platform::ads::Testing
