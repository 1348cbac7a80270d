/*
 * Turns business notifications into coins on the balance. Both callbacks look the business up by
 * index and pass it to Credit, which scales its accumulated income by the current multiplier. On a
 * day change this code restarts the cycle itself; on a consumed reward it only pays, and the
 * manager restarts the cycle afterwards.
 */
#include "game/Game/BusinessIncomeComponent.h"
#include "game/Quantities/MakeValue.h"

#include "game/Quantities/Coins.h"

#include <utility>

namespace Velmora::Game
{

BusinessIncomeComponent::BusinessIncomeComponent(std::shared_ptr<IBalance> balance,
                                                 std::shared_ptr<IBusinessManager> manager)
    : multiplier_(1.0), balance_(std::move(balance)), manager_(std::move(manager)),
      registration_(manager_, this)
{
}

void BusinessIncomeComponent::AddBuff(QethGames::Utils::Value<double> buff)
{
    // The old multiplier is captured by value, so the new one does not refer to itself. Buffs of 2
    // and 1.5 give 1.0 * 2 * 1.5 = 3.
    multiplier_ = Velmora::Game::MakeValue<double>([previous = multiplier_, buff = std::move(buff)]()
                                                   { return previous.Get() * buff.Get(); });
}

void BusinessIncomeComponent::Credit(const Business& business)
{
    const long long amount = business.GetAccumulatedIncome();
    const long long credit = TruncateToInt64(multiplier_.Get() * static_cast<double>(amount));
    // A credit never takes coins away.
    if (credit > 0 && balance_ != nullptr)
        balance_->Add(Coins(credit), true, false);
}

void BusinessIncomeComponent::OnBusinessChanged(IBusinessManager& manager, int index)
{
    const Business* business = manager.Get(index);
    // A cycle of no days never completes: restarting it would report it complete again at once.
    if (business == nullptr || !business->hasManager || business->GetCycleDays() <= 0 ||
        !business->IsCycleComplete())
        return;
    // Paid before the restart, while the record still shows the completed cycle.
    Credit(*business);
    manager.ActivateBusinessCooldown(index);
}

void BusinessIncomeComponent::OnRewardConsumed(IBusinessManager& manager, int index)
{
    const Business* business = manager.Get(index);
    if (business == nullptr)
        return;
    Credit(*business);
}

} // namespace Velmora::Game
