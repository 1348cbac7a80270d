/*
 * Reduces game, ad and balance activity to milestone events. Jobs are matched by exact name and ad
 * counts by exact value, with the counts read from shared statistics that must be up to date
 * before the call. Balance milestones take two steps: the decorator decides which are due and
 * marks them in the shared state, and its inner reporter turns them into events. Only the balance
 * milestones are remembered here; the others can be sent again if the same job or count is
 * reported again.
 */
#include "game/Statistics/AttributionReporters.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "game/Statistics/State.h"

namespace Velmora::Statistics
{

AppsFlyerGameReporterDecorator::AppsFlyerGameReporterDecorator(std::shared_ptr<IStatisticsReporter> client,
                                                               std::shared_ptr<const AdsStatistics> ads)
    : GameReporter(std::move(client)), ads_(std::move(ads))
{
}

void AppsFlyerGameReporterDecorator::ReportTutorialStep(std::string, bool last)
{
    if (last)
        Send("af_tutorial_completion", {});
}

void AppsFlyerGameReporterDecorator::ReportNewJob(const CharacterSnapshot& character)
{
    struct Milestone
    {
        std::string_view job;
        const char* event;
        bool firstDayOnly;
    };
    static constexpr std::array<Milestone, 5> kJobs = {{{"Job2.4", "d0_job14", true},
                                                        {"AdditionalJob1.4", "get_job_10", false},
                                                        {"Job4.5", "GetJob4.5", false},
                                                        {"Job5.5", "GetJob5.5", false},
                                                        {"Job6.4", "GetJob6.4", false}}};
    for (const Milestone& milestone : kJobs)
        if (character.job == milestone.job)
        {
            // Missing statistics count as day 0, so the first-day milestone is still sent. On day
            // 1, "Job2.4" sends nothing, and the search ends all the same because each job is
            // listed once.
            if (!milestone.firstDayOnly || (ads_ ? ads_->daysSinceFirstLaunch : 0) <= 0)
                Send(milestone.event, {});
            return;
        }
}

void AppsFlyerGameReporterDecorator::ReportCollectionItem(std::string_view item, int, bool)
{
    Send("car_upgrade", {{"car_id", kiln::Value(std::string(item))}});
}

void AppsFlyerGameReporterDecorator::ReportInvest(std::string_view item, bool)
{
    Send("investition_item", {{"investition_id", kiln::Value(std::string(item))}});
}

void AppsFlyerReporterDecorator::ReportDailyBonus(int day)
{
    if (day == 2 && GetClient())
        GetClient()->ReportEvent("d3_dailybonus", {});
}

AppsFlyerAdsReporter::AppsFlyerAdsReporter(std::shared_ptr<const AdsStatistics> ads,
                                           std::shared_ptr<IStatisticsReporter> client)
    : ads_(std::move(ads)), client_(std::move(client))
{
}

void AppsFlyerAdsReporter::Send(const char* name) const
{
    if (client_)
        client_->ReportEvent(name, {});
}

void AppsFlyerAdsReporter::ReportRewardedVideoWatched(std::string, float)
{
    Send("af_ad_view_rewarded");
    // One copy of the counts serves all the checks below, so they judge the same state.
    const AdsStatistics ads = ads_ ? *ads_ : AdsStatistics{};
    // Equality makes the event go out only on the call that reaches the count: 15 sends it, 14 and
    // 16 do not. The counts must therefore already include this ad and rise by one per call, since
    // a value that is jumped over loses its event.
    if (ads.rewardedVideosToday == 15)
        Send("d1_15rew");
    if (ads.rewardedVideos == 45 && ads.daysSinceFirstLaunch <= 4)
        Send("d5_45rew");
    // Widening before the addition keeps two large counts from overflowing. The interstitial
    // method makes the same test, so whichever kind of ad brings the total to 30 sends the event,
    // for example 18 interstitials and 12 rewarded videos.
    if (static_cast<long long>(ads.interstitials) + ads.rewardedVideos == 30)
        Send("ad_view_30");
}

void AppsFlyerAdsReporter::ReportInterstitialWatched(float)
{
    Send("af_ad_view_interstitial");
    const AdsStatistics ads = ads_ ? *ads_ : AdsStatistics{};
    if (ads.daysSinceFirstLaunch <= 0)
    {
        if (ads.interstitials == 3)
            Send("d0_3int");
        if (ads.interstitials == 15)
            Send("d0_15int");
    }
    // This mark lies outside the first-day block because it stays open longer: a 45th interstitial
    // on day 6 sends it, on day 7 it does not.
    if (ads.daysSinceFirstLaunch <= 6 && ads.interstitials == 45)
        Send("d7_45int");
    if (static_cast<long long>(ads.interstitials) + ads.rewardedVideos == 30)
        Send("ad_view_30");
}

// ---- Balance milestones ---------------------------------------------------------------------------------

void AppsFlyerBalanceReporter::ReportBalance(double)
{
    // The amount is not checked here, so a direct call sends the event for any balance; the
    // threshold is kept by the decorator.
    if (client_)
        client_->ReportEvent("balance_over50000", {});
}

void AppsFlyerBalanceReporter::ReportBalanceEvent(std::string eventName)
{
    if (client_)
        client_->ReportEvent(eventName, {});
}

BalanceReporterDecorator::BalanceReporterDecorator(std::shared_ptr<IBalanceReporter> inner,
                                                   std::shared_ptr<QethGames::System::ICalendar> calendar,
                                                   std::shared_ptr<State> state)
    : inner_(std::move(inner)), calendar_(std::move(calendar)), state_(std::move(state))
{
}

void BalanceReporterDecorator::ReportBalance(double coins)
{
    // Without the state nothing could be marked as sent and milestones would repeat on each
    // balance change, so nothing is sent at all.
    if (!state_ || !inner_)
        return;
    // The day is looked up only while the first-day milestone is open and the balance could reach it.
    if (!state_->IsBalanceSent() && coins >= 50000 && calendar_ &&
        state_->GetFirstSessionTime() + 24 > State::TodaysMidnight(*calendar_))
    {
        // The time comparison is strict: with a first-session time of 100, this is reached while
        // today's midnight is below 124, and no longer at 124.
        inner_->ReportBalance(coins);
        // Once marked, a balance that falls below 50,000 and climbs back does not send the event
        // again.
        state_->SetBalanceSent(true);
    }
    struct Milestone
    {
        double amount;
        const char* event;
    };
    // A row's position is the index of its flag in the saved state, so reordering or inserting
    // rows would attach flags already saved to other milestones. The array's size is tied to the
    // flag count.
    static constexpr std::array<Milestone, State::kBalanceFlagCount> kMilestones = {
        {{250000, "balance_over250000"},
         {500000, "balance_over500000"},
         {1000000, "balance_over1000000"},
         {10000000, "balance_over10000000"},
         {100000000, "balance_over100000000"}}};
    // Every row is tried, so a jump from 0 to 1,200,000 coins sends the 250,000, 500,000 and
    // 1,000,000 events in one call, in that order. A second call with the same balance sends none.
    for (std::size_t bit = 0; bit < kMilestones.size(); ++bit)
        if (kMilestones[bit].amount <= coins && !state_->BalanceFlags()[bit])
        {
            inner_->ReportBalanceEvent(kMilestones[bit].event);
            state_->BalanceFlags()[bit] = true;
        }
}

} // namespace Velmora::Statistics
