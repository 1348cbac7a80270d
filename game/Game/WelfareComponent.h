#pragma once

#include "framework/Utils/Value.h"
#include "game/Game/IWelfare.h"
#include "game/Game/Loop.h"
#include "game/Quantities/Coins.h"

#include <memory>

namespace Velmora::Game
{

// The monthly decline of happiness and health by their losses, multiplied by buffs.
class WelfareComponent : public ILoopComponent
{
public:
    WelfareComponent(std::shared_ptr<IWelfare> welfare,
                     QethGames::Utils::Value<HappinessPoints> happinessLoss,
                     QethGames::Utils::Value<HealthPoints> healthLoss);

    // Reads both losses first, then lowers happiness, then health; nothing while life forever.
    void NextMonth() override;

    void AddHealthBuff(const QethGames::Utils::Value<double>& buff);
    void AddHappinessBuff(const QethGames::Utils::Value<double>& buff);
    // The loss the next month would subtract; 0 for an unknown type.
    double GetMonthlyLoss(Parameter::Type type) const;
    void SetLifeForever(QethGames::Utils::Value<bool> lifeForever);

private:
    QethGames::Utils::Value<bool> lifeForever_;
    QethGames::Utils::Value<HappinessPoints> happinessLoss_;
    QethGames::Utils::Value<HealthPoints> healthLoss_;
    std::shared_ptr<IWelfare> welfare_;
};

} // namespace Velmora::Game
