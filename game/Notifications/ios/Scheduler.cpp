/*
 * Turns a delay, an absolute moment or a time of day into a request and adds it to the
 * notification centre. Each method takes the common fields from Content and then fills either the
 * interval or the calendar parts, not both. The daily ones set only a time of day and mark the
 * request as repeating.
 */
#include "game/Notifications/ios/Scheduler.h"

#include <cmath>
#include <utility>

#include "framework/System/Calendar.h"
#include "platform/usernotifications/UserNotifications.h"

namespace Velmora::Notifications::iOS
{

namespace
{
using platform::usernotifications::NotificationCenter;
using platform::usernotifications::Request;

// Title and body go into the key fields as given; no text is looked up here.
Request Content(std::string_view identifier, std::string_view title, std::string_view body,
                const std::string& sound)
{
    Request request;
    request.identifier = std::string(identifier);
    request.titleKey = std::string(title);
    request.bodyKey = std::string(body);
    request.sound = sound;
    // The badge is the number to display, not an increment, so several delivered notifications
    // still show 1.
    request.badge = 1;
    return request;
}
} // namespace

Scheduler::Scheduler(std::string sound, std::shared_ptr<QethGames::System::ICalendar> calendar)
    : sound_(std::move(sound)), calendar_(std::move(calendar))
{
}

void Scheduler::RemoveAllDelivered()
{
    NotificationCenter& center = NotificationCenter::current();
    // Only delivered notifications go; scheduled ones stay pending. The badge is separate and has
    // to be reset itself.
    center.removeAllDelivered();
    center.setBadge(0);
}

void Scheduler::ScheduleAfter(std::string_view identifier, std::string_view title, std::string_view body,
                              double seconds)
{
    Request request = Content(identifier, title, body, sound_);
    request.interval = seconds;
    NotificationCenter::current().add(std::move(request));
}

void Scheduler::ScheduleAt(std::string_view identifier, std::string_view title, std::string_view body,
                           double time)
{
    // A NaN or infinite time has no valid integer conversion, and no calendar means no breakdown;
    // either way nothing is scheduled.
    if (calendar_ == nullptr || !std::isfinite(time))
        return;
    // Rounds down, also below zero, where a plain cast would round up: 1000.9 gives 1000 and -0.5
    // gives -1.
    const QethGames::System::DateTime local =
        calendar_->GetLocalTime(static_cast<long long>(std::floor(time)));
    Request request = Content(identifier, title, body, sound_);
    request.calendar.year = local.Get(QethGames::System::Year);
    request.calendar.month = local.Get(QethGames::System::Month);
    request.calendar.day = local.Get(QethGames::System::Day);
    request.calendar.hour = local.Get(QethGames::System::Hour);
    request.calendar.minute = local.Get(QethGames::System::Minute);
    request.calendar.second = local.Get(QethGames::System::Second);
    NotificationCenter::current().add(std::move(request));
}

void Scheduler::ScheduleDaily(std::string_view identifier, std::string_view title, std::string_view body,
                              int hour, int minute, int second)
{
    Request request = Content(identifier, title, body, sound_);
    request.calendar.hour = hour;
    request.calendar.minute = minute;
    request.calendar.second = second;
    request.repeats = true;
    NotificationCenter::current().add(std::move(request));
}

void Scheduler::ScheduleDailyAt(std::string_view identifier, std::string_view title, std::string_view body,
                                double secondsOfDay)
{
    // Negative or non-finite input schedules nothing.
    if (!std::isfinite(secondsOfDay) || secondsOfDay < 0.0)
        return;
    // The time is cut to whole minutes: 34215.0 gives hour 9 (32400 seconds), then 1815 / 60 gives
    // minute 30, and the remaining 15 seconds are dropped because the second is left unset.
    const long long seconds = static_cast<long long>(secondsOfDay);
    Request request = Content(identifier, title, body, sound_);
    request.calendar.hour = static_cast<int>(seconds / 3600);
    request.calendar.minute = static_cast<int>((seconds % 3600) / 60);
    request.repeats = true;
    NotificationCenter::current().add(std::move(request));
}

} // namespace Velmora::Notifications::iOS
