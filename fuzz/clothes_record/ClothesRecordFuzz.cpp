// Reads the input as a game's dictionary (an XML property list) for "UnlockedClothesItems": every text of
// the list is kept in order, nothing else, and the saved record reads back unchanged.
#include <cstdint>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "game/ClothesScene/State.h"
#include "game/Storage/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora;
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    const std::shared_ptr<ClothesScene::State> state = ClothesScene::State::Load(dictionary);
    if (state == nullptr)
        std::abort();
    const auto found = dictionary.find(ClothesScene::kUnlockedItemsKey);
    std::size_t texts = 0;
    if (found != dictionary.end() && found->second.getType() == kiln::Value::Vector)
        for (const kiln::Value& item : found->second.asValueVector())
            texts += item.getType() == kiln::Value::String ? 1 : 0;
    if (state->unlockedItems.size() != texts)
        std::abort();
    const kiln::ValueMap written = Storage::MakeDocument(*state);
    if (ClothesScene::State::Load(written)->unlockedItems != state->unlockedItems)
        std::abort();
    return 0;
}
