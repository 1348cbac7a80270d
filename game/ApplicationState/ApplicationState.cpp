/*
 * Turns the saved document into live state and back, and keeps the vibration switch in it. Open
 * chooses between a fresh state and Load; Load falls back part by part, so a missing or mistyped
 * entry does not cost the others, and Save writes the same keys. The defaults map is shared by
 * pointer with the vibration context, whose SaveState must run before Save copies that map for a
 * changed switch to reach the document.
 */
#include "game/FullVersion/ApplicationState.h"

#include "game/Ads/State.h"
#include "game/Statistics/State.h"
#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"
#include "game/Vibration/Vibration.h"

#include <algorithm>

namespace Velmora::FullVersion
{
namespace
{
std::shared_ptr<Storage::KeptRecord> LoadRecord(const kiln::ValueMap& document, std::string_view key)
{
    // A missing or mistyped entry gives an empty record, not null, because Save dereferences the
    // result.
    const kiln::Value& value = Storage::Get(document, key);
    if (value.getType() != kiln::Value::Map)
        return std::make_shared<Storage::KeptRecord>();
    return std::make_shared<Storage::KeptRecord>(value.asValueMap());
}
} // namespace

// The last use of calendar_ moves it, so calendar has to be declared after statisticsState:
// initializers run in declaration order, and new statistics need the pointer still set.
ApplicationState::ApplicationState(std::shared_ptr<QethGames::System::ICalendar> calendar_,
                                   std::shared_ptr<Statistics::State> statistics)
    : statisticsState(statistics != nullptr ? std::move(statistics)
                                            : std::make_shared<Statistics::State>(calendar_)),
      adsState(std::make_shared<Ads::State>()), calendar(std::move(calendar_))
{
}

std::shared_ptr<ApplicationState>
ApplicationState::Load(const kiln::ValueMap& document, std::shared_ptr<QethGames::System::ICalendar> calendar)
{
    // The analytics record of the document when it has one, else a new one.
    const kiln::Value& statistics = Storage::Get(document, "Statistics");
    auto state = std::make_shared<ApplicationState>(
        calendar, statistics.getType() == kiln::Value::Map
                      ? Statistics::State::Load(calendar, statistics.asValueMap())
                      : nullptr);
    const kiln::Value& games = Storage::Get(document, "Games");
    if (games.getType() == kiln::Value::Vector)
    {
        const kiln::ValueVector& entries = games.asValueVector();
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            std::shared_ptr<GameState> game;
            if (entries[i].getType() == kiln::Value::Map)
                game = GameState::Load(entries[i].asValueMap());
            // An entry that cannot be read is kept whole with its index in the saved list, for
            // Save to put back; it would otherwise be lost at the next save.
            if (game != nullptr)
                state->games.push_back(std::move(game));
            else
                state->unreadableGames.push_back(Unreadable{i, entries[i]});
        }
    }
    if (const kiln::Value& defaults = Storage::Get(document, "Defaults");
        defaults.getType() == kiln::Value::Map)
        *state->defaults = defaults.asValueMap();
    state->storeState = LoadRecord(document, "Store");
    const kiln::Value& ads = Storage::Get(document, "Ads");
    // When loading fails, the ads state made by the constructor stays in place.
    if (ads.getType() == kiln::Value::Map)
        if (std::shared_ptr<Ads::State> loaded = Ads::State::Load(ads.asValueMap()))
            state->adsState = std::move(loaded);
    state->promotedState = LoadRecord(document, "PromotedKey");
    state->loadedFromSave = true;
    state->pushNotificationTime =
        Storage::ReadDouble(Storage::Get(document, "PushNotificationTimeKey")).value_or(0.0);
    // The key's spelling is part of the saved format and must match the one in Save, or stored
    // counts read as 0.
    state->pushNotificationCount =
        Utils::ToOptionalInt(Storage::Get(document, "PushNotificationCointKey")).value_or(0);
    const kiln::Value& language = Storage::Get(document, "PreferLanguageKey");
    if (language.getType() == kiln::Value::String)
        state->preferredLanguage = language.asString();
    return state;
}

