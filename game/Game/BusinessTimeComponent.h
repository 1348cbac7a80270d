/*
 * Declares the loop handler that ties business cycles to game days, sharing ownership of the
 * manager it drives.
 */
#pragma once

#include "base/HandlerRegistration.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/Loop.h"

#include <memory>

namespace Velmora::Game
{

// Advances every business cycle by one day per game day.
class BusinessTimeComponent : public ILoopHandler
{
public:
    static constexpr int kLoopPriority = 1;

    BusinessTimeComponent(std::shared_ptr<Loop> loop, std::shared_ptr<IBusinessManager> manager);

    // Not copyable, because the registration is made with this object's own address.
    BusinessTimeComponent(const BusinessTimeComponent&) = delete;
    BusinessTimeComponent& operator=(const BusinessTimeComponent&) = delete;

    void OnNextDay() override;

private:
    std::shared_ptr<IBusinessManager> manager_;
    // Declared after manager_, so it is destroyed first, while the manager pointer is still held.
    HandlerRegistration<Loop, ILoopHandler> registration_;
};

} // namespace Velmora::Game
