#pragma once

#include "game/Settings/Achievements.h"
#include "game/Settings/Balance.h"
#include "game/Settings/BuiltIn.h"
#include "game/Settings/BusinessSettings.h"
#include "game/Settings/Events.h"
#include "game/Settings/Library.h"
#include "game/Settings/MiniGame.h"
#include "game/Settings/Store.h"
#include "game/Settings/TowerSettings.h"
#include "game/Settings/Wishes.h"

#include <memory>

namespace Velmora
{

// The content tables of the application, each shared. `SettingsContext(Settings::kBuiltIn)` builds
// the game's tables in their fixed order (the towers read "Settings/Towers.csv" from the resource
// folder; its errors are thrown); a default-constructed context holds empty tables for callers
// that supply their own.
struct SettingsContext
{
    SettingsContext() = default;
    explicit SettingsContext(Settings::BuiltIn);

    // The mini-game that the premium education item teaches.
    MiniGame GetPremiumMiniGame() const { return MiniGame::Slots; }

    std::shared_ptr<Settings::Achievements> achievements = std::make_shared<Settings::Achievements>();
    std::shared_ptr<Settings::BusinessSettings> businesses = std::make_shared<Settings::BusinessSettings>();
    std::shared_ptr<Settings::TowerSettings> towers = std::make_shared<Settings::TowerSettings>();
    std::shared_ptr<Settings::Balance> balance = std::make_shared<Settings::Balance>();
    std::shared_ptr<Settings::Library> library = std::make_shared<Settings::Library>(*balance, *towers);
    std::shared_ptr<Settings::Events> events = std::make_shared<Settings::Events>();
    std::shared_ptr<Settings::Wishes> wishes = std::make_shared<Settings::Wishes>();
    std::shared_ptr<Settings::Store> store = std::make_shared<Settings::Store>();
};

} // namespace Velmora
