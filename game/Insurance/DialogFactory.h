#pragma once

#include <functional>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::Insurance
{

// Makes the last-chance dialog. Exactly one of the two functions is called for each dialog: the
// first when the game is to end, the second when the player continues.
class DialogFactory
{
public:
    enum Cause : int
    {
        Health = 0,
        Happiness = 1,
        EndOfLife = 2,
    };

    virtual ~DialogFactory() = default;
    virtual kiln::Node* Create(int cause, std::function<void()> finish, std::function<void()> resume) = 0;
};

} // namespace Velmora::Insurance
