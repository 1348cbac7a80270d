/*
 * Builds the layer entry for the wishes screen and hands it to the caller's registration callback.
 * The screen's context comes first, on a passed or freshly made application context. The layer
 * factory then receives that context and a node loader of its own.
 */
#include "game/FullVersion/WishesScreens.h"

#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/WishesSceneContext.h"
#include "game/WishesScene/ApplicationContext.h"
#include "game/WishesScene/LayerFactory.h"

namespace Velmora::FullVersion
{

void RegisterWishesScreen(const WishesScreenSources& sources,
                          const std::function<void(Scene::Location, WishesLayerEntry)>& registerEntry)
{
    // These three sources and the callback are required, and without any one of them nothing is
    // registered. The portrait is not checked, and a missing application context is made below.
    if (!registerEntry || sources.wishes == nullptr || sources.game == nullptr || sources.loader == nullptr)
        return;
    std::shared_ptr<WishesScene::ApplicationContext> application =
        sources.application != nullptr ? sources.application
                                       : std::make_shared<WishesScene::ApplicationContext>(sources.text);
    auto context = std::make_shared<WishesSceneContext>(std::move(application), sources.wishes, sources.game,
                                                        sources.portrait);
    // Every layout of the play-through can carry the alert summary; the page itself loads through a child.
    WishesSceneContext::BindNodeLoader(context, sources.loader);
    // The child loader is constructed from the dereferenced shared loader, which the check at the
    // top has shown to be non-null.
    registerEntry(Scene::Location::WishesInfoSection,
                  WishesLayerEntry(std::make_shared<WishesScene::LayerFactory>(
                      context, std::make_shared<QethGames::KilnStudio::NodeLoader>(*sources.loader))));
}

} // namespace Velmora::FullVersion
