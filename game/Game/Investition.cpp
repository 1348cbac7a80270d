/*
 * Holds the owned investments in a vector that only grows, and sums their income on demand. Set
 * appends and then notifies, so a handler that reads the list finds the new item in it.
 */
#include "game/Game/Investition.h"

#include <algorithm>
#include <utility>

namespace Velmora::Game
{

namespace
{

const InvestitionItem kNoInvestition{};

} // namespace

Investition::Investition(std::vector<InvestitionItem> items) : items_(std::move(items)) {}

int Investition::GetCount() const
{
    return SaturateToInt32(static_cast<long long>(items_.size()));
}

const InvestitionItem& Investition::Get(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return kNoInvestition;
    return items_[static_cast<std::size_t>(index)];
}

// With duplicates the first one made is found. The pointer leads into the vector, so a later Set
// may invalidate it by reallocating.
const InvestitionItem* Investition::Find(std::string_view id) const
{
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [id](const InvestitionItem& item) { return item.id == id; });
    return found == items_.end() ? nullptr : &*found;
}

void Investition::Set(const InvestitionItem& item)
{
    items_.push_back(item);
    const InvestitionItem added = item;
    handlers_.Notify([&added](IInvestitionHandler* handler) { handler->OnInvestitionAdded(added); });
}

// Duplicates each count: owning an item with income 50 twice adds 100.
Coins Investition::GetIncome() const
{
    Coins total{0};
    for (const InvestitionItem& item : items_)
        total += item.income;
    return total;
}

} // namespace Velmora::Game
