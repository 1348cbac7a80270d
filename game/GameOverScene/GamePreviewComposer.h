#pragma once

#include "game/Game/Portrait.h"
#include "game/GameOverScene/GameInfo.h"

#include <memory>
#include <utility>

namespace Velmora::Settings
{
class Library;
}

namespace Velmora::LoadGameScene
{
class Game;
}

namespace Velmora::FullVersion
{

class BequestCounter;
class GameState;

// What screens show of a saved game without opening it: the character's portrait, the game's entry in
// the game lists and the summary of a finished life.
class GamePreviewComposer
{
public:
    // The age curve: {start age, expected end age} of a new game.
    GamePreviewComposer(std::shared_ptr<const std::pair<int, int>> ageCurve,
                        std::shared_ptr<const BequestCounter> bequest,
                        std::shared_ptr<const Settings::Library> library);

    // Clothes: the first owned item of category Clothes with the character's variant, none without one.
    Portrait ComposePortrait(const GameState& game) const;
    std::shared_ptr<LoadGameScene::Game> ComposeGameEntry(const GameState& game) const;
    // The bequest is 0 for a game already used to start a successor; the rating is
    // 100 x e^(-(age - start)^2 / (8 x (start + end))).
    GameOverScene::GameInfo ComposeGameOverSummary(const GameState& game) const;

private:
    std::shared_ptr<const std::pair<int, int>> ageCurve_;
    std::shared_ptr<const BequestCounter> bequest_;
    std::shared_ptr<const Settings::Library> library_;
};

} // namespace Velmora::FullVersion
