/*
 * Ties a pause of the executor to a node's stay in the scene: onEnter takes it, onExit gives it
 * back, and holding_ keeps the two paired.
 */
#include "game/FullVersion/GamePauseComponent.h"

#include <new>

#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Kiln/Creation.h"

namespace Velmora::FullVersion
{

GamePauseComponent* GamePauseComponent::Create(std::shared_ptr<GameLoopExecutor> executor)
{
    return Kiln::Initialized(new (std::nothrow) GamePauseComponent(std::move(executor)));
}

GamePauseComponent::GamePauseComponent(std::shared_ptr<GameLoopExecutor> executor)
    : executor_(std::move(executor))
{
}

void GamePauseComponent::onEnter()
{
    Component::onEnter();
    // A second enter without an exit must not pause again, since the single Resume in onExit would
    // leave the count above 0 and time halted.
    if (holding_)
        return;
    holding_ = true;
    executor_->Pause();
}

void GamePauseComponent::onExit()
{
    Component::onExit();
    if (!holding_)
        return;
    holding_ = false;
    executor_->Resume();
}

} // namespace Velmora::FullVersion
