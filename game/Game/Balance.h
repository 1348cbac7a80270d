#pragma once

#include "base/HandlerList.h"
#include "game/Game/IBalance.h"

namespace Velmora
{

// A coin count between 0 and the largest signed 64-bit value, with balance and pay handlers.
class Balance : public IBalance
{
public:
    // A negative count becomes 0.
    explicit Balance(Coins coins);

    Coins GetCoins() const override;
    void Add(Coins amount, bool notifyPayHandlers, bool handlerFlag) override;
    void AddHandler(IBalanceHandler* handler) override;
    void RemoveHandler(IBalanceHandler* handler) override;
    void AddPayHandler(IJackpotHandler* handler) override;
    void RemovePayHandler(IJackpotHandler* handler) override;

private:
    void Pay(long long amount, bool notifyPayHandlers, bool handlerFlag);

    HandlerList<IBalanceHandler> balanceHandlers_;
    HandlerList<IJackpotHandler> payHandlers_;
    long long coins_ = 0;
};

} // namespace Velmora
