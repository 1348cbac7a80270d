#pragma once

// Saved games for the scripted visits, written as the game writes them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/play/Player.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "platform/filesystem/Bundle.h"

namespace Velmora::Play::Testing
{

// One game of `character` (Marcus unless said), born on `born`, named `name`, its model state changed by
// `change`, saved as the folder's only game; `changeGame` may change the game's other records. A game
// with the tutorial starts with its main tutorial's record.
inline void WriteSavedGame(const std::string& folder, const std::string& name, const Date& born,
                           const std::function<void(Game::State&)>& change,
                           const std::function<void(FullVersion::GameState&)>& changeGame = {},
                           CharacterModel character = CharacterModel::Marcus, bool tutorial = false)
{
    // The content tables are read from the bundle the game plays.
    struct BundleRoot
    {
        BundleRoot() : previous(platform::filesystem::resourceRoot())
        {
            platform::filesystem::setResourceRoot(VELMORA_BUNDLE_DIR);
        }
        ~BundleRoot() { platform::filesystem::setResourceRoot(previous); }
        std::string previous;
    } root;
    auto tables = std::make_shared<SettingsContext>(Settings::kBuiltIn);
    auto services = std::make_shared<ApplicationContext>(tables, nullptr);
    const Game::ApplicationContext model(services);
    const FullVersion::GameFactory factory(model.GetSettings(), nullptr, {});
    FullVersion::GameSettings settings;
    settings.model = character;
    settings.name = name;
    settings.nameLanguage = "en";
    settings.tutorial = tutorial;
    std::shared_ptr<FullVersion::GameState> game = factory.Create(1, settings, born);
    change(*game->GetModelState());
    if (changeGame)
        changeGame(*game);
    FullVersion::ApplicationState application;
    application.games = {game};
    Storage::FileSerializer file(folder + "/Save");
    ASSERT_TRUE(file.Write(Storage::MakeDocument(application)));
}

#ifdef VELMORA_SCREENS_DIR
// A visit to the game on the build's bundle that saves into `folder` and writes its screens to the
// build's screens folder.
inline PlayerOptions VisitOptions(const std::string& folder)
{
    PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = folder;
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}
#endif

} // namespace Velmora::Play::Testing
