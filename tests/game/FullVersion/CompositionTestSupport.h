#pragma once

// Shared helpers of the composition's tests: a calendar at a fixed moment and a value-change counter.

#include "framework/System/Calendar.h"
#include "framework/Utils/Value.h"
#include "game/FullVersion/GameState.h"
#include "platform/foundation/TimeZone.h"

#include <memory>
#include <string>

namespace Velmora::Testing
{

class FixedClock : public platform::foundation::WallClock
{
public:
    explicit FixedClock(long long seconds) : seconds_(seconds) {}
    long long seconds() const override { return seconds_; }
    long long microseconds() const override { return seconds_ * 1000000; }

private:
    long long seconds_;
};

// A calendar in UTC whose clock stands at the moment (seconds since 1970).
inline std::shared_ptr<QethGames::System::ICalendar> CalendarAt(long long seconds)
{
    return std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                                std::make_shared<FixedClock>(seconds));
}

inline constexpr long long k2024March5 = 1709596800;     // 2024-03-05 00:00:00 UTC
inline constexpr long long k2024February29 = 1709164800; // 2024-02-29 00:00:00 UTC

// The settings of a new game, nothing it started from.
inline FullVersion::GameSettings Settings(CharacterModel model, std::string name, std::string language = "en",
                                          bool tutorial = false)
{
    FullVersion::GameSettings settings;
    settings.model = model;
    settings.name = std::move(name);
    settings.nameLanguage = std::move(language);
    settings.tutorial = tutorial;
    return settings;
}

struct NotificationCounter : QethGames::Utils::IValueHandler
{
    void OnValueChanged() override { ++count; }
    int count = 0;
};

} // namespace Velmora::Testing
