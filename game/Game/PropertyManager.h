#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Quantities/Property.h"

#include <array>
#include <memory>
#include <string_view>

namespace Velmora::Game
{

class PropertyManager;

// Told after the level of a category was recomputed.
class IPropertyHandler
{
public:
    virtual ~IPropertyHandler() = default;
    virtual void OnChanged(const PropertyManager& manager, PropertyCategory category) = 0;
};

// The current level of every property category, kept up with the inventory, the education and the jobs.
class PropertyManager : public IInventoryHandler, public IEducationHandler, public IJobHandler
{
public:
    PropertyManager(std::shared_ptr<IInventory> inventory, std::shared_ptr<IEducation> education,
                    std::shared_ptr<IJob> jobs);

    PropertyManager(const PropertyManager&) = delete;
    PropertyManager& operator=(const PropertyManager&) = delete;

    // {0, 0} for a category outside 0 to 10.
    Level Get(PropertyCategory category) const;
    // Stores the level and tells every handler, even when it did not change; other categories are ignored.
    void OnChanged(PropertyCategory category, Level level);
    // Whether the identifier is an owned item, a completed education or a held job.
    bool Has(std::string_view id) const;
    // Takes away every inventory item, every education in progress and both jobs.
    void Reset();

    void AddHandler(IPropertyHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IPropertyHandler* handler) { handlers_.Remove(handler); }

    void OnChanged(const IInventory& inventory, InventoryCategory category) override;
    void OnRemoved(IEducation& education, const EducationItem& item) override;
    void OnCompleted(IEducation& education, const EducationItem& item) override;
    void OnChanged(IJob& jobs) override;
    using IEducationHandler::OnChanged;

private:
    struct Entry
    {
        PropertyCategory category;
        Level level;
    };

    Level EducationLevel() const;

    HandlerList<IPropertyHandler> handlers_;
    std::array<Entry, kPropertyCategoryCount> levels_;
    std::shared_ptr<IInventory> inventory_;
    std::shared_ptr<IEducation> education_;
    std::shared_ptr<IJob> jobs_;
    HandlerRegistration<IInventory, IInventoryHandler> inventoryRegistration_;
    HandlerRegistration<IEducation, IEducationHandler> educationRegistration_;
    HandlerRegistration<IJob, IJobHandler> jobRegistration_;
};

} // namespace Velmora::Game
