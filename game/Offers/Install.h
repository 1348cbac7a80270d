#pragma once

// The timed offers of a play-through: the offers screen at its location, the main screen's offers
// button, the offer among the play-through's notifications, and the dialog of the purchases granted
// after no game could take them.

#include <functional>
#include <memory>

#include "game/FullVersion/Install.h"
#include "game/Offers/OfferFeatures.h"

namespace Velmora::PromotedDialog
{
class LayerFactory;
} // namespace Velmora::PromotedDialog

namespace Velmora::Text
{
class Localization;
} // namespace Velmora::Text

namespace Velmora::FullVersion
{
class PurchasePostponerTrigger;
} // namespace Velmora::FullVersion

namespace Velmora::Offers
{

struct Services
{
    static constexpr std::string_view kFeature = "Offers";
    // The jobs from the game model, the presenter from the scenes, the localization from the text, the
    // store's products from the store screen, the interstitial from the ads, the days from the daily
    // bonus and the postponed purchases' trigger over the store and the purchase postponer; the rest by
    // type.
    static Services From(FullVersion::ServiceLookup& from);

    // The game's record, which holds the offers' record, and the queue the offers' notifications join.
    FullVersion::Required<FullVersion::GameState> record;
    FullVersion::Required<FullVersion::NotificationsManager> notifications;
    FullVersion::Required<Velmora::ApplicationContext> application;
    FullVersion::Required<FullVersion::StoreContext> store;
    FullVersion::Required<Game::IJob> jobs;
    FullVersion::Required<Scene::Presenter> presenter;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // The promoted dialog's titles.
    FullVersion::Required<Text::Localization> localization;
    // The store's products; may be null when the store has no screens.
    std::shared_ptr<StoreScene::Store> storeModel;
    // Optional: a play-through without ads has no interstitial and is constantly "ads enabled".
    std::shared_ptr<Ads::IInterstitial> interstitial;
    std::function<QethGames::Utils::Value<bool>()> adsEnabled;
    // The daily bonus's days; may be null.
    std::shared_ptr<DailyBonusScene::DayList> days;
    // Made once the offers are in place; none without a store.
    std::function<std::shared_ptr<FullVersion::PurchasePostponerTrigger>()> postponed;
};

// Provides the offers and the promoted dialog, which the play-through keeps while it lives.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::Offers
