/*
 * Lists the icon sheets and the identifiers whose icons are found in them, both taken from the
 * game's own SharedResources and built-in settings, so the tool follows the game's tables. An
 * entry's kind is an index into IconKinds, and IconFrameName joins that kind's folder and pattern
 * with the entry's identifier.
 */
#include "tools/bundle/IconCatalogue.h"

#include <set>

#include "game/Game/SharedResources.h"
#include "game/Settings/SettingsContext.h"

namespace Velmora::Bundle
{

// Built once, on the first call. The place in the array is the number of the kind, so the kinds
// must run from 0 without gaps.
const std::array<IconKind, kIconKindCount>& IconKinds()
{
    static const std::array<IconKind, kIconKindCount> kinds = []
    {
        std::array<IconKind, kIconKindCount> table;
        for (int value = 0; value < kIconKindCount; ++value)
        {
            const auto kind = static_cast<SharedResources::IconKind>(value);
            table[static_cast<std::size_t>(value)] = {
                SharedResources::GetKindName(kind), SharedResources::GetSheet(kind),
                SharedResources::GetPattern(kind), SharedResources::GetFolder(kind)};
        }
        return table;
    }();
    return kinds;
}

// The pattern must contain "$0": folder "Marital/", pattern "$0Icon.png" and id "X" give
// "Marital/XIcon.png".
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
    constexpr auto kHeroTower = SharedResources::IconKind::HeroTower,
                   kCollection = SharedResources::IconKind::Collection,
                   kCharacters = SharedResources::IconKind::CharactersCollection;
    auto tables = std::make_shared<SettingsContext>();
    tables->store = std::make_shared<Settings::Store>(Settings::kBuiltIn);
    tables->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
    const SharedResources shared(tables);

    // The order of the calls below matters: `add` keeps the first kind for an identifier and
    // ignores later ones, as well as empty identifiers. The last loop goes round `add` on purpose,
    // so an investment can appear twice, told apart by its kind.
    std::vector<IconEntry> entries;
    std::set<std::string, std::less<>> seen;
    const auto add = [&](std::string_view id, SharedResources::IconKind kind)
    {
        if (!id.empty() && seen.emplace(id).second)
            entries.push_back({std::string(id), static_cast<int>(kind)});
    };
    for (const auto& [id, kind] : shared.GetEntries())
        add(id, kind);

    // The sheets the shared lookup gives nothing: the garage cars of the collections, the characters and
    // the towers.
    const auto addAll = [&](SharedResources::IconKind kind, const auto&... lists)
    {
        const auto addList = [&](const auto& list)
        {
            for (const auto& item : list)
                add(item.Id, kind);
        };
        (addList(lists), ...);
    };
    addAll(kCollection, tables->balance->Collections, tables->store->Collections);
    // The job rows' picture of a car not won yet.
    add("Collection_car_frame", kCollection);
    for (std::string_view id : tables->balance->Characters)
        add(id, kCharacters);
    addAll(kCharacters, tables->store->Characters);
    addAll(kHeroTower, Settings::TowerSettings::BuiltInTowers());

    // The store's investment cells show the investments from the store's own sheet as well.
    for (const Settings::InvestitionItem& item : tables->balance->Investitions)
        entries.push_back({std::string(item.Id), static_cast<int>(SharedResources::IconKind::Store)});
    return entries;
}

} // namespace Velmora::Bundle
