#pragma once

// The idle-pointer service: it tells its idle handlers to show the pointer when the player has been idle
// long enough (OnIdle) and to hide it at the next sign of activity (OnActive). The main screen's pointer
// is one of its handlers. Main thread only.

#include <memory>

#include "game/HandlerList.h"

namespace Velmora::FullVersion
{

class IIdleHandler
{
public:
    virtual void OnIdle() = 0;
    virtual void OnActive() = 0;

protected:
    ~IIdleHandler() = default;
};

class IdlePointerContext
{
public:
    // Handlers are not owned: each removes itself before it dies.
    void AddHandler(IIdleHandler* handler, int priority) { handlers_.Add(handler, priority); }
    void RemoveHandler(IIdleHandler* handler) { handlers_.Remove(handler); }

private:
    HandlerList<IIdleHandler> handlers_;
};

} // namespace Velmora::FullVersion
