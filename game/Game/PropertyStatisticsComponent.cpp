/*
 * Records identifiers into the shared statistics from two directions: callbacks from the jobs and
 * the inventory, and a month-end sweep. The outer component only builds Impl and forwards
 * NextMonth to it; Impl does the registering, reading and inserting. Nothing is taken out again,
 * and because the statistics hold a set, the same identifier may arrive by both routes without
 * harm. Without statistics every route returns early.
 */
#include "game/Game/PropertyStatisticsComponent.h"

#include <utility>

namespace Velmora::Game
{

PropertyStatisticsComponent::PropertyStatisticsComponent(std::shared_ptr<PropertyStatistics> statistics,
                                                         std::shared_ptr<IInventory> inventory,
                                                         InventoryCategory watched,
                                                         std::shared_ptr<IEducation> education,
                                                         std::shared_ptr<IJob> jobs)
    : impl_(std::make_unique<Impl>(std::move(statistics), std::move(inventory), watched, std::move(education),
                                   std::move(jobs)))
{
}

PropertyStatisticsComponent::~PropertyStatisticsComponent() = default;

void PropertyStatisticsComponent::NextMonth()
{
    impl_->NextMonth();
}

// jobs is not kept as a member; it is moved straight into its registration, and later reads use
// the reference passed to OnChanged.
PropertyStatisticsComponent::Impl::Impl(std::shared_ptr<PropertyStatistics> statistics,
                                        std::shared_ptr<IInventory> inventory, InventoryCategory watched,
                                        std::shared_ptr<IEducation> education, std::shared_ptr<IJob> jobs)
    : statistics_(std::move(statistics)), watched_(watched), inventory_(std::move(inventory)),
      education_(std::move(education)), jobRegistration_(std::move(jobs), static_cast<IJobHandler*>(this)),
      inventoryRegistration_(inventory_, static_cast<IInventoryHandler*>(this))
{
}

PropertyStatisticsComponent::Impl::~Impl()
{
    // Leave the inventory first, then the jobs.
    inventoryRegistration_.Release();
    jobRegistration_.Release();
}

void PropertyStatisticsComponent::Impl::OnChanged(const IInventory& inventory, InventoryCategory category)
{
    if (category != watched_ || statistics_ == nullptr)
        return;
    // When Find returns null nothing is inserted, and identifiers recorded earlier stay.
    if (const InventoryItem* item = inventory.Find(category))
        statistics_->Insert(item->id);
}

void PropertyStatisticsComponent::Impl::OnChanged(IJob& jobs)
{
    if (statistics_ == nullptr)
        return;
    for (int i = 0; i < jobs.GetCount(); ++i)
        statistics_->Insert(jobs.Get(i).id);
}

void PropertyStatisticsComponent::Impl::NextMonth()
{
    if (statistics_ == nullptr)
        return;
    if (inventory_)
    {
        for (int i = 0; i < inventory_->GetCount(); ++i)
            statistics_->Insert(inventory_->Get(i).id);
    }
    if (education_)
    {
        // Every listed education counts, without a check that it is completed.
        for (int i = 0; i < education_->GetCount(); ++i)
            statistics_->Insert(education_->Get(i).id);
    }
}

} // namespace Velmora::Game
