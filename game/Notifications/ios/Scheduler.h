#pragma once

// Local notifications over the platform's user-notification centre: every request carries the badge 1
// and, when the scheduler has one, its sound. Moments are broken down by the device calendar's local
// time. Main thread only.

#include <memory>
#include <string>

#include "game/Notifications/Notifications.h"

namespace QethGames::System
{
class ICalendar;
}

namespace Velmora::Notifications::iOS
{

class Scheduler : public IScheduler
{
public:
    // An empty sound name gives notifications without a sound. The calendar breaks moments down.
    Scheduler(std::string sound, std::shared_ptr<QethGames::System::ICalendar> calendar);

    void RemoveAllDelivered() override;
    void ScheduleAfter(std::string_view identifier, std::string_view title, std::string_view body,
                       double seconds) override;
    void ScheduleAt(std::string_view identifier, std::string_view title, std::string_view body,
                    double time) override;
    void ScheduleDaily(std::string_view identifier, std::string_view title, std::string_view body, int hour,
                       int minute, int second) override;
    void ScheduleDailyAt(std::string_view identifier, std::string_view title, std::string_view body,
                         double secondsOfDay) override;

private:
    std::string sound_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
};

} // namespace Velmora::Notifications::iOS
