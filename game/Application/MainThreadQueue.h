#pragma once

// Functions handed to the main thread from other threads: any thread posts, the main thread runs what
// was posted, in posting order, each time it drains the queue (once a frame, from the application's
// root). Posting never touches the engine, so a worker thread may post while the engine starts or stops.
// A function posted while a drain runs waits for the next drain.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Velmora
{

class MainThreadQueue
{
public:
    // The poster form the platform's tasks take; holds the queue weakly, so a function posted after the
    // queue is gone is dropped.
    static std::function<void(std::function<void()>)> Poster(const std::shared_ptr<MainThreadQueue>& queue);

    // Any thread.
    void Post(std::function<void()> function);
    // Main thread: runs what was posted before the call; the number run.
    std::size_t Drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

} // namespace Velmora
