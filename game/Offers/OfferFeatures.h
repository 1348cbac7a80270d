#pragma once

// The timed offers of one play-through as the composition builds them: the record "OffersTimersKey" read
// from and written back into the game's record, the dialog context with its launcher, the offer screens
// (the dialog, the offers screen at "OffersScene", the main screen's counting button) and the offer
// notification. Main thread only.

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"
#include "framework/Utils/Value.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class ApplicationContext;
} // namespace Velmora

namespace Velmora::Ads
{
class IInterstitial;
} // namespace Velmora::Ads

namespace Velmora::DailyBonusScene
{
class DayList;
} // namespace Velmora::DailyBonusScene

namespace Velmora::Game
{
class IJob;
} // namespace Velmora::Game

namespace Velmora::Scene
{
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::OfferScene
{
class LayerFactory;
} // namespace Velmora::OfferScene

namespace Velmora::Offers
{
class State;
} // namespace Velmora::Offers

namespace Velmora::StoreScene
{
class Store;
} // namespace Velmora::StoreScene

namespace Velmora::FullVersion
{

class GameState;
class NotificationsManager;
class OfferDialogContext;
class OfferNotification;
class RecordLink;
class StoreContext;

class OfferFeatures
{
public:
    // The application (with its tables and texts), the store, the jobs, the presenter and the loader are
    // required: the features refuse to be built without one, naming it (MissingService).
    struct Services
    {
        std::shared_ptr<Velmora::ApplicationContext> application;
        std::shared_ptr<StoreContext> store;
        // Optional: the store screen's model, absent when the store has no screens.
        std::shared_ptr<StoreScene::Store> storeModel;
        std::shared_ptr<Game::IJob> jobs;
        // Optional: a play-through without ads has no interstitial.
        std::shared_ptr<Ads::IInterstitial> interstitial;
        // Optional: the daily bonus's days.
        std::shared_ptr<DailyBonusScene::DayList> days;
        // True while ads are shown; constantly true when the play-through has no ads.
        std::function<QethGames::Utils::Value<bool>()> adsEnabled;
        std::shared_ptr<Scene::Presenter> presenter;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    };
    using ScreenFactory = std::function<kiln::Node*(const kiln::Vec2&)>;

    // Binds the main screen's offers button on the services' loader.
    OfferFeatures(const GameState& record, const Services& services);
    ~OfferFeatures();
    OfferFeatures(const OfferFeatures&) = delete;
    OfferFeatures& operator=(const OfferFeatures&) = delete;

    // The offers screen, built anew at each call while the features live.
    ScreenFactory GetScreenFactory() const;
    // The offer notification at level 1.
    void RegisterNotifications(NotificationsManager& notifications) const;

    const std::shared_ptr<OfferDialogContext>& GetContext() const { return context_; }
    const std::shared_ptr<OfferScene::LayerFactory>& GetLayerFactory() const { return layers_; }
    const std::shared_ptr<OfferNotification>& GetNotification() const { return notification_; }

private:
    std::shared_ptr<Offers::State> state_;
    std::unique_ptr<RecordLink> link_;
    std::shared_ptr<OfferDialogContext> context_;
    std::shared_ptr<OfferScene::LayerFactory> layers_;
    std::shared_ptr<OfferNotification> notification_;
};

} // namespace Velmora::FullVersion
