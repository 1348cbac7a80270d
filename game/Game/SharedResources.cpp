/*
 * Resolves an item identifier to its icon kind, and the kind to a sheet, a frame-name pattern and
 * a folder. The constructor fills a map and a list from the store first and the balance second;
 * Add keeps the first kind an identifier receives, so this order decides conflicts. The lookups by
 * identifier go through GetKind and then the static functions, which work from fixed tables and
 * need no instance.
 */
#include "game/Game/SharedResources.h"

#include "game/Settings/SettingsContext.h"

namespace Velmora
{

namespace
{

using IconKind = SharedResources::IconKind;

// One row of the table below. The views point to string literals, so they can be handed out
// freely.
struct KindEntry
{
    std::string_view name;
    std::string_view sheet;
};

// Indexed by the value of IconKind, so the rows must stand in the order of the enumeration. A row
// too many does not compile, but a row too few leaves an empty entry at the end.
constexpr std::array<KindEntry, SharedResources::kIconKindCount> kKinds{{
    {"Marital", "MaritalIcons.plist"},
    {"Transport", "TransportIcons.plist"},
    {"Food", "FoodIcons.plist"},
    {"Accommodation", "AccommodationIcons.plist"},
    {"Clothes", "ClothesIcons.plist"},
    {"Education", "EducationIcons.plist"},
    {"HeroTower", "HeroTower.plist"},
    {"Job1", "Job1Icons.plist"},
    {"Job2", "Job2Icons.plist"},
    {"Job3", "Job3Icons.plist"},
    {"Job4", "Job4Icons.plist"},
    {"Job5", "Job5Icons.plist"},
    {"Job6", "Job6Icons.plist"},
    {"Job7", "Job7Icons.plist"},
    {"Health", "HealthIcons.plist"},
    {"Happiness", "HappinessIcons.plist"},
    {"Invest", "InvestIcons.plist"},
    {"Collection", "CollectionIcons.plist"},
    {"CharactersCollection", "CharactersCollection.plist"},
    {"Store", "StoreIcons.plist"},
}};

constexpr int kFolderCategoryJob = 7;
// Marks kinds that share no category folder. GetFolderCategory turns it into an empty result, so
// it does not reach callers as a category.
constexpr int kFolderCategoryNone = 12;
constexpr int kFolderCategoryStore = 13;

// The item category whose folder a kind's frames use.
int FolderCategory(IconKind kind)
{
    const int value = static_cast<int>(kind);
    // The first eight kinds, up to Job1 at 7, have the same number as their category. Job3, at 9,
    // falls to the next test and becomes 7 as well, while Invest, at 16, ends as none.
    if (value <= static_cast<int>(IconKind::Job1))
        return value;
    if (value <= static_cast<int>(IconKind::Job7))
        return kFolderCategoryJob;
    if (kind == IconKind::Store)
        return kFolderCategoryStore;
    return kFolderCategoryNone;
}

std::string_view FolderOf(int category)
{
    // Categories from 5 up have no folder of their own and give an empty prefix. The array is
    // local, but the returned view refers to a literal and stays valid.
    constexpr std::array<std::string_view, 5> kFolders{"Marital/", "Transport/", "Food/", "Accommodation/",
                                                       "Clothes/"};
    return category >= 0 && category < static_cast<int>(kFolders.size())
               ? kFolders[static_cast<std::size_t>(category)]
               : std::string_view();
}

// The kind of an item category: the same value up to 7, six more from 8 on (Health 8 is kind 14).
std::optional<IconKind> KindOfCategory(int category)
{
    // The gap of six comes from Job2 to Job7, which are separate kinds but share category 7.
    // Category 13 gives 19, the last kind, and 14 gives 20, which is refused.
    const int kind = category <= 7 ? category : category + 6;
    if (category < 0 || kind >= SharedResources::kIconKindCount)
        return std::nullopt;
    return static_cast<IconKind>(kind);
}

} // namespace

SharedResources::SharedResources(const std::shared_ptr<SettingsContext>& settings)
{
    if (settings == nullptr)
        return;
    // Adds each list in the order of the arguments, all under one kind. The lists may have
    // different row types as long as each row has an Id.
    const auto addAll = [this](IconKind kind, const auto&... lists)
    {
        const auto addList = [this, kind](const auto& list)
        {
            for (const auto& item : list)
                Add(item.Id, kind);
        };
        (addList(lists), ...);
    };

    // The store goes first, so a product that also has a balance row keeps the Store kind, and
    // with it the Store sheet and pattern.
    if (settings->store != nullptr)
    {
        const Settings::Store& store = *settings->store;
        addAll(IconKind::Store, store.Coins, store.IncomeBoosts, store.WelfareBoosts,
               store.PremiumInvestition9, store.PremiumInvestition8, store.Kits, store.Offers,
               store.Rejuvenation);
    }
    if (settings->balance != nullptr)
    {
        const Settings::Balance& balance = *settings->balance;
        addAll(IconKind::Health, balance.WelfareItems[0].Items);
        addAll(IconKind::Happiness, balance.WelfareItems[1].Items);
        for (const auto& table : balance.InventoryItems)
            if (const std::optional<IconKind> kind = KindOfCategory(table.Key))
                addAll(*kind, table.Items);
        addAll(IconKind::Education, balance.Educations);
        // Jobs are spread over seven kinds by tier: HeroTower is 6, so tier 1 gives 7, Job1, and
        // tier 7 gives 13, Job7. A job of any other tier is not registered and counts as unknown.
        for (const auto& job : balance.Jobs)
            if (job.Tier >= 1 && job.Tier <= 7)
                Add(job.Id, static_cast<IconKind>(static_cast<int>(IconKind::HeroTower) + job.Tier));
        addAll(IconKind::Invest, balance.Investitions);
    }
}

void SharedResources::Add(std::string_view id, IconKind kind)
{
    // try_emplace leaves an existing entry alone and reports it, so the list grows only for new
    // identifiers and holds each one once.
    if (kinds_.try_emplace(std::string(id), kind).second)
        entries_.emplace_back(std::string(id), kind);
}

std::optional<SharedResources::IconKind> SharedResources::GetKind(std::string_view id) const
{
    // The map's transparent comparison allows a search by string_view without building a temporary
    // string.
    const auto found = kinds_.find(id);
    if (found == kinds_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> SharedResources::GetAtlas(std::string_view id) const
{
    const std::optional<IconKind> kind = GetKind(id);
    if (!kind)
        return std::nullopt;
    return std::string(GetSheet(*kind));
}

std::string SharedResources::GetIconFormat(std::string_view id) const
{
    const std::optional<IconKind> kind = GetKind(id);
    return std::string(kind ? GetPattern(*kind) : "$0.png");
}

std::string SharedResources::GetImageFolder(std::string_view id) const
{
    const std::optional<IconKind> kind = GetKind(id);
    return kind ? std::string(GetFolder(*kind)) : std::string();
}

std::optional<int> SharedResources::GetFolderCategory(std::string_view id) const
{
    const std::optional<IconKind> kind = GetKind(id);
    if (!kind)
        return std::nullopt;
    // Education and HeroTower pass through as 5 and 6 although they have no folder prefix, so a
    // category here does not promise a folder.
    const int category = FolderCategory(*kind);
    if (category == kFolderCategoryNone)
        return std::nullopt;
    return category;
}

std::vector<std::string> SharedResources::GetPreloadTextures()
{
    return {"IconsGUI.png", "StretchGUI.png"};
}

std::string_view SharedResources::GetKindName(IconKind kind)
{
    // A negative value becomes a huge unsigned one in this cast, so the single comparison below
    // covers both ends of the range.
    const auto index = static_cast<std::size_t>(kind);
    return index < kKinds.size() ? kKinds[index].name : std::string_view();
}

std::string_view SharedResources::GetSheet(IconKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < kKinds.size() ? kKinds[index].sheet : std::string_view();
}

std::string_view SharedResources::GetPattern(IconKind kind)
{
    switch (kind)
    {
    // For an item called Hat the caller gets "$0Icon.png", which stands for HatIcon.png. The same
    // item under Store would be StoreHat.png.
    case IconKind::Clothes:
        return "$0Icon.png";
    case IconKind::Invest:
    case IconKind::Store:
        return "Store$0.png";
    default:
        return "$0.png";
    }
}

std::string_view SharedResources::GetFolder(IconKind kind)
{
    return FolderOf(FolderCategory(kind));
}

std::string GetImageFolder(int category)
{
    return std::string(FolderOf(category));
}

} // namespace Velmora
