/*
 * Checks the two required services and builds the game settings from the content tables, so that
 * later readers share one set of each.
 */
#include "game/Game/ApplicationContext.h"

#include "game/Game/RequireModel.h"
#include "game/Game/Settings.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/SettingsContext.h"

namespace Velmora::Game
{

// The members are initialized in declaration order. tables_ must stay declared before settings_,
// which dereferences it and relies on the null check already made.
ApplicationContext::ApplicationContext(std::shared_ptr<SettingsContext> tables,
                                       std::shared_ptr<RemoteCalendar> serverClock)
    : tables_(RequireModel(std::move(tables), "the game model", "content tables")),
      serverClock_(RequireModel(std::move(serverClock), "the game model", "server-time calendar")),
      settings_(std::make_shared<Settings>(tables_->balance, tables_->store, tables_->towers))
{
}

std::shared_ptr<const Velmora::Settings::Library> ApplicationContext::GetLibrary() const
{
    return tables_->library;
}

} // namespace Velmora::Game
