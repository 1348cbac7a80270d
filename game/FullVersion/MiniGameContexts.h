#pragma once

// The play-through's sides of the mini-games: the money clicker's context, whose banked coins count as
// the clicker's mini-game income. Main thread only.

#include <memory>

#include "game/HandlerRegistration.h"
#include "game/RurirodeScene/Context.h"

namespace Velmora::Achievements
{
class Context;
}

namespace Velmora::FullVersion
{

class RurirodeSceneContext : public RurirodeScene::Context
{
public:
    // The coins go through the achievements' statistics of the clicker when they are given. The model
    // record, when given, has the pending coins banked before the balance is written into it.
    RurirodeSceneContext(const std::shared_ptr<SettingsContext>& settings,
                         std::shared_ptr<QethGames::System::ICalendar> calendar,
                         const std::shared_ptr<IBalance>& balance, std::shared_ptr<Game::Loop> gameLoop,
                         std::shared_ptr<Game::IJob> jobModel, std::shared_ptr<MinigameState> minigameState,
                         const std::shared_ptr<QethGames::System::IScheduler>& scheduler,
                         const std::shared_ptr<Achievements::Context>& achievements,
                         std::shared_ptr<Storage::IState> modelRecord);
    ~RurirodeSceneContext() override;

private:
    // Runs before the model's own handler of its record, which copies the balance.
    class Banker : public Storage::IStateHandler
    {
    public:
        explicit Banker(RurirodeSceneContext& context) : context_(context) {}
        void SaveState() override { context_.BankPending(); }

    private:
        RurirodeSceneContext& context_;
    };

    std::shared_ptr<IBalance> decorator_;
    Banker banker_{*this};
    HandlerRegistration<Storage::IState, Storage::IStateHandler> bankerRegistration_;
};

} // namespace Velmora::FullVersion
