/*
 * Holds transactions in a vector sorted by product name, with at most one record per product.
 * LowerBound supplies the position that lookups, insertions and removals share, so the sort order
 * must hold after each change.
 */
#include "game/Store/Store.h"

#include <algorithm>
#include <utility>

namespace Velmora::Store
{

Queue::Queue(const std::vector<Transaction>& saved)
{
    for (const Transaction& transaction : saved)
    {
        // Works on a copy, so clearing the identifier leaves the caller's record alone. Of two
        // saved records for one product the first is kept, whereas Add replaces.
        auto record = std::make_shared<Transaction>(transaction);
        record->identifier.clear();
        const auto position = LowerBound(record->productName);
        if (position != transactions_.end() && (*position)->productName == record->productName)
            continue;
        transactions_.insert(position, std::move(record));
    }
}

// Gives the first record not less than the name, which may be another product: with A and C held,
// B yields C. Callers therefore compare the name themselves.
std::vector<std::shared_ptr<Transaction>>::const_iterator Queue::LowerBound(std::string_view product) const
{
    return std::lower_bound(transactions_.begin(), transactions_.end(), product,
                            [](const std::shared_ptr<Transaction>& record, std::string_view name)
                            { return record->productName < name; });
}

void Queue::Add(const std::shared_ptr<Transaction>& transaction)
{
    if (transaction == nullptr)
        return;
    // Handlers run before the insertion, so Find inside OnAdded still gives the earlier record or
    // null. The position is searched afterwards because a handler may have changed the queue.
    handlers_.Notify([&](IQueueHandler* handler) { handler->OnAdded(transaction); });
    const auto position = LowerBound(transaction->productName);
    if (position != transactions_.end() && (*position)->productName == transaction->productName)
        transactions_[static_cast<std::size_t>(position - transactions_.begin())] = transaction;
    else
        transactions_.insert(position, transaction);
}

void Queue::Remove(std::string_view product)
{
    const auto position = LowerBound(product);
    if (position == transactions_.end() || (*position)->productName != product)
        return;
    // This copy keeps the record alive through the notification, which comes after the erasure, so
    // handlers no longer find the product.
    const std::shared_ptr<Transaction> removed = *position;
    transactions_.erase(position);
    handlers_.Notify([&](IQueueHandler* handler) { handler->OnRemoved(removed); });
}

std::shared_ptr<Transaction> Queue::Find(std::string_view product) const
{
    const auto position = LowerBound(product);
    if (position == transactions_.end() || (*position)->productName != product)
        return nullptr;
    return *position;
}

} // namespace Velmora::Store
