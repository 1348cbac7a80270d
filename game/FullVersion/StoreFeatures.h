#pragma once

// The play-through's store: purchases tagged with the game and pausing its days until they complete,
// the premium status, and the store screen at its locations. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/FullVersion/GameContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Store/Decorators.h"

namespace Velmora::Store
{
class ApplicationContext;
class GameContext;
} // namespace Velmora::Store

namespace Velmora::Game
{
class ITurnPerformer;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

class GameLoopExecutor;
class PurchasePostponer;

// Stops the game days from the start of a purchase until it completes.
class PurchaseProcessorPauseDecorator final : public Store::PurchaseProcessorDecorator
{
public:
    PurchaseProcessorPauseDecorator(std::weak_ptr<GameLoopExecutor> executor,
                                    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor)
        : PurchaseProcessorDecorator(std::move(processor)), executor_(std::move(executor))
    {
    }

    void Purchase(const BillingLib::Store::Product& product,
                  const std::function<void()>& completion) override;

private:
    std::weak_ptr<GameLoopExecutor> executor_;
};

// Performs the products kept for a later game on the play-through at once, then empties the list with
// one save of the whole document, so the grants and the emptied list reach the disk together. Only
// products of the configuration are performed; without one nothing is and the list is kept. Returns the
// products performed, in order.
std::vector<std::string> GrantPostponed(const BillingLib::Store::Configuration* configuration,
                                        PurchasePostponer& postponer, Game::ITurnPerformer& performer);

// The premium status of the application's store; empty without one.
std::shared_ptr<Store::IPremium> StorePremium(const std::shared_ptr<ApplicationContext>& application);

class StoreFeatures final : public StoreContext
{
public:
    StoreFeatures(const std::shared_ptr<ApplicationContext>& application, std::string_view gameId,
                  std::weak_ptr<GameLoopExecutor> executor);
    ~StoreFeatures() override;
    StoreFeatures(const StoreFeatures&) = delete;
    StoreFeatures& operator=(const StoreFeatures&) = delete;

    std::shared_ptr<Store::IPremium> GetPremium() const override;
    // The play-through's purchase chain; empty without a store.
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> GetPurchaseProcessor() const override
    {
        return processor_;
    }
    std::shared_ptr<BillingLib::Store::IProductsList> GetProductsList() const override;
    std::shared_ptr<Store::PremiumItemsCatalog> GetPremiumItemsCatalog() const override;

    // The postponed products granted to the play-through (see GrantPostponed), in order.
    std::vector<std::string> GrantPostponed(PurchasePostponer* postponer,
                                            Game::ITurnPerformer* performer) const;
    // The store screen at "StoreScene" and the store sections that open it at their tab.
    void RegisterScreens(GameContext::SceneFactory& factory,
                         const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                         const std::shared_ptr<Velmora::ApplicationContext>& services) const;

private:
    std::shared_ptr<Store::ApplicationContext> store_;
    std::shared_ptr<Store::GameContext> game_;
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor_;
};

} // namespace Velmora::FullVersion
