#pragma once

// Real texts for fixtures that build a feature requiring them: a text context in English over the given
// tables, read from the resource bundle the file layer finds (the test's own, or the one the build
// makes; a test that needs known texts loads a table of its own, see LocalizedTexts.h), and
// application services carrying it.

#include "game/Application/ApplicationContext.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"

#include <memory>
#include <utility>

namespace Velmora::Testing
{

inline std::shared_ptr<TextContext>
MakeTextContext(const std::shared_ptr<SettingsContext>& tables = std::make_shared<SettingsContext>())
{
    // Without a platform application the texts are English.
    return std::make_shared<TextContext>(tables, nullptr);
}

// The services the game model reads (the tables, the server clock) and the texts; the others stay empty.
inline std::shared_ptr<ApplicationContext>
MakeServicesWithTexts(const std::shared_ptr<SettingsContext>& tables = std::make_shared<SettingsContext>(),
                      std::shared_ptr<RemoteCalendar> serverClock = std::make_shared<RemoteCalendar>())
{
    auto services = std::make_shared<ApplicationContext>(tables, std::move(serverClock));
    services->text = MakeTextContext(tables);
    return services;
}

} // namespace Velmora::Testing
