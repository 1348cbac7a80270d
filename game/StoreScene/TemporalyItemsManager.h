#pragma once

// The store's time-limited products: their countdowns on the server clock, kept in the game's record
// ("StoreTimerItemsKey", "StoreTimerDurationsKey") so that they run on across restarts. A timer is never
// restarted or removed: an expired one stays in the record and keeps its product hidden. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora
{
class RemoteCalendar;
} // namespace Velmora

namespace Velmora::StoreScene
{

inline constexpr const char* kTimerItemsKey = "StoreTimerItemsKey";
inline constexpr const char* kTimerDurationsKey = "StoreTimerDurationsKey";

class SaveState : public Storage::IState
{
public:
    SaveState() = default;
    SaveState(std::unordered_map<std::string, double> starts, std::unordered_map<std::string, int> lengths)
        : startTimes(std::move(starts)), durations(std::move(lengths))
    {
    }

    // Each key read on its own: one entry that does not convert empties that key's map only.
    [[nodiscard]] static std::shared_ptr<SaveState> Load(const kiln::ValueMap& dictionary);
    // Writes both keys, empty dictionaries included.
    void Save(kiln::ValueMap& document) override;

    // Server seconds at which each item's timer started, and its length in seconds.
    std::unordered_map<std::string, double> startTimes;
    std::unordered_map<std::string, int> durations;
};

class TemporalyItemsManager : public Storage::IStateHandler
{
public:
    // Registers a timer for every id with both a start and a duration. Without a calendar there is
    // never a server time.
    TemporalyItemsManager(std::shared_ptr<RemoteCalendar> calendar,
                          std::shared_ptr<StoreScene::SaveState> state);
    ~TemporalyItemsManager() override;
    TemporalyItemsManager(const TemporalyItemsManager&) = delete;
    TemporalyItemsManager& operator=(const TemporalyItemsManager&) = delete;

    // Starts the id's timer at the calendar's time unless it has one, running or expired. Before the first
    // server time that time is 0, so the timer is over as soon as the time is known.
    void Add(std::string_view id, int seconds);
    bool Contains(std::string_view id) const;
    // True while there is no server time; otherwise whether the id's timer ended before now.
    bool IsExpired(std::string_view id) const;
    // Seconds left; -1 without a timer, negative once expired.
    long long GetRemaining(std::string_view id) const;

    // Copies the timers into the record; ids already there keep their stored values.
    void SaveState() override;

    const std::shared_ptr<StoreScene::SaveState>& GetState() const { return state_; }

private:
    struct Timer
    {
        unsigned long long start = 0;
        int duration = 0;
    };

    bool HasTime() const;
    unsigned long long Now() const;

    std::shared_ptr<RemoteCalendar> calendar_;
    std::shared_ptr<StoreScene::SaveState> state_;
    std::map<std::string, Timer, std::less<>> items_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::StoreScene
