#pragma once

// The composition root of the analytics: one reporter per outside client, and over them the graph of
// decorators and fan-outs that every event family enters by one entry point. Built once per run on the
// main thread from the application's services and the saved analytics record; nothing is added to the
// graph afterwards. The two launch switches (the country check and the ad-revenue flag) start their
// requests while it is built.

#include <functional>
#include <memory>
#include <string>

#include "game/Statistics/AmplitudeGameReporter.h"
#include "game/Statistics/IAdsReporter.h"
#include "game/Statistics/IAdsTrackingReporter.h"
#include "game/Statistics/IBalanceReporter.h"
#include "game/Statistics/IDailyChallengeReporter.h"
#include "game/Statistics/IGameReporter.h"
#include "game/Statistics/ILocationReporter.h"
#include "game/Statistics/IPurchaseReporter.h"
#include "game/Statistics/IReporter.h"
#include "game/Statistics/IRevenueReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace QethGames::System
{
class ITime;
}

namespace Velmora
{
class ApplicationContext;
}

namespace Velmora::Statistics
{

class State;
struct GameStatistics;
class UserPropsReportTask;
class InappExecutingReporter;

namespace iOS
{
class AmplitudeSwitcher;
class AppsFlyerReporter;
} // namespace iOS

// "EventDailyChallenge" with the step's name, "EventDailyChallenge2" with the stage, to one client.
class DailyChallengeReporter final : public IDailyChallengeReporter
{
public:
    explicit DailyChallengeReporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client))
    {
    }

    // Nothing for a step outside the four.
    void ReportStep(DailyChallengeStep step) override;
    void ReportStageStep(int stage) override;

    // "Pressed", "Accepted", "Compete", "Superbonus"; null outside the four.
    static const char* ToString(DailyChallengeStep step);

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

// The tester's switch of the purchase reports: while disabled, purchases and restores reach no client.
class DevPurchaseReporter final : public IPurchaseReporter
{
public:
    explicit DevPurchaseReporter(std::shared_ptr<IPurchaseReporter> inner) : inner_(std::move(inner)) {}

    void ReportPurchase(const PurchaseInfo& purchase) override;
    void ReportRestore() override;

    bool IsDisabled() const { return disabled_; }
    void SetDisabled(bool disabled) { disabled_ = disabled; }

private:
    std::shared_ptr<IPurchaseReporter> inner_;
    bool disabled_ = false;
};

class Context
{
public:
    using MainQueue = std::function<void(std::function<void()>)>;

    // The services and their tables with the item library are required (MissingService naming the one
    // missing); they give the job catalogue, the device calendar and the main queue the launch requests
    // answer through (none: both switches stay off). The time measures screens and play time; none: the
    // wall clock.
    Context(const std::shared_ptr<Velmora::ApplicationContext>& application,
            const std::shared_ptr<State>& state, std::shared_ptr<QethGames::System::ITime> time = nullptr);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    std::shared_ptr<IDailyChallengeReporter> GetDailyChallengeReporter() const
    {
        return dailyChallengeReporter_;
    }
    std::shared_ptr<DevPurchaseReporter> GetDevPurchaseReporter() const { return devPurchaseReporter_; }
    std::shared_ptr<IAdsTrackingReporter> GetAdsTrackingReporter() const { return adsTrackingReporter_; }
    std::shared_ptr<IStatisticsReporter> GetStatisticsReporter() const { return statisticsReporter_; }
    std::shared_ptr<IBalanceReporter> GetBalanceReporter() const { return balanceReporter_; }
    std::shared_ptr<ILocationReporter> GetLocationReporter() const { return locationReporter_; }
    std::shared_ptr<IPurchaseReporter> GetPurchaseReporter() const { return purchaseReporter_; }
    std::shared_ptr<ISlotReporter> GetSlotReporter() const { return slotReporter_; }
    std::shared_ptr<IGameReporter> GetGameReporter() const { return gameReporter_; }
    std::shared_ptr<IAdsReporter> GetAdsReporter() const { return adsReporter_; }
    std::shared_ptr<IRevenueReporter> GetRevenueReporter() const { return revenueReporter_; }
    std::shared_ptr<AmplitudePropsInfo> GetAmplitudePropsInfo() const { return amplitudePropsInfo_; }
    std::shared_ptr<ITransportSellReporter> GetTransportSellReporter() const
    {
        return transportSellReporter_;
    }
    std::shared_ptr<IInappExecutingReporter> GetInappExecutingReporter() const;
    std::shared_ptr<IReporter> GetReporter() const { return reporter_; }
    std::shared_ptr<State> GetState() const { return state_; }
    std::shared_ptr<GameStatistics> GetGameStatistics() const;

    // Each call yields the product-analytics client's device identifier at that moment.
    static std::function<std::string()> CreateUserIdGeter();
    // The product-analytics client's reporter behind its country switch.
    static std::shared_ptr<iOS::AmplitudeSwitcher> CreateAmplitudeReporter(MainQueue mainQueue);
    static std::shared_ptr<iOS::AppsFlyerReporter> CreateAppsFlyerReporter();

private:
    std::shared_ptr<IDailyChallengeReporter> dailyChallengeReporter_;
    std::shared_ptr<DevPurchaseReporter> devPurchaseReporter_;
    std::shared_ptr<UserPropsReportTask> userPropsReportTask_;
    std::shared_ptr<IAdsTrackingReporter> adsTrackingReporter_;
    std::shared_ptr<IStatisticsReporter> statisticsReporter_;
    std::shared_ptr<IBalanceReporter> balanceReporter_;
    std::shared_ptr<ILocationReporter> locationReporter_;
    std::shared_ptr<IPurchaseReporter> purchaseReporter_;
    std::shared_ptr<ISlotReporter> slotReporter_;
    std::shared_ptr<IGameReporter> gameReporter_;
    std::shared_ptr<IAdsReporter> adsReporter_;
    std::shared_ptr<IRevenueReporter> revenueReporter_;
    std::shared_ptr<AmplitudePropsInfo> amplitudePropsInfo_;
    std::shared_ptr<ITransportSellReporter> transportSellReporter_;
    std::shared_ptr<InappExecutingReporter> inappExecutingReporter_;
    std::shared_ptr<IReporter> reporter_;
    std::shared_ptr<State> state_;
};

} // namespace Velmora::Statistics
