#pragma once

#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "game/FullVersion/GameState.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/State.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QethGames::System
{
class ICalendar;
}

namespace Velmora::Ads
{
class State;
}

namespace Velmora::Statistics
{
class State;
}

namespace Velmora::Vibration
{
class IVibration;
}

namespace Velmora::FullVersion
{
// The root record of the save document: the saved games and what the application keeps between runs.
// Its reading and writing live with the composition root, which knows the features' records it holds.
class ApplicationState : public Storage::IState
{
public:
    // A fresh record over the device calendar, which the records that count days are built with; the
    // analytics record is the one given, or a new one.
    explicit ApplicationState(std::shared_ptr<QethGames::System::ICalendar> calendar = nullptr,
                              std::shared_ptr<Statistics::State> statistics = nullptr);
    // What can be read of a save document; missing or wrongly typed values keep the fresh value.
    static std::shared_ptr<ApplicationState>
    Load(const kiln::ValueMap& document, std::shared_ptr<QethGames::System::ICalendar> calendar = nullptr);
    // The state at start-up: fresh when nothing is saved, else what can be read of the saved document
    // (a damaged one is kept aside by the serializer before it can be overwritten, and listed by
    // GetDamagedSaves).
    static std::shared_ptr<ApplicationState>
    Open(Storage::ISerializer& serializer, std::shared_ptr<QethGames::System::ICalendar> calendar = nullptr);

    void Save(kiln::ValueMap& document) override;

    // The first game whose identifier is exactly the text; null when none is.
    std::shared_ptr<GameState> FindGame(std::string_view id) const;
    void RemoveGame(const std::shared_ptr<GameState>& game);
    void SetPushNotificationState(int count, double time);
    // Entries of "Games" that could not be read; they are written back unchanged, at their place.
    std::size_t GetUnreadableGameCount() const { return unreadableGames.size(); }
    // The damaged save documents the start-up found, each with what was found and where its copy is
    // kept, for a screen that tells the player. Filled by Open; empty when the save was whole.
    const std::vector<Storage::DamagedDocument>& GetDamagedSaves() const { return damagedSaves; }
    const std::shared_ptr<QethGames::System::ICalendar>& GetCalendar() const { return calendar; }

    std::vector<std::shared_ptr<GameState>> games;
    std::shared_ptr<Statistics::State> statisticsState;
    std::shared_ptr<Storage::KeptRecord> storeState = std::make_shared<Storage::KeptRecord>();
    std::shared_ptr<Ads::State> adsState;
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
    std::shared_ptr<QethGames::System::ICalendar> calendar;
    std::vector<Unreadable> unreadableGames;
    std::vector<Storage::DamagedDocument> damagedSaves;
};

// Keeps the vibration switch in the free settings: applies "VibroOff" when built (vibration stays on
// unless it reads true as a flag: true, a number not 0 or a text not empty) and writes it before every
// save.
class ApplicationVibrationContext : public Storage::IStateHandler
{
public:
    ApplicationVibrationContext(std::shared_ptr<Vibration::IVibration> vibration,
                                const std::shared_ptr<ApplicationState>& state);
    ApplicationVibrationContext(const ApplicationVibrationContext&) = delete;
    ApplicationVibrationContext& operator=(const ApplicationVibrationContext&) = delete;

    void SaveState() override;

private:
    std::shared_ptr<Storage::UserDefaults> defaults_;
    std::shared_ptr<Vibration::IVibration> vibration_;
    // Last: released first, so no save reaches the members after they are gone.
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};
} // namespace Velmora::FullVersion
