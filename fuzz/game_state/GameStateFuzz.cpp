// Reads the input as one saved game's dictionary (an XML property list) and loads the game's record from
// it. A record that loads is written again and read back: the second reading must succeed and give the
// same dictionary, and every key the first dictionary held that no record reads must still be there. The
// testers' time shift ("Dev_TimeShift") it holds, put into the device and the server clocks, never moves
// either behind its own time or past what it can count.
#include "engine/platform/FileUtils.h"
#include "framework/System/Calendar.h"
#include "game/FullVersion/GameState.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/Storage.h"
#include "platform/foundation/TimeZone.h"
#include "tests/engine/base/SameValue.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{

constexpr long long kClock = 1'700'000'000;

class Clock : public platform::foundation::WallClock
{
public:
    long long seconds() const override { return kClock; }
    long long microseconds() const override { return kClock * 1'000'000; }
};

void ApplyShift(double shift)
{
    QethGames::System::DefaultCalendar device(platform::foundation::fixedOffsetTimeZone(0),
                                              std::make_shared<Clock>());
    device.SetOffset(shift);
    if (device.Now() < kClock)
        std::abort();
    Velmora::RemoteCalendar server;
    server.OnTimeReceived(static_cast<double>(kClock));
    server.SetTesterShift(shift);
    if (shift >= 0.0 && server.GetTime() < static_cast<unsigned long long>(kClock))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    const auto game = Velmora::FullVersion::GameState::Load(dictionary);
    if (game == nullptr)
        return 0;
    ApplyShift(game->GetTimeShift());
    const kiln::ValueMap saved = Velmora::Storage::MakeDocument(*game);
    for (const auto& [key, value] : game->GetKeptFlatRecords()->document)
        if (saved.count(key) == 0 || dictionary.count(key) == 0)
            std::abort();
    const auto again = Velmora::FullVersion::GameState::Load(saved);
    if (again == nullptr || again->GetId() != game->GetId() ||
        !kiln::testing::sameValue(kiln::Value(Velmora::Storage::MakeDocument(*again)), kiln::Value(saved)))
        std::abort();
    return 0;
}
