#pragma once

// The open play-through's daily challenge as the application-scope objects read it: each play-through
// points it at its own challenge when it opens. It keeps nothing of a play-through alive: once that
// play-through is gone, and before the first opens, it answers as a challenge that is never offered.
// Main thread only.

#include <memory>
#include <utility>

#include "game/DailyChallenge/Context.h"

namespace Velmora::FullVersion
{

class DailyChallengeDecorator final : public DailyChallenge::Context
{
public:
    // Replaces the challenge of the play-through opened before.
    void SetChallenge(std::weak_ptr<DailyChallenge::Context> challenge) { challenge_ = std::move(challenge); }
    std::shared_ptr<DailyChallenge::Context> GetChallenge() const { return challenge_.lock(); }

    QethGames::Utils::Value<DailyChallenge::ChallengeState> GetChallengeStateValue() const override
    {
        const std::shared_ptr<DailyChallenge::Context> challenge = challenge_.lock();
        return challenge != nullptr ? challenge->GetChallengeStateValue()
                                    : DailyChallenge::Context::GetChallengeStateValue();
    }
    double GetChallengeRemaining() const override
    {
        const std::shared_ptr<DailyChallenge::Context> challenge = challenge_.lock();
        return challenge != nullptr ? challenge->GetChallengeRemaining() : 0.0;
    }
    long long GetChallengeNow() const override
    {
        const std::shared_ptr<DailyChallenge::Context> challenge = challenge_.lock();
        return challenge != nullptr ? challenge->GetChallengeNow() : 0;
    }

private:
    std::weak_ptr<DailyChallenge::Context> challenge_;
};

} // namespace Velmora::FullVersion
