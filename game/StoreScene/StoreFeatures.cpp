/*
 * Ties one play-through to the application's store and registers its store screen. The
 * play-through's purchase chain pauses the game loop executor before a purchase or restore goes
 * on, and resumes it when the completion runs. BuildContext loads the timed products and the
 * clothes from the game's flat record, makes the screen context over them and wraps that context's
 * store for the garage. BuildScreens adds the tutorial trigger, the layer factory and an opener
 * for each store location. The screen and the garage share one store, so a state set through
 * either reaches both.
 */
#include "game/StoreScene/StoreFeatures.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ClothesScene/State.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/FullVersion/RecordLink.h"
#include "game/Game/TurnPerformer.h"
#include "game/GarageDialog/IStore.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Premium.h"
#include "game/StoreScene/LayerFactory.h"
#include "game/StoreScene/Store.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "game/StoreScene/TemporalyItemsManager.h"
#include "game/Tutorial/IMainTutorialContext.h"

namespace Velmora::FullVersion
{
namespace
{

// The store screen at a tab, or at its top without one; the coins tab while the main tutorial runs.
struct StoreOpener
{
    std::shared_ptr<StoreScene::LayerFactory> layers;
    std::optional<int> tab;
    // Weak, so a registered opener does not keep the tutorial alive; an empty or expired pointer
    // counts as no tutorial running.
    std::weak_ptr<TutorialV3::ITutorialContext> tutorial;

    kiln::Node* Create(const kiln::Vec2& size) const
    {
        // Asked at each opening, not at registration: the same opener gives tab 1 while the
        // tutorial is active and its own choice once it is over.
        if (const std::shared_ptr<TutorialV3::ITutorialContext> running = tutorial.lock();
            running != nullptr && running->IsActive())
            return layers->Create(1, size);
        return tab ? layers->Create(*tab, size) : layers->Create(size);
    }
};

// The garage's view of the screen's store: a car's product with its state and price, its purchase, and
// the store's notices while a button listens.
class GarageStore final : public GarageDialog::IStore, private StoreScene::IStoreHandler
{
public:
    explicit GarageStore(std::shared_ptr<StoreScene::Store> store)
        : store_(std::move(store), "StoreScene", "store"), registration_(store_, this)
    {
    }

