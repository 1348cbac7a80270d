#pragma once

#include "base/HandlerList.h"

namespace Velmora::Game
{

class IFindings;

// Told after Add.
class IFindingsHandler
{
public:
    virtual ~IFindingsHandler() = default;
    virtual void OnChanged(const IFindings& findings) = 0;
};

// A counter of finds.
class IFindings
{
public:
    virtual ~IFindings() = default;
    virtual int Get() const = 0;
    virtual void Set(int count) = 0;
    virtual void Add(int) {}
    virtual void AddHandler(IFindingsHandler*) {}
    virtual void RemoveHandler(IFindingsHandler*) {}
};

class Findings : public IFindings
{
public:
    explicit Findings(int count = 0) : count_(count) {}

    int Get() const override { return count_; }
    // Sets the count without telling anybody.
    void Set(int count) override { count_ = count; }
    // Adds (saturating at the 32-bit bounds) and tells every handler, whatever the amount.
    void Add(int count) override;
    void AddHandler(IFindingsHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(IFindingsHandler* handler) override { handlers_.Remove(handler); }

private:
    HandlerList<IFindingsHandler> handlers_;
    int count_ = 0;
};

} // namespace Velmora::Game
