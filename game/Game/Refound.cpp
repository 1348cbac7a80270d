/*
 * Computes a refund by looking up an item's price in the settings library, giving 0 for an empty
 * identifier, a null library or an unknown price.
 */
#include "game/Game/Refound.h"

#include "game/Quantities/Coins.h"
#include "game/Settings/Library.h"

namespace Velmora::Game
{

Refound::Refound(std::shared_ptr<const Velmora::Settings::Library> library,
                 std::shared_ptr<IInventory> inventory, bool flag, double factor)
    : library_(std::move(library)), inventory_(std::move(inventory)), flag_(flag), factor_(factor)
{
}

long long Refound::GetRefund(std::string_view id) const
{
    if (id.empty() || library_ == nullptr)
        return 0;
    const auto price = library_->FindPrice(id);
    if (!price)
        return 0;
    // OneTime 1000 at factor 0.5 gives 500.
    return TruncateToInt64(static_cast<double>(price->OneTime) * factor_);
}

} // namespace Velmora::Game
