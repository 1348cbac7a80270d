/*
 * Reads both kinds of income from their sources at each call, counting an absent source as zero,
 * and turns the jobs' OnChanged notification into OnIncomeChanged for its own handlers.
 */
#include "game/Game/Income.h"

#include <utility>

namespace Velmora::Game
{

Income::Income(std::shared_ptr<IJob> jobs, std::shared_ptr<Investition> investitions)
    : jobs_(std::move(jobs)), investitions_(std::move(investitions)), registration_(jobs_, this)
{
}

Coins Income::GetSalary() const
{
    return jobs_ ? Velmora::Game::GetSalary(*jobs_) : Coins{0};
}

Coins Income::GetInvestitionIncome() const
{
    return investitions_ ? investitions_->GetIncome() : Coins{0};
}

void Income::OnChanged(IJob&)
{
    handlers_.Notify(&IIncomeHandler::OnIncomeChanged);
}

} // namespace Velmora::Game
