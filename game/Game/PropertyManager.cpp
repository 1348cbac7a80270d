/*
 * Caches one level per property category and refreshes a slot when the inventory, the education or
 * the jobs report a change. The constructor registers this object with the three sources and
 * computes the starting levels; later callbacks recompute the affected level and pass it to
 * OnChanged(category, level), which stores it and notifies the property handlers. Get reads the
 * cache, while Has asks the sources directly.
 */
#include "game/Game/PropertyManager.h"

#include "game/Game/EducationQueries.h"

#include <utility>

namespace Velmora::Game
{

PropertyManager::PropertyManager(std::shared_ptr<IInventory> inventory, std::shared_ptr<IEducation> education,
                                 std::shared_ptr<IJob> jobs)
    : inventory_(std::move(inventory)), education_(std::move(education)), jobs_(std::move(jobs)),
      inventoryRegistration_(inventory_, static_cast<IInventoryHandler*>(this)),
      educationRegistration_(education_, static_cast<IEducationHandler*>(this)),
      jobRegistration_(jobs_, static_cast<IJobHandler*>(this))
{
    // Entry gives category no initial value, so every slot is labelled here before single levels
    // are filled in.
    for (int i = 0; i < kPropertyCategoryCount; ++i)
        levels_[static_cast<std::size_t>(i)] = Entry{static_cast<PropertyCategory>(i), Level{}};
    if (jobs_)
        levels_[static_cast<std::size_t>(PropertyCategory::Job)].level = GetJobLevel(*jobs_);
    levels_[static_cast<std::size_t>(PropertyCategory::Education)].level = EducationLevel();
    for (int category = 0; category < kInventoryCategoryCount; ++category)
    {
        // Inventory categories use the same numbers as their property slots: category 2 fills
        // levels_[2]. OnChanged relies on the same cast, so both enums must stay aligned.
        levels_[static_cast<std::size_t>(category)].level = Level{
            inventory_ ? GetInventoryLevel(*inventory_, static_cast<InventoryCategory>(category)) : 0, 0};
    }
}

Level PropertyManager::EducationLevel() const
{
    return Level{education_ ? GetEducationLevel(*education_) : 0, 0};
}

Level PropertyManager::Get(PropertyCategory category) const
{
    if (!IsValidPropertyCategory(category))
        return Level{};
    return levels_[static_cast<std::size_t>(category)].level;
}

void PropertyManager::OnChanged(PropertyCategory category, Level level)
{
    if (!IsValidPropertyCategory(category))
        return;
    levels_[static_cast<std::size_t>(category)].level = level;
    // Notify after storing, so a handler that calls Get sees the new level.
    handlers_.Notify([this, category](IPropertyHandler* handler) { handler->OnChanged(*this, category); });
}

bool PropertyManager::Has(std::string_view id) const
{
    if (inventory_ && IsInventoryIdOwned(*inventory_, id))
        return true;
    if (education_ && IsEducationCompleted(*education_, id))
        return true;
    return jobs_ && HasJob(*jobs_, id);
}

void PropertyManager::Reset()
{
    // levels_ is not written here; it follows through the callbacks the sources make.
    if (inventory_)
        inventory_->Clear();
    if (education_)
        education_->RemoveUnfinished();
    if (jobs_)
        jobs_->RemoveAll();
}

void PropertyManager::OnChanged(const IInventory&, InventoryCategory category)
{
    if (!IsValidInventoryCategory(category) || !inventory_)
        return;
    OnChanged(static_cast<PropertyCategory>(category), Level{GetInventoryLevel(*inventory_, category), 0});
}

void PropertyManager::OnRemoved(IEducation&, const EducationItem&)
{
    OnChanged(PropertyCategory::Education, EducationLevel());
}

void PropertyManager::OnCompleted(IEducation&, const EducationItem&)
{
    OnChanged(PropertyCategory::Education, EducationLevel());
}

void PropertyManager::OnChanged(IJob&)
{
    OnChanged(PropertyCategory::Job, jobs_ ? GetJobLevel(*jobs_) : Level{});
}

} // namespace Velmora::Game
