#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Vec2.h"
#include "game/GameOverScene/GameInfo.h"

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

// Builds the game-over screen on a child of the loader, which holds the value labels' handlers
// ("StatisticsLabel", "BequestLabel", "BalanceLabel", "DatesLabel", "AgeLabel", "ItemLabel" with a
// category name) and "GameComponent". Main thread only.
class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/GameOverScene/Layer.ksb";

    LayerFactory(const std::shared_ptr<Context>& context,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The screen's registrations, made on the loader itself. The context is required, here and by the
    // constructor (MissingService without it).
    static void BindNodeLoader(const std::shared_ptr<Context>& context,
                               QethGames::KilnStudio::NodeLoader& loader);

    // The screen showing the record, laid out to the size, autoreleased; null (logged) when the layout
    // cannot be loaded.
    [[nodiscard]] kiln::Node* Create(const GameInfo& info, const kiln::Vec2& size) const;

    // The screen's own loader.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::GameOverScene
