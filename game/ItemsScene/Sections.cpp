/*
 * Holds the fixed tables and choices that give the items screen its look: icon sheets per section,
 * layout paths and colours per category, and names for colour roles and row states. Sections and
 * categories are numbered differently, so icon sheets are looked up by section while colours and
 * layouts go by category. Lookups into the tables check the index first and fall back to null, an
 * empty string or a neutral colour. The tables are positional, which ties their order to the enum
 * values.
 */
#include "game/ItemsScene/Sections.h"

#include "framework/Kiln/SpriteAtlas.h"
#include "game/Kiln/SpriteAtlases.h"

#include <algorithm>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

// The bundle's icon sheets lie at its root; the five inventory kinds keep their image folder in the
// frame names ("Food/Food1.png"), as the shared icon lookup names them.
struct SectionResources
{
    const char* atlas;
    // "$0" marks the place of the icon name: with "Food/$0.png" the name "Food1" becomes
    // "Food/Food1.png".
    const char* pattern;
};

// Indexed by Section, so a new section needs its entry at the same position and a larger
// kSectionCount. With too few entries the last ones would hold null pointers.
constexpr std::array<SectionResources, kSectionCount> kSections{{
    {"MaritalIcons.plist", "Marital/$0.png"},
    {"TransportIcons.plist", "Transport/$0.png"},
    {"FoodIcons.plist", "Food/$0.png"},
    {"AccommodationIcons.plist", "Accommodation/$0.png"},
    {"ClothesIcons.plist", "Clothes/$0Icon.png"},
    {"EducationIcons.plist", "$0.png"},
    {"", "$0.png"},
    {"Job1Icons.plist", "$0.png"},
    {"Job2Icons.plist", "$0.png"},
    {"Job3Icons.plist", "$0.png"},
    {"Job4Icons.plist", "$0.png"},
    {"Job5Icons.plist", "$0.png"},
    {"Job6Icons.plist", "$0.png"},
    {"Job7Icons.plist", "$0.png"},
    {"HealthIcons.plist", "$0.png"},
    {"HappinessIcons.plist", "$0.png"},
    {"InvestIcons.plist", "Store$0.png"},
    {"CharactersCollection.plist", "$0.png"},
}};

std::shared_ptr<QethGames::Kiln::ISpriteAtlas> MakeAtlas(const std::string& path, std::string_view pattern)
{
    // The sheet is wrapped in a decorator that carries the pattern, so callers can ask by plain
    // icon name.
    return std::make_shared<Kiln::SpriteAtlasFormatDecorator>(pattern,
                                                              QethGames::Kiln::SpriteAtlas::Create(path));
}

// The colours of one category: a main colour for panels and pop-ups, and four opaque background
// colours whose first also serves disabled items.
struct CategoryColors
{
    kiln::Color3B color;
    std::array<kiln::Color4B, 4> background;
};

// Indexed by item category; the tower item, investment and garage categories have none.
constexpr std::array<std::optional<CategoryColors>, kItemCategoryCount> kColors{{
    CategoryColors{{36, 140, 234},
                   {{{93, 236, 193, 255}, {36, 140, 234, 255}, {115, 240, 208, 255}, {38, 154, 239, 255}}}},
    CategoryColors{{43, 125, 225},
                   {{{59, 88, 182, 255}, {151, 170, 255, 255}, {68, 97, 188, 255}, {169, 186, 255, 255}}}},
    CategoryColors{{236, 104, 20},
                   {{{252, 193, 102, 255}, {250, 118, 57, 255}, {253, 205, 127, 255}, {250, 118, 57, 255}}}},
    CategoryColors{{145, 88, 193},
                   {{{187, 152, 255, 255}, {95, 58, 182, 255}, {200, 171, 255, 255}, {101, 64, 186, 255}}}},
    CategoryColors{{43, 177, 219},
                   {{{139, 255, 200, 255}, {43, 180, 206, 255}, {157, 255, 209, 255}, {45, 186, 209, 255}}}},
    CategoryColors{{246, 101, 12},
                   {{{251, 146, 97, 255}, {246, 119, 38, 255}, {251, 165, 122, 255}, {246, 119, 38, 255}}}},
    std::nullopt,
    CategoryColors{{94, 93, 241},
                   {{{151, 153, 254, 255}, {89, 77, 205, 255}, {170, 173, 254, 255}, {95, 82, 206, 255}}}},
    CategoryColors{{248, 79, 33},
                   {{{255, 169, 119, 255}, {255, 95, 59, 255}, {254, 192, 153, 255}, {255, 102, 66, 255}}}},
    CategoryColors{{253, 142, 45},
                   {{{255, 215, 105, 255}, {255, 149, 47, 255}, {255, 225, 140, 255}, {255, 155, 53, 255}}}},
    std::nullopt,
    std::nullopt,
}};

