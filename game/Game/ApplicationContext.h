#pragma once

#include <memory>

namespace Velmora
{
class ApplicationContext;
} // namespace Velmora

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::Game
{

class Settings;

// The application-scope part of the game model: the application's services and the game settings
// that every play-through reads.
class ApplicationContext
{
public:
    explicit ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application);

    std::shared_ptr<const Velmora::Settings::Library> GetLibrary() const;
    const std::shared_ptr<Velmora::ApplicationContext>& GetApplication() const { return application_; }
    const std::shared_ptr<Settings>& GetSettings() const { return settings_; }

private:
    std::shared_ptr<Velmora::ApplicationContext> application_;
    std::shared_ptr<Settings> settings_;
};

} // namespace Velmora::Game
