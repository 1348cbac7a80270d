#pragma once

#include "game/BalanceInfoScene/Statistics.h"

#include <memory>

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

class PremiumIsActiveValue;
class StoreContext;

// The balance information screen's game side: the monthly incomes and expenses, the mini-games' net
// coins and the income subscription's buff, read afresh at each snapshot.
class BalanceInfoSceneContext : public BalanceInfoScene::GameContext
{
public:
    BalanceInfoSceneContext(std::shared_ptr<BalanceInfoScene::ApplicationContext> application,
                            std::shared_ptr<Game::Context> game,
                            std::shared_ptr<Achievements::Context> achievements,
                            const std::shared_ptr<StoreContext>& store);

    // Expenses, then the held jobs (salary doubled while the subscription is active), then investments.
    BalanceInfoScene::Statistics GetStatistics() const override;
    BalanceInfoScene::IncomeBuff GetIncomeBuff() const override { return buff_; }

private:
    std::shared_ptr<Achievements::Context> achievements_;
    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<PremiumIsActiveValue> subscription_;
    BalanceInfoScene::IncomeBuff buff_;
};

} // namespace Velmora::FullVersion
