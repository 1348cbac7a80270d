/*
 * Turns each request to the attribution client into a recorded call, and answers callbacks from
 * values configured beforehand. Callbacks run synchronously, inside the call that was given them
 * and after that call is recorded. The conversion answer is the one piece that spans calls:
 * setConversionDelegate arms it, and a later start delivers it once. The key and the application
 * identifier are not stored; only whether they were given is.
 */
#include "platform/attribution/Attribution.h"

#include "platform/analytics/CallRecord.h"

#include <cstdio>
#include <string>
#include <utility>

namespace platform::attribution
{

using analytics::presence;
using analytics::recordCall;

Attribution& Attribution::sharedInstance()
{
    static Attribution instance;
    return instance;
}

void Attribution::setDeveloperKey(const std::optional<std::string>& key)
{
    _hasDeveloperKey = key.has_value();
    recordCall({"attribution", "setDeveloperKey", {{"developerKey", presence(_hasDeveloperKey)}}});
}

void Attribution::setAppleAppID(const std::optional<std::string>& appID)
{
    _hasAppleAppID = appID.has_value();
    recordCall({"attribution", "setAppleAppID", {{"appID", presence(_hasAppleAppID)}}});
}

void Attribution::waitForTrackingAuthorization(double timeoutSeconds)
{
    _trackingTimeout = timeoutSeconds;
    char seconds[32];
    // Six significant digits go into the record (60 gives "60", 0.5 gives "0.5"), while the field
    // keeps the full value.
    std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
    recordCall({"attribution", "waitForTrackingAuthorization", {{"timeoutSeconds", seconds}}});
}

void Attribution::crossPromotion(const std::optional<std::string>& appID,
                                 const std::optional<std::string>& campaign, OpenStore openStore)
{
    ++_crossPromotions;
    recordCall({"attribution",
                "crossPromotion",
                {{"appID", presence(appID.has_value())}, {"campaign", presence(campaign.has_value())}}});
    if (openStore)
        openStore(_crossPromotionLink);
}

void Attribution::logAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                               const std::string& currency,
                               const std::vector<std::pair<std::string, std::string>>& additional)
{
    char amount[32];
    // Seventeen significant digits let the recorded text be parsed back to the same double, at the
    // price of forms such as 0.10000000000000001 for 0.1.
    std::snprintf(amount, sizeof amount, "%.17g", revenue);
    analytics::RecordedCall call{"attribution",
                                 "logAdRevenue",
                                 {{"monetizationNetwork", monetizationNetwork},
                                  {"mediationNetwork", std::to_string(mediationNetwork)},
                                  {"revenue", amount},
                                  {"currency", currency}}};
    // Appended after the four fixed arguments in the caller's order; a key that repeats one of
    // them is added as a further entry, not merged.
    call.arguments.insert(call.arguments.end(), additional.begin(), additional.end());
    recordCall(std::move(call));
}

namespace
{
// Identifiers of the player and of the purchase are never written out.
bool isIdentifier(const std::string& key)
{
    // Exact, case-sensitive names. A new key that carries an identifier must be added here, or
    // logEvent records its value in full.
    return key == "af_customer_user_id" || key == "af_receipt_id" || key == "unique_id";
}

} // namespace

void Attribution::logEvent(const std::string& name, const Values& values)
{
    analytics::RecordedCall call{"attribution", "logEvent", {{"event", name}}};
    // The dictionary is a sorted map, so values are recorded in key order, not in the order they
    // were added. An identifier whose value is an empty string is recorded as absent even though
    // its key is there.
    for (const auto& [key, value] : values)
        call.arguments.emplace_back(key, isIdentifier(key) ? presence(!analytics::describe(value).empty())
                                                           : analytics::describe(value));
    recordCall(std::move(call));
}

void Attribution::startAdRevenueModule()
{
    recordCall({"attribution", "startAdRevenueModule", {}});
}

void Attribution::start(const std::function<void(const std::optional<std::string>& error)>& completion)
{
    ++_starts;
    recordCall({"attribution", "start", {}});
    // The completion runs before the delegate is looked at, so a delegate that it sets is answered
    // within this same start.
    if (completion)
        completion(_startError);
    if (_conversionAnswered)
        return;
    // The strong reference keeps the delegate alive until its callback returns, even if its owner
    // lets go of it meanwhile.
    const std::shared_ptr<ConversionDelegate> delegate = _conversionDelegate.lock();
    if (delegate == nullptr)
        return;
    // Marked before the callback, so a delegate that calls start again is not answered twice, and
    // one that sets a new delegate leaves that one armed for the next start.
    _conversionAnswered = true;
    if (_conversionAnswer)
        delegate->onConversionDataSuccess(*_conversionAnswer);
    else
        delegate->onConversionDataFail("no conversion data");
}

void Attribution::setConversionDelegate(std::weak_ptr<ConversionDelegate> delegate)
{
    _conversionDelegate = std::move(delegate);
    // Setting a delegate arms the answer again, even for one that was answered before.
    _conversionAnswered = false;
    recordCall({"attribution", "setConversionDelegate", {}});
}

} // namespace platform::attribution
