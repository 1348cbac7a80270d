#pragma once

#include <functional>
#include <memory>

namespace Velmora
{
// Asks the game's time server (the information dictionary's "RemoteTimerURL") for the current time. The
// answer, in seconds since the epoch or -1 on failure, reaches the callback stored last, on the main
// thread; an answer that arrives after the task is gone does nothing.
class RemoteTimerTask
{
public:
    using Callback = std::function<void(double seconds)>;
    // Hands a function to the main thread; called from the transfer's worker thread.
    using MainQueue = std::function<void(std::function<void()> function)>;

    explicit RemoteTimerTask(MainQueue mainQueue);
    virtual ~RemoteTimerTask() = default;
    RemoteTimerTask(const RemoteTimerTask&) = delete;
    RemoteTimerTask& operator=(const RemoteTimerTask&) = delete;

    // Stores the callback in place of the earlier one and starts one request. Main thread.
    virtual void Load(Callback callback);

private:
    MainQueue mainQueue_;
    // Shared with the answers under way, which hold it weakly.
    std::shared_ptr<Callback> callback_ = std::make_shared<Callback>();
};
} // namespace Velmora
