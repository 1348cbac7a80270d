/*
 * Collects functions under a mutex and runs them in batches on the thread that drains.
 */
#include "game/Application/MainThreadQueue.h"

#include <utility>

namespace Velmora
{

std::function<void(std::function<void()>)>
MainThreadQueue::Poster(const std::shared_ptr<MainThreadQueue>& queue)
{
    return [weak = std::weak_ptr<MainThreadQueue>(queue)](std::function<void()> function)
    {
        if (std::shared_ptr<MainThreadQueue> locked = weak.lock())
            locked->Post(std::move(function));
    };
}

void MainThreadQueue::Post(std::function<void()> function)
{
    if (!function)
        return;
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(function));
}

std::size_t MainThreadQueue::Drain()
{
    std::vector<std::function<void()>> ready;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Swapping the batch out keeps the lock short and lets a function call Post while it runs;
        // running it under the lock would deadlock there.
        ready.swap(pending_);
    }
    for (std::function<void()>& function : ready)
        function();
    return ready.size();
}

} // namespace Velmora
