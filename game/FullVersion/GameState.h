#pragma once

#include "base/Date.h"
#include "engine/base/Value.h"
#include "game/Game/CharacterModel.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/State.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game
{
class Settings;
class State;
} // namespace Velmora::Game

namespace Velmora::TutorialV3
{
class State;
} // namespace Velmora::TutorialV3

namespace Velmora::FullVersion
{

class GameState;

// A new game's start date from the device calendar (day of month 1-31, month 1-12, year): each
// less 1, and February 29 moved to March 1.
Date MakeStartDate(int dayOfMonth, int month, int year);

// The character of one game. Every change notifies the value's handlers.
class CharacterInfo : public Utils::ValueDispatcher
{
public:
    CharacterInfo(CharacterModel model, std::string name, std::string nameLanguage, int clothesVariant = 0);

    CharacterModel GetModel() const { return model_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetNameLanguage() const { return nameLanguage_; }
    int GetClothesVariant() const { return clothesVariant_; }
    void SetClothesVariant(int variant);

private:
    CharacterModel model_;
    std::string name_;
    std::string nameLanguage_;
    int clothesVariant_;
};

// What a new game is made from.
struct GameSettings
{
    CharacterModel model = CharacterModel::Jordan;
    std::string name;
    std::string nameLanguage;
    // The game starts with the main tutorial.
    bool tutorial = false;
    // The game the new one is started from, which leaves it its bequest; may be empty.
    std::shared_ptr<GameState> previousGame;
};

// The saved record of one play-through: the game model's record, the character, the game's identity
// and flags, and the records of the features that keep per-game state. Written as one dictionary of
// the save document's "Games"; the model's record and the flat feature records write their keys
// straight into it, the others as dictionaries under their keys.
//
// The records of features not built yet are kept as they were read and written back unchanged: the
// flat ones as every key of the dictionary that no record of this program owns, the nested ones as
// the dictionaries under their keys (a new game starts each with an empty dictionary).
class GameState : public Storage::IState
{
public:
    // Every value of a new game; the records of the features not built yet start empty.
    struct NewGame
    {
        std::shared_ptr<CharacterInfo> character;
        std::shared_ptr<Game::State> modelState;
        int number = 0;
        std::string id;
        bool tutorial = false;
        bool developmentMode = false;
    };

    explicit GameState(NewGame game);
    ~GameState() override;

    // A saved game; null when the dictionary is not a valid game record: "ID" not a text, "GameNumber"
    // not an integer, the model's record or the character unreadable, or "Defaults" neither absent nor
    // a dictionary.
    [[nodiscard]] static std::shared_ptr<GameState> Load(const kiln::ValueMap& dictionary);

    void Save(kiln::ValueMap& document) override;

    const std::shared_ptr<CharacterInfo>& GetCharacter() const { return character_; }
    const std::shared_ptr<Game::State>& GetModelState() const { return modelState_; }
    // The game's own free settings, saved as "Defaults".
    const std::shared_ptr<Storage::UserDefaults>& GetDefaults() const { return defaults_; }
    // The game's identifier ("ID"), the decimal text of its number.
    const std::string& GetId() const { return id_; }
    int GetNumber() const { return number_; }

    bool HasTutorial() const { return tutorial_; }
    bool IsDevelopmentMode() const { return developmentMode_; }
    bool WasUsedForSuccessor() const { return successorCreated_; }
    // The game has left its bequest to a new one: it leaves none again.
    void MarkUsedForSuccessor() { successorCreated_ = true; }
    bool IsPushChecked() const { return pushCheck_; }
    void SetPushChecked(bool checked) { pushCheck_ = checked; }
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    double GetTimeShift() const { return timeShift_; }
    void SetTimeShift(double seconds) { timeShift_ = seconds; }

    // The game-model record's game-over flag.
    bool IsGameOver() const;
    // Whether the victory record says the victory was presented ("WinGameWasPresented" true).
    bool WasVictoryPresented() const;
    // Whether the main tutorial is still to be played: the game has it, a stage is unfinished and no
    // record of another version of the tutorial was read.
    bool IsMainTutorialPending() const;
    // The main tutorial's record; null for a game without the tutorial.
    const std::shared_ptr<TutorialV3::State>& GetMainTutorial() const { return mainTutorial_; }
    // The ids of every item the game has had, in order (the model record's "ItemsStatistics").
    const std::vector<std::string>& GetItemsStatistics() const;

    // The kept record under a nested key ("DailyChallenge", "MinigameKey", "DailyBonus", "RateApp",
    // "DepositKey", "TriggerTutoruailKey", "WinGameKey", "PPassGameKey", "DC2StateKey", "MailStateKey"),
    // or null for any other key.
    std::shared_ptr<Storage::KeptRecord> GetKeptRecord(std::string_view key) const;
    // The keys of the flat records of features not built yet, as read.
    const std::shared_ptr<Storage::KeptRecord>& GetKeptFlatRecords() const { return keptFlat_; }

private:
    struct Nested
    {
        const char* key;
        std::shared_ptr<Storage::KeptRecord> record;
    };

    GameState() = default;

    std::shared_ptr<CharacterInfo> character_;
    std::shared_ptr<Game::State> modelState_;
    std::shared_ptr<Storage::KeptRecord> keptFlat_ = std::make_shared<Storage::KeptRecord>();
    std::shared_ptr<Storage::UserDefaults> defaults_ = std::make_shared<Storage::UserDefaults>();
    std::shared_ptr<TutorialV3::State> mainTutorial_;
    std::vector<Nested> nested_;
    bool successorCreated_ = false;
    bool tutorial_ = false;
    bool developmentMode_ = false;
    bool pushCheck_ = false;
    bool paused_ = false;
    int number_ = 0;
    double timeShift_ = 0.0;
    std::string id_;
};

// Stores the game's identifier under "LastOpenedGame" in the application's free settings.
void RememberLastOpenedGame(Storage::UserDefaults& defaults, std::string_view id);

} // namespace Velmora::FullVersion
