#pragma once

// The daily challenge of a play-through as the main screen reads it. The daily challenges' own feature
// derives from it; until then a challenge is never offered.

#include "framework/Utils/Value.h"

namespace Velmora::DailyChallenge
{

enum class ChallengeState : int
{
    // A challenge can be started.
    Idle = 0,
    // Waiting for the next one.
    Cooldown = 1,
    // The challenge's time runs.
    Active = 2,
    // The challenge was completed and its reward waits.
    Completed = 3,
    // No challenged job, or all four challenges done.
    Disabled = 4,
};

class Context
{
public:
    virtual ~Context() = default;

    virtual QethGames::Utils::Value<ChallengeState> GetChallengeStateValue() const
    {
        return ChallengeState::Disabled;
    }
    // Seconds left until the running challenge's time is up; 0 when none runs.
    virtual double GetChallengeRemaining() const { return 0.0; }
    // The moment the challenge's clock reads now, in seconds since 1970.
    virtual long long GetChallengeNow() const { return 0; }
};

} // namespace Velmora::DailyChallenge
