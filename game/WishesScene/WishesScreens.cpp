#include "game/WishesScene/WishesScreens.h"

#include "framework/KilnStudio/NodeLoader.h"
#include "game/WishesScene/ApplicationContext.h"
#include "game/WishesScene/LayerFactory.h"
#include "game/WishesScene/WishesSceneContext.h"

namespace Velmora::FullVersion
{

void RegisterWishesScreen(const WishesScreenSources& sources, IScreenRegistrar& screens)
{
    auto context = std::make_shared<WishesSceneContext>(sources.application, sources.wishes, sources.game,
                                                        sources.portrait);
    // Every layout of the play-through can carry the alert summary; the page itself loads through a child.
    WishesSceneContext::BindNodeLoader(context, sources.loader);
    screens.Register(Scene::Location::WishesInfoSection,
                     WishesLayerEntry(std::make_shared<WishesScene::LayerFactory>(
                         context, std::make_shared<QethGames::KilnStudio::NodeLoader>(*sources.loader))));
}

} // namespace Velmora::FullVersion
