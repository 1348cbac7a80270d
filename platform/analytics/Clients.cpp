/*
 * Turns each call on the analytics, measurement and social clients into a recordCall() entry and
 * sends nothing itself. Event properties are flattened to text by describe() and added after the
 * call's own arguments. API keys and user IDs are reduced to "present" or "absent" before they
 * reach the record.
 */
#include "platform/analytics/Clients.h"

#include "platform/analytics/CallRecord.h"
#include "platform/analytics/Device.h"

#include <array>
#include <charconv>
#include <type_traits>
#include <utility>

namespace platform::analytics
{

ProductAnalytics& ProductAnalytics::sharedInstance()
{
    static ProductAnalytics instance;
    return instance;
}

void ProductAnalytics::initializeWithApiKey(const std::optional<std::string>& apiKey)
{
    _initialized = true;
    // Tests whether a key was given, not what it contains: an optional holding an empty string
    // still counts as "present".
    recordCall({"product-analytics", "initialize", {{"apiKey", presence(apiKey.has_value())}}});
}

namespace
{
// std::to_chars ignores the locale, so the decimal separator is always a point, and it gives the
// shortest text that reads back as the same number: 0.01 becomes "0.01". A failed conversion gives
// an empty string.
template <class Number> std::string decimal(Number number)
{
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() ? std::string(text.data(), end) : std::string();
}

// Takes the call by value and appends to it. Absent entries add nothing, and a property named like
// a fixed argument, such as "event", becomes a second pair and does not replace the first.
RecordedCall withEntries(RecordedCall call, const std::optional<Dictionary>& entries)
{
    if (entries)
        for (const auto& [key, value] : *entries)
            call.arguments.emplace_back(key, describe(value));
    return call;
}
} // namespace

void ProductAnalytics::logEvent(const std::string& name, const std::optional<Dictionary>& properties)
{
    recordCall(withEntries({"product-analytics", "logEvent", {{"event", name}}}, properties));
}

void ProductAnalytics::setUserProperties(const std::optional<Dictionary>& properties)
{
    recordCall(withEntries({"product-analytics", "setUserProperties", {}}, properties));
}

void ProductAnalytics::logRevenue(const std::string& productId, double price)
{
    recordCall({"product-analytics", "logRevenue", {{"productId", productId}, {"price", decimal(price)}}});
}

void ProductAnalytics::setAdvertisingIdProvider(AdvertisingIdProvider provider)
{
    _advertisingIdProvider = std::move(provider);
    // Checks the member because the parameter has already been moved from. Passing an empty
    // provider is recorded as "removed".
    recordCall({"product-analytics",
                "setAdvertisingIdProvider",
                {{"provider", _advertisingIdProvider ? "installed" : "removed"}}});
}

// Answers from the device's vendor identifier; unlike the other calls here, it leaves no entry in
// the record.
std::string ProductAnalytics::deviceId() const
{
    return identifierForVendor();
}

std::string describe(const Object& object)
{
    return std::visit(
        [](const auto& value) -> std::string
        {
            using T = std::decay_t<decltype(value)>;
            // The branches are resolved per type at compile time. bool needs its own, since
            // std::to_chars does not accept it; strings pass through unquoted, so the text "true"
            // and the value true look the same in the record.
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_same_v<T, bool>)
                return value ? "true" : "false";
            else
                return decimal(value);
        },
        object);
}

void Measurement::configure()
{
    recordCall({"measurement", "configure", {}});
}

void Measurement::setUserID(const std::optional<std::string>& userID)
{
    recordCall({"measurement", "setUserID", {{"userID", presence(userID.has_value())}}});
}

void Measurement::logEvent(const std::string& name, const std::optional<Dictionary>& parameters)
{
    recordCall(withEntries({"measurement", "logEvent", {{"event", name}}}, parameters));
}

// The value comes before the name in the parameters, while the record lists the name first. Both
// are strings, so swapped arguments would still compile.
void Measurement::setUserProperty(const std::string& value, const std::string& name)
{
    recordCall({"measurement", "setUserProperty", {{"name", name}, {"value", value}}});
}

void SocialAppEvents::setUserID(const std::optional<std::string>& userID)
{
    recordCall({"social-app-events", "setUserID", {{"userID", presence(userID.has_value())}}});
}

void SocialAppEvents::logEvent(const std::string& name, const std::optional<Dictionary>& parameters)
{
    recordCall(withEntries({"social-app-events", "logEvent", {{"event", name}}}, parameters));
}

void SocialAppEvents::logPurchase(double amount, const std::string& currency)
{
    recordCall({"social-app-events", "logPurchase", {{"amount", decimal(amount)}, {"currency", currency}}});
}

void SocialAppEvents::setAdvertiserTrackingEnabled(bool enabled)
{
    recordCall(
        {"social-app-events", "setAdvertiserTrackingEnabled", {{"enabled", enabled ? "true" : "false"}}});
}

void SocialAppEvents::applicationDidFinishLaunching(const LaunchOptions& options)
{
    // Only the number of launch options is recorded, not their keys or values.
    recordCall({"social-app-events", "didFinishLaunching", {{"options", std::to_string(options.size())}}});
}

void SocialAppEvents::activateApp()
{
    recordCall({"social-app-events", "activateApp", {}});
}

bool SocialAppEvents::openURL(const std::string& url, const LaunchOptions& options)
{
    // Cuts the URL at the first "?" or "#", keeping the query and fragment out of the record:
    // "page?x=1#top" becomes "page". With neither character, find_first_of() returns npos and
    // substr() keeps the whole text.
    recordCall(
        {"social-app-events",
         "openURL",
         {{"url", url.substr(0, url.find_first_of("?#"))}, {"options", std::to_string(options.size())}}});
    // The URL is reported as not handled, whatever it is.
    return false;
}

} // namespace platform::analytics
