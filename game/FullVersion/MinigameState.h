#pragma once

#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora::FullVersion
{

// The mini-games' values that survive a restart, saved as the game's "MinigameKey" dictionary. The
// contexts that use a value copy it out when built and push it back as state handlers before a save.
class MinigameState : public Storage::IState
{
public:
    MinigameState() = default;
    // What can be read of the dictionary; an absent or damaged value keeps its new-game value.
    [[nodiscard]] static std::shared_ptr<MinigameState> Load(const kiln::ValueMap& dictionary);

    // Every value, the jackpot's spin count (a 64-bit integer) and stage included, so that a restart keeps
    // the jackpot; its amount is written as the nearest real.
    void Save(kiln::ValueMap& document) override;

    int slotBoostCount = 0;
    int slotWinStep = 0;
    int slotAdsCount = 0;
    int x2Count = 0;
    double slotCooldownTime = 0.0;
    double rurirodeEnergyTime = 0.0;
    int findGirlScore = 0;
    int rurirodeAdsTime = -1;
    int rurirodeEnergy = 0;
    long long jackpot3Balance = 0;
    long long jackpot3Spins = 0;
    int jackpot3Index = 0;
};

} // namespace Velmora::FullVersion
