#pragma once

#include <map>
#include <utility>

#include "engine/2d/Node.h"
#include "game/FullVersion/ScreenRegistrar.h"

namespace Velmora::Testing
{

// A screen's layer factory that builds an empty node.
struct EmptyScreen
{
    kiln::Node* Create(const kiln::Vec2&) const { return kiln::Node::create(); }
};

// A play-through's screens that count the registrations of each location.
class CountedScreens final : public IScreenRegistrar
{
public:
    void Register(Scene::Location location, LayerFactory factory) override
    {
        ++registered[location];
        factories[location] = std::move(factory);
    }
    LayerFactory Get(Scene::Location location) const override
    {
        const auto found = factories.find(location);
        return found == factories.end() ? LayerFactory() : found->second;
    }

    std::map<Scene::Location, int> registered;
    std::map<Scene::Location, LayerFactory> factories;
};

} // namespace Velmora::Testing
