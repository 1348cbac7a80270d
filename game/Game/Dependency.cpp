/*
 * Compares required levels and a required business with what the player has, as told by a
 * resolver. IsFulfilled and GetMissing share the same level test, so they agree on every category.
 * The business is checked by IsFulfilled alone and has no bit in the mask.
 */
#include "game/Game/Dependency.h"

#include "game/Game/EducationQueries.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/IInventory.h"

#include <utility>

namespace Velmora::Game
{

Dependency::Resolver::Resolver(std::shared_ptr<IInventory> inventory, std::shared_ptr<IEducation> education,
                               std::shared_ptr<IBusinessManager> businesses)
    : inventory_(std::move(inventory)), education_(std::move(education)), businesses_(std::move(businesses))
{
}

int Dependency::Resolver::GetLevel(DependencyCategory category) const
{
    const int index = static_cast<int>(category);
    // The category number is reused as the inventory category, so both enums must number these
    // entries alike.
    if (index >= 0 && index < kInventoryCategoryCount)
        return inventory_ ? GetInventoryLevel(*inventory_, static_cast<InventoryCategory>(index)) : 0;
    if (category == DependencyCategory::Education)
        return education_ ? GetEducationLevel(*education_) : 0;
    return 0;
}

bool Dependency::Resolver::IsBusinessFulfilled(const std::string& id) const
{
    if (businesses_ == nullptr)
        return true;
    const Business* found = businesses_->Find(id);
    return found == nullptr || found->isBought;
}

Dependency::Dependency()
{
    for (int i = 0; i < kDependencyCategoryCount; ++i)
        levels[static_cast<std::size_t>(i)] = Requirement{static_cast<DependencyCategory>(i), 0};
}

bool Dependency::IsMissing(const Requirement& requirement) const
{
    // Without a resolver the player counts as having nothing, so a non-zero level is missing.
    if (resolver == nullptr)
        return requirement.level != 0;
    return resolver->GetLevel(requirement.category) < requirement.level;
}

bool Dependency::IsFulfilled() const
{
    for (const Requirement& requirement : levels)
    {
        if (IsMissing(requirement))
            return false;
    }
    return IsBusinessFulfilled(business);
}

unsigned long long Dependency::GetMissing() const
{
    unsigned long long mask = 0;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        // The bit follows the slot, not the category stored in it, so the slots must keep the
        // constructor's order. With only education (slot 5) missing the mask is 32.
        if (IsMissing(levels[i]))
            mask |= 1ull << i;
    }
    return mask;
}

bool Dependency::IsBusinessFulfilled(const std::string& id) const
{
    return resolver == nullptr || resolver->IsBusinessFulfilled(id);
}

} // namespace Velmora::Game