const std::optional<CategoryColors>& ColorsOf(ItemCategory category)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::optional<CategoryColors> none;
    const int index = static_cast<int>(category);
    // The range check covers values cast from a plain int; a category inside the range can still
    // hold no colours, so callers test the optional.
    return index >= 0 && index < kItemCategoryCount ? kColors[static_cast<std::size_t>(index)] : none;
}

struct RoleName
{
    ColorRole role;
    std::string_view name;
};

} // namespace

std::shared_ptr<QethGames::Kiln::ISpriteAtlas> CreateSectionAtlas(Section section)
{
    const int index = static_cast<int>(section);
    // Checked before the table is touched, as a Section can be cast from any int. Job3 has value 9
    // and so picks "Job3Icons.plist".
    if (index < 0 || index >= kSectionCount)
        return nullptr;
    const SectionResources& resources = kSections[static_cast<std::size_t>(index)];
    return MakeAtlas(resources.atlas, resources.pattern);
}

std::shared_ptr<QethGames::Kiln::ISpriteAtlas> CreateCollectionAtlas()
{
    return MakeAtlas("CollectionIcons.plist", "$0.png");
}

const char* GetItemLayout(ItemCategory category, bool rewardedVideo)
{
    // The rewardedVideo flag matters only for health and happiness; the other categories ignore
    // it. Categories without a case of their own, such as food and accommodation, share the plain
    // item row.
    switch (category)
    {
    case ItemCategory::Marital:
    case ItemCategory::Clothes:
        return "Scenes/ItemsScene/PropertyItems/TallItem.ksb";
    case ItemCategory::Transport:
        return "Scenes/ItemsScene/PropertyItems/TransportItem.ksb";
    case ItemCategory::Education:
        return "Scenes/ItemsScene/PropertyItems/EducationItem.ksb";
    case ItemCategory::Job:
        return "Scenes/ItemsScene/Job/JobItem.ksb";
    case ItemCategory::Health:
    case ItemCategory::Happiness:
        return rewardedVideo ? "Scenes/ItemsScene/WelfareItem/AdsItem.ksb"
                             : "Scenes/ItemsScene/WelfareItem/Item.ksb";
    case ItemCategory::Investition:
        return "Scenes/ItemsScene/PropertyItems/InvestitionItem.ksb";
    default:
        return "Scenes/ItemsScene/PropertyItems/Item.ksb";
    }
}

const char* GetPremiumItemLayout(ItemCategory category)
{
    // Only investments and education have their own premium row. The tall marital and clothes rows
    // have no premium counterpart here and take the common one.
    switch (category)
    {
    case ItemCategory::Investition:
        return "Scenes/ItemsScene/PropertyItems/InvestitionItemPremium.ksb";
    case ItemCategory::Education:
        return "Scenes/ItemsScene/PropertyItems/EducationPremiumItem.ksb";
    default:
        return "Scenes/ItemsScene/PropertyItems/PremiumItem.ksb";
    }
}

