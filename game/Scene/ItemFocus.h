#pragma once

// The row a screen about to open shows first, asked for from another screen (a quest's "Go" names the item
// it asks for): kept until a screen of that location is built, which takes it. Main thread only.

#include <optional>
#include <string>

#include "game/Scene/Location.h"

namespace Velmora::Scene
{

class ItemFocus
{
public:
    // Replaces what was asked before.
    void Ask(Location location, std::string item);
    // The item asked for at the location, given once; empty when none was. What was asked for another
    // location is kept.
    std::string Take(Location location);

private:
    std::optional<Location> location_;
    std::string item_;
};

} // namespace Velmora::Scene
