#include "game/FullVersion/MinigameState.h"

#include <cmath>
#include <memory>
#include <optional>

#include "game/Coins.h"
#include "game/Storage/Storage.h"

namespace Velmora::FullVersion
{

namespace
{

const kiln::Value* Find(const kiln::ValueMap& dictionary, const char* key)
{
    const auto found = dictionary.find(key);
    return found != dictionary.end() && (found->second.getType() & kiln::Value::KindMask) != kiln::Value::None
               ? &found->second
               : nullptr;
}

void ReadInt(const kiln::ValueMap& dictionary, const char* key, int& out)
{
    if (const kiln::Value* value = Find(dictionary, key))
        if (const std::optional<int> read = Storage::Read<int>(*value))
            out = *read;
}

void ReadReal(const kiln::ValueMap& dictionary, const char* key, double& out)
{
    if (const kiln::Value* value = Find(dictionary, key))
        if (const std::optional<double> read = Storage::ReadDouble(*value); read && std::isfinite(*read))
            out = *read;
}

void ReadCount(const kiln::ValueMap& dictionary, const char* key, long long& out)
{
    if (const kiln::Value* value = Find(dictionary, key))
        if (const std::optional<double> read = Storage::ReadDouble(*value))
            out = TruncateToInt64(*read);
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
    ReadCount(dictionary, "Jackpot3BalanceKey", state->jackpot3Balance);
    ReadCount(dictionary, "Jackpot3SpinsKey", state->jackpot3Spins);
    ReadInt(dictionary, "Jackpot3IdxKey", state->jackpot3Index);
    // The card game's score comes back from the card game's own context.
    return state;
}

void MinigameState::Save(kiln::ValueMap& document)
{
    document["SlotWinStepKey"] = kiln::Value(slotWinStep);
    document["SlotBoostCount"] = kiln::Value(slotBoostCount);
    document["SlotAdsCount"] = kiln::Value(slotAdsCount);
    document["SlotCooldownTime"] = kiln::Value(slotCooldownTime);
    document["FindGirlScore"] = kiln::Value(findGirlScore);
    document["RurirodeAdsTimeKey"] = kiln::Value(rurirodeAdsTime);
    document["RurirodeEnergyTimeKey"] = kiln::Value(rurirodeEnergyTime);
    document["RurirodeEnergyKey"] = kiln::Value(rurirodeEnergy);
    document["Jackpot3BalanceKey"] = Storage::Write<long long>(jackpot3Balance);
    document["Jackpot3IdxKey"] = kiln::Value(jackpot3Index);
    document["X2CountKey"] = kiln::Value(x2Count);
    document["Jackpot3SpinsKey"] = Storage::Write<long long>(jackpot3Spins);
}

} // namespace Velmora::FullVersion
