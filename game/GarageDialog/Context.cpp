#include "game/GarageDialog/Context.h"

#include "game/Game/Garage.h"
#include "game/Game/IBalance.h"

namespace Velmora::GarageDialog
{

void Context::Upgrade(const std::string& carId) const
{
    if (balance_)
    {
        const Game::GarageItem* car = garage_->Find(carId);
        const Coins price = car != nullptr && car->level >= 1 ? car->price : Coins(0);
        // A payment the account cannot cover would be clamped at 0 and still grant the level.
        if (balance_->GetCoins() < price)
            return;
        if (price != Coins(0))
            balance_->Add(-price, true, false);
    }
    garage_->Set(carId);
}

void Context::Sell(const std::string& carId) const
{
    if (balance_)
    {
        if (const Game::GarageItem* car = garage_->Find(carId))
            balance_->Add(car->level == 2 ? car->upgradeSalePrice : car->salePrice, true, false);
    }
    garage_->Sell(carId);
}

} // namespace Velmora::GarageDialog
