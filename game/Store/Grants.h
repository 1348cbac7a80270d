#pragma once

// What each product grants of the premium entitlements when it is purchased or restored: owned names
// and time on time-limited premiums. Every platform transaction grants once, across reports, restores
// and runs. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Store/Billing.h"

namespace Velmora
{
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Store
{

class NonConsumablePremium;
class SubscriptionPremium;
class State;

// An action is told whether its transaction was restored: a restore owns names again and gives time
// for ever again, never limited time.
using Action = std::function<void(bool restored)>;
using Actions = std::vector<std::pair<std::string, Action>>;

// One action per product of the store settings, in the order of the grant sources; the actions keep
// copies of what they read.
Actions CreateActions(const std::shared_ptr<SettingsContext>& settings,
                      const std::shared_ptr<NonConsumablePremium>& nonConsumable,
                      const std::shared_ptr<SubscriptionPremium>& subscriptions);

class PurchaseHandler : public BillingLib::Store::IPurchaseHandler
{
public:
    // The first action of a name wins. Granted transactions are remembered in the record's list.
    PurchaseHandler(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor, const Actions& actions,
                    std::shared_ptr<State> state);
    ~PurchaseHandler() override;
    PurchaseHandler(const PurchaseHandler&) = delete;
    PurchaseHandler& operator=(const PurchaseHandler&) = delete;

    void OnPurchased(const BillingLib::Store::Transaction& transaction) override
    {
        Grant(transaction, false);
    }
    void OnRestored(const BillingLib::Store::Transaction& transaction) override { Grant(transaction, true); }

private:
    void Grant(const BillingLib::Store::Transaction& transaction, bool restored);

    std::map<std::string, Action, std::less<>> actions_;
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor_;
    std::shared_ptr<State> state_;
};

} // namespace Velmora::Store
