#include "game/Offers/OfferFeatures.h"

#include <utility>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/Notifications.h"
#include "game/FullVersion/RecordLink.h"
#include "game/FullVersion/StoreContext.h"
#include "game/OfferScene/OfferScene.h"
#include "game/Offers/OfferDialogContext.h"
#include "game/Offers/OfferNotification.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/KeptRecord.h"

namespace Velmora::FullVersion
{

OfferFeatures::OfferFeatures(const GameState& record, const Services& services)
{
    const std::shared_ptr<Storage::KeptRecord> flat = record.GetKeptFlatRecords();
    state_ = Offers::State::Load(flat != nullptr ? flat->document : kiln::ValueMap());
    link_ = std::make_unique<RecordLink>(flat, state_);

    const std::shared_ptr<Velmora::ApplicationContext>& app = services.application;
    OfferDialogContext::Services offers;
    offers.store = services.store;
    offers.storeModel = services.storeModel;
    offers.calendar = app != nullptr ? app->calendar : nullptr;
    offers.scheduler = app != nullptr ? app->scheduler : nullptr;
    offers.interstitial = services.interstitial;
    offers.days = services.days;
    offers.jobs = services.jobs;
    context_ = std::make_shared<OfferDialogContext>(offers, state_);
    context_->AttachLauncher();
    context_->SetAdsEnabledValue(services.adsEnabled ? services.adsEnabled()
                                                     : QethGames::Utils::Value<bool>(true));

    auto screens = std::make_shared<OfferScene::Context>(
        app != nullptr && app->settings != nullptr ? app->settings->store : nullptr, context_,
        std::make_shared<OfferScene::TextContext>(app != nullptr ? app->text : nullptr));
    layers_ = std::make_shared<OfferScene::LayerFactory>(screens, services.presenter, services.loader);
    if (services.loader != nullptr)
        OfferScene::LayerFactory::BindNodeLoader(screens, *services.loader);

    notification_ = std::make_shared<OfferNotification>(
        context_,
        [layers = std::weak_ptr<OfferScene::LayerFactory>(layers_)](Offers::OfferName offer,
                                                                    std::function<void()> onClosed)
        {
            const std::shared_ptr<OfferScene::LayerFactory> locked = layers.lock();
            return locked != nullptr && locked->Create(offer, onClosed) != nullptr;
        },
        services.store != nullptr ? services.store->GetProductsList() : nullptr);
}

OfferFeatures::~OfferFeatures() = default;

OfferFeatures::ScreenFactory OfferFeatures::GetScreenFactory() const
{
    return [layers = std::weak_ptr<OfferScene::LayerFactory>(layers_)](const kiln::Vec2& size) -> kiln::Node*
    {
        const std::shared_ptr<OfferScene::LayerFactory> locked = layers.lock();
        return locked != nullptr ? locked->Create(size) : nullptr;
    };
}

void OfferFeatures::RegisterNotifications(NotificationsManager& notifications) const
{
    notifications.Add(notification_, 1);
}

} // namespace Velmora::FullVersion
