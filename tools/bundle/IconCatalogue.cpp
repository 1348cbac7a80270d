#include "tools/bundle/IconCatalogue.h"

#include <set>

#include "game/Settings/Balance.h"
#include "game/Settings/Store.h"
#include "game/Settings/TowerSettings.h"

namespace Velmora::Bundle
{

const std::array<IconKind, kIconKindCount>& IconKinds()
{
    static const std::array<IconKind, kIconKindCount> kinds{{
        {"Marital", "MaritalIcons.plist", "$0.png", "Marital/"},
        {"Transport", "TransportIcons.plist", "$0.png", "Transport/"},
        {"Food", "FoodIcons.plist", "$0.png", "Food/"},
        {"Accommodation", "AccommodationIcons.plist", "$0.png", "Accommodation/"},
        {"Clothes", "ClothesIcons.plist", "$0Icon.png", "Clothes/"},
        {"Education", "EducationIcons.plist", "$0.png", ""},
        {"HeroTower", "HeroTower.plist", "$0.png", ""},
        {"Job1", "Job1Icons.plist", "$0.png", ""},
        {"Job2", "Job2Icons.plist", "$0.png", ""},
        {"Job3", "Job3Icons.plist", "$0.png", ""},
        {"Job4", "Job4Icons.plist", "$0.png", ""},
        {"Job5", "Job5Icons.plist", "$0.png", ""},
        {"Job6", "Job6Icons.plist", "$0.png", ""},
        {"Job7", "Job7Icons.plist", "$0.png", ""},
        {"Health", "HealthIcons.plist", "$0.png", ""},
        {"Happiness", "HappinessIcons.plist", "$0.png", ""},
        {"Invest", "InvestIcons.plist", "Store$0.png", ""},
        {"Collection", "CollectionIcons.plist", "$0.png", ""},
        {"CharactersCollection", "CharactersCollection.plist", "$0.png", ""},
        {"Store", "StoreIcons.plist", "Store$0.png", ""},
    }};
    return kinds;
}

std::string IconFrameName(const IconKind& kind, std::string_view id)
{
    std::string name(kind.folder);
    const std::size_t mark = kind.pattern.find("$0");
    name += kind.pattern.substr(0, mark);
    name += id;
    name += kind.pattern.substr(mark + 2);
    return name;
}

std::vector<IconEntry> IconEntries()
{
    constexpr int kEducation = 5, kHeroTower = 6, kHealth = 14, kHappiness = 15, kInvest = 16,
                  kCollection = 17, kCharacters = 18, kStore = 19;
    std::vector<IconEntry> entries;
    std::set<std::string, std::less<>> seen;
    const auto add = [&](std::string_view id, int kind)
    {
        if (!id.empty() && seen.emplace(id).second)
            entries.push_back({std::string(id), kind});
    };

    // Every item of each list, under one kind.
    const auto addAll = [&](int kind, const auto&... lists)
    {
        const auto addList = [&](const auto& list)
        {
            for (const auto& item : list)
                add(item.Id, kind);
        };
        (addList(lists), ...);
    };

    const Settings::Store store(Settings::kBuiltIn);
    addAll(kStore, store.Coins, store.IncomeBoosts, store.WelfareBoosts, store.PremiumInvestition9,
           store.PremiumInvestition8, store.Kits, store.Offers, store.Rejuvenation);

    const Settings::Balance balance(Settings::kBuiltIn);
    addAll(kHealth, balance.WelfareItems[0].Items);
    addAll(kHappiness, balance.WelfareItems[1].Items);
    for (const auto& table : balance.InventoryItems)
        for (const auto& item : table.Items)
            add(item.Id, table.Key);
    addAll(kEducation, balance.Educations);
    for (const auto& job : balance.Jobs)
        add(job.Id, 6 + job.Tier);
    addAll(kInvest, balance.Investitions);
    addAll(kCollection, balance.Collections, store.Collections);
    for (std::string_view id : balance.Characters)
        add(id, kCharacters);
    addAll(kCharacters, store.Characters);
    addAll(kHeroTower, Settings::TowerSettings::BuiltInTowers());
    return entries;
}

} // namespace Velmora::Bundle
