/*
 * Switches from an open play-through to the new-game screen in a fixed order: leave step, scene
 * stack, texture cache, and last the controller's own references.
 */
#include "game/FullVersion/MenuControllerComponent.h"

#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "game/Scene/Stack.h"

namespace Velmora::FullVersion
{

MenuControllerComponent::MenuControllerComponent(std::shared_ptr<ApplicationState> state,
                                                 SceneFactory factory, std::shared_ptr<Scene::Stack> stack)
    : state_(std::move(state)), factory_(std::move(factory)), stack_(std::move(stack))
{
}

void MenuControllerComponent::SetGame(std::shared_ptr<GameState> game, std::function<void()> leave)
{
    game_ = std::move(game);
    leave_ = std::move(leave);
}

void MenuControllerComponent::OpenNewGame()
{
    // The leave step may clear the game and the step through SetGame: it runs from a copy.
    if (std::function<void()> leave = leave_)
        leave();
    // If the stack is already gone, only the screen change is skipped; the clean-up below still
    // runs.
    if (const std::shared_ptr<Scene::Stack> stack = stack_.lock())
    {
        if (stack->Contains(Scene::Location::NewGameScene))
            stack->PopTo(Scene::Location::NewGameScene, nullptr);
        else if (std::shared_ptr<Scene::Scene> scene =
                     factory_ ? factory_(Scene::Location::NewGameScene, nullptr) : nullptr)
        {
            // With only the start screen stacked, the new screen goes on top of it; with a main
            // screen above the start screen, it takes the main screen's place, so going back leads
            // to the start screen.
            if (stack->GetLocation(0) == Scene::Location::StartScene || stack->GetSize() == 0)
                stack->Push(scene, nullptr);
            else
                stack->Replace(scene, nullptr);
        }
        else
            kiln::log("MENU: the new-game screen is not built; the stack stays as it is");
    }
    if (kiln::Director::hasInstance())
        if (kiln::TextureCache* textures = kiln::Director::getInstance()->getTextureCache())
            textures->removeUnusedTextures();
    // Clears whatever the leave step has not cleared itself, so that HasGame answers false from
    // here on.
    game_.reset();
    leave_ = nullptr;
}

} // namespace Velmora::FullVersion
