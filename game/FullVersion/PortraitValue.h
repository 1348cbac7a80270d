#pragma once

#include "base/HandlerRegistration.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Findings.h"
#include "game/Game/IInventory.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Portrait.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>

namespace Velmora::FullVersion
{

// The running game's character as screens draw it: model, clothes and variant, happiness and age.
// Recomputed and notified after a change of the clothes owned, of the happiness, of the life time or
// of the character record (also when nothing changed); other changes leave it alone.
class PortraitValue : public Utils::ValueDispatcher,
                      public Game::IInventoryHandler,
                      public Game::IWelfareHandler,
                      public Game::ILifeHandler,
                      public QethGames::Utils::IValueHandler,
                      public Game::IFindingsHandler
{
public:
    PortraitValue(std::shared_ptr<CharacterInfo> character, std::shared_ptr<Game::IInventory> inventory,
                  std::shared_ptr<Game::LifeTime> lifeTime, std::shared_ptr<Game::IWelfare> welfare,
                  std::shared_ptr<Game::IFindings> findings);

    const Portrait& Get() const { return value_; }

    void OnChanged(const Game::IInventory& inventory, InventoryCategory category) override;
    void OnHappinessChanged(const Game::IWelfare& welfare, bool increased) override;
    void OnAgeChanged(const Game::LifeTime& lifeTime) override;
    void OnLifeChanged(const Game::LifeTime& lifeTime) override;
    void OnValueChanged() override;
    void OnChanged(const Game::IFindings&) override {}

private:
    Portrait Compute() const;
    void Recompute();

    std::shared_ptr<Game::IInventory> inventory_;
    std::shared_ptr<Game::LifeTime> lifeTime_;
    std::shared_ptr<Game::IWelfare> welfare_;
    std::shared_ptr<CharacterInfo> character_;
    std::shared_ptr<Game::IFindings> findings_;
    Portrait value_;
    // Last: released first, so no notification reaches the members after they are gone.
    HandlerRegistration<Game::IInventory, Game::IInventoryHandler> inventoryRegistration_;
    HandlerRegistration<Game::LifeTime, Game::ILifeHandler> lifeRegistration_;
    HandlerRegistration<Game::IWelfare, Game::IWelfareHandler> welfareRegistration_;
    HandlerRegistration<CharacterInfo, QethGames::Utils::IValueHandler> characterRegistration_;
    HandlerRegistration<Game::IFindings, Game::IFindingsHandler> findingsRegistration_;
};

} // namespace Velmora::FullVersion
