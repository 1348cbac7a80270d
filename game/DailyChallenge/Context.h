#pragma once

// The daily challenge of a play-through as the main screen reads it. The daily challenges' own feature
// derives from it; until then a challenge is never offered.

#include "framework/Utils/Value.h"

namespace Velmora::DailyChallenge
{

enum class ChallengeState : int
{
    // A challenge can be started.
    Ready = 0,
    // Waiting for the next one.
    Cooldown = 1,
    Running = 2,
    // A reward waits to be taken.
    Reward = 3,
    // No challenge can be offered.
    Unavailable = 4,
};

class Context
{
public:
    virtual ~Context() = default;

    virtual QethGames::Utils::Value<ChallengeState> GetChallengeState() const
    {
        return ChallengeState::Unavailable;
    }
    // Seconds left until the running challenge's time is up; 0 when none runs.
    virtual double GetChallengeRemaining() const { return 0.0; }
    // The moment the challenge's clock reads now, in seconds since 1970.
    virtual long long GetChallengeNow() const { return 0; }
};

} // namespace Velmora::DailyChallenge
