/*
 * Converts game-side values to the product-analytics client's types and hands them to its shared
 * instance, keeping no state between calls. Engine maps and JSON texts take separate conversions
 * to the same dictionary type. A JSON text that cannot be converted ends the call, while a map's
 * event or properties are always passed on.
 */
#include "game/Statistics/AmplitudeReporter.h"

#include <cmath>

#include "game/Statistics/ClientValues.h"
#include "platform/analytics/Device.h"

namespace Velmora::Statistics::iOS
{

namespace
{
platform::analytics::ProductAnalytics& Client()
{
    return platform::analytics::ProductAnalytics::sharedInstance();
}
} // namespace

void AmplitudeReporter::ReportPurchase(const PurchaseInfo& purchase)
{
    // A price that is NaN or infinite is logged as 0.0, so the product's purchase is still
    // recorded.
    Client().logRevenue(purchase.productId, std::isfinite(purchase.price) ? purchase.price : 0.0);
}

void AmplitudeReporter::ReportRestore()
{
    Client().logEvent("OnRestore", std::nullopt);
}

void AmplitudeReporter::ReportAdvertiserTrackingEnabled(bool enabled)
{
    if (!platform::analytics::systemVersionAtLeast(14, 0))
        return;
    // The client gets a callback, not a value, so the identifier is fetched whenever the client
    // calls it. A refusal with no provider installed changes nothing.
    if (enabled)
        Client().setAdvertisingIdProvider([] { return GetAdvertisingIdentifier(); });
    else if (Client().hasAdvertisingIdProvider())
        Client().setAdvertisingIdProvider(nullptr);
}

void AmplitudeReporter::SetUserPropertiesJson(std::string propertiesJson)
{
    if (std::optional<platform::analytics::Dictionary> properties = MakeDictionaryFromJson(propertiesJson))
        Client().setUserProperties(properties);
}

void AmplitudeReporter::ReportEvent(const std::string& name, const kiln::ValueMap& params)
{
    // The conversion's result is passed on even when it holds no dictionary, so the event itself
    // is not lost.
    Client().logEvent(name, MakeDictionary(params));
}

void AmplitudeReporter::ReportEventJson(const std::string& name, const std::string& paramsJson)
{
    if (std::optional<platform::analytics::Dictionary> params = MakeDictionaryFromJson(paramsJson))
        Client().logEvent(name, params);
}

void AmplitudeReporter::SetUserProperties(const kiln::ValueMap& properties)
{
    Client().setUserProperties(MakeDictionary(properties));
}

} // namespace Velmora::Statistics::iOS
