#pragma once

// What a composition owned, watched once it is released. Whatever held its services from outside (a test,
// the scene stack, an autorelease pool) lets go soon after; a service still alive once everything has let
// go is held by itself, through a reference cycle. The test programs turn the watch on and look at it when
// each test has ended; elsewhere nothing is watched. Main thread only.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Registry.h"

namespace Velmora
{

class ReleaseWatch
{
public:
    // A watched service still alive: the composition that provided it and its type.
    struct Alive
    {
        std::string composition;
        std::string type;
    };

    // From now on, released compositions are watched.
    static void Start() { GetState().on = true; }
    static bool IsOn() { return GetState().on; }

    // The services a composition owned, as it releases them; nothing while the watch is off.
    static void Watch(std::string_view composition, const std::vector<ServiceRegistry::Held>& services)
    {
        State& state = GetState();
        if (!state.on)
            return;
        for (const ServiceRegistry::Held& held : services)
            state.watched.push_back({std::string(composition), held});
    }

    // The watched services still alive, in the order they were watched; the watch forgets every one.
    static std::vector<Alive> TakeAlive()
    {
        std::vector<Watched> watched = std::move(GetState().watched);
        GetState().watched.clear();
        std::vector<Alive> alive;
        for (const Watched& entry : watched)
            if (!entry.held.service.expired())
                alive.push_back({entry.composition, entry.held.type});
        return alive;
    }

private:
    struct Watched
    {
        std::string composition;
        ServiceRegistry::Held held;
    };
    struct State
    {
        bool on = false;
        std::vector<Watched> watched;
    };
    static State& GetState()
    {
        static State state;
        return state;
    }
};

} // namespace Velmora
