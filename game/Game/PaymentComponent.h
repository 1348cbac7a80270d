#pragma once

#include "game/Game/Expenses.h"
#include "game/Game/IBalance.h"
#include "game/Game/Loop.h"

#include <memory>

namespace Velmora::Game
{

// Charges the month's expenses; when the coins do not cover them, gives expenses up, least needed
// first, until they do.
class PaymentComponent : public ILoopComponent
{
public:
    PaymentComponent(std::shared_ptr<Expenses> expenses, std::shared_ptr<IBalance> balance);

    void NextMonth() override;

    // The give-up rank of an expense category: higher ranks are given up first.
    static int GetRank(DependencyCategory category);

private:
    std::shared_ptr<Expenses> expenses_;
    std::shared_ptr<IBalance> balance_;
};

} // namespace Velmora::Game