const char* GetListLayout(ItemCategory category)
{
    // The grouping goes with GetItemLayout: marital and clothes, which use the tall row, get the
    // tall list, and health and happiness share the welfare list.
    switch (category)
    {
    case ItemCategory::Marital:
    case ItemCategory::Clothes:
        return "Scenes/ItemsScene/PropertyItems/TallItemsList.ksb";
    case ItemCategory::Health:
    case ItemCategory::Happiness:
        return "Scenes/ItemsScene/WelfareItem/List.ksb";
    default:
        return "Scenes/ItemsScene/PropertyItems/List.ksb";
    }
}

const char* GetItemDialogLayout()
{
    return "Scenes/ItemsScene/Dialog/PopUp.ksb";
}

const char* GetPremiumItemDialogLayout()
{
    return "Scenes/ItemsScene/Dialog/PremiumPopUp.ksb";
}

std::optional<ColorRole> ParseColorRole(std::string_view name)
{
    // Sorted by name once, searched by halving.
    static const std::array<RoleName, 3> table = []
    {
        std::array<RoleName, 3> roles{{{ColorRole::IconPanel, "IconPanel"},
                                       {ColorRole::PopUp, "PopUp"},
                                       {ColorRole::DisabledItem, "DisabledItem"}}};
        // The binary search below needs this order, which comes out as DisabledItem, IconPanel,
        // PopUp. Sorting here lets new roles be added above in any order, provided the array size
        // grows with them.
        std::sort(roles.begin(), roles.end(),
                  [](const RoleName& a, const RoleName& b) { return a.name < b.name; });
        return roles;
    }();
    const auto found =
        std::lower_bound(table.begin(), table.end(), name,
                         [](const RoleName& entry, std::string_view wanted) { return entry.name < wanted; });
    // The search gives only the first name not below the wanted one, so equality is tested as
    // well. "Icon" stops at "IconPanel" and is rejected, while a name after "PopUp" reaches the
    // end.
    if (found == table.end() || found->name != name)
        return std::nullopt;
    return found->role;
}

// The role is a plain int, so a number outside ColorRole is accepted and gives white whatever the
// category. For category 0, role 0 gives (36, 140, 234) and role 2 gives (93, 236, 193).
kiln::Color3B GetCategoryColor(ItemCategory category, int role)
{
    const std::optional<CategoryColors>& colors = ColorsOf(category);
    switch (role)
    {
    case static_cast<int>(ColorRole::IconPanel):
    case static_cast<int>(ColorRole::PopUp):
        return colors ? colors->color : kiln::Color3B(0, 0, 0);
    case static_cast<int>(ColorRole::DisabledItem):
    {
        if (!colors)
            return kiln::Color3B(0, 0, 0);
        // The background colour has four channels and the result three, so alpha is dropped.
        const kiln::Color4B& first = colors->background[0];
        return kiln::Color3B(first.r, first.g, first.b);
    }
    default:
        return kiln::Color3B(255, 255, 255);
    }
}

std::array<kiln::Color4B, 4> GetBackgroundColors(ItemCategory category)
{
    const std::optional<CategoryColors>& colors = ColorsOf(category);
    // Alpha is 0 here, unlike the opaque black that GetCategoryColor gives for the same
    // categories.
    if (!colors)
        return {kiln::Color4B(0, 0, 0, 0), kiln::Color4B(0, 0, 0, 0), kiln::Color4B(0, 0, 0, 0),
                kiln::Color4B(0, 0, 0, 0)};
    return colors->background;
}

const char* ToString(State state)
{
    // The position is the state's value, so the order is fixed. The strings double as animation
    // names and must match those letter for letter.
    static constexpr std::array<const char*, 5> names{"Locked", "NotAvaliable", "Available", "InProgress",
                                                      "Active"};
    const int index = static_cast<int>(state);
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : "";
}

std::string GetItemIconName(CharacterModel model, std::string_view id, ItemCategory category)
{
    // Clothes icons differ by character model, so the model's name goes straight before the id
    // with no separator. The clothes pattern in kSections then supplies the folder and the
    // "Icon.png" ending.
    if (category == ItemCategory::Clothes)
        return std::string(ToString(model)) + std::string(id);
    return std::string(id);
}

} // namespace Velmora::ItemsScene
