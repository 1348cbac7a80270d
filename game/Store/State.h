#pragma once

// The store's record in the save document ("Store"): owned non-consumable names, subscription end
// times, pending purchases and the platform transactions already granted. A bad entry is skipped on
// reading; the rest of the record stays.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "game/Storage/State.h"
#include "game/Store/Store.h"

namespace Velmora::Store
{

// Platform transaction identifiers, the most recent ones kept, the oldest forgotten past the bound.
// An empty identifier is never kept.
class TransactionIds
{
public:
    static constexpr std::size_t Bound = 512;

    bool Contains(const std::string& identifier) const;
    void Add(const std::string& identifier);
    const std::vector<std::string>& Get() const { return identifiers_; }

private:
    std::vector<std::string> identifiers_;
};

class State : public Storage::IState
{
public:
    // Never null; `skipped` counts the entries left out.
    static std::shared_ptr<State> Load(const kiln::ValueMap& document, int* skipped = nullptr);
    void Save(kiln::ValueMap& document) override;

    std::vector<std::string> nonConsumableItems;
    std::vector<std::pair<std::string, double>> subscriptions;
    std::vector<Transaction> transactions;
    // Transactions whose entitlements were granted ("GrantedTransactions") and whose in-game effects
    // were performed ("PerformedTransactions"): a report of either is not granted again.
    TransactionIds granted;
    TransactionIds performed;
};

} // namespace Velmora::Store
