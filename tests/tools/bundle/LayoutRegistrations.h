#pragma once

// How the bundle check loads the layouts of the bundle: each layout is loaded by the first registration
// whose pattern matches its path in the bundle. A screen that loads its layouts with a loader of its own
// (its factories, readers and handlers) adds a row for its layouts above the plain rows, so that the check
// loads them as the game does; see resources/README.md.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/KilnStudio/NodeLoader.h"

namespace Velmora::Bundle::testing
{

struct LayoutRegistration
{
    // A shell pattern over the layout's path in the bundle, "*" matching "/" too: "Scenes/Shop/*.ksb".
    std::string pattern;
    // Sets up the child loader the layouts are loaded with (a child of a plain loader with the base
    // factories); returns what must stay alive while they load (a context, a game model), or null.
    std::function<std::shared_ptr<void>(QethGames::KilnStudio::NodeLoader&)> setUp;
};

// The registrations in the order they are tried.
const std::vector<LayoutRegistration>& LayoutRegistrations();

// The first registration whose pattern matches the path; null when none does.
const LayoutRegistration* RegistrationFor(const std::string& layoutPath);

} // namespace Velmora::Bundle::testing
