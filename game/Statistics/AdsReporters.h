#pragma once

// The advertising events on one client each, and the decorator that counts watched ads into the saved
// record before the clients see them. Main thread only.

#include <memory>

#include "game/Statistics/IAdsReporter.h"
#include "game/Statistics/IAdsTrackingReporter.h"
#include "game/Statistics/IRevenueReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics
{

struct AdsStatistics;

class AdsReporter : public IAdsReporter
{
public:
    explicit AdsReporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client)) {}

    // "ads" false.
    void ReportAdsDisabled() override;
    void ReportRewardedVideoRequested(std::string) override {}
    void ReportRewardedVideoWatched(std::string placement, float loadSeconds) override;
    void ReportInterstitialWatched(float loadSeconds) override;
    // "AdClicked" with the kind's name; nothing for a kind outside the two.
    void ReportAdClicked(int adKind) override;
    void ReportRewardedVideoLoadTime(float) override {}
    void ReportInterstitialLoadTime(float) override {}
    void ReportAdRequest(std::string) override {}
    void ReportAdLoad(std::string) override {}

    // "Interstitial", "RewardedVideo"; null outside the two.
    static const char* AdKindName(int adKind);

protected:
    const std::shared_ptr<IStatisticsReporter>& GetClient() const { return client_; }

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

class AmplitudeAdsReporter final : public AdsReporter
{
public:
    using AdsReporter::AdsReporter;
    void ReportAdClicked(int) override {}
};

class FirebaseAdsReporter final : public AdsReporter
{
public:
    using AdsReporter::AdsReporter;
    void ReportAdRequest(std::string adType) override;
    void ReportAdLoad(std::string resultJson) override;
};

class AdsReporterStatisticsDecorator final : public IAdsReporter
{
public:
    AdsReporterStatisticsDecorator(std::shared_ptr<AdsStatistics> ads, std::shared_ptr<IAdsReporter> inner);

    void ReportAdsDisabled() override;
    void ReportRewardedVideoRequested(std::string placement) override;
    void ReportRewardedVideoWatched(std::string placement, float loadSeconds) override;
    void ReportInterstitialWatched(float loadSeconds) override;
    void ReportAdClicked(int adKind) override;
    void ReportRewardedVideoLoadTime(float seconds) override;
    void ReportInterstitialLoadTime(float seconds) override;
    void ReportAdRequest(std::string adType) override;
    void ReportAdLoad(std::string resultJson) override;

private:
    std::shared_ptr<AdsStatistics> ads_;
    std::shared_ptr<IAdsReporter> inner_;
};

// ---- Revenue and the tracking answer -------------------------------------------------------------------

// Adds a positive, finite revenue to the installation's ad revenue, then passes the impression on.
class RewenueReporterStatisticsDecorator final : public IRevenueReporter
{
public:
    RewenueReporterStatisticsDecorator(std::shared_ptr<AdsStatistics> ads,
                                       std::shared_ptr<IRevenueReporter> inner);
    void ReportRevenue(std::string infoJson, double revenue) override;

private:
    std::shared_ptr<AdsStatistics> ads_;
    std::shared_ptr<IRevenueReporter> inner_;
};

// "adrevenue_ltv": the ad revenue so far.
class AmplitudeRewenueReporter final : public IRevenueReporter
{
public:
    AmplitudeRewenueReporter(std::shared_ptr<AdsStatistics> ads, std::shared_ptr<IStatisticsReporter> client);
    void ReportRevenue(std::string infoJson, double revenue) override;

private:
    std::shared_ptr<AdsStatistics> ads_;
    std::shared_ptr<IStatisticsReporter> client_;
};

// "reportRevenue" with the information text as its parameters.
class RevenueReporter final : public IRevenueReporter
{
public:
    explicit RevenueReporter(std::shared_ptr<IStatisticsReporter> client) : client_(std::move(client)) {}
    void ReportRevenue(std::string infoJson, double revenue) override;

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

// "advertiserTrackingEnabled" as a user property.
class ReportAdsTrackingReporter final : public IAdsTrackingReporter
{
public:
    explicit ReportAdsTrackingReporter(std::shared_ptr<IStatisticsReporter> client)
        : client_(std::move(client))
    {
    }
    void ReportAdvertiserTrackingEnabled(bool enabled) override;

private:
    std::shared_ptr<IStatisticsReporter> client_;
};

} // namespace Velmora::Statistics
