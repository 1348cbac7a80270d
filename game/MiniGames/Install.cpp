/*
 * Connects the mini-games to the rest of the play-through in four steps: the games themselves, the
 * tutorial, the screens and the notifications. In each step From collects the services and Install
 * then uses them. The first step provides the MiniGamesFeatures object that the other three look
 * up, so it has to run before them. Services taken with Need are required, while those taken with
 * Find may be absent and are passed on empty or skipped.
 */
#include "game/MiniGames/Install.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "game/Ads/Context.h"
#include "game/FindGirl/LayerFactory.h"
#include "game/Game/Context.h"
#include "game/MiniGameInfoScene/LayerFactory.h"
#include "game/RateApp/Dialog.h"
#include "game/ReturnReward/LayerFactory.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/Slots/SlotScreen.h"
#include "game/Statistics/Context.h"
#include "game/Storage/Saver.h"
#include "game/StoreScene/StoreFeatures.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "game/TutorialV3/Context.h"
#include "game/WaitingScene/LayerFactory.h"

namespace Velmora::MiniGames
{

// Collects only; nothing is created or registered here. Values that belong to a larger service,
// such as the balance or the rewarded video, are taken from their owner rather than looked up by
// type.
Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<FullVersion::GameState> record = from.Need<FullVersion::GameState>("game record");
    const FullVersion::Required<Velmora::ApplicationContext> application =
        from.Need<Velmora::ApplicationContext>("application services");
    const std::shared_ptr<FullVersion::StoreFeatures> store = from.Find<FullVersion::StoreFeatures>();
    // The store is looked up as optional, but its screen model is required. A missing store and a
    // store without a model therefore both end up as a missing "store screen".
    const FullVersion::Required<FullVersion::StoreSceneContext> storeScreen =
        from.Need(store ? store->GetSceneContext() : nullptr, "store screen");
    FullVersion::MiniGamesFeatures::Services features;
    features.application = application;
    features.game = from.Find<Game::Context>();
    // Without a game model the balance and the income stay unset; the contexts built from them
    // have to accept null.
    if (features.game)
    {
        features.balance = features.game->balance;
        features.income = features.game->income;
    }
    features.presenter = from.Find<Scene::Presenter>();
    features.loader = from.Find<QethGames::KilnStudio::NodeLoader>();
    features.transfer = from.Find<FullVersion::ITransfer>();
    features.achievements = from.Find<Achievements::Context>();
    if (const std::shared_ptr<Ads::Context> ads = from.Find<Ads::Context>())
    {
        features.rewardedVideo = ads->GetRewardedVideo();
        features.interstitial = ads->GetInterstitial();
    }
    features.scenes = from.Find<SceneContext>();
    features.slotsApplication = from.Find<OLSlots::ApplicationContext>();
    features.miniGameInfoApplication = from.Find<MiniGameInfoScene::ApplicationContext>();
    // The analytics are optional: the slots play without a reporter.
    if (const std::shared_ptr<Statistics::Context> statistics = from.Find<Statistics::Context>())
        features.slotReporter = statistics->GetSlotReporter();
    // The requirement may be unmet at this point, so it is tested before being dereferenced.
    if (storeScreen.Get())
        features.store = storeScreen->GetStore();
    features.save = Storage::SaveNowOf(from.Find<Storage::Saver>());
    features.premium = from.Find<FullVersion::StoreContext>();
    return {std::move(record), std::move(features)};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    // The services are const here, so the features are copied into the new object and the caller's
    // set stays intact. The record is passed by reference.
    registrar.Provide(std::make_shared<FullVersion::MiniGamesFeatures>(*services.record, services.features));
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
    // The tutorial was taken with Find, so this call may pass null, which is the case once the
    // main tutorial is over.
    services.games->BindMainTutorial(services.tutorial);
    return {};
}

ScreenServices ScreenServices::From(FullVersion::ServiceLookup& from)
{
    return {from.Need<FullVersion::MiniGamesFeatures>("mini-games")};
}

// Registers the screens first and then tells the layout registry which loader belongs to which
// layout. The groups tested below are optional, and an absent one adds no layouts. A new layout
// folder needs its own entry here.
Refusal Install(const ScreenServices& services, Registrar& registrar)
{
    const FullVersion::MiniGamesFeatures& games = *services.games;
    games.RegisterScreens(registrar.Screens());
    FullVersion::LayoutLoaders& layouts = registrar.Layouts();
    if (games.waitingScreens)
        layouts.AddMadeBy("Scenes/WaitingScene/*.ksb", games.waitingScreens);
    if (games.slotScreens)
    {
        // The folder's layouts use the loader the slot screens already hold. The dialogs below are
        // registered by name instead, with a member function that makes their loader.
        layouts.Add("Scenes/Slots/*.ksb", games.slotScreens->GetLoader());
        using Slots = OLSlots::LayerFactory;
        // The X2 and jackpot layouts show results and use the result dialog's loader; the cashback
        // and VIP layouts use the general dialog loader. A layout moved to the other list would be
        // loaded with the wrong kind.
        for (std::string_view layout : {Slots::kX2Layout, Slots::kJackpotLayout})
            layouts.AddMadeBy(std::string(layout), games.slotScreens, &Slots::MakeResultDialogLoader);
        for (std::string_view layout : {Slots::kCashbackLayout, Slots::kVipLayout})
            layouts.AddMadeBy(std::string(layout), games.slotScreens, &Slots::MakeDialogLoader);
    }
    if (games.infoPages)
        layouts.Add("Scenes/MiniGameInfoScene/*.ksb", games.infoPages->GetLoader());
    if (games.clickerScreens)
    {
        layouts.Add("Scenes/RurirodeScene/*.ksb", games.clickerScreens->GetLoader());
        // The clicker's dialog likewise has a loader made for it, apart from the one its folder
        // uses.
        layouts.AddMadeBy(std::string(RurirodeScene::LayerFactory::kDialogLayout), games.clickerScreens,
                          &RurirodeScene::LayerFactory::MakeDialogLoader);
    }
    if (games.cardGameScreens)
        layouts.Add("Scenes/FindGirl/*.ksb", games.cardGameScreens->GetLoader());
    layouts.AddMadeBy("Scenes/ReturnRewardScene/*.ksb", games.returnRewardDialogs);
    layouts.AddMadeBy("Scenes/RateAppDialog/*.ksb", games.rateAppDialogs,
                      &RateAppDialog::DialogFactory::MakeLoader);
    return {};
}

NotificationServices NotificationServices::From(FullVersion::ServiceLookup& from)
{
    FullVersion::Required<FullVersion::MiniGamesFeatures> games =
        from.Need<FullVersion::MiniGamesFeatures>("mini-games");
    return {std::move(games), from.Need<FullVersion::NotificationsManager>("notifications")};
}

Refusal Install(const NotificationServices& services, Registrar&)
{
    // Both services are required, so they are dereferenced without a test.
    services.games->RegisterNotifications(*services.notifications);
    return {};
}

} // namespace Velmora::MiniGames
