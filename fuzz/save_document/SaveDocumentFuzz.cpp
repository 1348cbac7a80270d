// Reads arbitrary bytes as a save document, builds the application state from what could be read and
// writes it back into a new document. A document read as whole is also read twice over, which is damage.
#include "engine/platform/FileUtils.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/Storage/Storage.h"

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
    const auto state = Velmora::FullVersion::ApplicationState::Load(document);
    kiln::ValueMap saved;
    Velmora::Storage::WriteState(*state, saved);
    // Every entry of "Games" is written back, read or not.
    const kiln::Value& games = Velmora::Storage::Get(document, "Games");
    if (games.getType() == kiln::Value::Vector &&
        Velmora::Storage::Get(saved, "Games").asValueVector().size() != games.asValueVector().size())
        std::abort();
    return 0;
}
