#include "game/Store/Store.h"

#include <algorithm>
#include <utility>

namespace Velmora::Store
{

void Queue::Add(Transaction transaction)
{
    Remove(transaction.product);
    transactions_.push_back(std::move(transaction));
}

void Queue::Remove(std::string_view product)
{
    std::erase_if(transactions_, [&](const Transaction& queued) { return queued.product == product; });
}

std::optional<Transaction> Queue::Find(std::string_view product) const
{
    const auto found = std::find_if(transactions_.begin(), transactions_.end(),
                                    [&](const Transaction& queued) { return queued.product == product; });
    if (found == transactions_.end())
        return std::nullopt;
    return *found;
}

} // namespace Velmora::Store
