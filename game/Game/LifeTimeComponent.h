#pragma once

#include "framework/Utils/Value.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Loop.h"
#include "game/Quantities/Coins.h"

#include <memory>

namespace Velmora::Game
{

// The monthly shortening of the remaining life by its age- and health-dependent loss.
class LifeTimeComponent : public ILoopComponent
{
public:
    LifeTimeComponent(std::shared_ptr<LifeTime> lifeTime, QethGames::Utils::Value<LifeMonths> monthlyLoss);

    void SetLifeForever(QethGames::Utils::Value<bool> lifeForever);
    void NextMonth() override;

private:
    QethGames::Utils::Value<bool> lifeForever_;
    QethGames::Utils::Value<LifeMonths> monthlyLoss_;
    std::shared_ptr<LifeTime> lifeTime_;
};

} // namespace Velmora::Game
