/*
 * Turns the state of the current game into the signed figures of the balance screen. Each snapshot
 * reads the subscription flag once, lists expenses, salaries and investment income as items, and
 * puts the mini-game totals into the summary rows. The Statistics constructor then adds the items
 * to the income and expense rows, which is why those two leave here at 0.
 */
#include "game/BalanceInfoScene/BalanceInfoSceneContext.h"

#include "game/Achievements/Achievements.h"
#include "game/FullVersion/PremiumIsActiveValue.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/Context.h"
#include "game/Game/Expenses.h"
#include "game/Game/IJob.h"
#include "game/Game/IPremium.h"
#include "game/Game/Investition.h"

#include <limits>

namespace Velmora::FullVersion
{

BalanceInfoScene::IncomeBuff MakeIncomeBuff(const std::shared_ptr<StoreContext>& store)
{
    // The flag and the multiplier share this one object, so they cannot disagree, and the captured
    // pointer keeps it alive as long as a copy of the multiplier exists.
    auto subscription = std::make_shared<PremiumIsActiveValue>(
        store != nullptr ? store->GetPremium() : nullptr, Store::IPremium::IncomeSubscription);
    BalanceInfoScene::IncomeBuff buff;
    buff.active = QethGames::Utils::Value<bool>(subscription);
    buff.multiplier = [subscription] { return subscription->Get() ? 2.0f : 1.0f; };
    return buff;
}

std::vector<BalanceInfoScene::Item> ListMonthlyFlows(const Game::Context& game, bool incomeSubscription)
{
    // Prices are negated on the way into the list: 500 becomes -500. The smallest long long has no
    // positive counterpart, so it is listed as the largest one.
    std::vector<BalanceInfoScene::Item> items;
    if (game.expenses != nullptr)
        for (const Game::ExpensesItem& entry : game.expenses->GetItems())
            items.push_back({static_cast<ItemCategory>(entry.category), entry.id,
                             Coins(RawCoins(entry.price) == std::numeric_limits<long long>::min()
                                       ? std::numeric_limits<long long>::max()
                                       : -RawCoins(entry.price))});
    const long long factor = incomeSubscription ? 2 : 1;
    if (game.job != nullptr)
        for (const Game::JobType slot : {Game::JobType::Main, Game::JobType::Additional})
            if (const Game::JobItem* job = game.job->Get(slot))
            {
                long long amount = 0;
                // The builtin reports overflow by returning true; the sign of the salary then
                // picks the bound to use.
                if (__builtin_mul_overflow(RawCoins(job->salary), factor, &amount))
                    amount = RawCoins(job->salary) > 0 ? std::numeric_limits<long long>::max()
                                                       : std::numeric_limits<long long>::min();
                items.push_back({ItemCategory::Job, job->id, Coins(amount)});
            }
    // An income of 0 still makes an item, though neither panel shows it, because they take
    // strictly positive or strictly negative amounts.
    items.push_back({ItemCategory::Investition, ToString(ItemCategory::Investition),
                     game.investments != nullptr ? game.investments->GetIncome() : Coins(0)});
    return items;
}

BalanceInfoSceneContext::BalanceInfoSceneContext(
    std::shared_ptr<BalanceInfoScene::ApplicationContext> application, std::shared_ptr<Game::Context> game,
    std::shared_ptr<Achievements::Context> achievements, const std::shared_ptr<StoreContext>& store)
    : GameContext(std::move(application)), achievements_(std::move(achievements)), game_(std::move(game)),
      buff_(MakeIncomeBuff(store))
{
}

BalanceInfoScene::Statistics BalanceInfoSceneContext::GetStatistics() const
{
    std::array<BalanceInfoScene::SummaryItem, BalanceInfoScene::kSummaryCount> summary;
    for (int index = 0; index < BalanceInfoScene::kSummaryCount; ++index)
        summary[static_cast<std::size_t>(index)].category =
            static_cast<BalanceInfoScene::SummaryCategory>(index);
    // Rows 0 and 1 are income and expenses, so game 0 lands in row 2 (Casino) and game 5 in row 7
    // (Rurirode). The list may hold at most six games.
    if (achievements_ != nullptr && achievements_->GetStatistics() != nullptr)
        for (std::size_t game = 0; game < achievements_->GetStatistics()->size(); ++game)
            summary[game + 2].amount = (*achievements_->GetStatistics())[game].second;
    return BalanceInfoScene::Statistics(summary, ListMonthlyFlows(*game_, buff_.active.Get()));
}

} // namespace Velmora::FullVersion
