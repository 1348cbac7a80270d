// Reads arbitrary bytes as a save document, builds the application state from what could be read, applies
// its vibration switch and writes it back into a new document. A document read as whole is also read twice
// over, which is damage.
#include "engine/platform/FileUtils.h"
#include "framework/System/Calendar.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/Storage/Storage.h"
#include "game/Vibration/Vibration.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ValueMap document;
    const kiln::PlistReadStatus status = kiln::FileUtils::getInstance()->readValueMapFromDataChecked(
        reinterpret_cast<const char*>(data), size, document);
    // A document holding a NUL byte is never read as whole.
    if (status == kiln::PlistReadStatus::Ok && std::memchr(data, 0, size) != nullptr)
        std::abort();
    // Nor is a whole document written twice into one file: the second copy follows the root's end.
    if (status == kiln::PlistReadStatus::Ok)
    {
        std::string twice(reinterpret_cast<const char*>(data), size);
        twice.append(reinterpret_cast<const char*>(data), size);
        kiln::ValueMap merged;
        if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(twice.data(), twice.size(), merged) ==
            kiln::PlistReadStatus::Ok)
            std::abort();
    }
    static const auto calendar = std::make_shared<QethGames::System::DefaultCalendar>();
    const auto state = Velmora::FullVersion::ApplicationState::Load(document, calendar);
    const kiln::Value& switchValue = Velmora::Storage::Get(*state->defaults, "VibroOff");
    const bool off = Velmora::Storage::ReadFlag(switchValue).value_or(false);
    auto vibration = std::make_shared<Velmora::Vibration::Vibration>(true);
    Velmora::FullVersion::ApplicationVibrationContext vibrationContext(vibration, state);
    if (vibration->IsEnabled() == off)
        std::abort();
    kiln::ValueMap saved;
    Velmora::Storage::WriteState(*state, saved);
    // The switch is written back as the flag it was read as.
    const kiln::Value& written =
        Velmora::Storage::Get(Velmora::Storage::Get(saved, "Defaults").asValueMap(), "VibroOff");
    if (written.getType() != kiln::Value::Bool || written.asBool() != off)
        std::abort();
    // Every entry of "Games" is written back, read or not.
    const kiln::Value& games = Velmora::Storage::Get(document, "Games");
    if (games.getType() == kiln::Value::Vector &&
        Velmora::Storage::Get(saved, "Games").asValueVector().size() != games.asValueVector().size())
        std::abort();
    return 0;
}
