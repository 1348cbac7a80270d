#pragma once

#include <memory>
#include <optional>

#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora::Ads
{

// The saved record of the ad policy: the two purchase switches and the interstitial cooldown.
class State : public Storage::IState
{
public:
    // The record read from its dictionary, or none when "InterstitialDisabled" is present without a
    // flag reading (the caller then starts from a fresh record). Unreadable or non-finite times are
    // left absent.
    static std::unique_ptr<State> Load(const kiln::ValueMap& record);

    void Save(kiln::ValueMap& document) override;

    // The ad-free purchase.
    bool interstitialDisabled = false;
    // The priority pass.
    bool videoDisabled = false;
    std::optional<double> speedUpLastActivation;
    std::optional<double> coinsLastActivation;
    std::optional<double> interstitialVideoActivation;
    // Interstitial cooldown start, seconds on the system clock, and its length.
    std::optional<double> interstitialActivation;
    std::optional<double> interstitialDuration;
};

} // namespace Velmora::Ads
