/*
 * Builds the analytics record of an installation, either fresh or from a saved dictionary, and
 * writes it back under the same keys. The constructor makes the first-run record and Load the
 * later ones; both ask for an identifier and take the calendar's local midnight as today. Load
 * compares that midnight with the saved days to keep or drop the daily video count and to derive
 * the days since the first session, then stores it as the last day. Save must use the key names
 * Load reads, or a value silently falls back to its default on the next run.
 */
#include "game/Statistics/State.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "framework/System/Calendar.h"
#include "game/Statistics/UserIdentifier.h"
#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"

namespace Velmora::Statistics
{

namespace
{

// The parts of a date that survive the reset in TodaysMidnight; hours and smaller parts are not in
// the mask, which is what turns a moment into the start of its day.
constexpr int kKeepDate =
    (1 << QethGames::System::Day) | (1 << QethGames::System::Month) | (1 << QethGames::System::Year);

int ReadInt(const kiln::ValueMap& saved, const char* key)
{
    return Utils::ToOptionalInt(Storage::Get(saved, key)).value_or(0);
}

// NaN and infinity count as 0 as well, so a damaged number cannot spread into the day arithmetic
// or the totals.
double ReadDouble(const kiln::ValueMap& saved, const char* key)
{
    const std::optional<double> value = Storage::ReadDouble(Storage::Get(saved, key));
    return value && std::isfinite(*value) ? *value : 0.0;
}

bool ReadBool(const kiln::ValueMap& saved, const char* key)
{
    return Storage::ReadBool(Storage::Get(saved, key)).value_or(false);
}

// Text is not converted from other kinds: a number stored under the key reads as absent, which
// Load can tell from an empty string.
std::optional<std::string> ReadText(const kiln::ValueMap& saved, const char* key)
{
    const kiln::Value& value = Storage::Get(saved, key);
    return value.getType() == kiln::Value::String ? std::optional(value.asString()) : std::nullopt;
}

// Every entry when every value converts to an integer; otherwise none.
std::unordered_map<std::string, int> ReadVisits(const kiln::Value& value)
{
    std::unordered_map<std::string, int> visits;
    if (value.getType() != kiln::Value::Map)
        return visits;
    for (const auto& [name, count] : value.asValueMap())
    {
        const std::optional<int> read = Utils::ToOptionalInt(count);
        // One bad count discards the entries already read too, so the map is either complete or
        // empty.
        if (!read)
            return {};
        visits.emplace(name, *read);
    }
    return visits;
}

// A zero or negative value writes nothing, and the key reads back as 0. The document is only added
// to: a key it already holds is not erased here.
void PutPositive(kiln::ValueMap& document, const char* key, int value)
{
    if (value > 0)
        document[key] = kiln::Value(value);
}

void PutPositive(kiln::ValueMap& document, const char* key, double value)
{
    if (value > 0.0)
        document[key] = kiln::Value(value);
}

double SystemNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

// Depends on the calendar's time zone as well as the clock, so the same instant can give another
// midnight after the zone changes.
double State::TodaysMidnight(QethGames::System::ICalendar& calendar)
{
    const QethGames::System::DateTime now = calendar.GetLocalTime(calendar.Now());
    return static_cast<double>(calendar.Reset(now, kKeepDate).seconds);
}

// The keychain provider is built only when no source is given. A source that returns no provider
// gives an empty identifier and does not fall back to the keychain.
std::string State::AskIdentifier(const IdentifierSource& identifier)
{
    std::unique_ptr<IUserIdentifierProvider> provider =
        identifier ? identifier()
                   : std::make_unique<iOS::KeychainStorageUserIdentifierProvider>(
                         kUserIdentifierKeyName, std::make_unique<iOS::OpenUDIDUserIdentifierProvider>());
    return provider ? provider->GetUserIdentifier() : std::string();
}

State::State(std::shared_ptr<QethGames::System::ICalendar> calendar, IdentifierSource identifier, Clock clock)
    : calendar_(std::move(calendar))
{
    firstLaunch_ = true;
    character_->userIdentifier = AskIdentifier(identifier);
    character_->firstLaunch = clock ? clock() : SystemNow();
    // Reads the member because the parameter has been moved from. Without a calendar both days are
    // 0.
    const double midnight = calendar_ ? TodaysMidnight(*calendar_) : 0.0;
    firstSessionTime_ = midnight;
    lastDayTime_ = midnight;
}

std::shared_ptr<State> State::Load(std::shared_ptr<QethGames::System::ICalendar> calendar,
                                   const kiln::ValueMap& saved, IdentifierSource identifier)
{
    // The default constructor is private, which std::make_shared cannot reach; it also leaves the
    // identifier and first launch unset for the lines below to fill.
    std::shared_ptr<State> state(new State());
    state->calendar_ = std::move(calendar);
    AdsStatistics& ads = *state->ads_;
    GameStatistics& game = *state->game_;
    CharacterStatistics& character = *state->character_;
    ads.interstitials = ReadInt(saved, "TotalWatchedInterstitialsCount");
    ads.rewardedVideos = ReadInt(saved, "TotalWatchedRewardedVideosCount");
    // Held back until the saved day is known; it goes into the record only if that day is still
    // today.
    const int today = ReadInt(saved, "DayWatchedRewardedVideosCount");
    game.games = ReadInt(saved, "TotalGamesCount");
    game.sessions = ReadInt(saved, "TotalGameSessionsCount");
    game.years = ReadInt(saved, "TotalYearsInGameCount");
    game.inapps = ReadInt(saved, "TotalInappsCountKey");
    character.maxAge = ReadInt(saved, "CharacterMaxAge");
    character.bestJob = ReadText(saved, "CharacterBestJob");
    const std::optional<std::string> savedIdentifier = ReadText(saved, "UserIdentifierKey");
    character.firstLaunch = ReadDouble(saved, "FirstLaunchKey");
    ads.revenue = ReadDouble(saved, "AdsTotalRevenue");
    game.wins = ReadInt(saved, "WinGameCountKey");
    game.playTime = ReadDouble(saved, "IngameTimeKey");
    state->once_->depositUsed = ReadBool(saved, "OnceBusinessKey");
    state->once_->investmentsBought = ReadBool(saved, "OnceInvestitonsKey");
    game.minigameVisits = ReadVisits(Storage::Get(saved, "MinigamePressedKey"));

    const double midnight = state->calendar_ ? TodaysMidnight(*state->calendar_) : 0.0;
    const std::optional<double> firstSession = Storage::ReadDouble(Storage::Get(saved, "FirstSessionTime"));
    // A record without its first session (or with a damaged one) counts it as today, not as 1970.
    state->firstSessionTime_ = firstSession && std::isfinite(*firstSession) ? *firstSession : midnight;
    const double lastDay = ReadDouble(saved, "LastDayTime");
    state->balanceSent_ = ReadBool(saved, "BalanceSendKey");
    // Exact comparison works because both sides are whole seconds from TodaysMidnight. With 3
    // videos saved under 1699920000, a load on the same day keeps 3, and a load the next day, at
    // 1700006400, gives 0.
    ads.rewardedVideosToday = lastDay == midnight ? today : 0;
    const kiln::Value& flags = Storage::Get(saved, "BalanceSavedKey");
    if (flags.getType() == kiln::Value::Vector)
    {
        const kiln::ValueVector& list = flags.asValueVector();
        // A shorter list leaves the remaining flags false, and entries beyond the fifth are
        // ignored.
        for (std::size_t i = 0; i < list.size() && i < kBalanceFlagCount; ++i)
            state->balanceFlags_[i] = Storage::ReadBool(list[i]).value_or(false);
    }
    // The provider is always asked, so the keychain holds an identifier from now on; a saved one wins
    // unless it is empty.
    const std::string asked = AskIdentifier(identifier);
    character.userIdentifier = savedIdentifier && !savedIdentifier->empty() ? *savedIdentifier : asked;
    // Whole seconds, saturated at the 32-bit bounds, then whole days: a day shortened by a clock change
    // does not count.
    const double seconds =
        std::clamp(midnight - state->firstSessionTime_, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    // Division truncates toward zero. A first session at 1699920000 and a midnight of 1700179200
    // are 259200 seconds apart, which gives 3; one hour less gives 2. A first session later than
    // today, as after the clock was set back, can give a negative count.
    ads.daysSinceFirstLaunch = static_cast<int>(seconds) / 86400;
    state->firstLaunch_ = false;
    // Moves the day on only after the comparison above has used the saved one; storing it earlier
    // in the document's place would make an old daily count look current.
    state->lastDayTime_ = midnight;
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    PutPositive(document, "TotalWatchedInterstitialsCount", ads_->interstitials);
    PutPositive(document, "TotalWatchedRewardedVideosCount", ads_->rewardedVideos);
    PutPositive(document, "DayWatchedRewardedVideosCount", ads_->rewardedVideosToday);
    PutPositive(document, "AdsTotalRevenue", ads_->revenue);
    PutPositive(document, "TotalGamesCount", game_->games);
    PutPositive(document, "TotalGameSessionsCount", game_->sessions);
    PutPositive(document, "TotalYearsInGameCount", game_->years);
    PutPositive(document, "TotalInappsCountKey", game_->inapps);
    PutPositive(document, "WinGameCountKey", game_->wins);
    if (!game_->minigameVisits.empty())
    {
        kiln::ValueMap visits;
        for (const auto& [name, count] : game_->minigameVisits)
            visits[name] = kiln::Value(count);
        document["MinigamePressedKey"] = kiln::Value(std::move(visits));
    }
    PutPositive(document, "IngameTimeKey", game_->playTime);
    PutPositive(document, "CharacterMaxAge", character_->maxAge);
    if (character_->bestJob)
        document["CharacterBestJob"] = kiln::Value(*character_->bestJob);
    if (!character_->userIdentifier.empty())
        document["UserIdentifierKey"] = kiln::Value(character_->userIdentifier);
    // Tested against 0 and not for being positive, so a clock set before 1970 keeps its negative
    // first launch.
    if (character_->firstLaunch != 0.0)
        document["FirstLaunchKey"] = kiln::Value(character_->firstLaunch);
    // From here on values are written even when false or 0, unlike the counters above.
    document["OnceBusinessKey"] = kiln::Value(once_->depositUsed);
    document["OnceInvestitonsKey"] = kiln::Value(once_->investmentsBought);
    document["FirstSessionTime"] = kiln::Value(firstSessionTime_);
    document["LastDayTime"] = kiln::Value(lastDayTime_);
    document["BalanceSendKey"] = kiln::Value(balanceSent_);
    kiln::ValueVector flags;
    // A flag is known only by its position, so all five are written in order. The cast is needed
    // because indexing a bitset yields a proxy object and not a bool.
    for (std::size_t i = 0; i < kBalanceFlagCount; ++i)
        flags.emplace_back(static_cast<bool>(balanceFlags_[i]));
    document["BalanceSavedKey"] = kiln::Value(std::move(flags));
}

} // namespace Velmora::Statistics
