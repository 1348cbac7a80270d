#pragma once

// The store model composed once per run: entitlements restored from the "Store" record, the product
// configuration, the platform's products list and purchase processor over the store service's
// stand-in, the grants, the products loader, the decorator chain, the pending queue and the premium
// items catalogue; and, per play-through, the processor that tags each purchase with its game.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/State.h"
#include "game/Store/Billing.h"
#include "game/Store/Store.h"

namespace platform::storekit
{
class MainQueue;
class PaymentQueue;
} // namespace platform::storekit

namespace QethGames::System
{
class IScheduler;
} // namespace QethGames::System

namespace Velmora
{
class ApplicationContext;
class SceneContext;
} // namespace Velmora

namespace Velmora::Scene
{
class ActivityIndicator;
} // namespace Velmora::Scene

namespace Velmora::Store
{

class CombinedPremium;
class NonConsumablePremium;
class ProductsLoader;
class PurchaseHandler;
class State;
class SubscriptionPremium;

// The configuration and the store service it is bought through.
struct Platform
{
    std::shared_ptr<BillingLib::Store::Configuration> configuration;
    std::shared_ptr<platform::storekit::PaymentQueue> queue;
    std::shared_ptr<platform::storekit::MainQueue> mainQueue;
};

// The product configuration from the bundle's information dictionary ("InAppPurchases", product name
// to platform identifier); entries whose key or value is no text are left out.
std::shared_ptr<BillingLib::Store::Configuration> ReadConfiguration(const kiln::ValueMap& info);
// The store service's stand-in over the writable folder with the dictionary's products
// ("InAppPurchasesTypes", "InAppPurchasesPricesInUSD"), answering through the scheduler.
Platform MakePlatform(const kiln::ValueMap& info, const std::string& folder,
                      std::shared_ptr<QethGames::System::IScheduler> scheduler);
// The same over the main bundle's dictionary and the writable folder; an empty platform without a
// scheduler.
Platform MakeBundlePlatform(std::shared_ptr<QethGames::System::IScheduler> scheduler);

class ApplicationContext : public Storage::IStateHandler
{
public:
    static constexpr float ProductsRetryInterval = 30.0f;

    // No store: purchases reach no handler and nothing premium is active.
    ApplicationContext();
    // The record's bad entries are skipped; the context writes the record before every save. The scene
    // context is required (MissingService without it).
    ApplicationContext(const std::shared_ptr<SceneContext>& scenes,
                       std::shared_ptr<Storage::KeptRecord> record, Platform platform);
    // The same over the services (the settings, the platform application, the scheduler; required, while
    // any of their members may be empty) and the indicator, which may be empty.
    ApplicationContext(const std::shared_ptr<Velmora::ApplicationContext>& services,
                       std::shared_ptr<Scene::ActivityIndicator> indicator,
                       std::shared_ptr<Storage::KeptRecord> record, Platform platform);
    ~ApplicationContext() override;
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // Copies the live entitlements and pending purchases into the record.
    void SaveState() override;

    // Whether the in-game effect of the platform transaction ran already (a repeated report, a restore,
    // the next run's unfinished transaction); MarkPerformed records that it did, before the save that
    // comes ahead of the transaction's finish.
    bool WasPerformed(const std::string& identifier) const;
    void MarkPerformed(const std::string& identifier);

    std::shared_ptr<NonConsumablePremium> nonConsumablePremium;
    std::shared_ptr<SubscriptionPremium> subscriptionPremium;
    std::unique_ptr<PurchaseHandler> purchaseHandler;
    std::unique_ptr<ProductsLoader> productsLoader;
    // The outermost decorator of the chain; empty until the platform store is joined.
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> purchaseProcessor;
    std::shared_ptr<BillingLib::Store::IProductsList> productsList;
    std::shared_ptr<CombinedPremium> premium;
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    std::shared_ptr<State> state;
    std::shared_ptr<PremiumItemsCatalog> premiumItemsCatalog = std::make_shared<PremiumItemsCatalog>();
    Platform platform;

private:
    std::shared_ptr<Storage::KeptRecord> record_;
    // Last: released first.
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

// A play-through's way to buy: each purchase queued with the game's identifier first.
class GameContext
{
public:
    GameContext(std::shared_ptr<ApplicationContext> applicationContext_, std::string_view gameId);

    std::shared_ptr<ApplicationContext> applicationContext;
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> purchaseProcessor;
};

} // namespace Velmora::Store
