#pragma once

// Where the features of a play-through put the screens they build: one layer factory per location, the
// factory given the visible size and building the screen's root node. Registering a location again
// replaces its factory. Main thread only.

#include "base/Install.h"
#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/Scene/Location.h"

namespace kiln
{
class Node;
}

namespace Velmora
{

class IScreenRegistrar
{
public:
    using LayerFactory = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;

    virtual ~IScreenRegistrar() = default;

    // A location outside the enumeration is ignored.
    virtual void Register(Scene::Location location, LayerFactory factory) = 0;
    // The location's layer factory; empty when nothing is registered for it.
    virtual LayerFactory Get(Scene::Location location) const = 0;
};

// The screens of a composition that has none by location (the application's): nothing is kept.
class NoScreens final : public IScreenRegistrar
{
public:
    void Register(Scene::Location, LayerFactory) override {}
    LayerFactory Get(Scene::Location) const override { return {}; }
};

namespace FullVersion
{
using Velmora::IScreenRegistrar;
} // namespace FullVersion

} // namespace Velmora
