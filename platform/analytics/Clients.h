#pragma once

// The analytics clients the application starts at launch, as stand-ins that record what they are asked
// (CallRecord.h): the product-analytics client, the measurement client and the social platform's
// app-events client. The analytics reporters add their events to these. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <variant>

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

// The values a client dictionary holds, and the dictionary.
using Object = std::variant<int, float, double, bool, std::string>;
using Dictionary = std::map<std::string, Object>;

// An object as the record writes it: numbers in their shortest decimal form, true and false, a string as
// it is.
std::string describe(const Object& object);

class Measurement
{
public:
    // The client's default configuration.
    static void configure();
    // Recorded as present or absent.
    static void setUserID(const std::optional<std::string>& userID);
    // Recorded as "event" with the name, then each parameter under its key; none for an absent dictionary.
    static void logEvent(const std::string& name, const std::optional<Dictionary>& parameters);
    static void setUserProperty(const std::string& value, const std::string& name);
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
