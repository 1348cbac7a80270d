#pragma once

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::GameOverScene
{
class Context;
class LayerFactory;
} // namespace Velmora::GameOverScene

namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::FullVersion
{

class GamePreviewComposer;
class GameState;

// The game-over screen of one finished game: every open dialog is closed first, the summary comes from
// the preview composer, and the layout's "ActivateButton" hands the game to the activation callback (a
// binding of this factory's own loader only). Main thread only.
class GameOverLayerFactory
{
public:
    using OnActivate = std::function<void(const std::shared_ptr<GameState>&)>;

    GameOverLayerFactory(const std::shared_ptr<GameOverScene::Context>& context,
                         const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                         std::shared_ptr<Scene::Presenter> presenter,
                         std::shared_ptr<const GamePreviewComposer> composer,
                         std::shared_ptr<GameState> gameState, OnActivate onActivate);

    // The screen laid out to the size, autoreleased; null when the layout cannot be loaded (the dialogs
    // are closed all the same).
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;
    // The loader the screen loads with.
    [[nodiscard]] std::shared_ptr<QethGames::KilnStudio::NodeLoader> GetLoader() const;

private:
    std::shared_ptr<const GamePreviewComposer> composer_;
    std::shared_ptr<GameOverScene::LayerFactory> layerFactory_;
    std::shared_ptr<GameState> gameState_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

} // namespace Velmora::FullVersion
