#pragma once

// One message of the message screen and the kind codes its producers and the screen share.

#include <cstdint>
#include <optional>
#include <string>

#include "game/Quantities/ItemCategory.h"
#include "game/Quantities/Parameter.h"
#include "game/Scene/Location.h"

namespace Velmora::MessageScene
{

struct Message
{
    Message() = default;
    Message(std::string title, std::string text, std::string item, std::int32_t kind);
    // The item is the kind's own: 9 "StoreIncome1", 1 "StoreCoins1", 10 "HealthAds", 11 "HappinessAds",
    // empty for the rest.
    Message(std::string title, std::string text, std::int32_t kind);

    std::string title;
    std::string text;
    std::string item;
    std::int32_t kind = 0;
};

// The kind of a low-welfare message: 10 for health, 11 for happiness, 0 for any other parameter.
std::int32_t GetWelfareKind(Parameter::Type parameter);
// 4 for health, 5 for happiness, 0 for any other parameter.
std::int32_t GetDeathKind(Parameter::Type parameter);
// The item category of a kind of 2 or more; nothing for 0, 1 and negative kinds.
std::optional<int> GetKindCategory(std::int32_t kind);
// The screen a wish of the category leads to; the start screen's location for a category without one.
Scene::Location GetCategoryLocation(ItemCategory category);

} // namespace Velmora::MessageScene
