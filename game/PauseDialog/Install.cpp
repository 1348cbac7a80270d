/*
 * Wires the pause into a play-through: collects the services it needs, turns them into the inputs
 * of one pause context, and passes that context to the node loader's handlers, the layout loaders
 * and the registrar. The day loop and the ads features are held weakly by the callbacks made here,
 * so the pause does not prolong their lives; a call that comes after they have gone does nothing
 * or yields null.
 */
#include "game/PauseDialog/Install.h"

#include <functional>
#include <string_view>
#include <utility>

#include "game/Ads/AdsFeatures.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/PauseDialog/Context.h"
#include "game/PauseDialog/DialogFactory.h"
#include "game/Statistics/Context.h"
#include "game/StoreScene/StoreFeatures.h"
#include "game/StoreScene/StoreSceneContext.h"

namespace Velmora::PauseDialog
{

namespace
{
// The game days of the pause, on the executor while it lives.
class PauseExecutor final : public ILoopExecutor
{
public:
    explicit PauseExecutor(std::weak_ptr<FullVersion::GameLoopExecutor> executor)
        : executor_(std::move(executor))
    {
    }

    void Pause() override
    {
        if (const std::shared_ptr<FullVersion::GameLoopExecutor> locked = executor_.lock())
            locked->Pause();
    }
    void Resume() override
    {
        if (const std::shared_ptr<FullVersion::GameLoopExecutor> locked = executor_.lock())
            locked->Resume();
    }
    void SetInterval(float secondsPerDay) override
    {
        if (const std::shared_ptr<FullVersion::GameLoopExecutor> locked = executor_.lock())
            locked->SetInterval(secondsPerDay);
    }

private:
    std::weak_ptr<FullVersion::GameLoopExecutor> executor_;
};
} // namespace

Services Services::From(ServiceLookup& from)
{
    Required<FullVersion::GameLoopExecutor> executor = from.Need<FullVersion::GameLoopExecutor>("executor");
    Required<FullVersion::AdsFeatures> ads = from.Need<FullVersion::AdsFeatures>("ads");
    const std::shared_ptr<FullVersion::StoreFeatures> store = from.Find<FullVersion::StoreFeatures>();
    // A missing store and a store without a scene context take the same path: Need is handed null
    // under the name "store screen".
    Required<FullVersion::StoreSceneContext> storeScreen =
        from.Need(store ? store->GetSceneContext() : nullptr, "store screen");
    // Aggregate initialisation goes by position, so these values must stay in the order in which
    // Services declares its fields.
    return {std::move(executor),
            std::move(ads),
            std::move(storeScreen),
            from.Need<QethGames::KilnStudio::NodeLoader>("loader"),
            from.Find<FullVersion::GameState>(),
            from.Find<Statistics::Context>(),
            from.Find<Scene::Presenter>()};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    const std::shared_ptr<StoreScene::IPurchaseProcessor> purchases =
        services.storeScreen->GetPurchaseProcessor();
    Context::Services inputs;
    inputs.executor = std::make_shared<PauseExecutor>(services.executor.Get());
    inputs.interstitials = services.ads->GetInterstitialExecutor();
    inputs.purchases = purchases;
    inputs.reporter = services.statistics ? services.statistics->GetGameReporter() : nullptr;
    // A watched video runs the action, then the interstitial cooldown starts, as for every rewarded action.
    inputs.actionAds = [ads = std::weak_ptr<FullVersion::AdsFeatures>(services.ads.Get())](
                           std::string_view placement, std::function<void()> action) -> kiln::Component*
    {
        // Yields null once the ads features have gone; the dialog then adds no video component to
        // its pause button.
        const std::shared_ptr<FullVersion::AdsFeatures> locked = ads.lock();
        return locked ? locked->CreateActionAdsComponent(placement, std::move(action)) : nullptr;
    };
    auto pause = std::make_shared<Context>(std::move(inputs), services.record);
    (void)DialogFactory::BindNodeLoader(pause, services.loader, services.presenter);
    // A factory is made for each opening: the record makes one as the pause button does.
    registrar.Layouts().Add(
        "Scenes/PauseDialog/*.ksb",
        LayoutLoaders::Make(
            [context = std::weak_ptr<Context>(pause),
             loader = std::weak_ptr<QethGames::KilnStudio::NodeLoader>(services.loader.Get()),
             presenter = std::weak_ptr<Scene::Presenter>(
                 services.presenter)]() -> std::shared_ptr<const QethGames::KilnStudio::NodeLoader>
            {
                // The answer is a null loader once the context has gone; the weak captures keep
                // this registration from prolonging the context's life.
                const std::shared_ptr<Context> locked = context.lock();
                return locked ? DialogFactory(locked, loader.lock(), presenter.lock()).MakeLoader() : nullptr;
            }));
    registrar.Provide(purchases);
    // Comes last because the move empties pause, which the captures above still need. Those hold
    // it weakly, so the context lives only as long as its other owners keep it.
    registrar.Provide(std::move(pause));
    return {};
}

} // namespace Velmora::PauseDialog
