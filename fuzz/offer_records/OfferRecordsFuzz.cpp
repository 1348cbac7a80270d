// Reads the input as a play-through's dictionary (an XML property list) holding "OffersTimersKey": every
// start time read is 0, -1 or whole seconds, the record always has one per offer, and what it keeps is
// written and read back unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "game/Offers/Offers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora;
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    const std::shared_ptr<Offers::State> state = Offers::State::Load(dictionary);
    if (state == nullptr || state->timers.size() != static_cast<std::size_t>(Offers::kOfferCount))
        std::abort();
    for (const double time : state->timers)
        if (!(time == Offers::kClosed || time == Offers::kNeverStarted ||
              (time > 0.0 && time == std::floor(time))))
            std::abort();
    kiln::ValueMap written;
    state->Save(written);
    if (Offers::State::Load(written)->timers != state->timers)
        std::abort();
    const Offers::OffersManager manager(state->timers);
    for (int i = 0; i < manager.GetCount(); ++i)
        if (manager.GetTime(manager.At(i)->name) != state->timers[static_cast<std::size_t>(i)])
            std::abort();
    return 0;
}
