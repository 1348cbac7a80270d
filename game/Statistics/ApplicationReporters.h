#pragma once

// The application's notices, slot-machine wins, transport sales and the conversion-data properties as
// events and user properties on one client each. Main thread only.

#include <memory>

#include "game/Statistics/IReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics
{

class Reporter : public IReporter
{
public:
    explicit Reporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client)) {}

    void Reserved() override {}
    void ReportDailyBonus(int day) override;
    void SetMaxCharacterAge(int age) override;
    void SetBestCharacterJob(std::string_view job) override;
    // "pushNotificationsEnabled" as "YES" or "NO", then "PushNotificationsRequested".
    void ReportPushNotifications(bool enabled) override;

protected:
    const std::shared_ptr<IStatisticsReporter>& GetClient() const { return client_; }

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

// The product-analytics client leaves out the push-notification answer.
class AmplitudeReporterDecorator final : public Reporter
{
public:
    using Reporter::Reporter;
    void ReportPushNotifications(bool) override {}
};

// The social platform's client leaves out the record age and job.
class FBReporterDecorator final : public Reporter
{
public:
    using Reporter::Reporter;
    void SetMaxCharacterAge(int) override {}
    void SetBestCharacterJob(std::string_view) override {}
};

class SlotReporter final : public ISlotReporter
{
public:
    explicit SlotReporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client)) {}

    void ReportWinCoins(std::string cohort) override;
    void ReportJackpot() override;

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

// Every sale sends the same "CharacterItemBought": "carsell" true and "category" "Transport".
class TransportSellReporter final : public ITransportSellReporter
{
public:
    explicit TransportSellReporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client))
    {
    }

    void ReportTransportSell(const CharacterSnapshot& character, const std::string& transportId) override;

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

// Passes every text the task produces, unchanged, to the reporter.
class UserPropsReportTask
{
public:
    UserPropsReportTask(std::shared_ptr<IUserPropsTask> task,
                        std::shared_ptr<IUserPropertysReporter> reporter);
    UserPropsReportTask(const UserPropsReportTask&) = delete;
    UserPropsReportTask& operator=(const UserPropsReportTask&) = delete;

private:
    std::shared_ptr<IUserPropertysReporter> reporter_;
    std::shared_ptr<IUserPropsTask> task_;
};

} // namespace Velmora::Statistics
