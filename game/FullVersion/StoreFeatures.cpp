/*
 * Joins one play-through to the application's store. The constructor takes the store and wraps the
 * game's purchase processor in the pausing decorator, and that same wrapped processor is given to
 * the store screens, so a purchase started there stops the days too. The accessors hand out the
 * store's shared objects, or null without a store. Products postponed for a later game take
 * another path: their names go straight to the turn performer and are then cleared from the
 * postponer.
 */
#include "game/FullVersion/StoreFeatures.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/Game/TurnPerformer.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Premium.h"
#include "game/StoreScene/StoreScreen.h"
#include "game/Text/TextContext.h"

namespace Velmora::FullVersion
{
namespace
{

constexpr kiln::Logger logger{"STORE"};

// The screen built anew at each call from what is still alive.
struct StoreLayer
{
    StoreScene::Sources sources;
    int tab = 0;

    kiln::Node* Create(const kiln::Vec2& size) const { return StoreScene::CreateLayer(sources, size, tab); }
};

} // namespace

void PurchaseProcessorPauseDecorator::Purchase(const BillingLib::Store::Product& product,
                                               const std::function<void()>& completion)
{
    // The executor is locked for this call only. If it is already gone, the purchase goes ahead
    // without a pause.
    std::shared_ptr<GameLoopExecutor> executor = executor_.lock();
    if (executor != nullptr)
        executor->Pause();
    // The pause has to come before this call, because the inner processor may complete at once and
    // the resume must find something to undo. The completion holds the executor weakly, so a long
    // purchase does not keep a finished play-through's loop alive.
    PurchaseProcessorDecorator::Purchase(product,
                                         [paused = std::weak_ptr<GameLoopExecutor>(executor), completion]
                                         {
                                             // The days resume before the caller's completion
                                             // runs, and that completion runs even when the
                                             // executor no longer exists.
                                             if (const std::shared_ptr<GameLoopExecutor> locked =
                                                     paused.lock())
                                                 locked->Resume();
                                             if (completion)
                                                 completion();
                                         });
}

std::vector<std::string> GrantPostponed(const BillingLib::Store::Configuration* configuration,
                                        PurchasePostponer& postponer, Game::ITurnPerformer& performer)
{
    std::vector<std::string> granted;
    // With nothing postponed the list is not cleared either, which spares a needless save.
    if (postponer.Count() == 0)
        return granted;
    if (configuration == nullptr)
    {
        logger.info("{} postponed purchases wait for the store", postponer.Count());
        return granted;
    }
    // The names are copied first, so the loop does not depend on the postponer's list while moves
    // are performed.
    const std::vector<std::string> names = postponer.GetProductNames();
    for (const std::string& name : names)
    {
        // With "a", "x" and "b" postponed and only "a" and "b" configured, "a" and "b" are
        // performed and returned in that order, while "x" is logged and leaves with the list.
        if (configuration->FindIdentifier(name))
        {
            performer.Perform(name);
            granted.push_back(name);
        }
        else
            logger.warning("the postponed purchase \"{}\" is no product of the store; it is dropped", name);
    }
    // Cleared only after the whole loop, so the names stay listed until the last grant is done.
    postponer.Clear();
    return granted;
}

std::shared_ptr<Store::IPremium> StorePremium(const std::shared_ptr<ApplicationContext>& application)
{
    const std::shared_ptr<Store::ApplicationContext> store =
        application != nullptr ? application->storeApplicationContext : nullptr;
    return store != nullptr ? store->premium : nullptr;
}

StoreFeatures::StoreFeatures(const std::shared_ptr<ApplicationContext>& application, std::string_view gameId,
                             std::weak_ptr<GameLoopExecutor> executor)
    : store_(application != nullptr ? application->storeApplicationContext : nullptr)
{
    // The store is kept even when it has no purchase processor: premium, products and catalog
    // still answer, while the purchase chain stays null.
    if (store_ == nullptr || store_->purchaseProcessor == nullptr)
        return;
    // Made before the decorator, which wraps the purchase processor of this game context.
    game_ = std::make_shared<Store::GameContext>(store_, gameId);
    processor_ =
        std::make_shared<PurchaseProcessorPauseDecorator>(std::move(executor), game_->purchaseProcessor);
}

StoreFeatures::~StoreFeatures() = default;

std::vector<std::string> StoreFeatures::GrantPostponed(PurchasePostponer* postponer,
                                                       Game::ITurnPerformer* performer) const
{
    if (postponer == nullptr || performer == nullptr)
        return {};
    // The qualified name is needed: the member of the same name hides the free function here.
    return FullVersion::GrantPostponed(store_ != nullptr ? store_->platform.configuration.get() : nullptr,
                                       *postponer, *performer);
}

std::shared_ptr<Store::IPremium> StoreFeatures::GetPremium() const
{
    return store_ != nullptr ? store_->premium : nullptr;
}

std::shared_ptr<BillingLib::Store::IProductsList> StoreFeatures::GetProductsList() const
{
    return store_ != nullptr ? store_->productsList : nullptr;
}

std::shared_ptr<Store::PremiumItemsCatalog> StoreFeatures::GetPremiumItemsCatalog() const
{
    return store_ != nullptr ? store_->premiumItemsCatalog : nullptr;
}

void StoreFeatures::RegisterScreens(GameContext::SceneFactory& factory,
                                    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                                    const std::shared_ptr<Velmora::ApplicationContext>& services) const
{
    // Without a store or a loader none of the three locations is registered.
    if (store_ == nullptr || loader == nullptr)
        return;
    StoreScene::Sources sources;
    sources.loader = loader;
    sources.products = store_->productsList;
    sources.processor = processor_;
    sources.premium = store_->premium;
    sources.texts =
        services != nullptr && services->text != nullptr ? services->text->GetLocalization() : nullptr;
    // The three locations share one screen and differ only in the tab it opens at. Each layer has
    // its own copy of the sources.
    factory.Register(Scene::Location::StoreScene, StoreLayer{sources, 0});
    factory.Register(Scene::Location::BalanceStoreSection, StoreLayer{sources, 1});
    factory.Register(Scene::Location::InvestitionStoreSection, StoreLayer{sources, 2});
}

} // namespace Velmora::FullVersion
