/*
 * Runs the daily bonus against the clock: a timer turns the bonus's day, and the record carries
 * the fire time, pending day and counter from one session to the next. The constructor restores
 * all three from the record, and SaveState copies the live values back into it.
 */
#include "game/DailyBonus/Context.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "game/Application/ApplicationContext.h"

namespace Velmora::DailyBonus
{
namespace
{
// Seconds, minutes and hours reset; day, month and year kept.
constexpr int kKeepDate =
    (1 << QethGames::System::Day) | (1 << QethGames::System::Month) | (1 << QethGames::System::Year);

// The table's order is the ladder's order, and positions count from 0. An empty table passes here
// and is refused by the Bonus constructor.
std::vector<Reward> MakeRungs(const ApplicationContext& application)
{
    if (!application.settings || !application.settings->store)
        throw std::invalid_argument("DailyBonus: no store tables");
    std::vector<Reward> rungs;
    int position = 0;
    for (const Settings::CoinsStoreItem& item : application.settings->store->DailyBonus)
        rungs.push_back(Reward{std::string(item.Id), item.Coins, position++});
    return rungs;
}

Context::Services MakeServices(const ApplicationContext& application,
                               std::shared_ptr<QethGames::System::ITime> time)
{
    if (!time)
        time = std::make_shared<QethGames::System::DefaultTime>();
    return Context::Services{application.application, application.scheduler, std::move(time),
                             application.calendar};
}
} // namespace

Context::Context(const ApplicationContext& application, std::shared_ptr<State> record,
                 std::shared_ptr<QethGames::System::ITime> time)
    : Context(MakeServices(application, std::move(time)), MakeRungs(application), std::move(record))
{
}

Context::Context(Services services, std::vector<Reward> rungs, std::shared_ptr<State> record)
    : record_(record ? std::move(record) : std::make_shared<State>())
{
    if (!services.application || !services.scheduler || !services.time || !services.calendar)
        throw std::invalid_argument("DailyBonus: missing services");
    // The bonus is restored before the timer exists, because the timer's callback acts on it.
    bonus_ = std::make_shared<Bonus>(std::move(rungs), record_->pendingDay, record_->dayCounter);
    // A stored fire time wins even if it has already passed; one is computed only for a record
    // that has none.
    const double firstFire =
        record_->fireTime ? *record_->fireTime : FirstFireTime(*services.calendar, services.time->Now());
    // The callback holds the bonus weakly, so the timer never keeps it alive. A skipped count
    // above zero restarts the ladder at the first rung, while a count of zero moves on to the
    // next.
    std::weak_ptr<Bonus> bonus = bonus_;
    timer_ = std::make_shared<Utils::Timer>(
        services.application, *services.scheduler, services.time,
        [bonus](int skipped)
        {
            if (const std::shared_ptr<Bonus> locked = bonus.lock())
                locked->NextDay(skipped > 0);
        },
        firstFire, kDaySeconds);
    // Connected last, because SaveState reads both the timer and the bonus, which must exist by
    // then.
    connection_ = Utils::HandlerConnection<Storage::IState, Storage::IStateHandler>(record_, this);
}

void Context::SaveState()
{
    record_->fireTime = timer_->GetDueTime();
    record_->pendingDay = bonus_->GetPendingDay();
    record_->dayCounter = bonus_->GetDayCounter();
}

// Finds the first daily turn that is not before now, counted from midnight in universal time. If
// the turn came 3600 seconds after midnight, a clock at 1000 would give 3600, and one at 5000
// would give 3600 plus kDaySeconds. The range test comes before the cast, since converting a NaN,
// an infinity or a too large double to an integer is undefined.
double Context::FirstFireTime(QethGames::System::ICalendar& calendar, double now)
{
    // Whole seconds; a clock outside the calendar's range counts as the epoch.
    const long long seconds = std::isfinite(now) && std::fabs(now) < 1e15 ? static_cast<long long>(now) : 0;
    QethGames::System::DateTime moment = calendar.Reset(calendar.GetUniversalTime(seconds), kKeepDate);
    moment =
        calendar.Add(moment, QethGames::System::MakeDuration(QethGames::System::Second, kFirstTurnSeconds));
    // The comparison is strict, so a turn that falls exactly on the current second is kept for
    // today.
    if (moment.seconds < seconds)
        moment = calendar.Add(moment, QethGames::System::MakeDuration(QethGames::System::Second,
                                                                      static_cast<int>(kDaySeconds)));
    return static_cast<double>(moment.seconds);
}

} // namespace Velmora::DailyBonus
