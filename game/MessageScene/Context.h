#pragma once

// What the message screen reads of the game.

#include <memory>
#include <optional>
#include <string_view>

#include "framework/Utils/Value.h"
#include "game/Game/Portrait.h"
#include "game/Quantities/ItemCategory.h"

namespace Velmora
{
class SharedResources;
}

namespace Velmora::MessageScene
{

class Context
{
public:
    virtual ~Context() = default;
    virtual QethGames::Utils::Value<Portrait> GetPortrait() = 0;
    // The item's category when the catalogue knows it; "Job1" to "Job9" are jobs.
    virtual std::optional<ItemCategory> GetCategory(std::string_view item) = 0;
    virtual std::shared_ptr<SharedResources> GetSharedResources() = 0;
    virtual void AddLifeMonths(int months) = 0;
};

} // namespace Velmora::MessageScene
