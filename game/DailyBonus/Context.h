#pragma once

#include <memory>
#include <vector>

#include "base/HandlerRegistration.h"
#include "framework/System/Application.h"
#include "framework/System/Calendar.h"
#include "framework/System/IScheduler.h"
#include "framework/System/Time.h"
#include "game/DailyBonus/Bonus.h"
#include "game/DailyBonus/State.h"
#include "game/Utils/Timer.h"

namespace Velmora
{
class ApplicationContext;
} // namespace Velmora

namespace Velmora::DailyBonus
{

// The daily bonus of one game: the ladder from the store table, its day turns on a real-time timer of
// 86400 seconds, and the saved record, which it updates before every write.
class Context : public Storage::IStateHandler
{
public:
    static constexpr double kDaySeconds = 86400.0;
    // The first turn of a record without a fire time: this long after the start of the day.
    static constexpr int kFirstTurnSeconds = 57600;

    struct Services
    {
        std::shared_ptr<QethGames::System::IApplication> application;
        std::shared_ptr<QethGames::System::IScheduler> scheduler;
        std::shared_ptr<QethGames::System::ITime> time;
        std::shared_ptr<QethGames::System::ICalendar> calendar;
    };

    // The services, the store's daily-bonus table and the device calendar of the application context,
    // and the device clock (the system clock when empty).
    Context(const ApplicationContext& application, std::shared_ptr<State> record,
            std::shared_ptr<QethGames::System::ITime> time = nullptr);
    Context(Services services, std::vector<Reward> rungs, std::shared_ptr<State> record);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Copies the live fire time, pending day and counter into the record.
    void SaveState() override;

    const std::shared_ptr<Bonus>& GetBonus() const { return bonus_; }
    const std::shared_ptr<Utils::Timer>& GetTimer() const { return timer_; }

    // The first fire time of a record without one: the next start of the day plus 57600 seconds that
    // is not before now.
    static double FirstFireTime(QethGames::System::ICalendar& calendar, double now);

private:
    std::shared_ptr<State> record_;
    std::shared_ptr<Bonus> bonus_;
    std::shared_ptr<Utils::Timer> timer_;
    Utils::HandlerConnection<Storage::IState, Storage::IStateHandler> connection_;
};

} // namespace Velmora::DailyBonus
