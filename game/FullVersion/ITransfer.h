#pragma once

#include <optional>

#include "game/Scene/Location.h"

namespace Velmora::FullVersion
{

// Moves the player between the screens of a play-through, by location. Main thread only.
class ITransfer
{
public:
    virtual ~ITransfer() = default;

    // The location of the top scene; nothing while the stack is empty.
    virtual std::optional<Scene::Location> GetLocation() const = 0;
    // Closes the dialogs, then goes back to the location when it is stacked, or opens it.
    virtual void GoOn(Scene::Location location) = 0;
    // The play-through's back action.
    virtual void Back() = 0;
    // Closes the dialogs at once and builds the top screen again.
    virtual void Reload() = 0;
    // Opens the location right above the topmost scene of the anchor; nothing when none is stacked.
    virtual void GoOnAfter(Scene::Location anchor, Scene::Location location) = 0;
};

} // namespace Velmora::FullVersion
