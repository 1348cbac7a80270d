/*
 * Assembles the wishes page for a play-through and registers its layouts and its screen. One
 * context feeds both the alert handlers on the play-through's loader and the page factory, which
 * works on a child of that loader.
 */
#include "game/WishesScene/WishesScreens.h"

#include "framework/KilnStudio/NodeLoader.h"
#include "game/WishesScene/ApplicationContext.h"
#include "game/WishesScene/LayerFactory.h"
#include "game/WishesScene/WishesSceneContext.h"

namespace Velmora::FullVersion
{

void RegisterWishesScreen(const WishesScreenSources& sources, IScreenRegistrar& screens,
                          LayoutLoaders& layouts)
{
    auto context = std::make_shared<WishesSceneContext>(sources.application, sources.wishes, sources.game,
                                                        sources.portrait);
    // Every layout of the play-through can carry the alert summary; the page itself loads through a child.
    WishesSceneContext::BindNodeLoader(context, sources.loader);
    auto page = std::make_shared<WishesScene::LayerFactory>(
        context, std::make_shared<QethGames::KilnStudio::NodeLoader>(*sources.loader));
    layouts.Add("Scenes/WishesScene/*.ksb", page->GetLoader());
    // These layouts also match the pattern above, but need the row loader, which has the
    // ValueLabel and PlayersPortrait handlers.
    for (const char* row :
         {WishesScene::kJobItemLayout, WishesScene::kOddItemLayout, WishesScene::kEvenItemLayout})
        layouts.Add(row, page->GetRowLoader());
    // Moving page leaves it null, so this must follow the GetLoader and GetRowLoader calls.
    screens.Register(Scene::Location::WishesInfoSection, WishesLayerEntry(std::move(page)));
}

} // namespace Velmora::FullVersion
