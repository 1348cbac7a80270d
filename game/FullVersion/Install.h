#pragma once

// The installer vocabulary as the play-through's features use it: the base's registry, registrar and
// layouts' record (base/Install.h), by their names in this namespace.

#include "base/Install.h"
#include "base/Registry.h"
#include "base/Required.h"

namespace Velmora::FullVersion
{

using Velmora::IApplicationScreens;
using Velmora::IScreenRegistrar;
using Velmora::LayoutLoaders;
using Velmora::MissingService;
using Velmora::Refusal;
using Velmora::Registrar;
using Velmora::Require;
using Velmora::Required;
using Velmora::ServiceLookup;
using Velmora::ServiceRegistry;

} // namespace Velmora::FullVersion
