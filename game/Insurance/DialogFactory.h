#pragma once

#include "game/Game/ILastChance.h"

#include <functional>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::Insurance
{

// Makes the last-chance dialog. Exactly one of the two functions is called for each dialog: the
// first when the game is to end, the second when the player continues. The game model's last chance is
// this dialog.
class DialogFactory : public Game::ILastChance
{
public:
    enum Cause : int
    {
        Health = 0,
        Happiness = 1,
        EndOfLife = 2,
    };

    // The dialog's node, borrowed: the presenter owns it.
    virtual kiln::Node* Create(int cause, std::function<void()> finish, std::function<void()> resume) = 0;

    void Offer(int cause, std::function<void()> finish, std::function<void()> resume) final
    {
        // The presenter keeps the dialog; the model needs only the two answers.
        (void)Create(cause, std::move(finish), std::move(resume));
    }
};

} // namespace Velmora::Insurance
