/*
 * Declares a loop component that ties the owned investments to the balance through a value read at
 * each NextMonth.
 */
#pragma once

#include "framework/Utils/Value.h"
#include "game/Game/IBalance.h"
#include "game/Game/Investition.h"
#include "game/Game/Loop.h"

#include <memory>

namespace Velmora::Game
{

// Credits the investments' income at every month's end.
class InvestitionComponent : public ILoopComponent
{
public:
    InvestitionComponent(std::shared_ptr<IBalance> balance, std::shared_ptr<Investition> investitions);

    void NextMonth() override;

private:
    QethGames::Utils::Value<Coins> income_;
    // May be null, in which case NextMonth pays nothing.
    std::shared_ptr<IBalance> balance_;
};

} // namespace Velmora::Game
