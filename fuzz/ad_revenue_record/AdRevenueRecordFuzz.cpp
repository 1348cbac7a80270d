// Reads arbitrary bytes as a paid impression's information text with the attribution reporter's reader.
#include "game/Statistics/AppsFlyerReporter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string info(reinterpret_cast<const char*>(data), size);
    const auto record = Velmora::Statistics::iOS::ReadAdRevenueRecord(info);
    // Only an object's text gives a record, and no member of it is longer than the text.
    if (!record)
        return 0;
    if (info.find('{') == std::string::npos)
        std::abort();
    for (const auto* member :
         {&record->networkName, &record->countryCode, &record->adFormat, &record->adUnitId})
        if (*member && (*member)->size() > size)
            std::abort();
    return 0;
}
