#pragma once

#include "game/BalanceInfoScene/Statistics.h"

#include <memory>
#include <vector>

namespace Velmora::Achievements
{
class Context;
} // namespace Velmora::Achievements

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

class StoreContext;

// The income subscription over the store's premium status (nothing is active without one): `active`
// follows it, `multiplier` is 2.0 while it is active and 1.0 otherwise.
BalanceInfoScene::IncomeBuff MakeIncomeBuff(const std::shared_ptr<StoreContext>& store);

// The play-through's monthly money flows, as the information pages list them: every expense (owned items,
// then educations in progress) at minus its monthly price, the held jobs (main, then additional) at their
// salary, doubled with the income subscription, then always the investments' income (0 without any).
// Whole coins: a salary is doubled exactly, never through a float; the amounts saturate at the bounds.
std::vector<BalanceInfoScene::Item> ListMonthlyFlows(const Game::Context& game, bool incomeSubscription);

// The balance information screen's game side: the monthly incomes and expenses, the mini-games' net
// coins and the income subscription's buff, read afresh at each snapshot.
class BalanceInfoSceneContext : public BalanceInfoScene::GameContext
{
public:
    BalanceInfoSceneContext(std::shared_ptr<BalanceInfoScene::ApplicationContext> application,
                            std::shared_ptr<Game::Context> game,
                            std::shared_ptr<Achievements::Context> achievements,
                            const std::shared_ptr<StoreContext>& store);

    // The monthly money flows with the mini-games' net coins.
    BalanceInfoScene::Statistics GetStatistics() const override;
    BalanceInfoScene::IncomeBuff GetIncomeBuff() const override { return buff_; }

private:
    std::shared_ptr<Achievements::Context> achievements_;
    std::shared_ptr<Game::Context> game_;
    BalanceInfoScene::IncomeBuff buff_;
};

} // namespace Velmora::FullVersion
