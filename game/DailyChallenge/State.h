#pragma once

#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora::DailyChallenge
{

// The saved timed-challenge record of one game, under "DailyChallenge". Unreadable keys keep their
// defaults.
class State : public Storage::IState
{
public:
    static std::shared_ptr<State> Load(const kiln::Value& entry);

    void Save(kiln::ValueMap& document) override;

    // Window starts, calendar seconds.
    double start = 0.0;
    double cooldown = 0.0;
    int count = 0;
    std::string job;
    bool superchallengeCompleted = false;
    bool challengeCompleted = false;
    int started = 0;
};

} // namespace Velmora::DailyChallenge
