/*
 * Collects what the offers need from the play-through's service lookup, then builds the offers and
 * plugs them into the registrar. From resolves the required services first, in a fixed order, and
 * adds the optional ones afterwards, leaving an absent one null or an empty function. Install
 * copies that set into the inputs of OfferFeatures and connects the result to the screens, the
 * notifications and the layouts. The objects it makes are handed to the registrar at the very end,
 * because the steps before still read them.
 */
#include "game/Offers/Install.h"

#include <utility>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/Context.h"
#include "game/DailyBonus/DailyFeatures.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/Notifications.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Game/Context.h"
#include "game/Offers/OfferDialogContext.h"
#include "game/Offers/OfferFeatures.h"
#include "game/Offers/OfferScene.h"
#include "game/Offers/PurchasePostponedNotification.h"
#include "game/PromotedDialog/PromotedDialog.h"
#include "game/Scene/Location.h"
#include "game/StoreScene/StoreFeatures.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "game/Text/TextContext.h"

namespace Velmora::Offers
{

namespace
{
// The offers screen built through the features while they live.
struct OffersScreen
{
    // An empty factory gives null here; calling an empty std::function would throw
    // std::bad_function_call instead.
    kiln::Node* Create(const kiln::Vec2& size) const { return make ? make(size) : nullptr; }
    FullVersion::OfferFeatures::ScreenFactory make;
};
} // namespace

// Need is used for what the offers require and Find for what may be absent. A part taken out of a
// found object is passed to Need as null when that object is missing, so the gap is reported under
// the label of the part.
Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<FullVersion::GameState> record = from.Need<FullVersion::GameState>("game record");
    FullVersion::Required<FullVersion::NotificationsManager> notifications =
        from.Need<FullVersion::NotificationsManager>("notifications");
    FullVersion::Required<Velmora::ApplicationContext> application =
        from.Need<Velmora::ApplicationContext>("application");
    FullVersion::Required<FullVersion::StoreContext> store = from.Need<FullVersion::StoreContext>("store");
    // No label goes with this lookup: a missing game turns up as missing "jobs" just below, and
    // further down it leaves the turn performer null.
    const std::shared_ptr<Game::Context> game = from.Find<Game::Context>();
    FullVersion::Required<Game::IJob> jobs = from.Need(game ? game->job : nullptr, "jobs");
    FullVersion::Required<Scene::Presenter> presenter = from.Need<Scene::Presenter>("presenter");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    const std::shared_ptr<TextContext> text = from.Find<TextContext>();
    FullVersion::Required<Text::Localization> localization =
        from.Need(text ? text->GetLocalization() : nullptr, "localization");
    const std::shared_ptr<FullVersion::StoreFeatures> features = from.Find<FullVersion::StoreFeatures>();
    const FullVersion::Required<FullVersion::StoreSceneContext> storeScreen =
        from.Need(features ? features->GetSceneContext() : nullptr, "store screen");
    // The values are matched to the members of Services by position, so a member added or moved
    // there needs the same change here. The last five start empty and are filled below where their
    // source exists. The locals moved from here must not be read afterwards.
    Services services{std::move(record),
                      std::move(notifications),
                      std::move(application),
                      std::move(store),
                      std::move(jobs),
                      std::move(presenter),
                      std::move(loader),
                      std::move(localization),
                      nullptr,
                      nullptr,
                      {},
                      nullptr,
                      {}};
    // Only the store model is taken from the store screen; the screen itself is not kept in the
    // result. The check matters because the code gets this far even when the lookup came back
    // empty.
    if (storeScreen.Get())
        services.storeModel = storeScreen->GetStore();
    if (const std::shared_ptr<FullVersion::AdsContext> ads = from.Find<FullVersion::AdsContext>())
        services.interstitial = ads->GetInterstitial();
    // The function shares ownership of the ads context, so that context lives as long as a copy of
    // the function does. The value is asked for on each call, not stored once. Without the context
    // the function stays empty.
    if (const std::shared_ptr<Ads::Context> policy = from.Find<Ads::Context>())
        services.adsEnabled = [policy] { return policy->GetAdsEnabledValue(); };
    if (const std::shared_ptr<FullVersion::DailyFeatures> daily = from.Find<FullVersion::DailyFeatures>())
        services.days = daily->GetDays();
    // The postponer is looked up now, while the trigger is made only when Install calls the
    // function. The store features and the postponer are held strongly, the game's turn performer
    // weakly, so keeping these services does not keep the performer alive.
    if (features)
        services.postponed =
            [features, postponer = from.Find<FullVersion::PurchasePostponer>(),
             performer = std::weak_ptr<Game::ITurnPerformer>(game ? game->iapTurnPerformer : nullptr)]
        { return features->MakePostponerTrigger(postponer, performer); };
    return services;
}

// Works on services whose required entries are filled, since the record and the notifications are
// dereferenced without a check. The optional ones are passed on as they are, null or empty
// included.
Refusal Install(const Services& services, Registrar& registrar)
{
    FullVersion::NotificationsManager& notifications = *services.notifications;
    FullVersion::OfferFeatures::Services inputs;
    inputs.application = services.application;
    inputs.store = services.store;
    inputs.storeModel = services.storeModel;
    inputs.jobs = services.jobs;
    inputs.interstitial = services.interstitial;
    inputs.days = services.days;
    inputs.adsEnabled = services.adsEnabled;
    inputs.presenter = services.presenter;
    inputs.loader = services.loader;

    auto offers = std::make_shared<FullVersion::OfferFeatures>(*services.record, inputs);
    registrar.Screens().Register(Scene::Location::OffersScene, OffersScreen{offers->GetScreenFactory()});
    offers->RegisterNotifications(notifications);
    // The layer factory can be null; then the offer layouts are not added, while the screen and
    // the notifications registered above stay in place.
    if (const auto& layers = offers->GetLayerFactory())
    {
        registrar.Layouts().Add("Scenes/OfferScene/*.ksb", layers->GetLoader());
        registrar.Layouts().AddMadeBy("Scenes/OfferDialog/*.ksb", layers);
    }

    auto promotedDialog = std::make_shared<PromotedDialog::LayerFactory>(services.loader, services.presenter,
                                                                         services.localization);
    registrar.Layouts().AddMadeBy("Scenes/StoreScene2/Dialog/PromotedDialog.ksb", promotedDialog);
    // Stays null when no trigger function was given. The notification below is added all the same
    // and receives the null.
    std::shared_ptr<FullVersion::PurchasePostponerTrigger> postponed;
    if (services.postponed)
        postponed = services.postponed();
    notifications.Add(std::make_shared<FullVersion::PurchasePostponedNotification>(
                          std::move(postponed),
                          [dialogs = std::weak_ptr<PromotedDialog::LayerFactory>(promotedDialog)](
                              const std::vector<std::string>& names) -> kiln::Node*
                          {
                              // The play-through keeps the dialogs; once it has let them go none opens.
                              if (const std::shared_ptr<PromotedDialog::LayerFactory> locked = dialogs.lock())
                                  return locked->Create(names);
                              return nullptr;
                          },
                          services.presenter),
                      1);
    // The offers' context for the testers' dialog, which starts every offer.
    if (const std::shared_ptr<FullVersion::OfferDialogContext>& context = offers->GetContext())
        registrar.Provide(std::shared_ptr<Offers::Context>(context));
    // The moves come last: the layers and the context used above are read through the offers, and
    // the promoted dialog was still needed for its layout and for the weak pointer in the
    // notification.
    registrar.Provide(std::move(offers));
    registrar.Provide(std::move(promotedDialog));
    return {};
}

} // namespace Velmora::Offers
