#include "game/StoreScene/Install.h"

#include "framework/KilnStudio/NodeLoader.h"
#include "game/GarageDialog/IStore.h"
#include "game/StoreScene/LayerFactory.h"
#include "game/StoreScene/StoreFeatures.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "game/StoreScene/TemporalyItemsManager.h"

namespace Velmora::StoreScene
{

ApplicationStore
InstallApplicationStore(const FullVersion::Required<FullVersion::ApplicationContext>& application,
                        const QethGames::KilnStudio::NodeLoader& parent)
{
    ApplicationStore store{
        std::make_shared<FullVersion::StoreSceneContext>(*application, std::make_shared<SaveState>()),
        std::make_shared<QethGames::KilnStudio::NodeLoader>(parent)};
    LayerFactory::BindNodeLoader(store.context, *store.loader);
    return store;
}

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<FullVersion::StoreFeatures> store = from.Need<FullVersion::StoreFeatures>("store");
    (void)from.Need(store.Get() ? store->GetSceneContext() : nullptr, "store screen");
    FullVersion::Required<FullVersion::GameState> record = from.Need<FullVersion::GameState>("game record");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    return {std::move(store), std::move(record), std::move(loader),
            from.Find<DailyBonusScene::DailyBonusSceneLauncher>(), from.Find<TutorialV3::ITutorialContext>()};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    FullVersion::StoreFeatures& store = *services.store;
    // The screen's context is the store's own, built with the model: the screens need no application.
    store.BuildScreens(*services.record,
                       FullVersion::StoreFeatures::Screens{nullptr, nullptr, services.dailyBonus,
                                                           services.tutorial, services.loader},
                       registrar.Screens());
    if (const std::shared_ptr<LayerFactory>& layers = store.GetLayerFactory())
        registrar.Layouts().Add("Scenes/StoreScene3/*.ksb", layers->GetLoader());
    // The garage's store buttons sell the cars through the play-through's store.
    registrar.Provide(store.GetGarageStore());
    return {};
}

} // namespace Velmora::StoreScene
