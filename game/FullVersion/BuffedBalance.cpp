/*
 * Wraps a coin account so that amounts added through it grow by their bonus. Handlers are
 * registered with the inner account itself, so this object keeps no list of them. Without an inner
 * account the balance reads 0 and the other calls do nothing.
 */
#include "game/FullVersion/BuffedBalance.h"

#include <utility>

namespace Velmora::FullVersion
{

BuffedBalance::BuffedBalance(std::shared_ptr<IBalance> balance, CoinsBonus bonus)
    : balance_(std::move(balance)), bonus_(std::move(bonus))
{
}

Coins BuffedBalance::GetCoins() const
{
    return balance_ ? balance_->GetCoins() : Coins{0};
}

void BuffedBalance::Add(Coins amount, bool notifyPayHandlers, bool handlerFlag)
{
    if (!balance_)
        return;
    // Coins saturate, so a bonus never wraps the sum.
    const Coins bonus = bonus_ ? bonus_(amount) : Coins{0};
    // Amount and bonus go in as one addition: with a bonus of 20 on 200, the inner account gets a
    // single 220.
    balance_->Add(amount + bonus, notifyPayHandlers, handlerFlag);
}

void BuffedBalance::AddHandler(IBalanceHandler* handler)
{
    if (balance_)
        balance_->AddHandler(handler);
}

void BuffedBalance::RemoveHandler(IBalanceHandler* handler)
{
    if (balance_)
        balance_->RemoveHandler(handler);
}

void BuffedBalance::AddPayHandler(IJackpotHandler* handler)
{
    if (balance_)
        balance_->AddPayHandler(handler);
}

void BuffedBalance::RemovePayHandler(IJackpotHandler* handler)
{
    if (balance_)
        balance_->RemovePayHandler(handler);
}

} // namespace Velmora::FullVersion
