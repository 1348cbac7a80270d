/*
 * Converts the timed challenge's record between a saved value map and a State object. Load starts
 * from a State with default fields and overwrites a field only when its entry can be read, so a
 * missing or damaged key costs just that field. Save writes the same seven keys, so the constants
 * below tie both directions together.
 */
#include "game/DailyChallenge/State.h"

#include <cmath>

#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"

namespace Velmora::DailyChallenge
{
namespace
{
constexpr std::string_view kStartKey = "StartKey";
constexpr std::string_view kCooldownKey = "CooldownKey";
constexpr std::string_view kCountKey = "CountKey";
constexpr std::string_view kJobKey = "JobKey";
constexpr std::string_view kSuperchallengeKey = "SuperchallengeCompleted";
constexpr std::string_view kCompletedKey = "ChallengeCompleted";
constexpr std::string_view kStartedKey = "ChallengeStartedKey";

// Drops the fraction toward zero: 12.9 loads as 12 and -3.7 as -3. The entry must already be a
// map, which Load checks before calling.
void ReadTime(const kiln::Value& entry, std::string_view key, double& into)
{
    const std::optional<double> time = Storage::ReadDouble(Storage::Get(entry.asValueMap(), key));
    // Whole seconds the calendar can hold; anything else keeps the default.
    if (time && std::isfinite(*time) && std::fabs(*time) < 1e15)
        into = std::trunc(*time);
}

// Zero is accepted, but a stored -1 is ignored and leaves the field at its default 0.
void ReadCount(const kiln::Value& entry, std::string_view key, int& into)
{
    const std::optional<int> count = Utils::ToOptionalInt(Storage::Get(entry.asValueMap(), key));
    if (count && *count >= 0)
        into = *count;
}
} // namespace

std::shared_ptr<State> State::Load(const kiln::Value& entry)
{
    auto state = std::make_shared<State>();
    // Callers get a usable default State for an entry of another type, not null.
    if (entry.getType() != kiln::Value::Map)
        return state;
    const kiln::ValueMap& record = entry.asValueMap();
    ReadTime(entry, kStartKey, state->start);
    ReadTime(entry, kCooldownKey, state->cooldown);
    ReadCount(entry, kCountKey, state->count);
    const kiln::Value& job = Storage::Get(record, kJobKey);
    if ((job.getType() & kiln::Value::KindMask) == kiln::Value::String)
        state->job = job.asString();
    state->superchallengeCompleted =
        Storage::ReadBool(Storage::Get(record, kSuperchallengeKey)).value_or(state->superchallengeCompleted);
    state->challengeCompleted =
        Storage::ReadBool(Storage::Get(record, kCompletedKey)).value_or(state->challengeCompleted);
    ReadCount(entry, kStartedKey, state->started);
    return state;
}

// Assigns only its own keys, so other entries already in the document stay as they are.
void State::Save(kiln::ValueMap& document)
{
    document[std::string(kStartKey)] = kiln::Value(start);
    document[std::string(kCooldownKey)] = kiln::Value(cooldown);
    document[std::string(kCountKey)] = kiln::Value(count);
    document[std::string(kJobKey)] = kiln::Value(job);
    document[std::string(kSuperchallengeKey)] = kiln::Value(superchallengeCompleted);
    document[std::string(kCompletedKey)] = kiln::Value(challengeCompleted);
    document[std::string(kStartedKey)] = kiln::Value(started);
}

} // namespace Velmora::DailyChallenge
