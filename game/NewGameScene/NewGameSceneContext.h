#pragma once

#include <functional>
#include <memory>

#include "framework/Utils/Factory.h"
#include "game/FullVersion/GameState.h"
#include "game/NewGameScene/Context.h"

namespace Velmora::FullVersion
{

class ApplicationState;

// The new-game screen's model in the application: the last chosen character model kept in the
// application defaults ("CharacterModel"), the tutorial choice offered while the analytics allow it, and
// the start of the new game, which is appended to the saved games and opened as new. Main thread only.
class NewGameSceneContext : public NewGameScene::Context
{
public:
    static constexpr const char* kCharacterModelKey = "CharacterModel";

    using GameFactory = QethGames::Utils::Factory<std::shared_ptr<GameState>, const GameSettings&>;
    // The new game and true: it is new.
    using OpenGame = std::function<void(const std::shared_ptr<GameState>& game, bool isNew)>;

    // The previous game may be null (a new game from the start screen); a null tutorial choice forces the
    // tutorial.
    NewGameSceneContext(std::shared_ptr<Velmora::ApplicationContext> application,
                        std::shared_ptr<ApplicationState> applicationState,
                        std::shared_ptr<GameState> previousGame, std::shared_ptr<const bool> tutorialChoice,
                        GameFactory gameFactory, OpenGame openGame,
                        std::shared_ptr<QethGames::Utils::IRandomizer> randomizer = nullptr);

    // The base portrait with the model kept in the defaults, when that names a model.
    Portrait GetPortrait() override;
    // Forced unless the tutorial choice is offered.
    bool IsTutorialForced() override;
    // Keeps the model's name in the defaults.
    void OnModelSelected(CharacterModel model) override;
    // Makes the game, appends it to the saved games, then opens it. A factory that makes no game leaves
    // the saved games as they were (logged).
    void StartGame(const NewGameScene::NewGameRequest& request) override;

private:
    std::shared_ptr<ApplicationState> applicationState_;
    std::shared_ptr<GameState> previousGame_;
    std::shared_ptr<const bool> tutorialChoice_;
    GameFactory gameFactory_;
    OpenGame openGame_;
};

} // namespace Velmora::FullVersion
