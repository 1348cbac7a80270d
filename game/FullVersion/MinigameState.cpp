/*
 * Moves the mini-games' values between the saved dictionary and plain fields. Loading starts from
 * the fields' defaults and overwrites just those whose entry can be read, so one bad entry does
 * not spoil the others. Each helper accepts a different set of stored kinds. The key strings are
 * repeated in Load and Save and must stay the same in both, or a value would fall back to its
 * default after a restart.
 */
#include "game/FullVersion/MinigameState.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/Storage/Storage.h"

namespace Velmora::FullVersion
{

namespace
{

// An entry that exists but holds no value counts as absent. The pointer leads into the dictionary,
// so it is good only while that entry stays there.
const kiln::Value* Find(const kiln::ValueMap& dictionary, const char* key)
{
    const auto found = dictionary.find(key);
    return found != dictionary.end() && (found->second.getType() & kiln::Value::KindMask) != kiln::Value::None
               ? &found->second
               : nullptr;
}

void ReadInt(const kiln::ValueMap& dictionary, const char* key, int& out)
{
    // On failure out is left alone, which is how the defaults survive: a missing
    // "RurirodeAdsTimeKey" leaves -1, not 0.
    if (const kiln::Value* value = Find(dictionary, key))
        if (const std::optional<int> read = Storage::Read<int>(*value))
            out = *read;
}

void ReadReal(const kiln::ValueMap& dictionary, const char* key, double& out)
{
    // Infinities and NaN are refused too, so a damaged time cannot spread through later
    // arithmetic.
    if (const kiln::Value* value = Find(dictionary, key))
        if (const std::optional<double> read = Storage::ReadDouble(*value); read && std::isfinite(*read))
            out = *read;
}

// A count: integers as stored (64-bit ones whole), texts as 32-bit integers, reals truncated toward zero
// (saturated), booleans as 0 or 1.
void ReadCount(const kiln::ValueMap& dictionary, const char* key, long long& out)
{
    if (const kiln::Value* value = Find(dictionary, key))
        if (const std::optional<long long> read = Storage::Read<long long>(*value))
            out = *read;
}

// An amount: integers as stored, reals truncated toward zero (saturated); a text or a boolean is none.
void ReadAmount(const kiln::ValueMap& dictionary, const char* key, long long& out)
{
    const kiln::Value* value = Find(dictionary, key);
    if (value == nullptr)
        return;
    const std::uint32_t kind = value->getType() & kiln::Value::KindMask;
    // The kind is tested first because the read below would also take texts and booleans, as
    // ReadCount does. Reals must pass, since Save writes the amount as one. A stored 12.9 gives
    // 12, while the text "12" leaves the default.
    if (kind != kiln::Value::Int && kind != kiln::Value::Float && kind != kiln::Value::Double)
        return;
    if (const std::optional<long long> read = Storage::Read<long long>(*value))
        out = *read;
}

} // namespace

std::shared_ptr<MinigameState> MinigameState::Load(const kiln::ValueMap& dictionary)
{
    auto state = std::make_shared<MinigameState>();
    ReadInt(dictionary, "SlotBoostCount", state->slotBoostCount);
    ReadInt(dictionary, "SlotWinStepKey", state->slotWinStep);
    ReadInt(dictionary, "SlotAdsCount", state->slotAdsCount);
    ReadInt(dictionary, "X2CountKey", state->x2Count);
    ReadReal(dictionary, "SlotCooldownTime", state->slotCooldownTime);
    ReadReal(dictionary, "RurirodeEnergyTimeKey", state->rurirodeEnergyTime);
    ReadInt(dictionary, "RurirodeAdsTimeKey", state->rurirodeAdsTime);
    ReadInt(dictionary, "RurirodeEnergyKey", state->rurirodeEnergy);
    ReadAmount(dictionary, "Jackpot3BalanceKey", state->jackpot3Balance);
    ReadCount(dictionary, "Jackpot3SpinsKey", state->jackpot3Spins);
    ReadInt(dictionary, "Jackpot3IdxKey", state->jackpot3Index);
    // The card game's score comes back from the card game's own context.
    return state;
}

// Writes into the document it is given: entries under these keys are replaced, and other entries
// stay.
void MinigameState::Save(kiln::ValueMap& document)
{
    document["SlotWinStepKey"] = kiln::Value(slotWinStep);
    document["SlotBoostCount"] = kiln::Value(slotBoostCount);
    document["SlotAdsCount"] = kiln::Value(slotAdsCount);
    document["SlotCooldownTime"] = kiln::Value(slotCooldownTime);
    // Written although Load skips it; the card game's context refills the field from the findings
    // when it is built.
    document["FindGirlScore"] = kiln::Value(findGirlScore);
    document["RurirodeAdsTimeKey"] = kiln::Value(rurirodeAdsTime);
    document["RurirodeEnergyTimeKey"] = kiln::Value(rurirodeEnergyTime);
    document["RurirodeEnergyKey"] = kiln::Value(rurirodeEnergy);
    document["Jackpot3BalanceKey"] = Storage::Write<long long>(jackpot3Balance);
    document["Jackpot3IdxKey"] = kiln::Value(jackpot3Index);
    document["X2CountKey"] = kiln::Value(x2Count);
    // The spin count is kept as well, whole, so that a restart keeps the jackpot.
    document["Jackpot3SpinsKey"] = kiln::Value(jackpot3Spins);
}

} // namespace Velmora::FullVersion
