#pragma once

// The application-scope listeners of the analytics: the screen the player is on (the scene stack's
// transfers and the application's pause and resume), and the purchases: each started purchase tagged
// with the screen and the character, each completed one reported with its price, each restore run
// reported once. Each joins its lists when built and leaves them when destroyed. Main thread only.

#include <memory>

#include "base/HandlerRegistration.h"
#include "framework/BillingLib/Billing.h"
#include "framework/System/Application.h"
#include "game/Scene/Stack.h"
#include "game/Statistics/ILocationReporter.h"
#include "game/Statistics/IPurchaseReporter.h"
#include "game/Statistics/StatisticsGameListeners.h"
#include "game/Store/Store.h"

namespace Velmora::FullVersion
{

// Starts on the top screen when built and when the application resumes, stops on it when the
// application pauses and when destroyed, and reports each move between screens.
class LocationReporter
{
public:
    LocationReporter(std::shared_ptr<Statistics::ILocationReporter> reporter,
                     std::shared_ptr<QethGames::System::IApplication> application,
                     std::shared_ptr<Scene::Stack> stack);
    ~LocationReporter();
    LocationReporter(const LocationReporter&) = delete;
    LocationReporter& operator=(const LocationReporter&) = delete;

private:
    class Handler;

    std::optional<Scene::Location> Top() const;

    std::unique_ptr<Handler> handler_;
    std::shared_ptr<Statistics::ILocationReporter> reporter_;
    std::shared_ptr<Scene::Stack> stack_;
};

// Writes "StatisticsInfo", the character at the start of each purchase, into its queue entry.
class StatisticsPurchaseCharacterInfoQueueHandler
{
public:
    StatisticsPurchaseCharacterInfoQueueHandler(std::shared_ptr<StatisticsCharacterInfo> character,
                                                std::shared_ptr<Store::Queue> queue);
    ~StatisticsPurchaseCharacterInfoQueueHandler();
    StatisticsPurchaseCharacterInfoQueueHandler(const StatisticsPurchaseCharacterInfoQueueHandler&) = delete;
    StatisticsPurchaseCharacterInfoQueueHandler&
    operator=(const StatisticsPurchaseCharacterInfoQueueHandler&) = delete;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes "Location", the screen the purchase started from, into its queue entry: the top screen, or the
// one under a store screen (the start screen when there is none).
class StatisticsPurchaseLocationQueueHandler
{
public:
    StatisticsPurchaseLocationQueueHandler(std::shared_ptr<Scene::Stack> stack,
                                           std::shared_ptr<Store::Queue> queue);
    ~StatisticsPurchaseLocationQueueHandler();
    StatisticsPurchaseLocationQueueHandler(const StatisticsPurchaseLocationQueueHandler&) = delete;
    StatisticsPurchaseLocationQueueHandler& operator=(const StatisticsPurchaseLocationQueueHandler&) = delete;

    // The location a purchase made now is tagged with.
    static Scene::Location PurchaseLocation(const Scene::Stack& stack);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// A finished purchased transaction with a queue entry: the entry's price, currency and product.
class StatisticsCompletedPurchaseReporter final : public BillingLib::Store::IPurchaseHandler
{
public:
    StatisticsCompletedPurchaseReporter(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                                        std::shared_ptr<Store::Queue> queue,
                                        std::shared_ptr<Statistics::IPurchaseReporter> reporter);
    StatisticsCompletedPurchaseReporter(const StatisticsCompletedPurchaseReporter&) = delete;
    StatisticsCompletedPurchaseReporter& operator=(const StatisticsCompletedPurchaseReporter&) = delete;

    void OnFinished(const BillingLib::Store::Transaction& transaction) override;

private:
    std::shared_ptr<Statistics::IPurchaseReporter> reporter_;
    std::shared_ptr<Store::Queue> queue_;
    HandlerRegistration<BillingLib::Store::IPurchaseProcessor, BillingLib::Store::IPurchaseHandler>
        registration_;
};

// One restore for each restore run the billing layer ends.
class StatisticsPurchaseReporter final : public BillingLib::Store::IPurchaseHandler
{
public:
    StatisticsPurchaseReporter(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                               std::shared_ptr<Statistics::IPurchaseReporter> reporter);
    StatisticsPurchaseReporter(const StatisticsPurchaseReporter&) = delete;
    StatisticsPurchaseReporter& operator=(const StatisticsPurchaseReporter&) = delete;

    // A restored transaction among the updates is not the end of the run.
    void OnUpdated(const BillingLib::Store::Transactions&) override {}
    void OnUpdated(const BillingLib::Store::Transaction&) override {}
    void OnRestored(const BillingLib::Store::Transaction&) override;

private:
    std::shared_ptr<Statistics::IPurchaseReporter> reporter_;
    HandlerRegistration<BillingLib::Store::IPurchaseProcessor, BillingLib::Store::IPurchaseHandler>
        registration_;
};

} // namespace Velmora::FullVersion
