#pragma once

// The engine's values as the outside clients take them, and what the platform reporters share: the play
// session's parameters, the device's identifiers, the wall clock and the bundle's price table.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "game/Statistics/ILocationReporter.h"
#include "platform/analytics/Clients.h"

// The value map is instantiated before its element pair: clang, instantiating the pair first to bind a
// map argument, would need the map complete to test the value's conversions.
static_assert(sizeof(kiln::ValueMap) > 0);

namespace Velmora::Statistics::iOS
{

// A 32-bit signed integer, float, double, bool or string; nothing for every other kind (unsigned and
// 64-bit integers, containers, the empty value).
std::optional<platform::analytics::Object> MakeObject(const kiln::Value& value);
// Every entry whose value converts; nothing for an empty map, an empty dictionary when none converts.
std::optional<platform::analytics::Dictionary> MakeDictionary(const kiln::ValueMap& map);
// The top-level members of a JSON object text that convert (numbers, booleans, strings); nothing when
// the text is not a JSON object.
std::optional<platform::analytics::Dictionary> MakeDictionaryFromJson(const std::string& json);

// A client's user identifier, set once before the client's first call: the identifier's source (the
// vendor identifier's file) is read only once analytics are sent. An empty identifier is given as none.
class UserIdOnce
{
public:
    using Source = std::function<std::string()>;
    explicit UserIdOnce(Source source) : source_(std::move(source)) {}

    template <class Set> void Apply(const Set& set)
    {
        if (applied_)
            return;
        applied_ = true;
        const std::string identifier = source_ ? source_() : std::string();
        set(identifier.empty() ? std::nullopt : std::optional<std::string>(identifier));
    }

private:
    Source source_;
    bool applied_ = false;
};

// "session", "total", then the seconds of each mini-game screen that was visited ("casino",
// "stockMarket", "slots", "findGirl", "spinWheel", "rurirode").
platform::analytics::Dictionary MakeSessionTimeParameters(int sessionNumber, const LocationTimes& times,
                                                          double sessionSeconds);

// The product-analytics client's device identifier at this moment; empty when it has none.
std::string GetDeviceId();
// The platform's advertising identifier.
std::string GetAdvertisingIdentifier();
// Seconds since 1970, with fractions.
double GetCurrentTime();

using PriceTable = std::vector<std::pair<std::string, double>>;
// The numbers of the configuration's "InAppPurchasesPricesInUSD" dictionary; other entries are skipped,
// and no dictionary gives none.
PriceTable PricesInUSD(const kiln::ValueMap& configuration);
// The same, of the bundle configuration.
PriceTable LoadInAppPurchasesPricesInUSD();

} // namespace Velmora::Statistics::iOS
