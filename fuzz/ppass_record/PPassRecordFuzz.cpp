// Reads the input as the dictionary under "PPassGameKey" (an XML property list): every cooldown end kept
// is finite, only number entries are kept, and the saved record reads back unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "game/PPass/State.h"
#include "game/Storage/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora;
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    const std::shared_ptr<PPass::State> state = PPass::State::Load(dictionary);
    if (state == nullptr || state->GetValues().size() > dictionary.size())
        std::abort();
    for (const auto& [key, time] : state->GetValues())
        if (!std::isfinite(time) || dictionary.count(key) == 0)
            std::abort();
    const kiln::ValueMap written = Storage::MakeDocument(*state);
    for (const auto& [key, value] : written)
        if (value.getType() != kiln::Value::Double)
            std::abort();
    if (PPass::State::Load(written)->GetValues() != state->GetValues())
        std::abort();
    return 0;
}
