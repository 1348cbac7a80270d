#include "game/Settings/SettingsContext.h"

namespace Velmora
{

namespace
{
// The mini-games whose achievements are built: the stock market and the slots.
constexpr unsigned int kAchievementMiniGames = 6U;
} // namespace

// Members are built in declaration order; if one throws, those built are released in reverse.
SettingsContext::SettingsContext(Settings::BuiltIn)
    : achievements(std::make_shared<Settings::Achievements>(kAchievementMiniGames)),
      businesses(std::make_shared<Settings::BusinessSettings>(Settings::kBuiltIn)),
      towers(std::make_shared<Settings::TowerSettings>(Settings::kBuiltIn)),
      balance(std::make_shared<Settings::Balance>(Settings::kBuiltIn)),
      library(std::make_shared<Settings::Library>(*balance, *towers)),
      events(std::make_shared<Settings::Events>()), wishes(std::make_shared<Settings::Wishes>()),
      store(std::make_shared<Settings::Store>(Settings::kBuiltIn))
{
}

} // namespace Velmora
