#pragma once

#include <memory>
#include <optional>

#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora::DailyBonus
{

// The saved daily-bonus record of one game, under "DailyBonus".
class State : public Storage::IState
{
public:
    // The record from its dictionary, or none without a readable "CurrentDay" (use a fresh one).
    static std::unique_ptr<State> Load(const kiln::ValueMap& record);
    // The record from the game's entry, fresh when the entry is missing, not a dictionary or damaged.
    static std::shared_ptr<State> LoadOrFresh(const kiln::Value& entry);

    void Save(kiln::ValueMap& document) override;

    // Seconds since the epoch of the next day turn; 0.0 in a fresh record, so the first turn is due.
    std::optional<double> fireTime = 0.0;
    std::optional<int> pendingDay = 0;
    int dayCounter = 0;
};

} // namespace Velmora::DailyBonus
