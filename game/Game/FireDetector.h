#pragma once

#include "base/HandlerList.h"
#include "framework/Utils/EnumSet.h"
#include "game/Game/IJob.h"
#include "game/Game/Loop.h"
#include "game/Game/PropertyManager.h"
#include "game/Quantities/InventoryCategory.h"

#include <memory>

namespace Velmora::Game
{

using InventoryCategorySet = QethGames::Utils::EnumSet<InventoryCategory, kInventoryCategoryCount>;

// Told after the character was fired, with the inventory categories whose level was missing.
class IFireHandler
{
public:
    virtual ~IFireHandler() = default;
    virtual void OnFired(InventoryCategorySet missing) = 0;
};

// Fires the character when the held jobs' requirements stay unmet for `limit` month-ends in a row.
class FireDetector : public ILoopComponent
{
public:
    // A count outside 0 to the limit (a damaged save) is held within it.
    FireDetector(int limit, int count, std::shared_ptr<PropertyManager> property, std::shared_ptr<IJob> jobs);

    void NextMonth() override;
    // The inventory categories the held jobs miss now.
    InventoryCategorySet GetMissingCategories() const;
    int GetCount() const { return count_; }
    int GetLimit() const { return limit_; }

    void AddHandler(IFireHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IFireHandler* handler) { handlers_.Remove(handler); }

private:
    HandlerList<IFireHandler> handlers_;
    int limit_ = 0;
    int count_ = 0;
    std::shared_ptr<PropertyManager> property_;
    std::shared_ptr<IJob> jobs_;
};

} // namespace Velmora::Game
