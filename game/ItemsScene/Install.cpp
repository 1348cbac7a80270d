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

std::shared_ptr<FullVersion::ItemsContext> Install(const Services& services, FullVersion::Registrar&)
{
    if (!services.confirmation)
        throw FullVersion::MissingService("ItemsScene", "purchase confirmation");
    auto items =
        std::make_shared<FullVersion::ItemsContext>(services.confirmation, services.settings, services.game,
                                                    services.wishes, services.predicates, services.quests);
    (void)items->BindNodeLoader(services.loader);
    return items;
}

void InstallScreens(const ScreenServices& services, FullVersion::IScreenRegistrar& screens,
                    FullVersion::Registrar& registrar)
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
    FullVersion::RegisterItemsScreens(sources, screens);
    FullVersion::RecordItemsLayouts(sources, registrar.Layouts());
}

} // namespace Velmora::ItemsScene
