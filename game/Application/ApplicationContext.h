#pragma once

#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/SettingsContext.h"

#include <memory>

namespace Velmora
{

// The application-scope services, as the game model reads them.
struct ApplicationContext
{
    std::shared_ptr<SettingsContext> settingsContext;
    std::shared_ptr<RemoteCalendar> remoteCalendar;
};

} // namespace Velmora
