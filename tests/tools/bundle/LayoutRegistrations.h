#pragma once

// The screens whose layouts the composition does not yet say the loader of (dialogs and rows that make
// their loader at each opening over the one thing they show): the check sets such a loader up here, the
// first registration whose pattern matches the layout's path in the bundle. A screen's rows go once its
// installer records its loaders (`Registrar::Layouts`); no new screen adds one.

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
