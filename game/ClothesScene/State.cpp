/*
 * Reads and writes the unlocked clothes as a list of strings under one key of the game's
 * dictionary. Load returns a state whatever it finds there, while Save replaces the whole list, so
 * entries that Load skipped are gone after the next save.
 */
#include "game/ClothesScene/State.h"

#include "engine/base/Log.h"

namespace Velmora::ClothesScene
{
namespace
{
constexpr kiln::Logger logger{"CLOTHES"};
} // namespace

std::shared_ptr<State> State::Load(const kiln::ValueMap& dictionary)
{
    auto state = std::make_shared<State>();
    const auto found = dictionary.find(kUnlockedItemsKey);
    // An absent or None value is an ordinary empty start, so unlike a wrong type it logs nothing.
    if (found == dictionary.end() || found->second.getType() == kiln::Value::None)
        return state;
    if (found->second.getType() != kiln::Value::Vector)
    {
        logger.warning("\"{}\" is no list: no clothes item is unlocked", kUnlockedItemsKey);
        return state;
    }
    for (const kiln::Value& item : found->second.asValueVector())
    {
        if (item.getType() == kiln::Value::String)
            state->unlockedItems.push_back(item.asString());
        else
            logger.warningOnce("an entry of \"{}\" that is no text is skipped", kUnlockedItemsKey);
    }
    return state;
}

void State::Save(kiln::ValueMap& document)
{
    kiln::ValueVector items;
    items.reserve(unlockedItems.size());
    for (const std::string& item : unlockedItems)
        items.emplace_back(item);
    document[kUnlockedItemsKey] = kiln::Value(std::move(items));
}

} // namespace Velmora::ClothesScene
