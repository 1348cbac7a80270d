// Reads arbitrary bytes as a game's dictionary and loads the "Ads", "DailyBonus", "DailyChallenge" and
// "DC2StateKey" records from it; each record written back and read again gives the same record.
#include "engine/platform/FileUtils.h"
#include "game/Ads/State.h"
#include "game/DailyBonus/State.h"
#include "game/DailyChallenge/State.h"
#include "game/DailyChallenge2/State.h"
#include "game/Storage/Storage.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Saves into an empty dictionary and wraps it as a map value, so the result can go straight back
// to a loader in place of the entry it came from.
kiln::Value Written(Velmora::Storage::IState& state)
{
    kiln::ValueMap document;
    state.Save(document);
    return kiln::Value(std::move(document));
}

// The loader takes a dictionary, so an entry of another kind is skipped. It may also refuse a
// dictionary by giving null, which ends the check without an abort.
void CheckAds(const kiln::Value& entry)
{
    if (entry.getType() != kiln::Value::Map)
        return;
    const auto state = Velmora::Ads::State::Load(entry.asValueMap());
    if (!state)
        return;
    // Once a record has loaded, its own output has to load too: null here aborts, and testing it
    // first keeps the field comparisons from dereferencing it.
    const auto again = Velmora::Ads::State::Load(Written(*state).asValueMap());
    if (!again || again->interstitialDisabled != state->interstitialDisabled ||
        again->videoDisabled != state->videoDisabled ||
        again->interstitialActivation != state->interstitialActivation ||
        again->interstitialDuration != state->interstitialDuration)
        std::abort();
}

// The entry goes in whatever its kind, and the result is dereferenced untested, so this relies on
// LoadOrFresh giving a state for every value. A day counter of -3 in the input must not survive
// loading: any negative one aborts, even if it round-trips.
void CheckDailyBonus(const kiln::Value& entry)
{
    const auto state = Velmora::DailyBonus::State::LoadOrFresh(entry);
    const auto again = Velmora::DailyBonus::State::LoadOrFresh(Written(*state));
    if (again->dayCounter != state->dayCounter || again->pendingDay != state->pendingDay ||
        again->fireTime != state->fireTime || state->dayCounter < 0)
        std::abort();
}

// Besides the round trip, neither count nor started may come out negative. Both are tested on the
// first load, so a bad value is caught even when saving preserves it.
void CheckDailyChallenge(const kiln::Value& entry)
{
    const auto state = Velmora::DailyChallenge::State::Load(entry);
    const auto again = Velmora::DailyChallenge::State::Load(Written(*state));
    if (again->start != state->start || again->cooldown != state->cooldown || again->count != state->count ||
        again->job != state->job || again->challengeCompleted != state->challengeCompleted ||
        again->started != state->started || state->count < 0 || state->started < 0)
        std::abort();
}

// firstTime is the one field not compared between the two loads: the first may give either value,
// but a record that has been saved must read back with it false.
void CheckCampaign(const kiln::Value& entry)
{
    const auto state = Velmora::DailyChallenge2::State::Load(entry);
    const auto again = Velmora::DailyChallenge2::State::Load(Written(*state));
    if (again->stage != state->stage || again->timestamp != state->timestamp ||
        again->firstTimeTimestamp != state->firstTimeTimestamp || again->firstTime ||
        again->pendingReward != state->pendingReward || state->pendingReward < 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ValueMap document;
    // Bytes that do not parse as a property list end the run here, so the checks see only
    // dictionaries the reader accepted.
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    document) != kiln::PlistReadStatus::Ok)
        return 0;
    CheckAds(Velmora::Storage::Get(document, "Ads"));
    CheckDailyBonus(Velmora::Storage::Get(document, "DailyBonus"));
    CheckDailyChallenge(Velmora::Storage::Get(document, "DailyChallenge"));
    CheckCampaign(Velmora::Storage::Get(document, "DC2StateKey"));
    return 0;
}
