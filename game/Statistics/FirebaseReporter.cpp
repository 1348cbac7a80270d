/*
 * Sends play times, purchases, events and user properties through the measurement client's static
 * functions. Events meet in Log, which hands SetUserId to userId_ before logging, and
 * SetUserProperties does the same before its first property, so the identifier step comes ahead of
 * the data.
 */
#include "game/Statistics/FirebaseReporter.h"

#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Velmora::Statistics::iOS
{

// The map's entry type is made complete here, before a call converts one: clang otherwise meets it first
// while still completing it.
static_assert(sizeof(kiln::ValueMap::value_type) > 0);

namespace
{
void SetUserId(const std::optional<std::string>& identifier)
{
    platform::analytics::Measurement::setUserID(identifier);
}
} // namespace

FirebaseReporter::FirebaseReporter(VendorIdentifier vendorIdentifier) : userId_(std::move(vendorIdentifier))
{
}

void FirebaseReporter::Log(const std::string& name,
                           const std::optional<platform::analytics::Dictionary>& params)
{
    userId_.Apply(SetUserId);
    platform::analytics::Measurement::logEvent(name, params);
}

void FirebaseReporter::ReportLocationTimes(int sessionNumber, const LocationTimes& times,
                                           double sessionSeconds)
{
    Log("GameSessionTimeLog", MakeSessionTimeParameters(sessionNumber, times, sessionSeconds));
}

void FirebaseReporter::ReportPurchase(const PurchaseInfo& purchase)
{
    // A price that is NaN or infinite goes out as 0.0, so "value" is a finite number in each
    // purchase event; 4.99 passes unchanged.
    Log("InAppPurchase",
        platform::analytics::Dictionary{{"productName", purchase.productId},
                                        {"currency", purchase.currency},
                                        {"value", std::isfinite(purchase.price) ? purchase.price : 0.0}});
}

void FirebaseReporter::ReportEvent(const std::string& name, const kiln::ValueMap& params)
{
    // An empty result from MakeDictionary is passed on as it is, so the event is still logged,
    // without parameters. ReportEventJson differs: it then logs nothing.
    Log(name, MakeDictionary(params));
}

void FirebaseReporter::ReportEventJson(const std::string& name, const std::string& paramsJson)
{
    if (std::optional<platform::analytics::Dictionary> params = MakeDictionaryFromJson(paramsJson))
        Log(name, params);
}

void FirebaseReporter::SetUserProperties(const kiln::ValueMap& properties)
{
    // Tested before Apply, so a map that gives no dictionary sets neither the identifier nor a
    // property.
    const std::optional<platform::analytics::Dictionary> dictionary = MakeDictionary(properties);
    if (!dictionary)
        return;
    userId_.Apply(SetUserId);
    for (const auto& [key, value] : *dictionary)
    {
        // A boolean is a number to the client: 1 or 0.
        const std::string text = std::holds_alternative<bool>(value) ? (std::get<bool>(value) ? "1" : "0")
                                                                     : platform::analytics::describe(value);
        // The value comes first and the key second; both are text, so swapped arguments could go
        // unnoticed.
        platform::analytics::Measurement::setUserProperty(text, key);
    }
}

} // namespace Velmora::Statistics::iOS
