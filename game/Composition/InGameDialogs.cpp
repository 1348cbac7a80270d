/*
 * Builds one last-chance dialog factory from the game's parts and the given services, then shares
 * it between the layout loaders, under the factory's content name, and the game-over watcher.
 */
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
                       const std::shared_ptr<TriggerTutorial::Progress>& triggerProgress,
                       LayoutLoaders& layouts)
{
    // This check comes first, so the layouts also stay untouched when there is no watcher.
    if (!game.gameOver)
        return;
    auto dialogs = std::make_shared<Insurance::LastChanceDialogFactory>(
        scenes, video, game.welfare, game.lifeTime, calendar, loader, triggerProgress);
    // The layouts are served first because the next line moves the pointer away.
    layouts.AddMadeBy(std::string(Insurance::LastChanceDialogFactory::kContent), dialogs);
    game.gameOver->SetInsurance(std::move(dialogs));
}

} // namespace Velmora::FullVersion
