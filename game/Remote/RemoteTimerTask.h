#pragma once

#include <functional>

namespace Velmora
{
// Asks the game's time server for the current time. The answer, in seconds since the epoch (0 or less
// on failure), reaches the callback on the main thread.
class RemoteTimerTask
{
public:
    virtual ~RemoteTimerTask() = default;
    virtual void Request(std::function<void(double)> callback) = 0;
};
} // namespace Velmora
