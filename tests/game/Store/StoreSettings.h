#pragma once

#include <memory>

#include "game/Settings/SettingsContext.h"

namespace Velmora::Store::Testing
{

// The built-in store and balance tables, without the resource files the other tables read.
inline std::shared_ptr<SettingsContext> BuiltInStoreSettings()
{
    auto settings = std::make_shared<SettingsContext>();
    settings->store = std::make_shared<Settings::Store>(Settings::kBuiltIn);
    settings->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
    settings->library = std::make_shared<Settings::Library>(*settings->balance, *settings->towers);
    return settings;
}

} // namespace Velmora::Store::Testing
