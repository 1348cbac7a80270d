#pragma once

#include "base/HandlerList.h"
#include "engine/base/Value.h"

namespace Velmora::Storage
{

// The context that feeds a saved record: copies its live values into the record before it is written.
class IStateHandler
{
public:
    virtual ~IStateHandler() = default;
    virtual void SaveState() = 0;
};

// A saved record: writes its keys into a save document. Its state handlers join through a
// Velmora::Utils::HandlerConnection (or AddHandler with a priority) and are asked to push their values
// by WriteState.
class IState
{
public:
    IState() = default;
    IState(const IState&) = delete;
    IState& operator=(const IState&) = delete;
    virtual ~IState() = default;

    virtual void Save(kiln::ValueMap& document) = 0;

    void AddHandler(IStateHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IStateHandler* handler) { handlers_.Remove(handler); }
    HandlerList<IStateHandler>& GetHandlers() { return handlers_; }
    const HandlerList<IStateHandler>& GetHandlers() const { return handlers_; }

private:
    HandlerList<IStateHandler> handlers_;
};

} // namespace Velmora::Storage
