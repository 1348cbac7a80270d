/*
 * Keeps the record of what the character has had up to date, as a loop component whose nested Impl
 * also listens to the inventory and the jobs. Jobs and the watched category are caught at the
 * moment they change. Other items are seen only at month's end, so one bought and given up within
 * the same month is not recorded.
 */
#pragma once

#include "base/HandlerRegistration.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/Loop.h"
#include "game/Game/PropertyStatistics.h"

#include <memory>

namespace Velmora::Game
{

// Fills the statistics: every job at each change of the jobs, the watched category's item at
// once, and the owned items and educations at every month's end.
class PropertyStatisticsComponent : public ILoopComponent
{
public:
    PropertyStatisticsComponent(std::shared_ptr<PropertyStatistics> statistics,
                                std::shared_ptr<IInventory> inventory, InventoryCategory watched,
                                std::shared_ptr<IEducation> education, std::shared_ptr<IJob> jobs);
    ~PropertyStatisticsComponent() override;

    void NextMonth() override;

    class Impl : public IInventoryHandler, public IJobHandler
    {
    public:
        Impl(std::shared_ptr<PropertyStatistics> statistics, std::shared_ptr<IInventory> inventory,
             InventoryCategory watched, std::shared_ptr<IEducation> education, std::shared_ptr<IJob> jobs);
        ~Impl() override;

        void OnChanged(const IInventory& inventory, InventoryCategory category) override;
        void OnChanged(IJob& jobs) override;
        void NextMonth();

    private:
        std::shared_ptr<PropertyStatistics> statistics_;
        InventoryCategory watched_;
        std::shared_ptr<IInventory> inventory_;
        std::shared_ptr<IEducation> education_;
        HandlerRegistration<IJob, IJobHandler> jobRegistration_;
        // Must follow inventory_: members are initialised in declaration order and this one is
        // built from inventory_.
        HandlerRegistration<IInventory, IInventoryHandler> inventoryRegistration_;
    };

private:
    // On the heap, so the handler address given to the registrations stays fixed.
    std::unique_ptr<Impl> impl_;
};

} // namespace Velmora::Game
