#pragma once

#include "framework/Utils/Value.h"
#include "game/Game/IBalance.h"
#include "game/Game/IJob.h"
#include "game/Game/Loop.h"

#include <memory>

namespace Velmora::Game
{

// Pays the buffed salary of the held jobs at every month's end.
class JobComponent : public ILoopComponent
{
public:
    JobComponent(std::shared_ptr<IBalance> balance, std::shared_ptr<IJob> jobs);

    void NextMonth() override;
    // Wraps the pay: trunc(buff × previous pay), the buff read at each payment.
    void AddBuff(QethGames::Utils::Value<double> multiplier);
    Coins GetPay() const { return salary_.Get(); }

private:
    QethGames::Utils::Value<Coins> salary_;
    std::shared_ptr<IBalance> balance_;
};

} // namespace Velmora::Game
