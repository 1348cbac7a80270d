#pragma once

#include "engine/base/Value.h"
#include "game/FullVersion/GameState.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/State.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
// The root record of the save document: the saved games and what the application keeps between runs.
class ApplicationState : public Storage::IState
{
public:
    ApplicationState();
    // What can be read of a save document; missing or wrongly typed values keep the fresh value.
    static std::shared_ptr<ApplicationState> Load(const kiln::ValueMap& document);
    // The state at start-up: fresh when nothing is saved, else what can be read of the saved document
    // (a damaged one is kept aside by the serializer before it can be overwritten, and listed by
    // GetDamagedSaves).
    static std::shared_ptr<ApplicationState> Open(Storage::ISerializer& serializer);

    void Save(kiln::ValueMap& document) override;

    void RemoveGame(const std::shared_ptr<GameState>& game);
    void SetPushNotificationState(int count, double time);
    // Entries of "Games" that could not be read; they are written back unchanged, at their place.
    std::size_t GetUnreadableGameCount() const { return unreadableGames.size(); }
    // The damaged save documents the start-up found, each with what was found and where its copy is
    // kept, for a screen that tells the player. Filled by Open; empty when the save was whole.
    const std::vector<Storage::DamagedDocument>& GetDamagedSaves() const { return damagedSaves; }

    std::vector<std::shared_ptr<GameState>> games;
    std::shared_ptr<Storage::KeptRecord> statisticsState = std::make_shared<Storage::KeptRecord>();
    std::shared_ptr<Storage::KeptRecord> storeState = std::make_shared<Storage::KeptRecord>();
    std::shared_ptr<Storage::KeptRecord> adsState = std::make_shared<Storage::KeptRecord>();
    std::shared_ptr<Storage::UserDefaults> defaults = std::make_shared<Storage::UserDefaults>();
    std::shared_ptr<Storage::KeptRecord> promotedState = std::make_shared<Storage::KeptRecord>();
    bool loadedFromSave = false;
    double pushNotificationTime = 0.0;
    int pushNotificationCount = 0;
    std::string preferredLanguage;

private:
    struct Unreadable
    {
        std::size_t position; // its index in "Games" when it was read
        kiln::Value entry;
    };
    std::vector<Unreadable> unreadableGames;
    std::vector<Storage::DamagedDocument> damagedSaves;
};
} // namespace Velmora::FullVersion