std::shared_ptr<ApplicationState>
ApplicationState::Open(Storage::ISerializer& serializer,
                       std::shared_ptr<QethGames::System::ICalendar> calendar)
{
    if (serializer.IsEmpty())
        return std::make_shared<ApplicationState>(std::move(calendar));
    auto state = Load(serializer.Read(), std::move(calendar));
    state->damagedSaves = serializer.GetDamagedDocuments();
    return state;
}

void ApplicationState::Save(kiln::ValueMap& document)
{
    kiln::ValueVector list;
    list.reserve(games.size() + unreadableGames.size());
    auto unreadable = unreadableGames.begin();
    // Puts unreadable entries back near their old places, relying on their ascending positions.
    // With A, X and B loaded and X unreadable, X has position 1: it waits while the list is empty,
    // goes in after A, and B follows. If A has been removed, B comes first and the final flush
    // adds X.
    const auto flushUnreadable = [&](bool all)
    {
        while (unreadable != unreadableGames.end() && (all || unreadable->position <= list.size()))
            list.push_back((unreadable++)->entry);
    };
    for (const std::shared_ptr<GameState>& game : games)
    {
        flushUnreadable(false);
        kiln::ValueMap dictionary;
        dictionary.max_load_factor(0.5f);
        // A null game still writes an empty map, so it keeps its slot.
        if (game != nullptr)
            Storage::WriteState(*game, dictionary);
        list.emplace_back(std::move(dictionary));
    }
    flushUnreadable(true);
    document["Games"] = kiln::Value(std::move(list));
    document["Defaults"] = kiln::Value(*defaults);
    document["Statistics"] = kiln::Value(Storage::MakeDocument(*statisticsState));
    document["Store"] = kiln::Value(Storage::MakeDocument(*storeState));
    document["Ads"] = kiln::Value(Storage::MakeDocument(*adsState));
    document["PromotedKey"] = kiln::Value(Storage::MakeDocument(*promotedState));
    document["PushNotificationTimeKey"] = kiln::Value(pushNotificationTime);
    document["PushNotificationCointKey"] = kiln::Value(pushNotificationCount);
    document["PreferLanguageKey"] = kiln::Value(preferredLanguage);
}

std::shared_ptr<GameState> ApplicationState::FindGame(std::string_view id) const
{
    for (const std::shared_ptr<GameState>& game : games)
        if (game != nullptr && game->GetId() == id)
            return game;
    return nullptr;
}

void ApplicationState::RemoveGame(const std::shared_ptr<GameState>& game)
{
    // Compares pointers, not ids; a game that is not in the list changes nothing.
    const auto found = std::find(games.begin(), games.end(), game);
    if (found != games.end())
        games.erase(found);
}

void ApplicationState::SetPushNotificationState(int count, double time)
{
    pushNotificationCount = count;
    pushNotificationTime = time;
}
} // namespace Velmora::FullVersion

namespace Velmora::FullVersion
{
// Shares the state's defaults map, so a write here lands in what ApplicationState::Save copies;
// without a state it gets a map of its own.
ApplicationVibrationContext::ApplicationVibrationContext(std::shared_ptr<Vibration::IVibration> vibration,
                                                         const std::shared_ptr<ApplicationState>& state)
    : defaults_(state != nullptr ? state->defaults : std::make_shared<Storage::UserDefaults>()),
      vibration_(std::move(vibration)), registration_(state, this)
{
    if (vibration_ == nullptr)
        return;
    const auto found = defaults_->find("VibroOff");
    // A missing or unreadable flag counts as not off, so vibration starts switched on.
    const bool off = found != defaults_->end() && Storage::ReadFlag(found->second).value_or(false);
    vibration_->SetEnabled(!off);
}

void ApplicationVibrationContext::SaveState()
{
    // Stored inverted: enabled is saved as false. Without a vibration object the saved flag stays
    // as it was.
    if (vibration_ != nullptr)
        (*defaults_)["VibroOff"] = kiln::Value(!vibration_->IsEnabled());
}
} // namespace Velmora::FullVersion
