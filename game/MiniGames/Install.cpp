#include "game/MiniGames/Install.h"

#include <utility>

#include "game/FindGirl/LayerFactory.h"
#include "game/RateApp/Dialog.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/Slots/SlotScreen.h"
#include "game/TutorialV3/Context.h"
#include "game/WaitingScene/LayerFactory.h"

namespace Velmora::MiniGames
{

Refusal Install(const Services& services, Registrar& registrar)
{
    registrar.Provide(std::make_shared<FullVersion::MiniGamesFeatures>(services.record, services.features));
    return {};
}

TutorialServices TutorialServices::From(FullVersion::ServiceLookup& from)
{
    FullVersion::Required<FullVersion::MiniGamesFeatures> games =
        from.Need<FullVersion::MiniGamesFeatures>("mini-games");
    return {std::move(games), from.Find<TutorialV3::Context>()};
}

Refusal Install(const TutorialServices& services, Registrar&)
{
    services.games->BindMainTutorial(services.tutorial);
    return {};
}

ScreenServices ScreenServices::From(FullVersion::ServiceLookup& from)
{
    return {from.Need<FullVersion::MiniGamesFeatures>("mini-games")};
}

Refusal Install(const ScreenServices& services, Registrar& registrar)
{
    const FullVersion::MiniGamesFeatures& games = *services.games;
    games.RegisterScreens(registrar.Screens());
    FullVersion::LayoutLoaders& layouts = registrar.Layouts();
    if (games.waitingScreens)
        layouts.AddMadeBy("Scenes/WaitingScene/*.ksb", games.waitingScreens);
    if (games.slotScreens)
        layouts.Add("Scenes/Slots/*.ksb", games.slotScreens->GetLoader());
    if (games.clickerScreens)
        layouts.Add("Scenes/RurirodeScene/*.ksb", games.clickerScreens->GetLoader());
    if (games.cardGameScreens)
        layouts.Add("Scenes/FindGirl/*.ksb", games.cardGameScreens->GetLoader());
    layouts.AddMadeBy("Scenes/RateAppDialog/*.ksb", games.rateAppDialogs,
                      &RateAppDialog::DialogFactory::MakeLoader);
    return {};
}

Refusal Install(const NotificationServices& services, Registrar&)
{
    services.games->RegisterNotifications(services.notifications);
    return {};
}

} // namespace Velmora::MiniGames
