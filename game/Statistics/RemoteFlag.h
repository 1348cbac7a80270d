#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Velmora::Statistics
{

// A switch of the run set once by a launch request's answer: off until then. The answer is handed to the
// main queue before it is stored, and an answer that outlives the flag is dropped; copies share the
// switch. Main thread only.
class RemoteFlag
{
public:
    using MainQueue = std::function<void(std::function<void()> function)>;

    bool IsOn() const { return *on_; }

    // The handler to give the request (any thread); without a queue the answer is lost.
    std::function<void(bool)> Answer(MainQueue mainQueue) const
    {
        return [mainQueue = std::move(mainQueue), flag = std::weak_ptr<bool>(on_)](bool on)
        {
            if (!mainQueue)
                return;
            mainQueue(
                [flag, on]
                {
                    if (const auto stored = flag.lock())
                        *stored = on;
                });
        };
    }

private:
    std::shared_ptr<bool> on_ = std::make_shared<bool>(false);
};

} // namespace Velmora::Statistics
