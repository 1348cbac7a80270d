#pragma once

// The slot screen's spin lock: raised while the reels run, so a second spin and the bet buttons wait.
// Observers hear each change of state once. Main thread only.

#include "base/HandlerList.h"

namespace Velmora::OLSlots
{

class Blocker;

class IBlockHandler
{
public:
    virtual ~IBlockHandler() = default;
    virtual void OnBlockChanged(const Blocker& blocker) = 0;
};

class Blocker
{
public:
    void Activate(bool active)
    {
        if (active == active_)
            return;
        active_ = active;
        handlers_.Notify([this](IBlockHandler* handler) { handler->OnBlockChanged(*this); });
    }
    bool IsActive() const { return active_; }

    void AddHandler(IBlockHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IBlockHandler* handler) { handlers_.Remove(handler); }

private:
    HandlerList<IBlockHandler> handlers_;
    bool active_ = false;
};

} // namespace Velmora::OLSlots
