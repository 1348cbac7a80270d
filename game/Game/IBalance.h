#pragma once

#include "game/Quantities/Coins.h"

namespace Velmora
{

class IBalance;

// Told after the coin count changed.
class IBalanceHandler
{
public:
    virtual ~IBalanceHandler() = default;
    virtual void OnBalanceChanged(IBalance& balance, bool handlerFlag) = 0;
};

// Told of every payment that changed the count, with the amount requested (negative).
class IJackpotHandler
{
public:
    virtual ~IJackpotHandler() = default;
    virtual void OnPay(Coins amount) = 0;
};

// The player's coin account.
class IBalance
{
public:
    virtual ~IBalance() = default;
    virtual Coins GetCoins() const = 0;
    // Gains for amounts of 0 or more, payments for negative ones; never refuses.
    virtual void Add(Coins amount, bool notifyPayHandlers, bool handlerFlag) = 0;
    virtual void AddHandler(IBalanceHandler* handler) = 0;
    virtual void RemoveHandler(IBalanceHandler* handler) = 0;
    virtual void AddPayHandler(IJackpotHandler* handler) = 0;
    virtual void RemovePayHandler(IJackpotHandler* handler) = 0;
};

} // namespace Velmora
