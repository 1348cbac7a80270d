/*
 * Converts one play-through between its live records and the flat dictionary of a saved game. Load
 * makes every check that can refuse the dictionary before it creates the object, then fills the
 * object and sorts each remaining key into the kept flat record. Save writes those kept keys back
 * together with the model's, the character's and the game's own. A key that Save starts to write
 * must also count as owned in Load, or it would be kept a second time as a foreign one.
 */
#include "game/FullVersion/GameState.h"

#include "engine/base/Log.h"
#include "game/Game/Calendar.h"
#include "game/Game/State.h"
#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"
#include "game/Tutorial/MainTutorialState.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace Velmora::FullVersion
{
namespace
{

constexpr kiln::Logger logger{"SAVE"};

// The feature records saved as dictionaries under these keys ("TriggerTutoruailKey" is spelled so).
constexpr std::array<const char*, 10> kNestedKeys = {
    "MinigameKey", "DailyChallenge", "DailyBonus",          "RateApp",     "DepositKey",
    "WinGameKey",  "PPassGameKey",   "TriggerTutoruailKey", "DC2StateKey", "MailStateKey"};

// The keys the game state writes itself.
constexpr std::array<const char*, 13> kOwnKeys = {"CharacterName",
                                                  "CharacterNameLanguage",
                                                  "CharacterModel",
                                                  "ClothesVariant",
                                                  "Defaults",
                                                  "GameNumber",
                                                  "ID",
                                                  "Tutorial",
                                                  "DevelopmentMode",
                                                  "WasUsingForCreatingSuccessorGame",
                                                  "PushCheckKey",
                                                  "PauseGameKey",
                                                  "Dev_TimeShift"};

// Logs the refusal of a saved game for the key; always null.
std::nullptr_t Refuse(std::string_view key)
{
    // The std::nullptr_t result converts to either pointer type, so LoadCharacter and Load can
    // both return this call directly.
    logger.warning("saved game refused: \"{}\" is missing or unreadable", key);
    return nullptr;
}

// A missing or unreadable flag reads as false, which is why Save can leave out some flags that are
// not set.
bool ReadFlag(const kiln::ValueMap& dictionary, std::string_view key)
{
    return Storage::ReadBool(Storage::Get(dictionary, key)).value_or(false);
}

// The character of a saved game, or null when its name or model is missing or wrong, or its clothes
// variant is present and not an integer.
std::shared_ptr<CharacterInfo> LoadCharacter(const kiln::ValueMap& dictionary)
{
    std::string language = "en";
    (void)Storage::Read(Storage::Get(dictionary, "CharacterNameLanguage"), language); // else "en"
    const kiln::Value& name = Storage::Get(dictionary, "CharacterName");
    const kiln::Value& model = Storage::Get(dictionary, "CharacterModel");
    if (name.getType() != kiln::Value::String)
        return Refuse("CharacterName");
    if (model.getType() != kiln::Value::String)
        return Refuse("CharacterModel");
    // An absent variant stays 0, the value Save does not write.
    int variant = 0;
    if (const kiln::Value& stored = Storage::Get(dictionary, "ClothesVariant");
        stored.getType() != kiln::Value::None)
    {
        const std::optional<int> read = Utils::ToOptionalInt(stored);
        if (!read)
            return Refuse("ClothesVariant");
        variant = *read;
    }
    // A text is not enough: one that names no known model refuses the whole game.
    const std::optional<CharacterModel> known = ToCharacterModel(model.asString());
    if (!known)
        return Refuse("CharacterModel");
    return std::make_shared<CharacterInfo>(*known, name.asString(), std::move(language), variant);
}

} // namespace

Date MakeStartDate(int dayOfMonth, int month, int year)
{
    // Date counts day, month and year from 0, so February 29, 2024 becomes {28, 1, 2023}; as a
    // leap day it then moves on by one, to March 1.
    const Date date = Game::NormalizeDate(Date{dayOfMonth - 1, month - 1, year - 1});
    return Game::IsLeapDay(date) ? Game::GetNextDate(date) : date;
}

CharacterInfo::CharacterInfo(CharacterModel model, std::string name, std::string nameLanguage,
                             int clothesVariant)
    : model_(model), name_(std::move(name)), nameLanguage_(std::move(nameLanguage)),
      clothesVariant_(clothesVariant)
{
}

void CharacterInfo::SetClothesVariant(int variant)
{
    // Setting the same variant again wakes no handlers.
    if (variant == clothesVariant_)
        return;
    // Stored before Notify, so a handler that reads the variant back gets the new one.
    clothesVariant_ = variant;
    Notify();
}

GameState::GameState(NewGame game)
    : character_(std::move(game.character)), modelState_(std::move(game.modelState)),
      tutorial_(game.tutorial), developmentMode_(game.developmentMode), number_(game.number),
      id_(std::move(game.id))
{
    // Each nested key gets a record from the start, so GetKeptRecord finds it in a new game just
    // as in a loaded one.
    for (const char* key : kNestedKeys)
        nested_.push_back(Nested{key, std::make_shared<Storage::KeptRecord>()});
    if (tutorial_)
        mainTutorial_ = std::make_shared<TutorialV3::State>();
}

GameState::~GameState() = default;

std::shared_ptr<GameState> GameState::Load(const kiln::ValueMap& dictionary)
{
    const kiln::Value& id = Storage::Get(dictionary, "ID");
    if (id.getType() != kiln::Value::String)
        return Refuse("ID");
    const std::optional<int> number = Utils::ToOptionalInt(Storage::Get(dictionary, "GameNumber"));
    if (!number)
        return Refuse("GameNumber");
    std::shared_ptr<Game::State> modelState = Game::State::Load(dictionary); // logs its refusal
    if (modelState == nullptr)
        return nullptr;
    std::shared_ptr<CharacterInfo> character = LoadCharacter(dictionary);
    if (character == nullptr)
        return nullptr;
    // Absent is accepted and leaves the empty settings the object is created with; any other type
    // than a dictionary refuses the game.
    const kiln::Value& defaults = Storage::Get(dictionary, "Defaults");
    if (defaults.getType() != kiln::Value::None && defaults.getType() != kiln::Value::Map)
        return Refuse("Defaults");

    // The default constructor is private, so std::make_shared could not call it.
    std::shared_ptr<GameState> game(new GameState());
    game->id_ = id.asString();
    game->number_ = *number;
    game->tutorial_ = ReadFlag(dictionary, "Tutorial");
    // Read only when the flag is set; whether this record exists also decides below who owns the
    // tutorial keys.
    if (game->tutorial_)
        game->mainTutorial_ = TutorialV3::State::Load(dictionary);
    game->developmentMode_ = ReadFlag(dictionary, "DevelopmentMode");
    game->pushCheck_ = ReadFlag(dictionary, "PushCheckKey");
    game->paused_ = ReadFlag(dictionary, "PauseGameKey");
    game->successorCreated_ = ReadFlag(dictionary, "WasUsingForCreatingSuccessorGame");
    game->timeShift_ = Storage::ReadDouble(Storage::Get(dictionary, "Dev_TimeShift")).value_or(0.0);
    game->character_ = std::move(character);
    if (defaults.getType() == kiln::Value::Map)
        *game->defaults_ = defaults.asValueMap();
    for (const char* key : kNestedKeys)
    {
        // A nested value that is absent or not a dictionary does not refuse the game: its feature
        // starts with an empty record.
        const kiln::Value& stored = Storage::Get(dictionary, key);
        game->nested_.push_back(Nested{key, stored.getType() == kiln::Value::Map
                                                ? std::make_shared<Storage::KeptRecord>(stored.asValueMap())
                                                : std::make_shared<Storage::KeptRecord>()});
    }

    // Whatever no record of this program writes belongs to the flat records of features not built yet.
    const kiln::ValueMap modelKeys = Storage::MakeDocument(*modelState);
    // modelKeys comes from writing out the model record just loaded, so the keys it writes need no
    // list here. In a dictionary with "GameNumber", "RateApp" and an unknown "Foo", the first two
    // are owned and only "Foo" goes to the flat record.
    const auto owned = [&](const std::string& key)
    {
        const auto named = [&](const char* own) { return key == own; };
        // Without a loaded tutorial record nothing would write these two keys, so they then count
        // as foreign and survive the next save in the flat record.
        const bool tutorialKey =
            key == TutorialV3::State::kFinishedKey || key == TutorialV3::State::kMonthsSkippedKey;
        return modelKeys.count(key) != 0 || std::any_of(kOwnKeys.begin(), kOwnKeys.end(), named) ||
               std::any_of(kNestedKeys.begin(), kNestedKeys.end(), named) ||
               (tutorialKey && game->mainTutorial_ != nullptr);
    };
    for (const auto& [key, value] : dictionary)
        if (!owned(key))
            game->keptFlat_->document.emplace(key, value);
    // Moved only now, because modelKeys above is built through this pointer.
    game->modelState_ = std::move(modelState);
    return game;
}

void GameState::Save(kiln::ValueMap& document)
{
    // The kept keys go in first, so the assignments below have the last word on the game's own
    // keys.
    Storage::WriteState(*keptFlat_, document);
    if (modelState_ != nullptr)
        Storage::WriteState(*modelState_, document);
    document["CharacterName"] = kiln::Value(character_->GetName());
    document["CharacterNameLanguage"] = kiln::Value(character_->GetNameLanguage());
    document["CharacterModel"] = kiln::Value(ToString(character_->GetModel()));
    // Variant 0 is left out, since LoadCharacter falls back to 0 when the key is absent.
    if (character_->GetClothesVariant() != 0)
        document["ClothesVariant"] = kiln::Value(character_->GetClothesVariant());
    document["Defaults"] = kiln::Value(*defaults_);
    document["GameNumber"] = kiln::Value(number_);
    document["ID"] = kiln::Value(id_);
    // This flag and the two after it are written only when true; the push, pause and time shift
    // values further down are written whatever they hold.
    if (tutorial_)
    {
        document["Tutorial"] = kiln::Value(true);
        if (mainTutorial_ != nullptr)
            Storage::WriteState(*mainTutorial_, document);
    }
    if (developmentMode_)
        document["DevelopmentMode"] = kiln::Value(true);
    if (successorCreated_)
        document["WasUsingForCreatingSuccessorGame"] = kiln::Value(true);
    // Each record is written into a dictionary of its own, so equal key names in two features
    // cannot collide.
    for (const Nested& nested : nested_)
        document[nested.key] = kiln::Value(Storage::MakeDocument(*nested.record));
    document["PushCheckKey"] = kiln::Value(pushCheck_);
    document["PauseGameKey"] = kiln::Value(paused_);
    document["Dev_TimeShift"] = kiln::Value(timeShift_);
}

bool GameState::IsMainTutorialPending() const
{
    return tutorial_ && mainTutorial_ != nullptr && mainTutorial_->IsActive() &&
           !mainTutorial_->IsOldTutorial();
}

bool GameState::IsGameOver() const
{
    // A game without a model record counts as not over.
    return modelState_ != nullptr && modelState_->gameOver;
}

bool GameState::WasVictoryPresented() const
{
    // Looked up in the kept record at each call, so a change to that record shows at once; a
    // missing or unreadable value means not presented.
    const std::shared_ptr<Storage::KeptRecord> victory = GetKeptRecord("WinGameKey");
    return victory != nullptr &&
           Storage::ReadBool(Storage::Get(victory->document, "WinGameWasPresented")).value_or(false);
}

const std::vector<std::string>& GameState::GetItemsStatistics() const
{
    // Needs a model record, which Load guarantees; the reference stays valid only as long as that
    // record lives.
    return modelState_->itemsStatistics;
}

std::shared_ptr<Storage::KeptRecord> GameState::GetKeptRecord(std::string_view key) const
{
    const auto found =
        std::find_if(nested_.begin(), nested_.end(), [&](const Nested& nested) { return key == nested.key; });
    // The record is shared, not copied: what a caller changes in its document is what the next
    // Save writes.
    return found != nested_.end() ? found->record : nullptr;
}

void RememberLastOpenedGame(Storage::UserDefaults& defaults, std::string_view id)
{
    // Replaces the id stored before, so only the latest game is remembered.
    defaults["LastOpenedGame"] = kiln::Value(std::string(id));
}

} // namespace Velmora::FullVersion
