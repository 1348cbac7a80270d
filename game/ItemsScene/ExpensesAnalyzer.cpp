/*
 * Projects the player's money over the horizon and compares it with an item's cost over the same
 * span. The order matters: the shortage check uses the finances as they stand, before the replaced
 * item's price is credited.
 */
#include "game/ItemsScene/ExpensesAnalyzer.h"

#include "game/Game/DependencyCategory.h"
#include "game/Game/Expenses.h"
#include "game/Game/IBalance.h"
#include "game/Game/IJob.h"
#include "game/Settings/Library.h"

namespace Velmora::FullVersion
{

ExpensesAnalyzer::ExpensesAnalyzer(std::shared_ptr<const Settings::Library> library,
                                   std::shared_ptr<Game::Expenses> expenses,
                                   std::shared_ptr<IBalance> balance, std::shared_ptr<Game::IJob> job,
                                   int horizon)
    : library_(std::move(library)), expenses_(std::move(expenses)), balance_(std::move(balance)),
      job_(std::move(job)), horizon_(horizon)
{
}

bool ExpensesAnalyzer::ExceedsBudget(std::string_view id) const
{
    const std::optional<ItemCategory> category = library_->GetCategory(id);
    if (!category || *category == ItemCategory::Job)
        return false;
    // 128-bit sums: no coin count or product of them overflows.
    const __int128 coins = RawCoins(balance_->GetCoins());
    __int128 net = static_cast<__int128>(RawCoins(Game::GetSalary(*job_))) -
                   RawCoins(expenses_->GetInventoryExpenses()) - RawCoins(expenses_->GetEducationExpenses());
    if (coins + net * horizon_ < 0)
        return false;
    __int128 cost = 0;
    if (const std::optional<Settings::Library::PriceEntry> price = library_->FindPrice(id))
    {
        // A duration of 0, or one beyond the horizon, counts as the whole horizon. With horizon 6,
        // one-time price 100 and monthly price 50, duration 2 costs 200 and duration 0 costs 400.
        const int months = price->Duration > 0 && price->Duration < horizon_ ? price->Duration : horizon_;
        cost = static_cast<__int128>(price->OneTime) + static_cast<__int128>(price->PerMonth) * months;
    }
    // The category is cast by number, so both enums must agree up to Clothes.
    if (static_cast<int>(*category) <= static_cast<int>(ItemCategory::Clothes))
        net += RawCoins(expenses_->Get(static_cast<DependencyCategory>(*category)));
    // A cost that exactly uses up the money still fits.
    return cost > coins + net * horizon_;
}

} // namespace Velmora::FullVersion
