#include "game/Statistics/FirebaseReporter.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "game/Statistics/ClientValues.h"

namespace Velmora::Statistics::iOS
{

// The map's entry type is made complete here, before a call converts one: clang otherwise meets it first
// while still completing it.
static_assert(sizeof(kiln::ValueMap::value_type) > 0);

FirebaseReporter::FirebaseReporter(VendorIdentifier vendorIdentifier)
    : vendorIdentifier_(std::move(vendorIdentifier))
{
}

void FirebaseReporter::Identify()
{
    if (identified_)
        return;
    identified_ = true;
    const std::string identifier = vendorIdentifier_ ? vendorIdentifier_() : std::string();
    platform::analytics::Measurement::setUserID(identifier.empty() ? std::nullopt
                                                                   : std::optional(identifier));
}

void FirebaseReporter::ReportEvent(const std::string& name, const kiln::ValueMap& params)
{
    Identify();
    platform::analytics::Measurement::logEvent(name, MakeDictionary(params));
}

void FirebaseReporter::ReportEventJson(const std::string& name, const std::string& paramsJson)
{
    std::optional<platform::analytics::Dictionary> params = MakeDictionaryFromJson(paramsJson);
    if (!params)
        return;
    Identify();
    platform::analytics::Measurement::logEvent(name, params);
}

void FirebaseReporter::SetUserProperties(const kiln::ValueMap& properties)
{
    const std::optional<platform::analytics::Dictionary> dictionary = MakeDictionary(properties);
    if (!dictionary)
        return;
    Identify();
    for (const auto& [key, value] : *dictionary)
    {
        // A boolean is a number to the client: 1 or 0.
        const std::string text = std::holds_alternative<bool>(value) ? (std::get<bool>(value) ? "1" : "0")
                                                                     : platform::analytics::describe(value);
        platform::analytics::Measurement::setUserProperty(text, key);
    }
}

} // namespace Velmora::Statistics::iOS
