#pragma once

#include "engine/base/Color.h"
#include "game/Game/CharacterModel.h"
#include "game/Quantities/ItemCategory.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QethGames::Kiln
{
class ISpriteAtlas;
} // namespace QethGames::Kiln

namespace Velmora::ItemsScene
{

// The items screen's list sections: the item categories, with the job category split into its seven
// job groups.
enum class Section : int
{
    Marital = 0,
    Transport = 1,
    Food = 2,
    Accommodation = 3,
    Clothes = 4,
    Education = 5,
    TowerItem = 6,
    Job1 = 7,
    Job2 = 8,
    Job3 = 9,
    Job4 = 10,
    Job5 = 11,
    Job6 = 12,
    Job7 = 13,
    Health = 14,
    Happiness = 15,
    Investition = 16,
    Garage = 17,
};
inline constexpr int kSectionCount = 18;

// The section of a job group 1 to 7.
constexpr Section ToJobSection(int group)
{
    return static_cast<Section>(group + 6);
}

// Sections 0 to 7 are their own category, 8 to 13 the job category, 14 on the section less 6.
constexpr ItemCategory ToCategory(Section section)
{
    const int value = static_cast<int>(section);
    if (value < 8)
        return static_cast<ItemCategory>(value);
    if (value < 14)
        return ItemCategory::Job;
    return static_cast<ItemCategory>(value - 6);
}

// Categories below 8 are their own section (jobs give the first job group), 8 on the category plus 6.
constexpr Section ToSection(ItemCategory category)
{
    const int value = static_cast<int>(category);
    return static_cast<Section>(value < 8 ? value : value + 6);
}

// The section's icons: its sheet in the folder of its category, asked for by the section's name pattern.
// Null for a section outside the table.
std::shared_ptr<QethGames::Kiln::ISpriteAtlas> CreateSectionAtlas(Section section);
// The garage rows' car icons.
std::shared_ptr<QethGames::Kiln::ISpriteAtlas> CreateCollectionAtlas();

// Layout paths of item rows, premium item rows, lists and the two item dialogs.
const char* GetItemLayout(ItemCategory category, bool rewardedVideo);
const char* GetPremiumItemLayout(ItemCategory category);
const char* GetListLayout(ItemCategory category);
const char* GetItemDialogLayout();
const char* GetPremiumItemDialogLayout();

// What a node is coloured as, by the name in its handler argument.
enum class ColorRole : int
{
    IconPanel = 0,
    PopUp = 1,
    DisabledItem = 2,
};
// The exact name ("IconPanel", "PopUp", "DisabledItem"), or none.
std::optional<ColorRole> ParseColorRole(std::string_view name);

// Roles 0 and 1: the category's colour; 2: the first colour of its background; any other: white.
// Categories without a colour give black.
kiln::Color3B GetCategoryColor(ItemCategory category, int role);
// The gradient's two colours and the tiles' two colours of the screen's background; categories without
// them give transparent black.
std::array<kiln::Color4B, 4> GetBackgroundColors(ItemCategory category);

// The state of an item row (its values are defined with the item states).
enum class State : int;
// The state's name, also the row's state animation: 0 "Locked", 1 "NotAvaliable", 2 "Available",
// 3 "InProgress", 4 "Active"; empty for any other value.
const char* ToString(State state);

// The icon name of an item: the character model's name and the id for clothes, the id otherwise.
std::string GetItemIconName(CharacterModel model, std::string_view id, ItemCategory category);

} // namespace Velmora::ItemsScene
