#pragma once

#include <optional>
#include <string>

#include "game/Game/CharacterModel.h"

namespace Velmora
{

// What the character looks like now: drawn by the character component on every screen that shows it.
struct Portrait
{
    struct Clothes
    {
        std::string item;
        int variant = 0;
        bool operator==(const Clothes&) const = default;
    };

    // Absent: the model's default clothes.
    std::optional<Clothes> clothes;
    CharacterModel model = CharacterModel::Jordan;
    // 0 to 100.
    double happiness = 0.0;
    // In years.
    int age = 0;

    bool operator==(const Portrait&) const = default;
};

} // namespace Velmora
