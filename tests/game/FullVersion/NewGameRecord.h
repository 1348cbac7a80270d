#pragma once

#include <memory>
#include <utility>

#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Settings.h"

namespace Velmora::Testing
{

// The saved record of a new game of Ada, begun on 9 February 2023, with the main tutorial or without.
inline std::shared_ptr<FullVersion::GameState> NewGameRecord(const Game::ApplicationContext& model,
                                                             bool tutorial = false)
{
    FullVersion::GameState::NewGame made;
    made.character = std::make_shared<FullVersion::CharacterInfo>(CharacterModel::Marcus, "Ada", "en");
    made.modelState = model.GetSettings()->CreateState({9, 2, 2023});
    made.number = 1;
    made.id = "1";
    made.tutorial = tutorial;
    return std::make_shared<FullVersion::GameState>(std::move(made));
}

} // namespace Velmora::Testing
