/*
 * Settles the month's expenses against the balance in a single charge. NextMonth adds up a local
 * copy of the items and, if the coins fall short, sorts the copy by GetRank and removes items from
 * its end, both there and in Expenses. Whatever total is left is then charged.
 */
#include "game/Game/PaymentComponent.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Velmora::Game
{

int PaymentComponent::GetRank(DependencyCategory category)
{
    struct Rank
    {
        DependencyCategory category;
        int rank;
    };
    // Indexed by the numeric value of the category, so the rows must stay in the order of the
    // enumerators; the category column is not consulted by the lookup.
    static const std::array<Rank, kDependencyCategoryCount> kRanks{{
        {DependencyCategory::Marital, 1},
        {DependencyCategory::Transport, 4},
        {DependencyCategory::Food, 3},
        {DependencyCategory::Accommodation, 2},
        {DependencyCategory::Clothes, 3},
        {DependencyCategory::Education, 5},
        {DependencyCategory::TowerItem, 0},
    }};
    const int index = static_cast<int>(category);
    // An unknown category gets rank 0 and is thus among the last to be given up.
    if (index < 0 || index >= kDependencyCategoryCount)
        return 0;
    return kRanks[static_cast<std::size_t>(index)].rank;
}

PaymentComponent::PaymentComponent(std::shared_ptr<Expenses> expenses, std::shared_ptr<IBalance> balance)
    : expenses_(std::move(expenses)), balance_(std::move(balance))
{
}

void PaymentComponent::NextMonth()
{
    if (expenses_ == nullptr || balance_ == nullptr)
        return;
    std::vector<ExpensesItem> items = expenses_->GetItems();
    Coins total{0};
    for (const ExpensesItem& item : items)
        total += item.price;
    if (balance_->GetCoins() < total)
    {
        // Ascending order puts the next item to give up at the back: the highest rank and, within
        // a rank, the highest price.
        std::sort(items.begin(), items.end(),
                  [](const ExpensesItem& left, const ExpensesItem& right)
                  {
                      const int leftRank = GetRank(left.category);
                      const int rightRank = GetRank(right.category);
                      if (leftRank != rightRank)
                          return leftRank < rightRank;
                      return left.price < right.price;
                  });
        // With 100 coins and accommodation 30, food 60 and transport 50, the total is 140.
        // Transport goes first, leaving 90, which is covered, so food stays. If everything is
        // removed, the total is 0 and nothing is charged.
        while (!items.empty() && balance_->GetCoins() < total)
        {
            const ExpensesItem item = std::move(items.back());
            items.pop_back();
            expenses_->Remove(item);
            total -= item.price;
        }
    }
    // Nothing negative is ever charged as a gain.
    if (RawCoins(total) > 0)
        balance_->Add(-total, true, false);
}

} // namespace Velmora::Game
