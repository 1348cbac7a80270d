#pragma once

#include <memory>

#include "game/LoadGameScene/GameInfo.h"

namespace Velmora::FullVersion
{
class GameState;
}

namespace Velmora::LoadGameScene
{

// The summary of a saved game for the replace-game confirmation.
class GameStateImportFactory
{
public:
    // A null game gives an empty summary.
    GameInfo Create(const std::shared_ptr<FullVersion::GameState>& game) const;
};

} // namespace Velmora::LoadGameScene
