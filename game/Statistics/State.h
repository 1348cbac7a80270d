#pragma once

// The analytics record of one installation, saved under "Statistics": counters and once-only facts kept
// across play-throughs and runs. The reporters change its four records in memory; the application
// state saves it. Main thread only.

#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace QethGames::System
{
class ICalendar;
}

namespace Velmora::Statistics
{

class IUserIdentifierProvider;

struct CharacterStatistics
{
    std::optional<std::string> bestJob;
    std::string userIdentifier;
    int maxAge = 0;
    // Seconds since 1970, with fractions.
    double firstLaunch = 0.0;
};

struct GameStatistics
{
    int games = 0;
    int sessions = 0;
    int years = 0;
    int inapps = 0;
    int wins = 0;
    // Seconds.
    double playTime = 0.0;
    // Visits per mini-game location name.
    std::unordered_map<std::string, int> minigameVisits;
};

struct AdsStatistics
{
    int interstitials = 0;
    int rewardedVideos = 0;
    int rewardedVideosToday = 0;
    // Computed when the record is built, not saved.
    int daysSinceFirstLaunch = 0;
    // US dollars.
    double revenue = 0.0;
};

struct OnceReportStatistics
{
    bool depositUsed = false;
    bool investmentsBought = false;
};

class State final : public Storage::IState
{
public:
    static constexpr std::size_t kBalanceFlagCount = 5;

    // The installation's identifier provider, asked once while the record is built; empty asks the
    // keychain (made there when absent).
    using IdentifierSource = std::function<std::unique_ptr<IUserIdentifierProvider>()>;
    // The wall clock in seconds since 1970 with fractions; empty reads the system clock.
    using Clock = std::function<double()>;

    // A new record: zero counters, first launch now, the first session and the last day today.
    State(std::shared_ptr<QethGames::System::ICalendar> calendar, IdentifierSource identifier = {},
          Clock clock = {});
    // The record rebuilt from the saved dictionary; missing keys and kinds that do not convert read as
    // zero, false or absent, and loading never fails. A missing first session counts as today.
    [[nodiscard]] static std::shared_ptr<State> Load(std::shared_ptr<QethGames::System::ICalendar> calendar,
                                                     const kiln::ValueMap& saved,
                                                     IdentifierSource identifier = {});

    // Writes the record's keys; zero counters and empty values are left out.
    void Save(kiln::ValueMap& document) override;

    const std::shared_ptr<CharacterStatistics>& GetCharacter() const { return character_; }
    const std::shared_ptr<GameStatistics>& GetGame() const { return game_; }
    const std::shared_ptr<AdsStatistics>& GetAds() const { return ads_; }
    const std::shared_ptr<OnceReportStatistics>& GetOnce() const { return once_; }

    bool IsFirstLaunch() const { return firstLaunch_; }
    std::bitset<kBalanceFlagCount>& BalanceFlags() { return balanceFlags_; }
    bool IsBalanceSent() const { return balanceSent_; }
    void SetBalanceSent(bool sent) { balanceSent_ = sent; }
    double GetFirstSessionTime() const { return firstSessionTime_; }
    double GetLastDayTime() const { return lastDayTime_; }

    // The start of the calendar's local day of now, in seconds since 1970.
    static double TodaysMidnight(QethGames::System::ICalendar& calendar);

private:
    State() = default;
    static std::string AskIdentifier(const IdentifierSource& identifier);

    std::shared_ptr<CharacterStatistics> character_ = std::make_shared<CharacterStatistics>();
    std::shared_ptr<GameStatistics> game_ = std::make_shared<GameStatistics>();
    std::shared_ptr<AdsStatistics> ads_ = std::make_shared<AdsStatistics>();
    std::shared_ptr<OnceReportStatistics> once_ = std::make_shared<OnceReportStatistics>();
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::bitset<kBalanceFlagCount> balanceFlags_;
    bool firstLaunch_ = false;
    bool balanceSent_ = false;
    double firstSessionTime_ = 0.0;
    double lastDayTime_ = 0.0;
};

} // namespace Velmora::Statistics
