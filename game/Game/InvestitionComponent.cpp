/*
 * Wraps the investment total in a value that NextMonth reads and pays into the balance; absent
 * investments yield zero.
 */
#include "game/Game/InvestitionComponent.h"

#include "game/Quantities/MakeValue.h"

#include <utility>

namespace Velmora::Game
{

InvestitionComponent::InvestitionComponent(std::shared_ptr<IBalance> balance,
                                           std::shared_ptr<Investition> investitions)
    : income_(MakeValue<Coins>([investitions = std::move(investitions)]()
                               { return investitions ? investitions->GetIncome() : Coins{0}; })),
      balance_(std::move(balance))
{
}

void InvestitionComponent::NextMonth()
{
    const Coins income = income_.Get();
    // Only an income of at least 1 reaches the balance, so zero or negative totals cause no Add
    // call.
    if (RawCoins(income) >= 1 && balance_)
        balance_->Add(income, true, false);
}

} // namespace Velmora::Game
