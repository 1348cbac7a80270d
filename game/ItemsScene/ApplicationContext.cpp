/*
 * Builds the item scene's lookup tables from the game's settings: id lists and atlases, indexed by
 * section number. The constructor checks the services it needs, builds settings and texts, then
 * fills the id lists from the inventory, education, job and welfare tables. The getters only read
 * these tables; the two atlas getters first find an id's section through settings. Cache is a
 * separate holder whose tables start with section numbers alone.
 */
#include "game/ItemsScene/ApplicationContext.h"

#include "framework/Kiln/SpriteAtlas.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/Install.h"
#include "game/ItemsScene/Settings.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Kiln/NodeCache.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"

#include <utility>
#include <vector>

namespace Velmora::ItemsScene
{

namespace
{

using Ids = QethGames::Utils::VectorList<std::string_view, std::string_view>;

template <class T> void Number(SectionTable<T>& table)
{
    for (int k = 0; k < kSectionCount; ++k)
        table[static_cast<std::size_t>(k)].section = static_cast<Section>(k);
}

template <class Item> std::shared_ptr<const IdList> IdsOf(const std::vector<Item>& items)
{
    // The list holds views, not text, so the items' id strings have to outlive it.
    std::vector<std::string_view> ids;
    ids.reserve(items.size());
    for (const Item& item : items)
        ids.push_back(item.Id);
    return std::make_shared<Ids>(std::move(ids));
}

} // namespace

std::array<std::vector<std::string_view>, 7> SplitJobPages(const std::vector<std::string_view>& ids,
                                                           const std::vector<int>& groups)
{
    std::array<std::vector<std::string_view>, 7> pages;
    // This index never goes back, so the order of ids is kept and each job lands on one page.
    // Groups 1, 1, 3, 2 give two jobs to page 0, none to page 1 and the other two to page 2,
    // because 2 is also at most 3.
    std::size_t next = 0;
    for (int page = 0; page < 7; ++page)
    {
        // The last page takes every job left, whatever its group.
        while (next < ids.size() && (page == 6 || next >= groups.size() || groups[next] <= page + 1))
            pages[static_cast<std::size_t>(page)].push_back(ids[next++]);
    }
    return pages;
}

ApplicationContext::ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application_)
    : application(std::move(application_))
{
    // The inner check comes first, because settings is read through application. The member is
    // used, as the parameter has been moved from.
    const SettingsContext& tables =
        FullVersion::Require(FullVersion::Require(application, "ItemsScene", "application services").settings,
                             "ItemsScene", "tables");
    const Velmora::TextContext& text = FullVersion::Require(application->text, "ItemsScene", "texts");
    (void)FullVersion::Require(tables.library, "ItemsScene", "library");
    library = tables.library;
    Number(ids);
    Number(iconAtlases);
    Number(dialogAtlases);
    Number(premiumAtlases);

    settings = std::make_shared<Settings>(tables.balance, tables.library);
    texts = std::make_shared<TextContext>(text, tables.library);

    for (int k = 0; k < kSectionCount; ++k)
        iconAtlases[static_cast<std::size_t>(k)].value = CreateSectionAtlas(static_cast<Section>(k));
    // Dialogs and premium rows use the row atlases: no section has atlases of its own.

    const Velmora::Settings::Balance& balance = FullVersion::Require(tables.balance, "ItemsScene", "balance");
    for (const Velmora::Settings::Balance::InventoryTable& table : balance.InventoryItems)
    {
        // Keys 0 to 4 serve directly as section numbers; a table with another key is skipped.
        if (table.Key >= 0 && table.Key < 5)
            ids[static_cast<std::size_t>(table.Key)].value = IdsOf(table.Items);
    }
    ids[static_cast<std::size_t>(Section::Education)].value = IdsOf(balance.Educations);
    std::vector<std::string_view> jobIds;
    std::vector<int> groups;
    for (const Velmora::Settings::JobItem& job : balance.Jobs)
    {
        // Both lists get one entry per job, so an index means the same job in each.
        jobIds.push_back(job.Id);
        groups.push_back(job.Tier);
    }
    std::array<std::vector<std::string_view>, 7> pages = SplitJobPages(jobIds, groups);
    // Pages count from 0 while ToJobSection is given 1 to 7. A page without jobs gets an empty
    // list, not a null pointer.
    for (int page = 0; page < 7; ++page)
        ids[static_cast<std::size_t>(ToJobSection(page + 1))].value =
            std::make_shared<Ids>(std::move(pages[static_cast<std::size_t>(page)]));
    for (const Velmora::Settings::Balance::WelfareTable& table : balance.WelfareItems)
    {
        // Key 0 is health and any other key happiness; of two tables for one section the later one
        // stays.
        const Section section = table.Key == 0 ? Section::Health : Section::Happiness;
        ids[static_cast<std::size_t>(section)].value = IdsOf(table.Items);
    }
}

ApplicationContext::~ApplicationContext() = default;

std::shared_ptr<QethGames::Kiln::ISpriteAtlas> ApplicationContext::GetRowAtlas(std::string_view id) const
{
    const std::optional<Section> section = settings->GetSection(id);
    if (!section)
        return nullptr;
    const std::size_t k = static_cast<std::size_t>(*section);
    // A premium item whose section has no premium atlas falls back to the icon atlas.
    if (settings->IsPremium(id) && premiumAtlases[k].value)
        return premiumAtlases[k].value;
    return iconAtlases[k].value;
}

std::shared_ptr<QethGames::Kiln::ISpriteAtlas> ApplicationContext::GetDialogAtlas(std::string_view id) const
{
    const std::optional<Section> section = settings->GetSection(id);
    if (!section)
        return nullptr;
    const std::size_t k = static_cast<std::size_t>(*section);
    return dialogAtlases[k].value ? dialogAtlases[k].value : iconAtlases[k].value;
}

const std::shared_ptr<const IdList>& ApplicationContext::GetIds(Section section) const
{
    static const std::shared_ptr<const IdList> none;
    const int k = static_cast<int>(section);
    // A section outside the table gets the static empty pointer, so the returned reference stays
    // valid after the call. A section that no settings table filled gives an empty pointer too.
    return k >= 0 && k < kSectionCount ? ids[static_cast<std::size_t>(k)].value : none;
}

Cache::Cache() : requirementLines(std::make_shared<Kiln::NodeCache<kiln::Node>>())
{
    Number(iconAtlases);
    Number(dialogAtlases);
    Number(premiumAtlases);
    Number(extraAtlases);
}

Cache::~Cache() = default;

} // namespace Velmora::ItemsScene
