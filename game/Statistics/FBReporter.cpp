/*
 * Translates the game's reports into calls of the social platform's app-events client. Events
 * converge on Log, which applies the user identifier before logging; revenue takes its own path to
 * logPurchase and applies it there.
 */
#include "game/Statistics/FBReporter.h"

#include <cmath>
#include <utility>

#include "platform/analytics/Device.h"

namespace Velmora::Statistics::iOS
{

namespace
{
using Client = platform::analytics::SocialAppEvents;

void SetUserId(const std::optional<std::string>& identifier)
{
    Client::setUserID(identifier);
}
} // namespace

FBReporter::FBReporter(VendorIdentifier vendorIdentifier) : userId_(std::move(vendorIdentifier)) {}

// The identifier has to be applied first, so that even the first event is sent under it; later
// calls find it already applied.
void FBReporter::Log(const std::string& name, const std::optional<platform::analytics::Dictionary>& params)
{
    userId_.Apply(SetUserId);
    Client::logEvent(name, params);
}

kiln::ValueMap FBReporter::AdType(const char* type) const
{
    return {{Client::adTypeParameterName(), kiln::Value(type)}};
}

void FBReporter::ReportLocationTimes(int sessionNumber, const LocationTimes& times, double sessionSeconds)
{
    Log("GameSessionTimeLog", MakeSessionTimeParameters(sessionNumber, times, sessionSeconds));
}

void FBReporter::ReportAdvertiserTrackingEnabled(bool enabled)
{
    if (platform::analytics::systemVersionAtLeast(14, 0))
        Client::setAdvertiserTrackingEnabled(enabled);
}

void FBReporter::ReportRewardedVideoWatched(std::string, float)
{
    ReportEvent(Client::adImpressionEventName(), AdType("rewarded_video"));
}

void FBReporter::ReportInterstitialWatched(float)
{
    const kiln::ValueMap params = AdType("interstitial");
    ReportEvent(Client::adImpressionEventName(), params);
    ReportEvent("InterstitialWatched", params);
}

void FBReporter::ReportAdClicked(int adKind)
{
    // The ad kind is used as the index, so the interstitial constant must be 0 and the
    // rewarded-video one 1.
    static constexpr const char* kNames[] = {"interstitial", "rewarded_video"};
    if (adKind == kAdKindInterstitial || adKind == kAdKindRewardedVideo)
        ReportEvent(Client::adClickEventName(), AdType(kNames[adKind]));
}

void FBReporter::ReportRewardedVideoRequested(std::string placement)
{
    ReportEvent("RewardedVideoRequested", {{"location", kiln::Value(std::move(placement))}});
}

void FBReporter::ReportRevenue(std::string, double revenue)
{
    // NaN and infinities are dropped before the identifier is touched; zero and negative amounts
    // pass.
    if (!std::isfinite(revenue))
        return;
    userId_.Apply(SetUserId);
    Client::logPurchase(revenue, "USD");
}

void FBReporter::ReportEvent(const std::string& name, const kiln::ValueMap& params)
{
    // An empty map turns into nullopt, so the event is still logged, just without parameters.
    Log(name, MakeDictionary(params));
}

void FBReporter::ReportEventJson(const std::string& name, const std::string& paramsJson)
{
    // Text that is not a JSON object suppresses the whole event, while "{}" logs it with an empty
    // dictionary.
    if (std::optional<platform::analytics::Dictionary> params = MakeDictionaryFromJson(paramsJson))
        Log(name, params);
}

} // namespace Velmora::Statistics::iOS
