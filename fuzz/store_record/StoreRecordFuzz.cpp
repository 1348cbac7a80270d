// Reads the input as the "Store" record (an XML property list) and as the bundle's information
// dictionary: a damaged record loses only its bad entries, what it keeps is written and read back
// unchanged, and a damaged products dictionary gives a smaller configuration, never a fault.
#include <cstdint>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/State.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora;
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    const std::shared_ptr<Store::State> state = Store::State::Load(dictionary);
    if (state == nullptr)
        std::abort();
    kiln::ValueMap written;
    state->Save(written);
    int skipped = -1;
    const std::shared_ptr<Store::State> again = Store::State::Load(written, &skipped);
    if (skipped != 0 || again->nonConsumableItems != state->nonConsumableItems ||
        again->subscriptions.size() != state->subscriptions.size() ||
        again->transactions.size() != state->transactions.size() ||
        again->granted.Get() != state->granted.Get() || again->performed.Get() != state->performed.Get())
        std::abort();
    const std::shared_ptr<BillingLib::Store::Configuration> configuration =
        Store::ReadConfiguration(dictionary);
    for (const BillingLib::Store::Configuration::Entry& entry : configuration->entries)
        if (entry.name.empty() || entry.identifier.empty() || entry.kind != 0)
            std::abort();
    return 0;
}
