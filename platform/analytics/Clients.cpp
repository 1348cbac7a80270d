#include "platform/analytics/Clients.h"

#include "platform/analytics/CallRecord.h"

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

void Measurement::configure()
{
    recordCall({"measurement", "configure", {}});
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
