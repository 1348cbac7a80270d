#pragma once

#include <string>

#include "game/Statistics/ClientValues.h"
#include "game/Statistics/IAdsReporter.h"
#include "game/Statistics/IAdsTrackingReporter.h"
#include "game/Statistics/ILocationReporter.h"
#include "game/Statistics/IRevenueReporter.h"
#include "game/Statistics/IStatisticsReporter.h"

namespace Velmora::Statistics::iOS
{

// The social platform's app-events client: play sessions, watched and tapped ads under the client's own
// names, ad revenue as purchases in US dollars, events, and the advertiser-tracking setting, under the
// identifier for the vendor. Main thread only.
class FBReporter final : public ILocationTimeReporter,
                         public IAdsTrackingReporter,
                         public IAdsReporter,
                         public IRevenueReporter,
                         public IStatisticsReporter
{
public:
    using VendorIdentifier = UserIdOnce::Source;
    // The source of the identifier for the vendor; none: no identifier.
    explicit FBReporter(VendorIdentifier vendorIdentifier);

    void ReportLocationTimes(int sessionNumber, const LocationTimes& times, double sessionSeconds) override;
    // On system 14.0 or later.
    void ReportAdvertiserTrackingEnabled(bool enabled) override;
    void ReportRewardedVideoWatched(std::string placement, float loadSeconds) override;
    // The client's impression event, then "InterstitialWatched".
    void ReportInterstitialWatched(float loadSeconds) override;
    // Nothing for a kind outside the two.
    void ReportAdClicked(int adKind) override;
    void ReportRewardedVideoRequested(std::string placement) override;
    void ReportAdsDisabled() override {}
    void ReportRewardedVideoLoadTime(float) override {}
    void ReportInterstitialLoadTime(float) override {}
    void ReportAdRequest(std::string) override {}
    void ReportAdLoad(std::string) override {}
    // A purchase of the revenue in "USD"; the information is not read.
    void ReportRevenue(std::string infoJson, double revenue) override;
    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override;
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override;
    void SetUserProperties(const kiln::ValueMap&) override {}

private:
    void Log(const std::string& name, const std::optional<platform::analytics::Dictionary>& params);
    kiln::ValueMap AdType(const char* type) const;

    UserIdOnce userId_;
};

} // namespace Velmora::Statistics::iOS
