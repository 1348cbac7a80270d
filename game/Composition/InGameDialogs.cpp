#include "game/Composition/InGameDialogs.h"

#include "game/Game/Context.h"
#include "game/Game/GameOver.h"
#include "game/Insurance/LastChanceDialog.h"

namespace Velmora::FullVersion
{

void InstallLastChance(const Game::Context& game, const std::shared_ptr<SceneContext>& scenes,
                       const std::shared_ptr<Ads::IRewardedVideo>& video,
                       const std::shared_ptr<QethGames::System::ICalendar>& calendar,
                       const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                       const std::shared_ptr<TriggerTutorial::Progress>& triggerProgress)
{
    if (!game.gameOver)
        return;
    game.gameOver->SetInsurance(std::make_shared<Insurance::LastChanceDialogFactory>(
        scenes, video, game.welfare, game.lifeTime, calendar, loader, triggerProgress));
}

} // namespace Velmora::FullVersion
