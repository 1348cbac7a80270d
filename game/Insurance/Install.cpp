#include "game/Insurance/Install.h"

#include <string>
#include <utility>

#include "game/Game/Context.h"
#include "game/Game/GameOver.h"
#include "game/Insurance/LastChanceDialog.h"

namespace Velmora::Insurance
{

Refusal Install(const LastChanceServices& services, Registrar& registrar)
{
    const Game::Context& game = *services.game;
    if (!game.gameOver)
        return {};
    auto dialogs = std::make_shared<LastChanceDialogFactory>(services.scenes, services.video, game.welfare,
                                                             game.lifeTime, services.calendar,
                                                             services.loader, services.triggerProgress);
    registrar.Layouts().AddMadeBy(std::string(LastChanceDialogFactory::kContent), dialogs);
    game.gameOver->SetInsurance(std::move(dialogs));
    return {};
}

} // namespace Velmora::Insurance
