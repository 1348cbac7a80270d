/*
 * Turns engine values and JSON text into the dictionaries the analytics clients accept, and
 * supplies the session parameters, identifiers, clock and dollar prices their reporters need. Both
 * dictionary makers leave out a value they cannot convert instead of failing, and return nullopt
 * when the input as a whole is unusable. Prices are loaded from the bundle's configuration and
 * then filtered, and a failed load ends in an empty table. The functions keep no state of their
 * own between calls.
 */
#include "game/Statistics/ClientValues.h"

#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include <rapidjson/document.h>

#include "engine/platform/FileUtils.h"
#include "platform/analytics/Device.h"
#include "platform/foundation/Bundle.h"

namespace Velmora::Statistics::iOS
{

std::optional<platform::analytics::Object> MakeObject(const kiln::Value& value)
{
    switch (value.getType())
    {
    case kiln::Value::Int32Word:
        return platform::analytics::Object(value.asInt());
    case kiln::Value::Float:
        return platform::analytics::Object(value.asFloat());
    case kiln::Value::Double:
        return platform::analytics::Object(value.asDouble());
    case kiln::Value::Bool:
        return platform::analytics::Object(value.asBool());
    case kiln::Value::String:
        return platform::analytics::Object(value.asString());
    default:
        return std::nullopt;
    }
}

std::optional<platform::analytics::Dictionary> MakeDictionary(const kiln::ValueMap& map)
{
    if (map.empty())
        return std::nullopt;
    platform::analytics::Dictionary dictionary;
    // Containers are dropped whole, not flattened: a map with a = 1 and b = {c = 2} gives a
    // dictionary holding a alone.
    for (const auto& [key, value] : map)
        if (std::optional<platform::analytics::Object> object = MakeObject(value))
            dictionary.emplace(key, std::move(*object));
    return dictionary;
}

std::optional<platform::analytics::Dictionary> MakeDictionaryFromJson(const std::string& json)
{
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    // Valid JSON whose root is an array or a bare value is refused too, because only an object's
    // members have names to serve as keys.
    if (document.HasParseError() || !document.IsObject())
        return std::nullopt;
    platform::analytics::Dictionary dictionary;
    for (const auto& member : document.GetObject())
    {
        // The explicit length keeps a name whole even when it contains an escaped zero character,
        // which would end a C string early.
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        // IsNumber also holds for integers, so IsInt has to be tested first to keep them integers.
        // 5 stays an int, while 5.0 and 3000000000, which does not fit an int, become doubles.
        // Null, arrays and nested objects match no branch and are skipped.
        if (value.IsBool())
            dictionary.emplace(std::move(key), value.GetBool());
        else if (value.IsInt())
            dictionary.emplace(std::move(key), value.GetInt());
        else if (value.IsNumber())
            dictionary.emplace(std::move(key), value.GetDouble());
        else if (value.IsString())
            dictionary.emplace(std::move(key), std::string(value.GetString(), value.GetStringLength()));
    }
    return dictionary;
}

platform::analytics::Dictionary MakeSessionTimeParameters(int sessionNumber, const LocationTimes& times,
                                                          double sessionSeconds)
{
    struct Row
    {
        Scene::Location location;
        const char* key;
    };
    // The enumerator's value is the index into the times, so LocationTimes needs a slot for every
    // location listed here.
    static constexpr std::array<Row, 6> kRows = {{{Scene::Location::CasinoScene, "casino"},
                                                  {Scene::Location::StockMarketScene, "stockMarket"},
                                                  {Scene::Location::SlotsScene, "slots"},
                                                  {Scene::Location::FindGirlScene, "findGirl"},
                                                  {Scene::Location::SpinWheelScene, "spinWheel"},
                                                  {Scene::Location::RurirodeScene, "rurirode"}}};
    // The total is the session length passed in, not the sum of the rows. Session 3 of 100 seconds
    // with 12.5 in the casino and zero elsewhere gives session 3, total 100, casino 12.5.
    platform::analytics::Dictionary parameters{{"session", sessionNumber}, {"total", sessionSeconds}};
    for (const Row& row : kRows)
        if (const double seconds = times[static_cast<std::size_t>(row.location)].seconds; seconds > 0.0)
            parameters.emplace(row.key, seconds);
    return parameters;
}

std::string GetDeviceId()
{
    return platform::analytics::ProductAnalytics::sharedInstance().deviceId();
}

std::string GetAdvertisingIdentifier()
{
    return platform::analytics::advertisingIdentifier();
}

// This is the wall clock, which can be set back, so the difference of two readings may be
// negative.
double GetCurrentTime()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

PriceTable PricesInUSD(const kiln::ValueMap& configuration)
{
    PriceTable prices;
    const auto found = configuration.find("InAppPurchasesPricesInUSD");
    if (found == configuration.end() || found->second.getType() != kiln::Value::Map)
        return prices;
    for (const auto& [product, price] : found->second.asValueMap())
    {
        // The type is masked down to its kind before the comparison, whereas MakeObject matches
        // the type word unmasked.
        const std::uint32_t kind = price.getType() & kiln::Value::KindMask;
        const bool number =
            kind == kiln::Value::Int || kind == kiln::Value::Float || kind == kiln::Value::Double;
        // An infinite or NaN price is skipped like a non-number, so the table holds finite values
        // only.
        if (number && std::isfinite(price.asDouble()))
            prices.emplace_back(product, price.asDouble());
    }
    return prices;
}

PriceTable LoadInAppPurchasesPricesInUSD()
{
    kiln::ValueMap configuration;
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string path = platform::foundation::mainBundleInfoPath();
    if (files == nullptr || path.empty() ||
        files->readValueMapChecked(path, configuration) != kiln::PlistReadStatus::Ok)
        return {};
    // Reached only after a read that reported Ok, so whatever a failed read left in the map never
    // becomes a price.
    return PricesInUSD(configuration);
}

} // namespace Velmora::Statistics::iOS
