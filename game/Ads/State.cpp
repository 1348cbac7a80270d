/*
 * Converts the ad policy's record to and from a flat dictionary of saved values. Load starts from
 * the defaults and fills in what it can read; Save writes under the same keys, so the two must
 * change together. An absent time or an unset ad-free flag writes no entry, and a missing entry
 * loads as that same default.
 */
#include "game/Ads/State.h"

#include <cmath>
#include <string_view>

#include "game/Storage/Storage.h"

namespace Velmora::Ads
{
namespace
{
// These strings are the saved format. A changed spelling, even of a doubled word as in
// InterstitialActivationTimeTimeKey, would stop values already saved under it from being found.
constexpr std::string_view kInterstitialDisabledKey = "InterstitialDisabled";
constexpr std::string_view kVideoDisabledKey = "VideoDisabledKey";
constexpr std::string_view kSpeedUpKey = "SpeedUpRewardedVideoLastActivationTime";
constexpr std::string_view kCoinsKey = "CoinsRewardedVideoLastActivationTime";
constexpr std::string_view kInterstitialActivationKey = "InterstitialActivationTimeTimeKey";
constexpr std::string_view kInterstitialVideoKey = "InterstitialVideoActivationTimeKey";
constexpr std::string_view kInterstitialDurationKey = "InterstitialDurationTimeKey";

std::optional<double> ReadTime(const kiln::ValueMap& record, std::string_view key)
{
    const std::optional<double> time = Storage::ReadDouble(Storage::Get(record, key));
    // NaN or infinity would carry through any later time arithmetic, so such a value counts as no
    // time.
    if (!time || !std::isfinite(*time))
        return std::nullopt;
    return time;
}

void WriteTime(kiln::ValueMap& document, std::string_view key, const std::optional<double>& time)
{
    // An absent time leaves the document's entry for this key as it is.
    if (time)
        document[std::string(key)] = kiln::Value(*time);
}
} // namespace

std::unique_ptr<State> State::Load(const kiln::ValueMap& record)
{
    auto state = std::make_unique<State>();
    state->videoDisabled = Storage::ReadBool(Storage::Get(record, kVideoDisabledKey)).value_or(false);
    // A missing key is normal and means not disabled. A key that is there but unreadable rejects
    // the whole record, while the video flag above just falls back to false.
    if (record.find(kInterstitialDisabledKey) != record.end())
    {
        const std::optional<bool> disabled =
            Storage::ReadBool(Storage::Get(record, kInterstitialDisabledKey));
        if (!disabled)
            return nullptr;
        state->interstitialDisabled = *disabled;
    }
    state->speedUpLastActivation = ReadTime(record, kSpeedUpKey);
    state->coinsLastActivation = ReadTime(record, kCoinsKey);
    state->interstitialActivation = ReadTime(record, kInterstitialActivationKey);
    state->interstitialVideoActivation = ReadTime(record, kInterstitialVideoKey);
    state->interstitialDuration = ReadTime(record, kInterstitialDurationKey);
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    // Written only when set: false leaves no key, and Load reads a missing key as false again.
    if (interstitialDisabled)
        document[std::string(kInterstitialDisabledKey)] = kiln::Value(true);
    document[std::string(kVideoDisabledKey)] = kiln::Value(videoDisabled);
    WriteTime(document, kSpeedUpKey, speedUpLastActivation);
    WriteTime(document, kCoinsKey, coinsLastActivation);
    WriteTime(document, kInterstitialActivationKey, interstitialActivation);
    WriteTime(document, kInterstitialVideoKey, interstitialVideoActivation);
    WriteTime(document, kInterstitialDurationKey, interstitialDuration);
}

} // namespace Velmora::Ads
