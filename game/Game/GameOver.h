#pragma once

#include "base/HandlerRegistration.h"
#include "game/Game/ILastChance.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"

#include <memory>

namespace Velmora::Game
{

class Loop;

// Watches health, happiness and the remaining life; when one runs out it marks a pending game over
// on the loop and offers the last chance, which ends the game or lets it go on. Without a last chance
// (none is set at construction; the game context sets the insurance dialogs) the game ends at once.
class GameOver : public IWelfareHandler, public ILifeHandler
{
public:
    GameOver(std::shared_ptr<Loop> loop, std::shared_ptr<IWelfare> welfare,
             std::shared_ptr<LifeTime> lifeTime);
    ~GameOver() override;

    GameOver(const GameOver&) = delete;
    GameOver& operator=(const GameOver&) = delete;

    void SetInsurance(std::shared_ptr<ILastChance> insurance) { insurance_ = std::move(insurance); }
    const std::shared_ptr<ILastChance>& GetInsurance() const { return insurance_; }

    void OnParameterChanged(const IWelfare& welfare, Parameter::Type type, bool increased) override;
    void OnLifeChanged(const LifeTime& lifeTime) override;

private:
    void Open(int cause);

    std::shared_ptr<Loop> loop_;
    std::shared_ptr<ILastChance> insurance_;
    HandlerRegistration<IWelfare, IWelfareHandler> welfareRegistration_;
    HandlerRegistration<LifeTime, ILifeHandler> lifeRegistration_;
};

} // namespace Velmora::Game
