// Reads the input as the JSON text the ad and revenue records reach the clients as: only an object gives
// parameters, each a number, boolean or text of one of its members, and the measurement client's
// reporter sends it as one event or nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "game/Statistics/ClientValues.h"
#include "game/Statistics/FirebaseReporter.h"
#include "platform/analytics/CallRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora::Statistics;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<platform::analytics::Dictionary> dictionary = iOS::MakeDictionaryFromJson(text);

    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    const bool object = !document.HasParseError() && document.IsObject();
    if (dictionary.has_value() != object)
        std::abort();
    if (object)
        for (const auto& [key, value] : *dictionary)
            if (!document.HasMember(
                    rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()))))
                std::abort();

    platform::analytics::clearRecordedCalls();
    iOS::FirebaseReporter reporter({});
    reporter.ReportEventJson("Ad_revenue", text);
    const std::size_t calls = platform::analytics::recordedCalls().size();
    // With parameters: the identification, then the event.
    if (calls != (object ? 2u : 0u))
        std::abort();
    platform::analytics::clearRecordedCalls();
    return 0;
}
