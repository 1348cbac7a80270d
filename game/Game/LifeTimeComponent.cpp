/*
 * NextMonth reads both held values at the moment of the call and passes the loss to the shared
 * LifeTime unless the life-forever one is true.
 */
#include "game/Game/LifeTimeComponent.h"

#include <utility>

namespace Velmora::Game
{

// Starts as false, so the loss applies until SetLifeForever replaces it.
LifeTimeComponent::LifeTimeComponent(std::shared_ptr<LifeTime> lifeTime,
                                     QethGames::Utils::Value<LifeMonths> monthlyLoss)
    : lifeForever_(false), monthlyLoss_(std::move(monthlyLoss)), lifeTime_(std::move(lifeTime))
{
}

void LifeTimeComponent::SetLifeForever(QethGames::Utils::Value<bool> lifeForever)
{
    lifeForever_ = std::move(lifeForever);
}

void LifeTimeComponent::NextMonth()
{
    if (lifeForever_.Get())
        return;
    lifeTime_->Update(monthlyLoss_.Get());
}

} // namespace Velmora::Game
