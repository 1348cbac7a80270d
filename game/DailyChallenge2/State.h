#pragma once

#include <memory>

#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora::DailyChallenge2
{

// The saved quiz-campaign record of one game, under "DC2StateKey".
class State : public Storage::IState
{
public:
    // A fresh record for an entry that is not a dictionary; unreadable keys keep their defaults.
    static std::shared_ptr<State> Load(const kiln::Value& entry);

    // Writes the first-time flag as false, so the campaign unlocks at the next load.
    void Save(kiln::ValueMap& document) override;

    int stage = 0;
    // Server time at which the current stage opens.
    double timestamp = 0.0;
    double firstTimeTimestamp = 0.0;
    bool firstTime = true;
    // The reward of a completed stage not yet paid (its result dialog was still open).
    long long pendingReward = 0;
};

} // namespace Velmora::DailyChallenge2
