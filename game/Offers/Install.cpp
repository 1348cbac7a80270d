#include "game/Offers/Install.h"

#include <utility>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/FullVersion/Notifications.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Offers/OfferFeatures.h"
#include "game/Offers/OfferScene.h"
#include "game/Offers/PurchasePostponedNotification.h"
#include "game/PromotedDialog/PromotedDialog.h"
#include "game/Scene/Location.h"

namespace Velmora::Offers
{

namespace
{
// The offers screen built through the features while they live.
struct OffersScreen
{
    kiln::Node* Create(const kiln::Vec2& size) const { return make ? make(size) : nullptr; }
    FullVersion::OfferFeatures::ScreenFactory make;
};
} // namespace

Refusal Install(const Services& services, Registrar& registrar)
{
    FullVersion::NotificationsManager& notifications = services.notifications;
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

    auto offers = std::make_shared<FullVersion::OfferFeatures>(services.record, inputs);
    registrar.Screens().Register(Scene::Location::OffersScene, OffersScreen{offers->GetScreenFactory()});
    offers->RegisterNotifications(notifications);
    if (const auto& layers = offers->GetLayerFactory())
    {
        registrar.Layouts().Add("Scenes/OfferScene/*.ksb", layers->GetLoader());
        registrar.Layouts().Add("Scenes/OfferDialog/*.ksb", layers->GetLoader());
    }

    auto promotedDialog = std::make_shared<PromotedDialog::LayerFactory>(services.loader, services.presenter,
                                                                         services.localization);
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
    registrar.Provide(std::move(offers));
    registrar.Provide(std::move(promotedDialog));
    return {};
}

} // namespace Velmora::Offers
