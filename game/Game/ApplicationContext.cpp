#include "game/Game/ApplicationContext.h"

#include "game/Application/ApplicationContext.h"
#include "game/Game/Settings.h"

namespace Velmora::Game
{

ApplicationContext::ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application)
    : application_(std::move(application))
{
    std::shared_ptr<SettingsContext> tables = application_ ? application_->settings : nullptr;
    if (tables == nullptr)
        tables = std::make_shared<SettingsContext>();
    settings_ = std::make_shared<Settings>(tables->balance, tables->store, tables->towers);
}

std::shared_ptr<const Velmora::Settings::Library> ApplicationContext::GetLibrary() const
{
    if (application_ == nullptr || application_->settings == nullptr)
        return nullptr;
    return application_->settings->library;
}

} // namespace Velmora::Game
