/*
 * Turns the saved daily-bonus record into a State and back through the same three keys, with
 * LoadOrFresh putting a default State in place of whatever Load refuses.
 */
#include "game/DailyBonus/State.h"

#include <cmath>

#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"

namespace Velmora::DailyBonus
{
namespace
{
constexpr std::string_view kCurrentDayKey = "CurrentDay";
constexpr std::string_view kActiveDayKey = "ActiveDay";
constexpr std::string_view kFireTimeKey = "FireTime";
} // namespace

std::unique_ptr<State> State::Load(const kiln::ValueMap& record)
{
    const std::optional<int> counter = Utils::ToOptionalInt(Storage::Get(record, kCurrentDayKey));
    if (!counter || *counter < 0)
        return nullptr;
    auto state = std::make_unique<State>();
    state->dayCounter = *counter;
    // A key without a readable number leaves no pending day here, unlike the 0 of a fresh record.
    state->pendingDay = Utils::ToOptionalInt(Storage::Get(record, kActiveDayKey));
    state->fireTime = Storage::ReadDouble(Storage::Get(record, kFireTimeKey));
    // An infinite or NaN time is dropped alone; the day counter and the pending day are kept.
    if (state->fireTime && !std::isfinite(*state->fireTime))
        state->fireTime.reset();
    return state;
}

std::shared_ptr<State> State::LoadOrFresh(const kiln::Value& entry)
{
    if (entry.getType() == kiln::Value::Map)
    {
        if (std::unique_ptr<State> loaded = Load(entry.asValueMap()))
            return loaded;
    }
    return std::make_shared<State>();
}

void State::Save(kiln::ValueMap& document)
{
    document[std::string(kCurrentDayKey)] = kiln::Value(dayCounter);
    // An empty optional writes no key, so Load reads it back as empty; writing 0 would make it a
    // pending day 0.
    if (pendingDay)
        document[std::string(kActiveDayKey)] = kiln::Value(*pendingDay);
    if (fireTime)
        document[std::string(kFireTimeKey)] = kiln::Value(*fireTime);
}

} // namespace Velmora::DailyBonus
