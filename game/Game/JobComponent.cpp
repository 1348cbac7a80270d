/*
 * Pays the salary through a value that AddBuff wraps layer by layer and NextMonth reads; a pay
 * below 1 is not credited.
 */
#include "game/Game/JobComponent.h"

#include "game/Quantities/MakeValue.h"

#include <utility>

namespace Velmora::Game
{

JobComponent::JobComponent(std::shared_ptr<IBalance> balance, std::shared_ptr<IJob> jobs)
    : salary_(MakeValue<Coins>([jobs = std::move(jobs)]() { return jobs ? GetSalary(*jobs) : Coins{0}; })),
      balance_(std::move(balance))
{
}

// Each buff truncates separately: a pay of 5 with two buffs of 1.5 becomes 7, then 10, not 11.
void JobComponent::AddBuff(QethGames::Utils::Value<double> multiplier)
{
    salary_ = MakeValue<Coins>(
        [previous = salary_, multiplier = std::move(multiplier)]()
        { return Coins(TruncateToInt64(multiplier.Get() * static_cast<double>(RawCoins(previous.Get())))); });
}

void JobComponent::NextMonth()
{
    const Coins pay = salary_.Get();
    if (RawCoins(pay) >= 1 && balance_ != nullptr)
        balance_->Add(pay, true, false);
}

} // namespace Velmora::Game