    std::optional<GarageDialog::Product> Find(std::string_view productId) const override
    {
        const StoreScene::Product* product = store_->Find(productId);
        if (product == nullptr)
            return std::nullopt;
        // The state crosses by its number, so both State enums must give the same states the same
        // values; a change to one has to be made in the other too.
        return GarageDialog::Product{product->id, static_cast<GarageDialog::Product::State>(product->state),
                                     product->price};
    }
    void Purchase(std::string_view productId) override { store_->Purchase(productId); }
    void AddHandler(GarageDialog::IStoreHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(GarageDialog::IStoreHandler* handler) override { handlers_.Remove(handler); }

private:
    void OnLoadProducts(StoreScene::Store*) override
    {
        handlers_.Notify([](GarageDialog::IStoreHandler* handler) { handler->OnProductsLoaded(); });
    }
    void OnUpdateState(const StoreScene::Product& product) override
    {
        // Built once on the stack and captured by reference for the handlers, so no handler may
        // keep a reference to it after the call.
        const GarageDialog::Product shown{
            product.id, static_cast<GarageDialog::Product::State>(product.state), product.price};
        handlers_.Notify([&shown](GarageDialog::IStoreHandler* handler)
                         { handler->OnProductStateChanged(shown); });
    }

    HandlerList<GarageDialog::IStoreHandler> handlers_;
    Required<StoreScene::Store> store_;
    // Declared last: it is built after the store_ it takes, and destroyed before store_ and the
    // handler list.
    HandlerRegistration<StoreScene::Store, StoreScene::IStoreHandler> registration_;
};

} // namespace

// Pauses at once and leaves the resume to the returned completion, so each call's pause is matched
// when that completion runs. The completion holds the executor weakly: if the game ends before the
// store answers, the resume is skipped and the caller's completion still runs.
std::function<void()> PurchaseProcessorPauseDecorator::Pausing(const std::function<void()>& completion) const
{
    std::shared_ptr<GameLoopExecutor> executor = executor_.lock();
    if (executor != nullptr)
        executor->Pause();
    // With no executor this weak pointer is made from a null one and locks to null later, so that
    // case needs no branch of its own.
    return [paused = std::weak_ptr<GameLoopExecutor>(executor), completion]
    {
        // Resumes before the caller's completion, which therefore already finds the pause lifted.
        if (const std::shared_ptr<GameLoopExecutor> locked = paused.lock())
            locked->Resume();
        if (completion)
            completion();
    };
}

void PurchaseProcessorPauseDecorator::Purchase(const BillingLib::Store::Product& product,
                                               const std::function<void()>& completion)
{
    // Pausing runs while the arguments are evaluated, before the chain sees the purchase. Even a
    // completion called inside this call then resumes after the pause and never ahead of it.
    PurchaseProcessorDecorator::Purchase(product, Pausing(completion));
}

void PurchaseProcessorPauseDecorator::Restore(const std::function<void()>& completion)
{
    PurchaseProcessorDecorator::Restore(Pausing(completion));
}

std::shared_ptr<Store::IPremium> StorePremium(const std::shared_ptr<ApplicationContext>& application)
{
    return Require(Require(application, "StoreScene", "application").storeApplicationContext, "StoreScene",
                   "application store")
        .premium;
}

StoreFeatures::StoreFeatures(const std::shared_ptr<ApplicationContext>& application, std::string_view gameId,
                             std::weak_ptr<GameLoopExecutor> executor)
    : store_(Require(application, "StoreScene", "application").storeApplicationContext, "StoreScene",
             "application store")
{
    // A store without a platform sells nothing.
    if (store_->purchaseProcessor == nullptr)
        return;
    game_ = std::make_shared<Store::GameContext>(store_, gameId);
    // The pause goes around the game's own chain, so the resume waits until that whole chain calls
    // its completion.
    processor_ =
        std::make_shared<PurchaseProcessorPauseDecorator>(std::move(executor), game_->purchaseProcessor);
}

// Defined here because the header only declares RecordLink, and the unique pointers to it need the
// complete type to delete it.
StoreFeatures::~StoreFeatures() = default;

std::shared_ptr<PurchasePostponerTrigger>
StoreFeatures::MakePostponerTrigger(std::shared_ptr<PurchasePostponer> postponer,
                                    std::weak_ptr<Game::ITurnPerformer> performer) const
{
    PurchasePostponerTrigger::IsSold sold;
    // The check captures the configuration rather than this object, so it does not reach back
    // through these features when the trigger asks. Without a configuration the function is handed
    // on empty.
    if (store_->platform.configuration != nullptr)
        sold = [configuration = store_->platform.configuration](const std::string& name)
        { return configuration->FindIdentifier(name).has_value(); };
    return std::make_shared<PurchasePostponerTrigger>(
        [performer = std::move(performer)](const std::string& name)
        {
            // Locked when a product is granted, not when the trigger is made; once the performer
            // is gone, the name leads to no action.
            if (const std::shared_ptr<Game::ITurnPerformer> locked = performer.lock())
                locked->Perform(name);
        },
        std::move(postponer), std::move(sold));
}

std::shared_ptr<Store::IPremium> StoreFeatures::GetPremium() const
{
    return store_->premium;
}

std::shared_ptr<BillingLib::Store::IProductsList> StoreFeatures::GetProductsList() const
{
    return store_->productsList;
}

std::shared_ptr<Store::PremiumItemsCatalog> StoreFeatures::GetPremiumItemsCatalog() const
{
    return store_->premiumItemsCatalog;
}

void StoreFeatures::BuildContext(const GameState& record,
                                 const std::shared_ptr<ApplicationContext>& application,
                                 std::shared_ptr<InvestitionContext> investitions)
{
    // A game without this record loads both states from an empty map, and the links are then given
    // the empty pointer.
    const std::shared_ptr<Storage::KeptRecord>& flat = record.GetKeptFlatRecords();
    timers_ = StoreScene::SaveState::Load(flat != nullptr ? flat->document : kiln::ValueMap());
    timersLink_ = std::make_unique<RecordLink>(flat, timers_);
    clothes_ = ClothesScene::State::Load(flat != nullptr ? flat->document : kiln::ValueMap());
    clothesLink_ = std::make_unique<RecordLink>(flat, clothes_);
    // The context reads the chain, the products list, the premium status and the catalogue from
    // this object's getters while it is constructed, so these must be set by now. It shares
    // timers_ with the link above, which is why the timers are loaded first.
    sceneContext_ = std::make_shared<StoreSceneContext>(Require(application, "StoreScene", "application"),
                                                        std::move(investitions), *this, timers_);
    garageStore_ = std::make_shared<GarageStore>(sceneContext_->GetStore());
}

void StoreFeatures::BuildScreens(const GameState& record, const Screens& inputs, IScreenRegistrar& screens)
{
    // A context built earlier is kept, and the application and investments in the inputs are then
    // not used.
    if (sceneContext_ == nullptr)
        BuildContext(record, inputs.application, inputs.investitions);
    sceneContext_->AttachTutorialTrigger(inputs.tutorial);
    // A missing loader stops the work here, before the factory is made or a location registered.
    StoreScene::LayerFactory::BindNodeLoader(sceneContext_, Require(inputs.loader, "StoreScene", "loader"));
    layers_ = std::make_shared<StoreScene::LayerFactory>(sceneContext_, inputs.launcher, inputs.loader);
    // Only this location gets the tutorial. The others carry an empty pointer, so their choice is
    // fixed: the top for the balance, tab 1 for both boosts, tab 2 for the investments.
    screens.Register(Scene::Location::StoreScene, StoreOpener{layers_, std::nullopt, inputs.tutorial});
    screens.Register(Scene::Location::BalanceStoreSection, StoreOpener{layers_, std::nullopt, {}});
    screens.Register(Scene::Location::IncomeBoostStoreSection, StoreOpener{layers_, 1, {}});
    screens.Register(Scene::Location::WelfareBoostStoreSection, StoreOpener{layers_, 1, {}});
    screens.Register(Scene::Location::InvestitionStoreSection, StoreOpener{layers_, 2, {}});
}

} // namespace Velmora::FullVersion
