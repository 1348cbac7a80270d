#pragma once

// The analytics clients the application starts at launch, as stand-ins that record what they are asked
// (CallRecord.h): the product-analytics client, the measurement client and the social platform's
// app-events client. The analytics reporters add their events to these. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform::analytics
{

// The launch options the platform hands to the application; none on this platform.
using LaunchOptions = std::map<std::string, std::string>;

// The values a client dictionary holds, and the dictionary.
using Object = std::variant<int, float, double, bool, std::string>;
using Dictionary = std::map<std::string, Object>;

// An object as the record writes it: numbers in their shortest decimal form, true and false, a string as
// it is.
std::string describe(const Object& object);

// The product-analytics client. Its device identifier is the identifier for the vendor; the
// advertising identifier's provider is recorded as installed or removed, never asked here.
class ProductAnalytics
{
public:
    static ProductAnalytics& sharedInstance();
    // Records the key as present or absent.
    void initializeWithApiKey(const std::optional<std::string>& apiKey);
    bool isInitialized() const { return _initialized; }

    // Recorded as "event" with the name, then each property under its key.
    void logEvent(const std::string& name, const std::optional<Dictionary>& properties);
    void setUserProperties(const std::optional<Dictionary>& properties);
    // A revenue record with only the product and the price.
    void logRevenue(const std::string& productId, double price);
    // An empty provider removes the one installed.
    using AdvertisingIdProvider = std::function<std::string()>;
    void setAdvertisingIdProvider(AdvertisingIdProvider provider);
    bool hasAdvertisingIdProvider() const { return static_cast<bool>(_advertisingIdProvider); }
    std::string deviceId() const;

private:
    bool _initialized = false;
    AdvertisingIdProvider _advertisingIdProvider;
};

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
    // Recorded as present or absent.
    static void setUserID(const std::optional<std::string>& userID);
    static void logEvent(const std::string& name, const std::optional<Dictionary>& parameters);
    static void logPurchase(double amount, const std::string& currency);
    static void setAdvertiserTrackingEnabled(bool enabled);
    // The client's predefined names.
    static std::string adImpressionEventName() { return "ad_impression"; }
    static std::string adClickEventName() { return "ad_click"; }
    static std::string adTypeParameterName() { return "ad_type"; }

    static void applicationDidFinishLaunching(const LaunchOptions& options);
    // The application became active (its activation event).
    static void activateApp();
    // No social platform opens links here: always false. The address is recorded without its query.
    static bool openURL(const std::string& url, const LaunchOptions& options);
};

} // namespace platform::analytics
