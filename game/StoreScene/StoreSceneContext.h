#pragma once

// The store screen's context in the full game: the screen's purchase processor over the store's products
// list, premium status and a purchase chain, and the screen context that adds the advertising value, the
// premium items catalogue and, in a game, the trigger of the introductory offers. One exists for the
// application's store and one for each running game; they differ in the chain, the investments, the
// screen's saved state and the trigger. Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "framework/BillingLib/Billing.h"
#include "framework/Utils/Value.h"
#include "game/Game/IPremium.h"
#include "game/StoreScene/Context.h"
#include "game/StoreScene/Store.h"

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::FullVersion
{

class ApplicationContext;
class StoreContext;
class StoreTutorialTrigger;

class StoreSceneContext final : public StoreScene::Context
{
public:
    // Answers from the products list and the premium status, buys and restores through the chain, and
    // tells the screen's handlers of loaded products and of entitlements that became active.
    class PurchaseProcessor final : public StoreScene::IPurchaseProcessor,
                                    public Store::IPremiumHandler,
                                    public BillingLib::Store::IProductsHandler
    {
    public:
        // Registers with the list and the premium status that are given. Each is empty in a run whose
        // store has no platform: then nothing is loaded, active or bought.
        PurchaseProcessor(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                          std::shared_ptr<BillingLib::Store::IProductsList> products,
                          std::shared_ptr<Store::IPremium> premium);
        ~PurchaseProcessor() override;
        PurchaseProcessor(const PurchaseProcessor&) = delete;
        PurchaseProcessor& operator=(const PurchaseProcessor&) = delete;

        bool IsLoaded() const override;
        StoreScene::Price GetPrice(std::string_view id, double factor) const override;
        StoreScene::Price GetTotalPrice(const std::vector<std::string>& ids) const override;
        bool IsActive(std::string_view id) const override;
        void Purchase(std::string_view id, const std::function<void()>& completion) override;
        void Restore(const std::function<void()>& completion) override;
        void AddHandler(StoreScene::IPurchaseHandler* handler) override { handlers_.Add(handler); }
        void RemoveHandler(StoreScene::IPurchaseHandler* handler) override { handlers_.Remove(handler); }

        // An entitlement that reads active now is announced as purchased.
        void OnStatusChanged(const Store::IPremium& premium, std::string_view name) override;
        void OnLoaded() override;

    private:
        const BillingLib::Store::Product* Find(std::string_view id) const;

        HandlerList<StoreScene::IPurchaseHandler> handlers_;
        std::shared_ptr<BillingLib::Store::IPurchaseProcessor> purchaseProcessor_;
        std::shared_ptr<BillingLib::Store::IProductsList> productsList_;
        std::shared_ptr<Store::IPremium> premium_;
        HandlerRegistration<BillingLib::Store::IProductsList, BillingLib::Store::IProductsHandler>
            productsLink_;
        // Released first.
        HandlerRegistration<Store::IPremium, Store::IPremiumHandler> premiumLink_;
    };

    // The application's store: its chain, no investments. The application's services and its store are
    // required (MissingService otherwise); the advertising is optional, and without it the ads count as
    // shown.
    StoreSceneContext(const ApplicationContext& application, std::shared_ptr<StoreScene::SaveState> state);
    // A game's store: the game's chain (its days stop while a purchase runs) and its investments, which
    // may be empty.
    StoreSceneContext(const ApplicationContext& application, std::shared_ptr<InvestitionContext> investitions,
                      const StoreContext& store, std::shared_ptr<StoreScene::SaveState> state);
    ~StoreSceneContext() override;

    // Starts the introductory offers once the game's main tutorial is over (at once without one).
    void AttachTutorialTrigger(const std::shared_ptr<TutorialV3::ITutorialContext>& tutorial);

    QethGames::Utils::Value<bool> GetAdsShownValue() const override { return adsShownValue_; }
    std::shared_ptr<Store::PremiumItemsCatalog> GetPremiumCatalog() const override
    {
        return premiumItemsCatalog_;
    }
    const std::shared_ptr<StoreTutorialTrigger>& GetTutorialTrigger() const { return storeTutorialTrigger_; }

private:
    StoreSceneContext(const ApplicationContext& application, std::shared_ptr<PurchaseProcessor> processor,
                      std::shared_ptr<InvestitionContext> investitions,
                      std::shared_ptr<Store::PremiumItemsCatalog> catalog,
                      std::shared_ptr<StoreScene::SaveState> state);

    QethGames::Utils::Value<bool> adsShownValue_;
    std::shared_ptr<Store::PremiumItemsCatalog> premiumItemsCatalog_;
    std::shared_ptr<StoreTutorialTrigger> storeTutorialTrigger_;
};

} // namespace Velmora::FullVersion
