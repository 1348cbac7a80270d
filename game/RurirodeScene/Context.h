#pragma once

// The money clicker's tie to the play-through: restores the game manager from the mini-game record
// ("RurirodeEnergyKey", "RurirodeEnergyTimeKey", "RurirodeAdsTimeKey") and writes its values back, banking
// the pending coins, whenever the record is saved. Main thread only.

#include <memory>

#include "base/HandlerRegistration.h"
#include "game/Storage/State.h"

namespace QethGames::System
{
class ICalendar;
class IScheduler;
} // namespace QethGames::System

namespace Velmora
{
class IBalance;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Game
{
class IJob;
class Loop;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{
class MinigameState;
}

namespace Velmora::RurirodeScene
{

class GameManager;

class Context : public Storage::IStateHandler
{
public:
    // A damaged record cannot lock the clicker: the refill waits at most its 30 seconds and a restored
    // reward lasts at most its 60. The scheduler runs the manager's timers (none without it).
    Context(const std::shared_ptr<SettingsContext>& settings,
            std::shared_ptr<QethGames::System::ICalendar> calendar, const std::shared_ptr<IBalance>& balance,
            std::shared_ptr<Game::Loop> gameLoop, std::shared_ptr<Game::IJob> jobModel,
            std::shared_ptr<FullVersion::MinigameState> minigameState,
            const std::shared_ptr<QethGames::System::IScheduler>& scheduler);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Banks the pending coins unless the button is held, then writes the three values.
    void SaveState() override;
    // Banks the pending coins unless the button is held; run before the balance itself is saved.
    void BankPending();

    void SetBalance(std::shared_ptr<IBalance> balance);

    const std::shared_ptr<GameManager>& GetManager() const { return manager_; }
    const std::shared_ptr<Game::IJob>& GetJobModel() const { return jobModel_; }
    const std::shared_ptr<Game::Loop>& GetGameLoop() const { return gameLoop_; }

private:
    long long Now() const;

    std::shared_ptr<GameManager> manager_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::shared_ptr<Game::IJob> jobModel_;
    std::shared_ptr<Game::Loop> gameLoop_;
    std::shared_ptr<FullVersion::MinigameState> minigameState_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::RurirodeScene
