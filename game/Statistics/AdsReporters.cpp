/*
 * Turns advertising events into client events and user properties, while two decorators first
 * update a shared statistics record and then pass the call on. Watched ads and revenue change the
 * record; the other calls go straight through. The order matters for the revenue total: its
 * reporter reads the record, not its arguments, so it sends the current impression's money only if
 * the decorator has run before it. A null client, record or inner reporter skips just its own
 * step.
 */
#include "game/Statistics/AdsReporters.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "game/Statistics/State.h"

namespace Velmora::Statistics
{

namespace
{
void Raise(int& counter)
{
    // Stops at the largest int, since going past it would be signed overflow, which is undefined.
    if (counter < std::numeric_limits<int>::max())
        ++counter;
}
} // namespace

const char* AdsReporter::AdKindName(int adKind)
{
    // The kind is itself the index, so the names must stand in the order of the two kind
    // constants. Any other value gives null without the array being read.
    static constexpr const char* kNames[] = {"Interstitial", "RewardedVideo"};
    return adKind == kAdKindInterstitial || adKind == kAdKindRewardedVideo ? kNames[adKind] : nullptr;
}

void AdsReporter::ReportAdsDisabled()
{
    if (client_)
        client_->SetUserProperties({{"ads", kiln::Value(false)}});
}

void AdsReporter::ReportRewardedVideoWatched(std::string placement, float loadSeconds)
{
    if (client_)
        client_->ReportEvent("RewardedVideoWatched", {{"location", kiln::Value(std::move(placement))},
                                                      {"time", kiln::Value(loadSeconds)}});
}

void AdsReporter::ReportInterstitialWatched(float loadSeconds)
{
    if (client_)
        client_->ReportEvent("InterstitialWatched", {{"time", kiln::Value(loadSeconds)}});
}

void AdsReporter::ReportAdClicked(int adKind)
{
    if (const char* name = AdKindName(adKind); name != nullptr && client_)
        client_->ReportEvent("AdClicked", {{"type", kiln::Value(name)}});
}

void FirebaseAdsReporter::ReportAdRequest(std::string adType)
{
    if (GetClient())
        GetClient()->ReportEvent("AdRequest", {{"adType", kiln::Value(std::move(adType))}});
}

void FirebaseAdsReporter::ReportAdLoad(std::string resultJson)
{
    if (GetClient())
        GetClient()->ReportEventJson("AdLoad", resultJson);
}

AdsReporterStatisticsDecorator::AdsReporterStatisticsDecorator(std::shared_ptr<AdsStatistics> ads,
                                                               std::shared_ptr<IAdsReporter> inner)
    : ads_(std::move(ads)), inner_(std::move(inner))
{
}

void AdsReporterStatisticsDecorator::ReportAdsDisabled()
{
    if (inner_)
        inner_->ReportAdsDisabled();
}

void AdsReporterStatisticsDecorator::ReportRewardedVideoRequested(std::string placement)
{
    if (inner_)
        inner_->ReportRewardedVideoRequested(std::move(placement));
}

void AdsReporterStatisticsDecorator::ReportRewardedVideoWatched(std::string placement, float loadSeconds)
{
    // One watched video raises both the overall count and today's: 4 and 1 become 5 and 2. This
    // happens before forwarding, so an inner reporter that reads the same record sees this video
    // included.
    if (ads_)
    {
        Raise(ads_->rewardedVideos);
        Raise(ads_->rewardedVideosToday);
    }
    if (inner_)
        inner_->ReportRewardedVideoWatched(std::move(placement), loadSeconds);
}

void AdsReporterStatisticsDecorator::ReportInterstitialWatched(float loadSeconds)
{
    // Interstitials have a single running count here, with no separate one for today.
    if (ads_)
        Raise(ads_->interstitials);
    if (inner_)
        inner_->ReportInterstitialWatched(loadSeconds);
}

void AdsReporterStatisticsDecorator::ReportAdClicked(int adKind)
{
    if (inner_)
        inner_->ReportAdClicked(adKind);
}

void AdsReporterStatisticsDecorator::ReportRewardedVideoLoadTime(float seconds)
{
    if (inner_)
        inner_->ReportRewardedVideoLoadTime(seconds);
}

void AdsReporterStatisticsDecorator::ReportInterstitialLoadTime(float seconds)
{
    if (inner_)
        inner_->ReportInterstitialLoadTime(seconds);
}

void AdsReporterStatisticsDecorator::ReportAdRequest(std::string adType)
{
    if (inner_)
        inner_->ReportAdRequest(std::move(adType));
}

void AdsReporterStatisticsDecorator::ReportAdLoad(std::string resultJson)
{
    if (inner_)
        inner_->ReportAdLoad(std::move(resultJson));
}

// ---- Revenue and the tracking answer -------------------------------------------------------------------

RewenueReporterStatisticsDecorator::RewenueReporterStatisticsDecorator(
    std::shared_ptr<AdsStatistics> ads, std::shared_ptr<IRevenueReporter> inner)
    : ads_(std::move(ads)), inner_(std::move(inner))
{
}

void RewenueReporterStatisticsDecorator::ReportRevenue(std::string infoJson, double revenue)
{
    // Zero, negative, infinite and NaN amounts leave the total alone. A single NaN added would
    // turn every later sum into NaN.
    if (ads_ && std::isfinite(revenue) && revenue > 0.0)
    {
        // Two finite amounts can still add up to infinity, so the sum is checked before it is
        // stored and the old total is kept if it overflows. Normally 1.5 plus 0.25 stores 1.75.
        const double sum = ads_->revenue + revenue;
        if (std::isfinite(sum))
            ads_->revenue = sum;
    }
    // The inner reporter gets the amount as it came, even one that was not added.
    if (inner_)
        inner_->ReportRevenue(std::move(infoJson), revenue);
}

AmplitudeRewenueReporter::AmplitudeRewenueReporter(std::shared_ptr<AdsStatistics> ads,
                                                   std::shared_ptr<IStatisticsReporter> client)
    : ads_(std::move(ads)), client_(std::move(client))
{
}

void AmplitudeRewenueReporter::ReportRevenue(std::string, double)
{
    // Sends the whole total so far, not this impression's amount, so each report replaces the
    // property with a newer total. Without a record it sends 0.
    if (client_)
        client_->SetUserProperties({{"adrevenue_ltv", kiln::Value(ads_ ? ads_->revenue : 0.0)}});
}

void RevenueReporter::ReportRevenue(std::string infoJson, double)
{
    // The numeric amount is not sent separately; the client gets only the JSON text.
    if (client_)
        client_->ReportEventJson("reportRevenue", infoJson);
}

void ReportAdsTrackingReporter::ReportAdvertiserTrackingEnabled(bool enabled)
{
    if (client_)
        client_->SetUserProperties({{"advertiserTrackingEnabled", kiln::Value(enabled)}});
}

} // namespace Velmora::Statistics
