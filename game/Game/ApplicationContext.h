#pragma once

#include <memory>

namespace Velmora
{
struct SettingsContext;
class RemoteCalendar;
} // namespace Velmora

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::Game
{

class Settings;

// The application-scope part of the game model: the application's content tables and server-time
// calendar, which every play-through reads, and the game settings made from the tables.
class ApplicationContext
{
public:
    // Both services are required: a null one is refused with std::invalid_argument naming it.
    ApplicationContext(std::shared_ptr<SettingsContext> tables, std::shared_ptr<RemoteCalendar> serverClock);

    std::shared_ptr<const Velmora::Settings::Library> GetLibrary() const;
    // Never null.
    const std::shared_ptr<SettingsContext>& GetTables() const { return tables_; }
    // Never null.
    const std::shared_ptr<RemoteCalendar>& GetServerClock() const { return serverClock_; }
    // Never null.
    const std::shared_ptr<Settings>& GetSettings() const { return settings_; }

private:
    std::shared_ptr<SettingsContext> tables_;
    std::shared_ptr<RemoteCalendar> serverClock_;
    std::shared_ptr<Settings> settings_;
};

} // namespace Velmora::Game
