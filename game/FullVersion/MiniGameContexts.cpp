#include "game/FullVersion/MiniGameContexts.h"

#include <limits>
#include <utility>

#include "game/Achievements/Achievements.h"
#include "game/RurirodeScene/GameManager.h"

namespace Velmora::FullVersion
{

RurirodeSceneContext::RurirodeSceneContext(
    const std::shared_ptr<SettingsContext>& settings, std::shared_ptr<QethGames::System::ICalendar> calendar,
    const std::shared_ptr<IBalance>& balance, std::shared_ptr<Game::Loop> gameLoop,
    std::shared_ptr<Game::IJob> jobModel, std::shared_ptr<MinigameState> minigameState,
    const std::shared_ptr<QethGames::System::IScheduler>& scheduler,
    const std::shared_ptr<Achievements::Context>& achievements, std::shared_ptr<Storage::IState> modelRecord)
    : RurirodeScene::Context(settings, std::move(calendar), balance, std::move(gameLoop), std::move(jobModel),
                             std::move(minigameState), scheduler),
      bankerRegistration_(std::move(modelRecord), &banker_, std::numeric_limits<int>::min())
{
    if (achievements == nullptr || balance == nullptr)
        return;
    decorator_ = std::make_shared<Achievements::MiniGamesStatisticsBalanceDecorator>(
        achievements->GetStatistics(), achievements->GetLibrary(), balance, MiniGame::Rurirode);
    SetBalance(decorator_);
}

RurirodeSceneContext::~RurirodeSceneContext()
{
    bankerRegistration_.Release();
    decorator_.reset();
}

} // namespace Velmora::FullVersion
