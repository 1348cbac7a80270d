#include "platform/analytics/Clients.h"

#include "platform/analytics/CallRecord.h"

#include <array>
#include <charconv>
#include <type_traits>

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
    recordCall({"product-analytics", "initialize", {{"apiKey", presence(apiKey.has_value())}}});
}

namespace
{
template <class Number> std::string decimal(Number number)
{
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() ? std::string(text.data(), end) : std::string();
}
} // namespace

std::string describe(const Object& object)
{
    return std::visit(
        [](const auto& value) -> std::string
        {
            using T = std::decay_t<decltype(value)>;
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
    RecordedCall call{"measurement", "logEvent", {{"event", name}}};
    if (parameters)
        for (const auto& [key, value] : *parameters)
            call.arguments.emplace_back(key, describe(value));
    recordCall(std::move(call));
}

void Measurement::setUserProperty(const std::string& value, const std::string& name)
{
    recordCall({"measurement", "setUserProperty", {{"name", name}, {"value", value}}});
}

void SocialAppEvents::applicationDidFinishLaunching(const LaunchOptions& options)
{
    recordCall({"social-app-events", "didFinishLaunching", {{"options", std::to_string(options.size())}}});
}

void SocialAppEvents::activateApp()
{
    recordCall({"social-app-events", "activateApp", {}});
}

bool SocialAppEvents::openURL(const std::string& url, const LaunchOptions& options)
{
    recordCall(
        {"social-app-events",
         "openURL",
         {{"url", url.substr(0, url.find_first_of("?#"))}, {"options", std::to_string(options.size())}}});
    return false;
}

} // namespace platform::analytics
