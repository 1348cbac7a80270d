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

Refusal Install(const Services& services, Registrar& registrar)
{
    FullVersion::StoreFeatures& store = *services.store;
    store.BuildScreens(services.record,
                       FullVersion::StoreFeatures::Screens{services.application, services.investments,
                                                           services.dailyBonus, services.tutorial,
                                                           services.loader},
                       registrar.Screens());
    if (const std::shared_ptr<LayerFactory>& layers = store.GetLayerFactory())
        registrar.Layouts().Add("Scenes/StoreScene3/*.ksb", layers->GetLoader());
    // The garage's store buttons sell the cars through the play-through's store.
    registrar.Provide(store.GetGarageStore());
    return {};
}

} // namespace Velmora::StoreScene
