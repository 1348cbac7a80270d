/*
 * Keeps the slot machine's stake in step with salary, coins and boost. A policy derives the step,
 * default and maximum from the salary and passes on balance and income changes. The controller
 * picks the policy by the game's boost state, limits the maximum by the coins held, and reports
 * changes to the game and its handlers. When a spin starts, it settles the stake, hands it to the
 * game and then takes the coins.
 */
#include "game/Slots/Bets.h"

#include <algorithm>
#include <utility>

#include "game/Quantities/Coins.h"

namespace Velmora::OLSlots
{

// ---- Policies -------------------------------------------------------------------------------------------

SalaryBetPolicy::SalaryBetPolicy(std::shared_ptr<IBalance> balance,
                                 std::shared_ptr<Velmora::Game::Income> income, double maxFactor)
    : balance_(std::move(balance)), income_(std::move(income)), maxFactor_(maxFactor)
{
    if (income_ != nullptr)
        income_->AddHandler(this);
    if (balance_ != nullptr)
        balance_->AddHandler(this);
}

// The balance and income are shared and can outlive this policy, so it must leave their handler
// lists before it goes.
SalaryBetPolicy::~SalaryBetPolicy()
{
    if (balance_ != nullptr)
        balance_->RemoveHandler(this);
    if (income_ != nullptr)
        income_->RemoveHandler(this);
}

long long SalaryBetPolicy::Salary() const
{
    return income_ != nullptr ? income_->GetSalary().Get() : 0;
}

// Truncated to whole coins: a salary of 50 gives 2.5, so the step is 2; a salary of 10 gives a
// step of 0.
long long SalaryBetPolicy::GetStep() const
{
    return TruncateToInt64(static_cast<double>(Salary()) * 0.05);
}

long long SalaryBetPolicy::GetDefaultBet() const
{
    return TruncateToInt64(static_cast<double>(Salary()) * 0.1);
}

long long SalaryBetPolicy::GetMaxBet() const
{
    return TruncateToInt64(static_cast<double>(Salary()) * maxFactor_);
}

void SalaryBetPolicy::OnBalanceChanged(IBalance&, bool)
{
    Check();
}

void SalaryBetPolicy::OnIncomeChanged()
{
    Check();
}

void SalaryBetPolicy::Check()
{
    handlers_.Notify([this](IPolicyHandler* handler) { handler->OnPolicyChanged(*this); });
}

// ---- Controller -----------------------------------------------------------------------------------------

namespace
{
// The limits without a play-through: no stake at all.
class NoStakePolicy final : public IBetPolicy
{
public:
    long long GetStep() const override { return 0; }
    long long GetDefaultBet() const override { return 0; }
    long long GetMaxBet() const override { return 0; }
    // These limits are constant, so there is no change to report and handlers need not be kept.
    void AddHandler(IPolicyHandler*) override {}
    void RemoveHandler(IPolicyHandler*) override {}
};
} // namespace

// The win policy falls back to betPolicy_, which must therefore be declared, and so initialized,
// before it. Neither policy is null afterwards, which lets Policy() dereference them unchecked.
BetController::BetController(std::shared_ptr<Game> game, std::shared_ptr<IBalance> balance,
                             std::shared_ptr<IBetPolicy> betPolicy, std::shared_ptr<IBetPolicy> winBetPolicy,
                             MaxBetNotice maxBetNotice)
    : balance_(std::move(balance)), game_(std::move(game)),
      betPolicy_(betPolicy != nullptr ? std::move(betPolicy) : std::make_shared<NoStakePolicy>()),
      winBetPolicy_(winBetPolicy != nullptr ? std::move(winBetPolicy) : betPolicy_),
      maxBetNotice_(std::move(maxBetNotice))
{
    if (balance_ != nullptr)
        balance_->AddHandler(this);
    if (game_ != nullptr)
        game_->AddHandler(this, 0);
    if (betPolicy_ != nullptr)
        betPolicy_->AddHandler(this);
    // With a salary of 1000, a maximum factor of 1 and 60 coins, the limit is 60; the default of
    // 100 is then lowered to 60 by the check below.
    maxBet_ = std::min(Policy().GetMaxBet(), Coins());
    bet_ = Policy().GetDefaultBet();
    CheckAvailabilityChanged();
    // The check returns early when the default already fits, so the game is given its first bet
    // here.
    DoSelectChip();
}

BetController::~BetController()
{
    if (betPolicy_ != nullptr)
        betPolicy_->RemoveHandler(this);
    if (game_ != nullptr)
        game_->RemoveHandler(this);
    if (balance_ != nullptr)
        balance_->RemoveHandler(this);
}

const IBetPolicy& BetController::Policy() const
{
    return game_ != nullptr && game_->IsBoostActive() ? *winBetPolicy_ : *betPolicy_;
}

long long BetController::Coins() const
{
    return balance_ != nullptr ? balance_->GetCoins().Get() : 0;
}

void BetController::DoSelectChip()
{
    if (game_ != nullptr)
        game_->SetBet(bet_);
    handlers_.Notify([this](IBetHanlder* handler) { handler->OnBetChanged(*this); });
}

void BetController::CheckAvailabilityChanged()
{
    const long long available = std::min(Policy().GetMaxBet(), Coins());
    // An unchanged limit isn't enough to stop: a stake above it must still be lowered.
    if (available == maxBet_ && bet_ <= maxBet_)
        return;
    maxBet_ = available;
    // Handlers hear this before the stake is adjusted, so GetBet() may still give the old value;
    // the OnBetChanged that follows carries the new one.
    handlers_.Notify([this](IBetHanlder* handler) { handler->OnAvailabilityChanged(*this); });
    if (bet_ > maxBet_)
        bet_ = maxBet_;
    // A stake that fell to 0 for lack of coins returns to the default once at least 1 coin can be
    // staked.
    if (bet_ == 0 && maxBet_ >= 1)
        bet_ = Policy().GetDefaultBet();
    DoSelectChip();
}

void BetController::OnPolicyChanged(const IBetPolicy&)
{
    // Sent first because the step or default may have changed while the limit did not, in which
    // case the check stays silent.
    handlers_.Notify([this](IBetHanlder* handler) { handler->OnBetChanged(*this); });
    CheckAvailabilityChanged();
}

void BetController::ResetBet()
{
    bet_ = Policy().GetDefaultBet();
    CheckAvailabilityChanged();
}

void BetController::IncreaseBet()
{
    const long long step = Policy().GetStep();
    // A full step must fit under the policy's maximum: with step 50 and maximum 1000, a stake of
    // 970 brings the notice and stays. Lack of coins brings no notice: from 40 with 60 available,
    // the stake becomes 60.
    if (Policy().GetMaxBet() < bet_ + step)
    {
        if (maxBetNotice_)
            maxBetNotice_();
        return;
    }
    bet_ = std::min(std::min(bet_ + step, Policy().GetMaxBet()), maxBet_);
    DoSelectChip();
}

void BetController::DecreaseBet()
{
    bet_ -= Policy().GetStep();
    // The floor is 1 coin: with step 50, 60 goes to 10, and 10 goes to 1.
    if (bet_ < 2)
        bet_ = 1;
    DoSelectChip();
}

void BetController::SetMaxBet()
{
    bet_ = std::min(Policy().GetMaxBet(), maxBet_);
    DoSelectChip();
}

long long BetController::CheckAffordable()
{
    const long long coins = Coins();
    // maxBet_ may lag behind the balance, hence the clamp below: with 50 coins, a stake of 80 and
    // an old limit of 100, this gives 100 and the clamp 50. The clamp's upper bound is kept at 0
    // or more because std::clamp requires ordered bounds.
    if (coins < bet_)
        bet_ = std::min(Policy().GetMaxBet(), maxBet_);
    // What is staked is never more than what is held.
    bet_ = std::clamp(bet_, 0LL, std::max(coins, 0LL));
    return coins;
}

void BetController::OnBoostChanged(bool active)
{
    // When the boost ends with a stake of 1500 and the ordinary maximum is 1000, the stake drops
    // to 1000, or to maxBet_ if that is lower.
    if (!active && Policy().GetMaxBet() < bet_)
        SetMaxBet();
    CheckAvailabilityChanged();
}

void BetController::OnSpin()
{
    // The spin settles the stake paid now: never a stale one, never more than is held.
    (void)CheckAffordable();
    // The stake must reach the game before the payment, since a balance change can lower bet_.
    // With 100 coins and a stake of 80, paying leaves 20 and may cut bet_ to 20, but the game
    // already holds 80.
    if (game_ != nullptr)
        game_->SetStake(bet_);
    if (balance_ != nullptr && bet_ > 0)
        balance_->Add(Velmora::Coins(-bet_), false, false);
}

void BetController::OnResult(const Line&)
{
    CheckAvailabilityChanged();
}

void BetController::OnBalanceChanged(IBalance&, bool)
{
    CheckAvailabilityChanged();
}

} // namespace Velmora::OLSlots
