/*
 * Registers with the loop at construction and turns each next-day call into one MakeTick on the
 * manager; without a manager the day passes unused.
 */
#include "game/Game/BusinessTimeComponent.h"

#include <utility>

namespace Velmora::Game
{

BusinessTimeComponent::BusinessTimeComponent(std::shared_ptr<Loop> loop,
                                             std::shared_ptr<IBusinessManager> manager)
    : manager_(std::move(manager)), registration_(std::move(loop), this, kLoopPriority)
{
}

void BusinessTimeComponent::OnNextDay()
{
    if (manager_ != nullptr)
        manager_->MakeTick();
}

} // namespace Velmora::Game
