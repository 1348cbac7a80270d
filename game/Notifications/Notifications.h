#pragma once

// The game's view of local notifications: scheduling them and the player's permission. Titles and
// bodies are keys the platform resolves at delivery. Main thread only.

#include <cstdint>
#include <functional>
#include <string_view>

namespace Velmora::Notifications
{

enum class AuthorizationStatus : std::int32_t
{
    // Undecided, or the player declined the game's own dialog.
    NotDetermined = 0,
    Authorized = 1,
    // Refused in the platform's prompt.
    Denied = 2,
};

class IScheduler
{
public:
    virtual ~IScheduler() = default;

    // Clears the delivered notifications and the badge; pending ones stay.
    virtual void RemoveAllDelivered() = 0;
    // A request of the identifier replaces the pending one of that identifier.
    virtual void ScheduleAfter(std::string_view identifier, std::string_view title, std::string_view body,
                               double seconds) = 0;
    // At a moment (seconds since 1970), matched in the device's local time; a past moment never fires.
    virtual void ScheduleAt(std::string_view identifier, std::string_view title, std::string_view body,
                            double time) = 0;
    virtual void ScheduleDaily(std::string_view identifier, std::string_view title, std::string_view body,
                               int hour, int minute, int second) = 0;
    // Daily at the hour and minute of the seconds after midnight (truncated).
    virtual void ScheduleDailyAt(std::string_view identifier, std::string_view title, std::string_view body,
                                 double secondsOfDay) = 0;
};

class IAuthorization
{
public:
    using Done = std::function<void(AuthorizationStatus)>;

    virtual ~IAuthorization() = default;
    virtual AuthorizationStatus GetStatus() const = 0;
    // Obtains a decision, possibly later, and calls `done` (may be empty) on the main thread.
    virtual void Request(Done done) = 0;
};

} // namespace Velmora::Notifications
