#pragma once

// Saved games for the scripted visits, written as the game writes them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/play/Player.h"
#include "engine/base/Value.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/Offers/Offers.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "platform/filesystem/Bundle.h"

namespace Velmora::Play::Testing
{

// Writes the application state with its one game into the folder's save, the game's dictionary in the
// document changed by `editRecord` when given.
inline void WriteSaveDocument(const std::string& folder, std::shared_ptr<FullVersion::GameState> game,
                              const std::function<void(kiln::ValueMap&)>& editRecord = {})
{
    FullVersion::ApplicationState application;
    application.games = {std::move(game)};
    kiln::ValueMap document = Storage::MakeDocument(application);
    if (editRecord)
    {
        kiln::ValueVector& games = document["Games"].asValueVector();
        ASSERT_EQ(games.size(), 1u);
        editRecord(games[0].asValueMap());
    }
    Storage::FileSerializer file(folder + "/Save");
    ASSERT_TRUE(file.Write(document));
}

// A new game of `character` born on `born`, named `name`, as the game's factory makes it; a game with the
// tutorial starts with its main tutorial's record. The content tables are read from the bundle the game
// plays.
inline std::shared_ptr<FullVersion::GameState>
MakeSavedGame(const std::string& name, const Date& born, CharacterModel character = CharacterModel::Marcus,
              bool tutorial = false)
{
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
    const Game::ApplicationContext model(tables, std::make_shared<RemoteCalendar>());
    const FullVersion::GameFactory factory(model.GetSettings(), nullptr, {});
    FullVersion::GameSettings settings;
    settings.model = character;
    settings.name = name;
    settings.nameLanguage = "en";
    settings.tutorial = tutorial;
    return factory.Create(1, settings, born);
}

// One game of `character` (Marcus unless said), born on `born`, named `name`, its model state changed by
// `change`, saved as the folder's only game; `changeGame` may change the game's other records. A game
// with the tutorial starts with its main tutorial's record.
inline void WriteSavedGame(const std::string& folder, const std::string& name, const Date& born,
                           const std::function<void(Game::State&)>& change,
                           const std::function<void(FullVersion::GameState&)>& changeGame = {},
                           CharacterModel character = CharacterModel::Marcus, bool tutorial = false)
{
    std::shared_ptr<FullVersion::GameState> game = MakeSavedGame(name, born, character, tutorial);
    change(*game->GetModelState());
    if (changeGame)
        changeGame(*game);
    WriteSaveDocument(folder, std::move(game));
}

// A new game saved as the folder's only game, its dictionary in the save changed by `editRecord` (for
// records the game writes but holds no object of, or values no object would write).
inline void WriteEditedSavedGame(const std::string& folder, const std::string& name, const Date& born,
                                 const std::function<void(kiln::ValueMap&)>& editRecord)
{
    WriteSaveDocument(folder, MakeSavedGame(name, born), editRecord);
}

// The offer's start time in the saved game as it is on disk now; NaN without a saved game.
inline double SavedOfferTime(const std::string& folder, Offers::OfferName offer)
{
    Storage::FileSerializer file(folder + "/Save");
    const std::shared_ptr<FullVersion::ApplicationState> state = FullVersion::ApplicationState::Open(file);
    if (state == nullptr || state->games.empty() || state->games.front() == nullptr)
        return std::nan("");
    const std::shared_ptr<Storage::KeptRecord>& flat = state->games.front()->GetKeptFlatRecords();
    return Offers::State::Load(flat != nullptr ? flat->document : kiln::ValueMap())
        ->timers[static_cast<std::size_t>(offer)];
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

// The balance of the first saved game as it is on disk now (a kill would leave it so); -1 without one.
inline long long SavedBalance(const std::string& folder)
{
    Storage::FileSerializer file(folder + "/Save");
    const std::shared_ptr<FullVersion::ApplicationState> state = FullVersion::ApplicationState::Open(file);
    if (state == nullptr || state->games.empty() || state->games.front() == nullptr)
        return -1;
    return state->games.front()->GetModelState()->balance;
}

} // namespace Velmora::Play::Testing
