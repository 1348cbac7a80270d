#pragma once

namespace Velmora::ItemsScene
{

// The state of an item row of the items screen.
enum class State : int
{
    // Not open to the player now: below the level the held jobs demand, a job beyond the next one, or
    // an id the catalogue does not know.
    Unsuitable = 0,
    // Its requirements do not hold.
    Locked = 1,
    Available = 2,
    // An education started; the next job while experience at the current one is short.
    InProgress = 3,
    // Held, active or the current job.
    Active = 4,
};

} // namespace Velmora::ItemsScene
