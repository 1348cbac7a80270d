/*
 * Translates application notices, slot wins and sales into fixed event names and user properties,
 * sent at once on a shared client; without a client the calls do nothing. The property task works
 * the other way round: its constructor installs a handler, after which texts flow from the task to
 * the reporter with no further call on the object.
 */
#include "game/Statistics/ApplicationReporters.h"

#include <string>
#include <utility>

namespace Velmora::Statistics
{

void Reporter::ReportDailyBonus(int day)
{
    if (client_)
        client_->ReportEvent("DailyBonus", {{"day", kiln::Value(day)}});
}

void Reporter::SetMaxCharacterAge(int age)
{
    if (client_)
        client_->SetUserProperties({{"maxCharacterAge", kiln::Value(age)}});
}

void Reporter::SetBestCharacterJob(std::string_view job)
{
    if (client_)
        client_->SetUserProperties({{"bestCharacterJob", kiln::Value(std::string(job))}});
}

void Reporter::ReportPushNotifications(bool enabled)
{
    if (!client_)
        return;
    // The property carries text while the event carries a boolean. Setting the property first
    // means it is already current when the event goes out.
    client_->SetUserProperties({{"pushNotificationsEnabled", kiln::Value(enabled ? "YES" : "NO")}});
    client_->ReportEvent("PushNotificationsRequested", {{"enabled", kiln::Value(enabled)}});
}

void SlotReporter::ReportWinCoins(std::string cohort)
{
    if (client_)
        client_->ReportEvent("SlotWinCoins", {{"cohort", kiln::Value(std::move(cohort))}});
}

void SlotReporter::ReportJackpot()
{
    // A jackpot has no event name of its own: it is a "SlotWinCoins" event told apart by its
    // cohort.
    ReportWinCoins("Jackpot");
}

void TransportSellReporter::ReportTransportSell(const CharacterSnapshot&, const std::string&)
{
    if (client_)
        client_->ReportEvent(
            "CharacterItemBought",
            {{"carsell", kiln::Value(true)}, {"category", kiln::Value(ToString(ItemCategory::Transport))}});
}

UserPropsReportTask::UserPropsReportTask(std::shared_ptr<IUserPropsTask> task,
                                         std::shared_ptr<IUserPropertysReporter> reporter)
    : reporter_(std::move(reporter)), task_(std::move(task))
{
    // The handler captures the reporter's shared pointer, not this object, so it stays valid if
    // the task is held elsewhere and outlives the object.
    if (task_)
        task_->SetHandler(
            [reporter = reporter_](std::string json)
            {
                if (reporter)
                    reporter->SetUserPropertiesJson(std::move(json));
            });
}

} // namespace Velmora::Statistics
