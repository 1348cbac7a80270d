/*
 * Keeps the coin count within its range and tells handlers about real changes only. Add handles
 * zero and positive amounts and sends negative ones to Pay. Both store the new count before
 * notifying, so handlers read the updated balance.
 */
#include "game/Game/Balance.h"

namespace Velmora
{

Balance::Balance(Coins coins) : coins_(RawCoins(coins) < 0 ? 0 : RawCoins(coins)) {}

Coins Balance::GetCoins() const
{
    return Coins(coins_);
}

void Balance::Add(Coins amount, bool notifyPayHandlers, bool handlerFlag)
{
    const long long value = RawCoins(amount);
    if (value < 0)
    {
        Pay(value, notifyPayHandlers, handlerFlag);
        return;
    }
    const long long old = coins_;
    // The sum stops at the largest value instead of wrapping; at that limit, or with an amount of
    // 0, nothing changes and nobody is notified.
    coins_ = SaturatingAdd(old, value);
    if (coins_ == old)
        return;
    balanceHandlers_.Notify([this, handlerFlag](IBalanceHandler* handler)
                            { handler->OnBalanceChanged(*this, handlerFlag); });
}

void Balance::Pay(long long amount, bool notifyPayHandlers, bool handlerFlag)
{
    const long long old = coins_;
    // old >= 0 and amount < 0: the sum cannot overflow.
    const long long sum = old + amount;
    // A payment larger than the balance empties it: 30 coins and an amount of -50 give 0.
    coins_ = sum < 1 ? 0 : sum;
    if (coins_ == old)
        return;
    balanceHandlers_.Notify([this, handlerFlag](IBalanceHandler* handler)
                            { handler->OnBalanceChanged(*this, handlerFlag); });
    // Pay handlers run after the balance handlers and receive the requested negative amount, -50
    // in that example, not the 30 coins removed.
    if (notifyPayHandlers)
        payHandlers_.Notify([amount](IJackpotHandler* handler) { handler->OnPay(Coins(amount)); });
}

void Balance::AddHandler(IBalanceHandler* handler)
{
    balanceHandlers_.Add(handler, 0);
}
void Balance::RemoveHandler(IBalanceHandler* handler)
{
    balanceHandlers_.Remove(handler);
}
void Balance::AddPayHandler(IJackpotHandler* handler)
{
    payHandlers_.Add(handler, 0);
}
void Balance::RemovePayHandler(IJackpotHandler* handler)
{
    payHandlers_.Remove(handler);
}

} // namespace Velmora
