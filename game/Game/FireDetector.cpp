/*
 * Counts consecutive month-ends with unmet job requirements and, at the limit, resets the property
 * and reports the missing categories.
 */
#include "game/Game/FireDetector.h"

#include <algorithm>
#include <utility>

#include "game/Game/Crashlytic.h"

namespace Velmora::Game
{

FireDetector::FireDetector(int limit, int count, std::shared_ptr<PropertyManager> property,
                           std::shared_ptr<IJob> jobs)
    : limit_(limit), count_(std::clamp(count, 0, std::max(limit, 0))), property_(std::move(property)),
      jobs_(std::move(jobs))
{
}

InventoryCategorySet FireDetector::GetMissingCategories() const
{
    if (jobs_ == nullptr)
        return {};
    return InventoryCategorySet::FromBits(GetMissingJobRequirements(*jobs_));
}

void FireDetector::NextMonth()
{
    if (jobs_ == nullptr || AreJobRequirementsMet(*jobs_))
    {
        count_ = 0;
        return;
    }
    // With a limit of 3 and a count of 1, one unmet month gives 2 and returns; the next gives 3
    // and fires.
    count_ = count_ < limit_ ? count_ + 1 : limit_;
    if (count_ < limit_)
        return;
    Test::Crashlytic::Instance().Notify();
    // Read before the reset, so handlers get what was missing at the moment of firing.
    const InventoryCategorySet missing = GetMissingCategories();
    if (property_)
        property_->Reset();
    count_ = 0;
    handlers_.Notify([missing](IFireHandler* handler) { handler->OnFired(missing); });
}

} // namespace Velmora::Game
