#pragma once

// The mini-game page: "Scenes/MiniGameInfoScene/Layer.ksb", one row per mini-game filled once when the
// page opens. Main thread only.

#include <memory>
#include <string_view>

#include "engine/2d/Node.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::FullVersion
{
class MinigameState;
}

namespace Velmora::MiniGameInfoScene
{

// Each row found under the root gets its title in "CategoryLabel", its net coins in "ValueLabel" with the
// row's clip "Positive", "Negative" or "Zero", and the card game's row its score in "ScoreFGLabel". A
// missing row or label is skipped.
void Fill(kiln::Node* root, const ApplicationContext& application, const Statistics& statistics, Coins score);

class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/MiniGameInfoScene/Layer.ksb";

    // The card game's score is read from the mini-games' record; without one it is 0.
    LayerFactory(std::shared_ptr<GameContext> context,
                 std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                 std::shared_ptr<FullVersion::MinigameState> state);

    // A new page at the size, filled; null (logged) when there is no play-through or no layout.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;
    // The loader the page loads with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<GameContext> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<FullVersion::MinigameState> state_;
};

} // namespace Velmora::MiniGameInfoScene
