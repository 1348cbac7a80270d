#pragma once

// The analytics clients the application starts at launch, as stand-ins that record what they are asked
// (CallRecord.h): the product-analytics client, the measurement client and the social platform's
// app-events client. The analytics reporters add their events to these. Main thread only.

#include <map>
#include <optional>
#include <string>

namespace platform::analytics
{

// The launch options the platform hands to the application; none on this platform.
using LaunchOptions = std::map<std::string, std::string>;

class ProductAnalytics
{
public:
    static ProductAnalytics& sharedInstance();
    // Records the key as present or absent.
    void initializeWithApiKey(const std::optional<std::string>& apiKey);
    bool isInitialized() const { return _initialized; }

private:
    bool _initialized = false;
};

class Measurement
{
public:
    // The client's default configuration.
    static void configure();
};

class SocialAppEvents
{
public:
    static void applicationDidFinishLaunching(const LaunchOptions& options);
    // The application became active (its activation event).
    static void activateApp();
    // No social platform opens links here: always false. The address is recorded without its query.
    static bool openURL(const std::string& url, const LaunchOptions& options);
};

} // namespace platform::analytics
