/*
 * Builds the timed offers in dependency order: the saved record becomes the offers state, the
 * state and the services become the dialog context, and the screens and the notification are built
 * over that context. Both work on the one context, so they see the same offers. The screen factory
 * and the dialog opener given out here hold the layer factory weakly and produce nothing once it
 * is gone.
 */
#include "game/Offers/OfferFeatures.h"

#include <string_view>
#include <utility>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/Notifications.h"
#include "game/FullVersion/RecordLink.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Offers/OfferDialogContext.h"
#include "game/Offers/OfferNotification.h"
#include "game/Offers/OfferScene.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/KeptRecord.h"

namespace Velmora::FullVersion
{

namespace
{
constexpr std::string_view kFeature = "Offers";
} // namespace

OfferFeatures::OfferFeatures(const GameState& record, const Services& services)
{
    const std::shared_ptr<Storage::KeptRecord> flat = record.GetKeptFlatRecords();
    // Without a kept record the state is loaded from an empty map.
    state_ = Offers::State::Load(flat != nullptr ? flat->document : kiln::ValueMap());
    link_ = std::make_unique<RecordLink>(flat, state_);

    const Velmora::ApplicationContext& app = Require(services.application, kFeature, "application");
    const StoreContext& store = Require(services.store, kFeature, "store");
    QethGames::KilnStudio::NodeLoader& loader = Require(services.loader, kFeature, "loader");
    OfferDialogContext::Services offers;
    offers.store = services.store;
    offers.storeModel = services.storeModel;
    offers.calendar = app.calendar;
    offers.scheduler = app.scheduler;
    offers.interstitial = services.interstitial;
    offers.days = services.days;
    offers.jobs = services.jobs;
    context_ = std::make_shared<OfferDialogContext>(offers, state_);
    // This has to wait until make_shared has returned: inside the constructor no shared pointer
    // owns the context yet.
    context_->AttachLauncher();
    context_->SetAdsEnabledValue(services.adsEnabled ? services.adsEnabled()
                                                     : QethGames::Utils::Value<bool>(true));

    auto screens = std::make_shared<OfferScene::Context>(
        Require(app.settings, kFeature, "settings").store, context_,
        std::make_shared<OfferScene::TextContext>(Require(app.text, kFeature, "text")));
    layers_ = std::make_shared<OfferScene::LayerFactory>(screens, services.presenter, services.loader);
    // The layer factory binds the same handlers on a loader of its own; this call puts them on the
    // services' loader as well.
    OfferScene::LayerFactory::BindNodeLoader(Required<OfferScene::Context>(screens, kFeature, "screens"),
                                             loader);

    notification_ = std::make_shared<OfferNotification>(
        context_,
        [layers = std::weak_ptr<OfferScene::LayerFactory>(layers_)](Offers::OfferName offer,
                                                                    std::function<void()> onClosed)
        {
            // The weak pointer keeps the notification from prolonging the life of the screens.
            // False, also once they are gone, makes OfferNotification::Show end the showing
            // itself.
            const std::shared_ptr<OfferScene::LayerFactory> locked = layers.lock();
            return locked != nullptr && locked->Create(offer, onClosed) != nullptr;
        },
        store.GetProductsList());
}

// Defined here because unique_ptr needs the complete RecordLink to delete it, and the header only
// declares that class.
OfferFeatures::~OfferFeatures() = default;

OfferFeatures::ScreenFactory OfferFeatures::GetScreenFactory() const
{
    // The screen factory outlives the features in the composition's registrar: once they are gone it
    // makes nothing.
    return [layers = std::weak_ptr<OfferScene::LayerFactory>(layers_)](const kiln::Vec2& size) -> kiln::Node*
    {
        // The lock also keeps the layer factory alive until the screen is made.
        if (const std::shared_ptr<OfferScene::LayerFactory> locked = layers.lock())
            return locked->Create(size);
        return nullptr;
    };
}

void OfferFeatures::RegisterNotifications(NotificationsManager& notifications) const
{
    notifications.Add(notification_, 1);
}

} // namespace Velmora::FullVersion
