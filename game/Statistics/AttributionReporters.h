#pragma once

// The install-attribution client's milestone events: jobs, the tutorial's end, cars, investments, the
// third daily bonus, watched ads in the first days and the balance milestones. Main thread only.

#include <memory>

#include "game/Statistics/AdsReporters.h"
#include "game/Statistics/ApplicationReporters.h"
#include "game/Statistics/GameReporter.h"
#include "game/Statistics/IBalanceReporter.h"

namespace QethGames::System
{
class ICalendar;
}

namespace Velmora::Statistics
{

struct AdsStatistics;
class State;

// The tutorial's end, five jobs, every car change and every investment; the end of the game and the
// victory as the generic reporter sends them; nothing else.
class AppsFlyerGameReporterDecorator final : public GameReporter
{
public:
    AppsFlyerGameReporterDecorator(std::shared_ptr<IStatisticsReporter> client,
                                   std::shared_ptr<const AdsStatistics> ads);

    void ReportCharacterCreated(const CharacterSnapshot&, CharacterModel, bool) override {}
    void ReportTutorialStep(std::string step, bool last) override;
    void ReportNewAge(const CharacterSnapshot&) override {}
    void ReportNewJob(const CharacterSnapshot& character) override;
    void ReportItemBought(const CharacterSnapshot&, std::string_view, ItemCategory) override {}
    void ReportGameOver(const CharacterSnapshot&, GameOverReason) override {}
    void ReportCollectionItem(std::string_view item, int level, bool sell) override;
    void ReportCollectionComplete() override {}
    void ReportInvest(std::string_view item, bool isPremium) override;
    void ReportDepositPut(int, double, double) override {}
    void ReportDepositTake(int, double, double) override {}
    void ReportBusiness(int) override {}
    void ReportBusinessManager(int, bool) override {}
    void ReportTimeStop(bool) override {}

private:
    std::shared_ptr<const AdsStatistics> ads_;
};

// "d3_dailybonus" on the bonus of day 2; nothing else.
class AppsFlyerReporterDecorator final : public Reporter
{
public:
    using Reporter::Reporter;

    void ReportDailyBonus(int day) override;
    void SetMaxCharacterAge(int) override {}
    void SetBestCharacterJob(std::string_view) override {}
    void ReportPushNotifications(bool) override {}
};

// Every watched ad, and the counts of watched ads in the first days (read after the statistics
// decorator counted the ad).
class AppsFlyerAdsReporter final : public IAdsReporter
{
public:
    AppsFlyerAdsReporter(std::shared_ptr<const AdsStatistics> ads,
                         std::shared_ptr<IStatisticsReporter> client);

    void ReportAdsDisabled() override {}
    void ReportRewardedVideoRequested(std::string) override {}
    void ReportRewardedVideoWatched(std::string placement, float loadSeconds) override;
    void ReportInterstitialWatched(float loadSeconds) override;
    void ReportAdClicked(int) override {}
    void ReportRewardedVideoLoadTime(float) override {}
    void ReportInterstitialLoadTime(float) override {}
    void ReportAdRequest(std::string) override {}
    void ReportAdLoad(std::string) override {}

private:
    void Send(const char* name) const;

    std::shared_ptr<const AdsStatistics> ads_;
    std::shared_ptr<IStatisticsReporter> client_;
};

// ---- Balance milestones ---------------------------------------------------------------------------------

// "balance_over50000" for a balance change without the amount; any milestone by its name.
class AppsFlyerBalanceReporter final : public IBalanceReporter
{
public:
    explicit AppsFlyerBalanceReporter(std::shared_ptr<IStatisticsReporter> client)
        : client_(std::move(client))
    {
    }
    void ReportBalance(double coins) override;
    void ReportBalanceEvent(std::string eventName) override;

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

// Once per installation: 50,000 coins on the day of the first launch, then 250,000, 500,000, 1,000,000,
// 10,000,000 and 100,000,000 coins on any day, the flags kept in the saved record.
class BalanceReporterDecorator final : public IBalanceReporter
{
public:
    BalanceReporterDecorator(std::shared_ptr<IBalanceReporter> inner,
                             std::shared_ptr<QethGames::System::ICalendar> calendar,
                             std::shared_ptr<State> state);

    void ReportBalance(double coins) override;
    void ReportBalanceEvent(std::string) override {}

private:
    std::shared_ptr<IBalanceReporter> inner_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::shared_ptr<State> state_;
};

} // namespace Velmora::Statistics
