// Reads the input as a game's dictionary (an XML property list) for the store's timed products
// ("StoreTimerItemsKey", "StoreTimerDurationsKey"): a timer exists only for an id in both maps, the
// remaining time never overflows, and the saved record reads back with the same timers.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/platform/FileUtils.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/Storage.h"
#include "game/StoreScene/TemporalyItemsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora;
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    auto calendar = std::make_shared<RemoteCalendar>();
    calendar->OnTimeReceived(1.0e9);
    const std::shared_ptr<StoreScene::SaveState> state = StoreScene::SaveState::Load(dictionary);
    StoreScene::TemporalyItemsManager timers(calendar, state);
    for (const auto& [id, start] : state->startTimes)
    {
        const bool both = state->durations.contains(id);
        if (timers.Contains(id) != both)
            std::abort();
        if (both && (timers.GetRemaining(id) < 0) != timers.IsExpired(id))
            std::abort();
    }
    const kiln::ValueMap written = Storage::MakeDocument(*state);
    const std::shared_ptr<StoreScene::SaveState> read = StoreScene::SaveState::Load(written);
    StoreScene::TemporalyItemsManager again(calendar, read);
    for (const auto& [id, start] : state->startTimes)
        if (timers.Contains(id) && again.GetRemaining(id) != timers.GetRemaining(id))
            std::abort();
    return 0;
}
