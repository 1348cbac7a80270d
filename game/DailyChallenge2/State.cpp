/*
 * Turns the campaign's record into a State and back through one set of keys. Load puts a default
 * in place of each missing or unreadable entry, so its callers always get a usable record; Save
 * writes the fields into the document it is handed.
 */
#include "game/DailyChallenge2/State.h"

#include <cmath>

#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"

namespace Velmora::DailyChallenge2
{
namespace
{
constexpr std::string_view kStageKey = "DC2StageKey";
constexpr std::string_view kTimestampKey = "DC2TimestampKey";
constexpr std::string_view kFirstTimeTimestampKey = "DC2FirstTimeTimestampKey";
constexpr std::string_view kFirstTimeKey = "DC2IsFirstTimeKey";
constexpr std::string_view kPendingRewardKey = "DC2PendingRewardKey";

// Calls asValueMap without a check of its own, so the entry must already be known to be a map. NaN
// and infinity read as 0.0, like a missing key.
double ReadTime(const kiln::Value& entry, std::string_view key)
{
    const std::optional<double> time = Storage::ReadDouble(Storage::Get(entry.asValueMap(), key));
    return time && std::isfinite(*time) ? *time : 0.0;
}
} // namespace

std::shared_ptr<State> State::Load(const kiln::Value& entry)
{
    auto state = std::make_shared<State>();
    if (entry.getType() != kiln::Value::Map)
        return state;
    const kiln::ValueMap& record = entry.asValueMap();
    state->stage = Utils::ToOptionalInt(Storage::Get(record, kStageKey)).value_or(0);
    state->timestamp = ReadTime(entry, kTimestampKey);
    state->firstTimeTimestamp = ReadTime(entry, kFirstTimeTimestampKey);
    state->firstTime = Storage::ReadBool(Storage::Get(record, kFirstTimeKey)).value_or(true);
    // A negative saved amount is raised to 0, so a stored -50 loads as nothing owed.
    state->pendingReward =
        std::max(Utils::ToOptionalInt64(Storage::Get(record, kPendingRewardKey)).value_or(0), 0LL);
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    document[std::string(kStageKey)] = kiln::Value(stage);
    document[std::string(kTimestampKey)] = kiln::Value(timestamp);
    document[std::string(kFirstTimeTimestampKey)] = kiln::Value(firstTimeTimestamp);
    document[std::string(kFirstTimeKey)] = kiln::Value(false);
    // Written as a double, which holds whole amounts exactly up to 2^53.
    if (pendingReward > 0)
        document[std::string(kPendingRewardKey)] = kiln::Value(static_cast<double>(pendingReward));
}

} // namespace Velmora::DailyChallenge2
