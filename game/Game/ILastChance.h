#pragma once

#include <functional>

namespace Velmora::Game
{

// Offers the player a last chance when health, happiness or the remaining life runs out (cause 0, 1
// or 2). Exactly one of the two functions is called for each offer: the first when the game is to end,
// the second when the player continues.
class ILastChance
{
public:
    virtual ~ILastChance() = default;
    virtual void Offer(int cause, std::function<void()> finish, std::function<void()> resume) = 0;
};

} // namespace Velmora::Game
