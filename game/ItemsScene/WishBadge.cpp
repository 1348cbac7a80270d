/*
 * Keeps a badge in step with the wishes: it registers with their dispatcher, and each announced
 * change makes it evaluate itself again, with IsShown looking for a fulfilled wish of its
 * category's kind.
 */
#include "game/ItemsScene/WishBadge.h"

#include "game/Kiln/Creation.h"
#include "game/WishesSystem/Wishes.h"

#include <new>

namespace Velmora::FullVersion
{

WishBadge* WishBadge::Create(std::shared_ptr<WishesSystem::Context> wishes, ItemCategory category)
{
    return Kiln::Initialized(new (std::nothrow) WishBadge(std::move(wishes), category));
}

// The wishes may be empty until they exist; then the badge never shows.
WishBadge::WishBadge(std::shared_ptr<WishesSystem::Context> wishes, ItemCategory category)
    : wishes_(wishes), category_(static_cast<int>(category)),
      registration_(wishes != nullptr ? wishes->GetDispatcher() : nullptr, this)
{
}

bool WishBadge::init()
{
    // IsShown uses the wishes and their library without a check, so both are required here, along
    // with a category from 0 to just below Garage.
    return wishes_ != nullptr && wishes_->GetLibrary() != nullptr && category_ >= 0 &&
           category_ < static_cast<int>(ItemCategory::Garage);
}

bool WishBadge::IsShown() const
{
    const std::optional<int> kind = WishesSystem::IndexOfCategory(static_cast<PropertyCategory>(category_));
    return kind && wishes_->GetLibrary()->FindFulfilled(*kind) != nullptr;
}

} // namespace Velmora::FullVersion
