/*
 * Lets a test switch named premium statuses and have the code under test react as it would to a
 * real change. ScriptedStore hands out one shared ScriptedPremium; code registers its handlers
 * there, and the test calls Set on the same object.
 */
#pragma once

// A premium status the test switches, telling its handlers of each change, and a store context over it.

#include "base/HandlerList.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/IPremium.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Velmora::Testing
{

class ScriptedPremium : public Store::IPremium
{
public:
    bool IsActive(std::string_view name) const override { return active.count(std::string(name)) != 0; }
    void AddHandler(Store::IPremiumHandler* handler) override { handlers.Add(handler, 0); }
    void RemoveHandler(Store::IPremiumHandler* handler) override { handlers.Remove(handler); }

    // The set is changed before the handlers are told, so a handler that asks IsActive sees the
    // new value. They are told even when nothing changed: switching on an active name notifies
    // again.
    void Set(const std::string& name, bool on)
    {
        if (on)
            active.insert(name);
        else
            active.erase(name);
        handlers.Notify([this, &name](Store::IPremiumHandler* handler)
                        { handler->OnStatusChanged(*this, name); });
    }

    std::set<std::string> active;
    HandlerList<Store::IPremiumHandler> handlers;
};

class ScriptedStore : public FullVersion::StoreContext
{
public:
    // Returns the same object on each call, so handlers added through the store hear what the test
    // sets on premium.
    std::shared_ptr<Store::IPremium> GetPremium() const override { return premium; }
    std::shared_ptr<ScriptedPremium> premium = std::make_shared<ScriptedPremium>();
};

} // namespace Velmora::Testing
