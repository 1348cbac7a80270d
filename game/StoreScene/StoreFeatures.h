#pragma once

// The play-through's store: purchases tagged with the game and pausing its days until they complete,
// the premium status, and the store screen at its locations. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/FullVersion/Install.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Store/Decorators.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::Store
{
class ApplicationContext;
class GameContext;
} // namespace Velmora::Store

namespace Velmora::Game
{
class ITurnPerformer;
} // namespace Velmora::Game

namespace Velmora::DailyBonusScene
{
class DailyBonusSceneLauncher;
} // namespace Velmora::DailyBonusScene

namespace Velmora::ClothesScene
{
class State;
} // namespace Velmora::ClothesScene

namespace Velmora::GarageDialog
{
class IStore;
} // namespace Velmora::GarageDialog

namespace Velmora::StoreScene
{
class LayerFactory;
class SaveState;
} // namespace Velmora::StoreScene

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::FullVersion
{

class ApplicationContext;
class GameLoopExecutor;
class GameState;
class InvestitionContext;
class PurchasePostponer;
class PurchasePostponerTrigger;
class RecordLink;
class StoreSceneContext;

// Stops the game days from the start of a purchase or a restore until it completes.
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
    void Restore(const std::function<void()>& completion) override;

private:
    // Pauses the days and gives the completion that resumes them.
    std::function<void()> Pausing(const std::function<void()>& completion) const;

    std::weak_ptr<GameLoopExecutor> executor_;
};

// The premium status of the application's store, which is required (MissingService otherwise); empty
// when the store has none.
std::shared_ptr<Store::IPremium> StorePremium(const std::shared_ptr<ApplicationContext>& application);

class StoreFeatures final : public StoreContext, public std::enable_shared_from_this<StoreFeatures>
{
public:
    // The application and its store are required (MissingService otherwise).
    StoreFeatures(const std::shared_ptr<ApplicationContext>& application, std::string_view gameId,
                  std::weak_ptr<GameLoopExecutor> executor);
    ~StoreFeatures() override;
    StoreFeatures(const StoreFeatures&) = delete;
    StoreFeatures& operator=(const StoreFeatures&) = delete;

    std::shared_ptr<Store::IPremium> GetPremium() const override;
    // The play-through's purchase chain; empty when the store has no platform.
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> GetPurchaseProcessor() const override
    {
        return processor_;
    }
    std::shared_ptr<BillingLib::Store::IProductsList> GetProductsList() const override;
    std::shared_ptr<Store::PremiumItemsCatalog> GetPremiumItemsCatalog() const override;

    // What grants the kept products to the play-through through its in-app actions: the products of the
    // store's configuration, none when it has no configuration.
    std::shared_ptr<PurchasePostponerTrigger>
    MakePostponerTrigger(std::shared_ptr<PurchasePostponer> postponer,
                         std::weak_ptr<Game::ITurnPerformer> performer) const;
    // The application and the loader are required (MissingService otherwise); the others may be empty.
    struct Screens
    {
        std::shared_ptr<ApplicationContext> application;
        std::shared_ptr<InvestitionContext> investitions;
        std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> launcher;
        // The main tutorial while it is still to run; empty otherwise.
        std::shared_ptr<TutorialV3::ITutorialContext> tutorial;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    };
    // The store screen's context over the game's record of timed products (and the record of unlocked
    // clothes), with its store and the garage's view of it, for the features built before the screens.
    // The application is required (MissingService otherwise); the investments may be empty.
    void BuildContext(const GameState& record, const std::shared_ptr<ApplicationContext>& application,
                      std::shared_ptr<InvestitionContext> investitions);
    // The store screen: the context BuildContext made (made here from the inputs when it did not run)
    // with the introductory offers' trigger, the product cells and purchase buttons on the game's loader,
    // and the screen at "StoreScene" (the coins tab while the main tutorial runs), the balance's store,
    // the boost sections at the coins tab and the investments' at theirs.
    void BuildScreens(const GameState& record, const Screens& inputs, IScreenRegistrar& screens);

    // The play-through's store screen context; empty before BuildContext.
    const std::shared_ptr<StoreSceneContext>& GetSceneContext() const { return sceneContext_; }
    // The store screen's factory; empty before BuildScreens.
    const std::shared_ptr<StoreScene::LayerFactory>& GetLayerFactory() const { return layers_; }
    // The cars' products and their purchase as the garage's buttons show them, over the screen's store;
    // empty before BuildContext.
    const std::shared_ptr<GarageDialog::IStore>& GetGarageStore() const { return garageStore_; }

private:
    Required<Store::ApplicationContext> store_;
    std::shared_ptr<Store::GameContext> game_;
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor_;
    std::shared_ptr<StoreScene::SaveState> timers_;
    std::unique_ptr<RecordLink> timersLink_;
    std::shared_ptr<StoreSceneContext> sceneContext_;
    std::shared_ptr<StoreScene::LayerFactory> layers_;
    std::shared_ptr<GarageDialog::IStore> garageStore_;
    std::shared_ptr<ClothesScene::State> clothes_;
    std::unique_ptr<RecordLink> clothesLink_;
};

} // namespace Velmora::FullVersion
