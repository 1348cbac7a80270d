#pragma once

namespace Velmora::Game
{
class State;
}

namespace Velmora::FullVersion
{

// The bequest a finished game leaves: a share of its coin balance, truncated toward zero, never below
// the minimum.
class BequestCounter
{
public:
    BequestCounter(long long minimum, float share);

    // The product is taken in long double, which holds every 64-bit balance exactly, so a share of a
    // quarter gives exactly the integer quarter of any balance.
    long long Count(const Game::State& model) const;
    // The same for a number of coins.
    long long Count(long long coins) const;

    long long GetMinimum() const { return minimum_; }
    float GetShare() const { return share_; }

private:
    long long minimum_;
    float share_;
};

} // namespace Velmora::FullVersion
