/*
 * Holds the collectable characters and grants them by id, one level at a time. The constructor
 * brings levels and statuses into range, which the steps in Set rely on, and each grant ends with
 * a call to the handlers.
 */
#include "game/Game/Characters.h"

#include "game/Quantities/Coins.h"

#include <algorithm>
#include <utility>

namespace Velmora::Game
{

namespace
{

// Lets Get return a reference even when no entry matches the index.
const CharacterItem kNoCharacter{};

} // namespace

Characters::Characters(std::vector<CharacterItem> items) : items_(std::move(items))
{
    // Saved levels and statuses outside 0 to 2 are held within it.
    for (CharacterItem& item : items_)
    {
        item.level = std::clamp(item.level, 0, 2);
        item.status = std::clamp(item.status, 0, 2);
    }
}

int Characters::GetCount() const
{
    return SaturateToInt32(static_cast<long long>(items_.size()));
}

const CharacterItem& Characters::Get(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return kNoCharacter;
    return items_[static_cast<std::size_t>(index)];
}

void Characters::Set(const std::string& id)
{
    for (CharacterItem& item : items_)
    {
        if (item.id != id)
            continue;
        const int level = item.level;
        item.level = level < 1 ? level + 1 : 2;
        // Tests the level from before the raise: a grant from 0 lifts status 0 to 1 but keeps a
        // higher one, while a grant from 1 or 2 sets 2.
        if (level > 0)
            item.status = 2;
        else if (level == 0 && item.status == 0)
            item.status = 1;
        // Handlers get the stored entry itself, and are told even if the level was already 2.
        const CharacterItem* changed = &item;
        handlers_.Notify([changed](ICharacterItemHandler* handler) { handler->OnChanged(*changed); });
        return;
    }
}

std::string_view Characters::GetSelected() const
{
    for (const CharacterItem& item : items_)
    {
        if (item.selected)
            return item.id;
    }
    return {};
}

} // namespace Velmora::Game
