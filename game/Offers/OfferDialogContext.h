#pragma once

// The offers composition of one play-through: the offers model with its record, the performer through
// which the offer screens read prices and buy, the launcher that starts offers, and the listeners that
// end offers once a purchase or the end of advertising made them pointless. Main thread only.

#include <memory>
#include <string>

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "framework/BillingLib/Billing.h"
#include "framework/Utils/Value.h"
#include "game/FullVersion/Install.h"
#include "game/Offers/Offers.h"
#include "game/Utils/ValueProxy.h"

namespace QethGames::System
{
class ICalendar;
class IScheduler;
} // namespace QethGames::System

namespace Velmora::Ads
{
class IInterstitial;
} // namespace Velmora::Ads

namespace Velmora::DailyBonusScene
{
class DayList;
} // namespace Velmora::DailyBonusScene

namespace Velmora::Game
{
class IJob;
} // namespace Velmora::Game

namespace Velmora::Store
{
class IPremium;
class PremiumItemsCatalog;
} // namespace Velmora::Store

namespace Velmora::StoreScene
{
class Store;
} // namespace Velmora::StoreScene

namespace Velmora::FullVersion
{

class OfferLauncher;
class StoreContext;

// Offer prices and purchases over the play-through's purchase chain and the store's products.
class OfferStorePerformer : public Offers::IOfferPerformer,
                            public BillingLib::Store::IPurchaseHandler,
                            public BillingLib::Store::IProductsHandler
{
public:
    // Either may be empty: then nothing is loaded and nothing can be bought.
    OfferStorePerformer(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                        std::shared_ptr<BillingLib::Store::IProductsList> products);
    OfferStorePerformer(const OfferStorePerformer&) = delete;
    OfferStorePerformer& operator=(const OfferStorePerformer&) = delete;

    bool IsLoaded() const override { return loaded_; }
    void Purchase(const std::string& productName, const std::function<void()>& completion) override;
    BillingLib::Store::Price GetPrice(std::string_view productName, double factor) const override;
    void AddHandler(Offers::IOfferStoreHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(Offers::IOfferStoreHandler* handler) override { handlers_.Remove(handler); }

    // Every report, whatever its state, asks the buttons to read prices and states again.
    void OnUpdated(const BillingLib::Store::Transactions&) override { Refresh(); }
    void OnUpdated(const BillingLib::Store::Transaction&) override { Refresh(); }
    void OnRestored(const BillingLib::Store::Transaction& transaction) override;
    void OnPurchased(const BillingLib::Store::Transaction& transaction) override;
    void OnLoaded() override { Refresh(); }

private:
    const BillingLib::Store::Product* Find(std::string_view productName) const;
    void Refresh();

    HandlerList<Offers::IOfferStoreHandler> handlers_;
    bool loaded_ = false;
    HandlerRegistration<BillingLib::Store::IPurchaseProcessor, BillingLib::Store::IPurchaseHandler>
        processor_;
    HandlerRegistration<BillingLib::Store::IProductsList, BillingLib::Store::IProductsHandler> products_;
};

class OfferDialogContext : public Offers::Context,
                           public QethGames::Utils::IValueHandler,
                           public std::enable_shared_from_this<OfferDialogContext>
{
public:
    // The product whose purchase ends the double offer.
    static constexpr std::string_view DoubleOfferMainInapp = "OfferDouble2";

    // The store and the jobs are required: the context refuses to be built without one, naming it
    // (MissingService). Without a calendar every offer's time reads 0, without a scheduler none ticks.
    struct Services
    {
        std::shared_ptr<StoreContext> store;
        // The store screen's model, whose states the offer buttons show; may be empty.
        std::shared_ptr<StoreScene::Store> storeModel;
        std::shared_ptr<QethGames::System::ICalendar> calendar;
        std::shared_ptr<QethGames::System::IScheduler> scheduler;
        // Optional: a play-through without ads has no interstitial.
        std::shared_ptr<Ads::IInterstitial> interstitial;
        // Optional: the daily bonus's days.
        std::shared_ptr<DailyBonusScene::DayList> days;
        std::shared_ptr<Game::IJob> jobs;
    };

    // Make it with std::make_shared, then AttachLauncher and SetAdsEnabledValue.
    OfferDialogContext(const Services& services, std::shared_ptr<Offers::State> state);
    ~OfferDialogContext() override;
    OfferDialogContext(const OfferDialogContext&) = delete;
    OfferDialogContext& operator=(const OfferDialogContext&) = delete;

    // Throws std::bad_weak_ptr unless a shared pointer owns the context.
    void AttachLauncher();
    // Follows the value from now; a value that is already false ends the ad-free offer at once.
    void SetAdsEnabledValue(const QethGames::Utils::Value<bool>& value);

    std::shared_ptr<Offers::IOfferPerformer> GetPerformer() const override { return performer_; }
    // The state of the product as the store screen shows it; empty without the store screen's model.
    std::string GetStateName(const std::string& productName) const override;
    void OnValueChanged() override;

    // Ends the offers that buying or restoring the product made pointless.
    void HandleProduct(const std::string& productName);

    const std::shared_ptr<OfferLauncher>& GetLauncher() const { return launcher_; }
    // Never null.
    const std::shared_ptr<StoreContext>& GetStoreContext() const { return store_.Get(); }

private:
    class PurchaseListener;

    Required<StoreContext> store_;
    std::shared_ptr<StoreScene::Store> storeModel_;
    std::shared_ptr<OfferStorePerformer> performer_;
    std::shared_ptr<OfferLauncher> launcher_;
    std::unique_ptr<PurchaseListener> purchaseListener_;
    std::shared_ptr<Utils::ValueProxy<bool>> adsValue_;
};

} // namespace Velmora::FullVersion
