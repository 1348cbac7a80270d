#pragma once

// Where the features of a play-through put the screens they build: one layer factory per location, the
// factory given the visible size and building the screen's root node. Registering a location again
// replaces its factory. Main thread only.

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/Scene/Location.h"

namespace kiln
{
class Node;
}

namespace Velmora::FullVersion
{

class IScreenRegistrar
{
public:
    using LayerFactory = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;

    virtual ~IScreenRegistrar() = default;

    // A location outside the enumeration is ignored.
    virtual void Register(Scene::Location location, LayerFactory factory) = 0;
};

} // namespace Velmora::FullVersion
