// Reads the input as one saved game's dictionary (an XML property list) and loads the game's record from
// it. A record that loads is written again and read back: the second reading must succeed and give the
// same dictionary, and every key the first dictionary held that no record reads must still be there.
#include "engine/platform/FileUtils.h"
#include "game/FullVersion/GameState.h"
#include "game/Storage/Storage.h"
#include "tests/engine/base/SameValue.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    const auto game = Velmora::FullVersion::GameState::Load(dictionary);
    if (game == nullptr)
        return 0;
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
