/*
 * Keeps a start and a length for each timed product and works out expiry from the calendar's time
 * on request, so nothing ticks here. SaveState::Load reads the record into two maps, and the
 * manager's constructor joins them into timers. Add touches only those timers; they reach the
 * state when the manager's SaveState runs, and the document when the state's Save does, so the two
 * must run in that order for new timers to be stored.
 */
#include "game/StoreScene/TemporalyItemsManager.h"

#include <cmath>
#include <limits>
#include <utility>

#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"

namespace Velmora::StoreScene
{
namespace
{

// The dictionary under the key converted entry by entry; empty when any entry does not convert.
template <class T, class Convert>
std::unordered_map<std::string, T> ReadMap(const kiln::ValueMap& dictionary, const char* key, Convert convert)
{
    std::unordered_map<std::string, T> result;
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || found->second.getType() != kiln::Value::Map)
        return result;
    for (const auto& [id, value] : found->second.asValueMap())
    {
        const std::optional<T> converted = convert(value);
        // Also discards the entries converted so far, so the result is never a partial map.
        if (!converted)
            return {};
        result.emplace(id, *converted);
    }
    return result;
}

// Server seconds of a stored start: negative and NaN become 0, too large saturates.
unsigned long long ToSeconds(double start)
{
    if (!(start > 0.0))
        return 0;
    // The literal is 2^64 as a double, one past the largest value, and converting that or more
    // would be undefined.
    if (start >= 18446744073709551615.0)
        return std::numeric_limits<unsigned long long>::max();
    return static_cast<unsigned long long>(start);
}

} // namespace

std::shared_ptr<SaveState> SaveState::Load(const kiln::ValueMap& dictionary)
{
    return std::make_shared<SaveState>(
        ReadMap<double>(dictionary, kTimerItemsKey,
                        [](const kiln::Value& value) { return Storage::ReadNumber(value); }),
        ReadMap<int>(dictionary, kTimerDurationsKey,
                     [](const kiln::Value& value) { return Utils::ToOptionalInt(value); }));
}

void SaveState::Save(kiln::ValueMap& document)
{
    kiln::ValueMap starts;
    for (const auto& [id, start] : startTimes)
        starts.emplace(id, kiln::Value(start));
    kiln::ValueMap lengths;
    for (const auto& [id, duration] : durations)
        lengths.emplace(id, kiln::Value(duration));
    document[kTimerItemsKey] = kiln::Value(std::move(starts));
    document[kTimerDurationsKey] = kiln::Value(std::move(lengths));
}

// A null state is replaced by an empty one, so state_ is never null. The registration uses state_
// because the parameter may have been moved from.
TemporalyItemsManager::TemporalyItemsManager(std::shared_ptr<RemoteCalendar> calendar,
                                             std::shared_ptr<StoreScene::SaveState> state)
    : calendar_(std::move(calendar)),
      state_(state != nullptr ? std::move(state) : std::make_shared<StoreScene::SaveState>()),
      registration_(state_, this)
{
    for (const auto& [id, start] : state_->startTimes)
        if (const auto duration = state_->durations.find(id); duration != state_->durations.end())
            items_.emplace(id, Timer{ToSeconds(start), duration->second});
}

TemporalyItemsManager::~TemporalyItemsManager() = default;

bool TemporalyItemsManager::HasTime() const
{
    return calendar_ != nullptr && calendar_->synchronized;
}

unsigned long long TemporalyItemsManager::Now() const
{
    return calendar_ != nullptr ? calendar_->GetTime() : 0;
}

void TemporalyItemsManager::Add(std::string_view id, int seconds)
{
    // Before the first server time the calendar reads 0: such a timer has ended once the time is known.
    if (!items_.contains(id))
        items_.emplace(std::string(id), Timer{Now(), seconds});
}

bool TemporalyItemsManager::Contains(std::string_view id) const
{
    return items_.find(id) != items_.end();
}

// The missing server time is checked first, so even an id without a timer counts as expired until
// then. A start of 1000 with 3600 seconds ends at 4600: not expired at 4600, expired at 4601.
bool TemporalyItemsManager::IsExpired(std::string_view id) const
{
    if (!HasTime())
        return true;
    const auto found = items_.find(id);
    if (found == items_.end())
        return false;
    const long double end =
        static_cast<long double>(found->second.start) + static_cast<long double>(found->second.duration);
    return end < static_cast<long double>(Now());
}

// One second past the end also gives -1; Contains tells that from a missing timer.
long long TemporalyItemsManager::GetRemaining(std::string_view id) const
{
    const auto found = items_.find(id);
    if (found == items_.end())
        return -1;
    // Computed in floating point because unsigned subtraction would wrap once the end has passed.
    const long double left = static_cast<long double>(found->second.start) +
                             static_cast<long double>(found->second.duration) -
                             static_cast<long double>(Now());
    // Both limits are handled before the cast, which is undefined for values out of range.
    if (left >= static_cast<long double>(std::numeric_limits<long long>::max()))
        return std::numeric_limits<long long>::max();
    if (left <= static_cast<long double>(std::numeric_limits<long long>::min()))
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(left);
}

void TemporalyItemsManager::SaveState()
{
    for (const auto& [id, timer] : items_)
    {
        // An existing entry wins, so a stored start of 1000.5 is not overwritten by the timer's
        // truncated 1000.
        state_->startTimes.try_emplace(id, static_cast<double>(timer.start));
        state_->durations.try_emplace(id, timer.duration);
    }
}

} // namespace Velmora::StoreScene
