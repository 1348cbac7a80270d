#pragma once

// What the timed job challenge's tests share: a device clock that follows the manual scheduler, a turn
// performer that tells its handlers, and a career of two sections of five jobs.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/HandlerList.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/Game/JobItem.h"
#include "game/Game/TurnPerformer.h"
#include "platform/foundation/TimeZone.h"
#include "tests/framework/System/ManualScheduler.h"

namespace Velmora::DailyChallenge::Testing
{

inline constexpr long long kStart = 1709596800; // 2024-03-05 00:00:00 UTC

// The device clock: a start plus the scheduler's clock plus jumps.
class SchedulerClock : public platform::foundation::WallClock
{
public:
    explicit SchedulerClock(const QethGames::System::Testing::ManualScheduler& clock) : scheduler(clock) {}
    long long seconds() const override { return kStart + jump + static_cast<long long>(scheduler.Now()); }
    long long microseconds() const override { return seconds() * 1000000; }
    const QethGames::System::Testing::ManualScheduler& scheduler;
    long long jump = 0;
};

class Turns : public Game::ITurnPerformer
{
public:
    void Perform(std::string_view name) override
    {
        list.Notify([&](Game::ITurnHandler* h) { h->OnPerformed(name); });
    }
    void AddHandler(Game::ITurnHandler* handler) override { list.Add(handler); }
    void RemoveHandler(Game::ITurnHandler* handler) override { list.Remove(handler); }
    HandlerList<Game::ITurnHandler> list;
};

// "Job1.1" to "Job1.5" in section 1, then "Job2.1" to "Job2.5" in section 2.
inline std::vector<Game::JobItem> Catalogue()
{
    std::vector<Game::JobItem> jobs;
    for (int section = 1; section <= 2; ++section)
        for (int i = 1; i <= 5; ++i)
        {
            Game::JobItem item;
            item.id = "Job" + std::to_string(section) + "." + std::to_string(i);
            item.section = section;
            jobs.push_back(item);
        }
    return jobs;
}

} // namespace Velmora::DailyChallenge::Testing
