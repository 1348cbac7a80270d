#pragma once

// The order of the play-through's notification queue, which the alerts build: what the features installed
// before the alerts add to it, each in the order of installing. The first ones go before the alerts' own,
// the rest between the alerts and the mail; while the guard's stage runs the queue shows nothing.

#include <functional>
#include <memory>
#include <vector>

#include "base/Registry.h"

namespace Velmora
{
class TutorialProgress;
} // namespace Velmora

namespace Velmora::QuestDialog
{
class Context;
} // namespace Velmora::QuestDialog

namespace Velmora::FullVersion
{

class NotificationsManager;

struct NotificationOrder
{
    using AddFirst = std::function<void(NotificationsManager&)>;
    // The quests are those of the queue's alerts.
    using AddFeature = std::function<void(NotificationsManager&, const QuestDialog::Context&)>;

    std::vector<AddFirst> first;
    std::vector<AddFeature> features;
    // May be empty.
    std::shared_ptr<TutorialProgress> guard;
};

// The feature's `RegisterNotifications` joins the order the services hold, after those installed before
// it; nothing without an order. The feature is held weakly.
template <class Feature>
void JoinNotifications(const ServiceRegistry& services, const std::shared_ptr<Feature>& feature)
{
    const std::shared_ptr<NotificationOrder> order = services.Find<NotificationOrder>();
    if (order == nullptr || feature == nullptr)
        return;
    order->features.push_back(
        [weak = std::weak_ptr<Feature>(feature)](NotificationsManager& manager, const QuestDialog::Context&)
        {
            if (const std::shared_ptr<Feature> locked = weak.lock())
                locked->RegisterNotifications(manager);
        });
}

} // namespace Velmora::FullVersion
