#pragma once

#include "game/Game/IBalance.h"
#include "game/Quantities/Coins.h"

#include <functional>
#include <memory>

namespace Velmora::FullVersion
{

// The bonus a buff adds to a coin amount; it decides itself which amounts earn one.
using CoinsBonus = std::function<Coins(const Coins&)>;

// A coin account that adds the bonus of every amount added through it (payments included, which the
// bonus usually leaves alone); everything else is the inner account's. Without a bonus function the
// amounts go through unchanged.
class BuffedBalance : public IBalance
{
public:
    BuffedBalance(std::shared_ptr<IBalance> balance, CoinsBonus bonus);

    Coins GetCoins() const override;
    void Add(Coins amount, bool notifyPayHandlers, bool handlerFlag) override;
    void AddHandler(IBalanceHandler* handler) override;
    void RemoveHandler(IBalanceHandler* handler) override;
    void AddPayHandler(IJackpotHandler* handler) override;
    void RemovePayHandler(IJackpotHandler* handler) override;

private:
    std::shared_ptr<IBalance> balance_;
    CoinsBonus bonus_;
};

} // namespace Velmora::FullVersion
