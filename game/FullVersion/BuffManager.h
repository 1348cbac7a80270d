#pragma once

#include "framework/Utils/Value.h"

#include <functional>
#include <memory>
#include <vector>

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

// The play-through's buffs of income, health decline and happiness decline. Each multiplier is 1 plus
// the current values of its buffs, read whenever the game model asks; the two decline multipliers stop
// at 0, so buffs that add up to more than the whole decline never raise health or happiness. Buffs are
// only added. The getters handed to the model share the buff lists, so they stay valid whichever of the
// model and the manager goes first.
class BuffManager
{
public:
    // Registers the three multipliers with the model: income, then health, then happiness.
    explicit BuffManager(std::shared_ptr<Game::Context> game);

    void AddIncomeBuff(const QethGames::Utils::Value<double>& buff);
    void AddHealthBuff(const QethGames::Utils::Value<double>& buff);
    void AddHappinessBuff(const QethGames::Utils::Value<double>& buff);

    // While the condition answers true, the model's monthly ageing and welfare decline do nothing.
    void SetLifeFreezeCondition(std::function<bool()> condition);
    // The same with an observable check.
    void SetImmortalityCheck(const QethGames::Utils::Value<bool>& check);

    double GetIncomeMultiplier() const;
    double GetHealthMultiplier() const;
    double GetHappinessMultiplier() const;

    struct Buffs
    {
        std::vector<QethGames::Utils::Value<double>> income;
        std::vector<QethGames::Utils::Value<double>> health;
        std::vector<QethGames::Utils::Value<double>> happiness;
    };

private:
    std::shared_ptr<Buffs> buffs_;
    std::shared_ptr<Game::Context> game_;
};

} // namespace Velmora::FullVersion
