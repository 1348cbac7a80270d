#include "game/ItemsScene/Install.h"

#include "game/FullVersion/InvestitionContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/ItemsSceneContext.h"
#include "game/ItemsScene/ItemsScreens.h"

namespace Velmora::ItemsScene
{

Refusal Install(const Services& services, Registrar& registrar)
{
    if (!services.confirmation)
        return {Services::kFeature, "purchase confirmation"};
    auto items =
        std::make_shared<FullVersion::ItemsContext>(services.confirmation, services.settings, services.game,
                                                    services.wishes, services.predicates, services.quests);
    (void)items->BindNodeLoader(services.loader);
    registrar.Provide(std::move(items));
    return {};
}

Refusal Install(const ScreenServices& services, Registrar& registrar)
{
    FullVersion::ItemsScreenSources sources;
    sources.sceneContext = services.scenes.Get();
    sources.adsContext = services.ads;
    sources.itemsSceneContext = std::make_shared<FullVersion::ItemsSceneContext>(
        services.application, services.game, services.items, services.store, services.investments,
        services.garage, services.tutorial, services.triggerTutorial, services.portrait);
    sources.investments = services.investments.Get();
    sources.itemInserter = services.itemInserter;
    sources.cache = std::make_shared<Cache>();
    sources.loader = services.loader;
    FullVersion::RegisterItemsScreens(sources, registrar.Screens());
    FullVersion::RecordItemsLayouts(sources, registrar.Layouts());
    return {};
}

} // namespace Velmora::ItemsScene
