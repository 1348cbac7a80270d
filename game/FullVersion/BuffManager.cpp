/*
 * Gathers buffs in three lists and offers the game model one multiplier for each. The model is
 * given getters over the shared lists rather than numbers, so a buff added after construction
 * counts the next time a getter runs. The manager's own multiplier methods use the same sums and
 * so agree with what the model reads.
 */
#include "game/FullVersion/BuffManager.h"

#include "game/Game/Context.h"
#include "game/Quantities/MakeValue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velmora::FullVersion
{

namespace
{

using BuffList = std::vector<QethGames::Utils::Value<double>> BuffManager::Buffs::*;

// The buffs add up and do not compound: 0.5 and 0.25 give 1.75, not 1.875. An empty list gives 1,
// which changes nothing.
double Sum(const BuffManager::Buffs& buffs, BuffList list)
{
    double multiplier = 1.0;
    for (const QethGames::Utils::Value<double>& buff : buffs.*list)
        multiplier += buff.Get();
    return multiplier;
}

// A decline multiplier never turns negative, and a buff that reads NaN stops the decline.
double Decline(const BuffManager::Buffs& buffs, BuffList list)
{
    const double multiplier = Sum(buffs, list);
    return std::isnan(multiplier) ? 0.0 : std::max(0.0, multiplier);
}

// The getter holds the lists and not the manager. As the manager holds the game, capturing it here
// would tie the two into an ownership cycle.
QethGames::Utils::Value<double> Getter(std::shared_ptr<BuffManager::Buffs> buffs, BuffList list,
                                       double (*combine)(const BuffManager::Buffs&, BuffList))
{
    return Game::MakeValue<double>([buffs = std::move(buffs), list, combine]()
                                   { return combine(*buffs, list); });
}

} // namespace

BuffManager::BuffManager(std::shared_ptr<Game::Context> game)
    : buffs_(std::make_shared<Buffs>()), game_(std::move(game))
{
    // Without a game the manager still collects buffs and answers its multipliers.
    if (!game_)
        return;
    game_->AddIncomeBuff(Getter(buffs_, &Buffs::income, &Sum));
    game_->AddHealthBuff(Getter(buffs_, &Buffs::health, &Decline));
    game_->AddHappinessBuff(Getter(buffs_, &Buffs::happiness, &Decline));
}

void BuffManager::AddIncomeBuff(const QethGames::Utils::Value<double>& buff)
{
    buffs_->income.push_back(buff);
}

void BuffManager::AddHealthBuff(const QethGames::Utils::Value<double>& buff)
{
    buffs_->health.push_back(buff);
}

void BuffManager::AddHappinessBuff(const QethGames::Utils::Value<double>& buff)
{
    buffs_->happiness.push_back(buff);
}

void BuffManager::SetLifeFreezeCondition(std::function<bool()> condition)
{
    // An empty function would throw when the model called it, so it is ignored and a check set
    // earlier stays in force.
    if (!condition)
        return;
    SetImmortalityCheck(Game::MakeValue<bool>(std::move(condition)));
}

void BuffManager::SetImmortalityCheck(const QethGames::Utils::Value<bool>& check)
{
    if (game_)
        game_->SetLifeForever(check);
}

double BuffManager::GetIncomeMultiplier() const
{
    return Sum(*buffs_, &Buffs::income);
}

double BuffManager::GetHealthMultiplier() const
{
    return Decline(*buffs_, &Buffs::health);
}

double BuffManager::GetHappinessMultiplier() const
{
    return Decline(*buffs_, &Buffs::happiness);
}

} // namespace Velmora::FullVersion
