#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Game/IBalance.h"
#include "game/Game/IBusinessManager.h"

#include <memory>

namespace Velmora::Game
{

// Credits business income: a business with a manager collects itself on the day its cycle
// completes; otherwise the player collects it through ConsumeReward.
class BusinessIncomeComponent : public IBusinessHandler
{
public:
    BusinessIncomeComponent(std::shared_ptr<IBalance> balance, std::shared_ptr<IBusinessManager> manager);

    BusinessIncomeComponent(const BusinessIncomeComponent&) = delete;
    BusinessIncomeComponent& operator=(const BusinessIncomeComponent&) = delete;

    // Multiplies every later credit by the buff's value at that moment.
    void AddBuff(QethGames::Utils::Value<double> buff);
    double GetMultiplier() const { return multiplier_.Get(); }

    void OnBusinessChanged(IBusinessManager& manager, int index) override;
    void OnRewardConsumed(IBusinessManager& manager, int index) override;

private:
    void Credit(const Business& business);

    QethGames::Utils::Value<double> multiplier_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<IBusinessManager> manager_;
    HandlerRegistration<IBusinessManager, IBusinessHandler> registration_;
};

} // namespace Velmora::Game
