/*
 * Ties one finished game to the game-over screen. The constructor adds the activation button's
 * handler to a loader of its own and builds the layer factory on that loader; Create then closes
 * the open dialogs, composes the summary and has the layer factory build the nodes.
 */
#include "game/GameOverScene/GameOverLayerFactory.h"

#include <utility>

#include "engine/ui/Widget.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/GameState.h"
#include "game/GameOverScene/GamePreviewComposer.h"
#include "game/GameOverScene/LayerFactory.h"
#include "game/Scene/Presenter.h"

namespace Velmora::FullVersion
{

GameOverLayerFactory::GameOverLayerFactory(const std::shared_ptr<GameOverScene::Context>& context,
                                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                                           std::shared_ptr<Scene::Presenter> presenter,
                                           std::shared_ptr<const GamePreviewComposer> composer,
                                           std::shared_ptr<GameState> gameState, OnActivate onActivate)
    : composer_(std::move(composer)), gameState_(std::move(gameState)), presenter_(std::move(presenter))
{
    auto own = loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                 : std::make_shared<QethGames::KilnStudio::NodeLoader>();
    // The handler captures the callback and the game by value and not the factory itself, so a
    // click still works after the factory is gone. The game stays alive as long as a handler or
    // listener holds it.
    own->RegisterHandler<kiln::ui::Widget>("ActivateButton",
                                           [onActivate = std::move(onActivate), game = gameState_](
                                               kiln::ui::Widget* button, std::string_view, std::string_view)
                                           {
                                               button->addClickEventListener(
                                                   [onActivate, game](kiln::Ref*)
                                                   {
                                                       // With an empty callback a click does nothing.
                                                       if (onActivate)
                                                           onActivate(game);
                                                   });
                                           });
    layerFactory_ = std::make_shared<GameOverScene::LayerFactory>(context, own);
}

kiln::Node* GameOverLayerFactory::Create(const kiln::Vec2& size) const
{
    if (presenter_ != nullptr)
        presenter_->ForceCloseAll();
    // Without a composer or a game the screen is still built, from a default record that has no
    // items and zero amounts.
    if (composer_ == nullptr || gameState_ == nullptr)
        return layerFactory_->Create(GameOverScene::GameInfo{}, size);
    // The summary is composed on each call, so it shows the game's state at that moment.
    return layerFactory_->Create(composer_->ComposeGameOverSummary(*gameState_), size);
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> GameOverLayerFactory::GetLoader() const
{
    return layerFactory_->GetLoader();
}

} // namespace Velmora::FullVersion
