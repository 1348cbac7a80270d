#pragma once

// How a running play-through starts a new game: it leaves the play-through and shows the new-game
// screen over the start screen. Holds the open game and its leave step between the launch of that game
// and its leaving. Main thread only.

#include <functional>
#include <memory>

#include "framework/Utils/Factory.h"
#include "game/Scene/Location.h"

namespace Velmora::Scene
{
struct Scene;
class Stack;
} // namespace Velmora::Scene

namespace Velmora::FullVersion
{

class ApplicationState;
class GameState;

class MenuControllerComponent
{
public:
    // The application's scenes by location, for a game that may be empty.
    using SceneFactory = QethGames::Utils::Factory<std::shared_ptr<Scene::Scene>, Scene::Location,
                                                   const std::shared_ptr<GameState>&>;

    MenuControllerComponent(std::shared_ptr<ApplicationState> state, SceneFactory factory,
                            std::shared_ptr<Scene::Stack> stack);
    MenuControllerComponent(const MenuControllerComponent&) = delete;
    MenuControllerComponent& operator=(const MenuControllerComponent&) = delete;

    // An empty game and an empty step: no play-through is open.
    void SetGame(std::shared_ptr<GameState> game, std::function<void()> leave);
    // Leaves the open play-through (its leave step saves and closes it), then shows the new-game screen:
    // back to one already stacked, over the start screen when that is on top, else in place of the top.
    void OpenNewGame();

    const std::shared_ptr<GameState>& GetGame() const { return game_; }

    // Whether a play-through is open.
    bool HasGame() const { return game_ != nullptr; }
    // Leaves the open play-through through its leave step (back to the start screen) and forgets it.
    void LeaveGame()
    {
        std::function<void()> leave = std::move(leave_);
        leave_ = nullptr;
        game_.reset();
        if (leave)
            leave();
    }

private:
    std::shared_ptr<ApplicationState> state_;
    SceneFactory factory_;
    // Weak: the play-through on the stack holds the controller.
    std::weak_ptr<Scene::Stack> stack_;
    std::shared_ptr<GameState> game_;
    std::function<void()> leave_;
};

} // namespace Velmora::FullVersion
