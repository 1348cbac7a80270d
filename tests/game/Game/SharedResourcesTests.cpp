/*
 * Checks how SharedResources maps a row identifier to an icon sheet, a file name pattern, an image
 * folder and a folder category. MakeTables builds small store and balance tables out of Row
 * helpers, and the first two tests hand them to the constructor and query the result. The last
 * test builds no object, since it covers the static lookups by IconKind and the free
 * GetImageFolder, which takes a category number.
 */
#include "game/Game/SharedResources.h"

#include "game/Settings/SettingsContext.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Velmora
{
namespace
{

using IconKind = SharedResources::IconKind;

// A row of any table with only its identifier set.
template <class T> T Row(std::string_view id, int tier = 0)
{
    // Value-initialised, so fields not set here hold zero or their declared defaults rather than
    // garbage.
    T row{};
    row.Id = id;
    // Compiled in just for row types that have a Tier, so one helper serves tables with and
    // without it. A tier passed for a type lacking the field is silently dropped.
    if constexpr (requires { row.Tier; })
        row.Tier = tier;
    return row;
}

// Small tables of our own, so that every answer follows from a row written here.
std::shared_ptr<SettingsContext> MakeTables()
{
    auto tables = std::make_shared<SettingsContext>();
    auto store = std::make_shared<Settings::Store>();
    store->Coins = {{"Coins1", 100}, {"Coins3", 300}};
    store->Kits = {Row<Settings::BestStoreItem>("KitStarter")};
    store->Rejuvenation = {{"Rejuvenation1", 1}};
    tables->store = store;

    auto balance = std::make_shared<Settings::Balance>();
    balance->WelfareItems[0].Items = {Row<Settings::WelfareItem>("Doctor")};
    // Coins3 is also a store row above; this second claim is what the first-kind-wins test relies
    // on.
    balance->WelfareItems[1].Items = {Row<Settings::WelfareItem>("Party"),
                                      Row<Settings::WelfareItem>("Coins3")};
    // The array index is the category: Ring at 0 resolves to Marital/ and category 0, Jacket at 4
    // to Clothes/ and category 4.
    balance->InventoryItems[0].Items = {Row<Settings::InventoryItem>("Ring")};
    balance->InventoryItems[4].Items = {Row<Settings::InventoryItem>("Jacket")};
    balance->Educations = {Row<Settings::EducationItem>("School")};
    // The tier picks the sheet, so 3 gives Job3Icons.plist. Tier 9 has no sheet, which makes
    // Nobody resolve like an unknown identifier.
    balance->Jobs = {Row<Settings::JobItem>("Courier", 1), Row<Settings::JobItem>("Clerk", 3),
                     Row<Settings::JobItem>("Chief", 7), Row<Settings::JobItem>("Nobody", 9)};
    balance->Investitions = {Row<Settings::InvestitionItem>("Invest1")};
    tables->balance = balance;
    return tables;
}

TEST(SharedResourcesTest, EveryKindOfIdentifier)
{
    const SharedResources resources(MakeTables());
    struct Case
    {
        const char* id;
        std::optional<std::string> sheet;
        std::string pattern;
        std::string folder;
        std::optional<int> folderCategory;
    };
    // The last three rows pin the fallback: no sheet, the plain $0.png pattern, no folder, no
    // category. The row coins3 lands there because matching is case sensitive.
    const Case cases[] = {
        {"Coins3", "StoreIcons.plist", "Store$0.png", "", 13},
        {"KitStarter", "StoreIcons.plist", "Store$0.png", "", 13},
        {"Rejuvenation1", "StoreIcons.plist", "Store$0.png", "", 13},
        {"Doctor", "HealthIcons.plist", "$0.png", "", std::nullopt},
        {"Party", "HappinessIcons.plist", "$0.png", "", std::nullopt},
        {"Ring", "MaritalIcons.plist", "$0.png", "Marital/", 0},
        {"Jacket", "ClothesIcons.plist", "$0Icon.png", "Clothes/", 4},
        {"School", "EducationIcons.plist", "$0.png", "", 5},
        {"Courier", "Job1Icons.plist", "$0.png", "", 7},
        {"Clerk", "Job3Icons.plist", "$0.png", "", 7},
        {"Chief", "Job7Icons.plist", "$0.png", "", 7},
        {"Invest1", "InvestIcons.plist", "Store$0.png", "", std::nullopt},
        {"Nobody", std::nullopt, "$0.png", "", std::nullopt},
        {"Unknown", std::nullopt, "$0.png", "", std::nullopt},
        {"coins3", std::nullopt, "$0.png", "", std::nullopt},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(resources.GetAtlas(testCase.id), testCase.sheet) << testCase.id;
        EXPECT_EQ(resources.GetIconFormat(testCase.id), testCase.pattern) << testCase.id;
        EXPECT_EQ(resources.GetImageFolder(testCase.id), testCase.folder) << testCase.id;
        EXPECT_EQ(resources.GetFolderCategory(testCase.id), testCase.folderCategory) << testCase.id;
    }
}

TEST(SharedResourcesTest, AnIdentifierKeepsTheFirstKindThatClaimsIt)
{
    const SharedResources resources(MakeTables());
    EXPECT_EQ(resources.GetKind("Coins3"), IconKind::Store) << "a store product stays one, also as an item";
    // Four store rows, two welfare, two inventory, one education, three jobs and one investition
    // make 13. The repeated Coins3 and the unmatched Nobody add no entry.
    ASSERT_EQ(resources.GetEntries().size(), 13u);
    // Entries follow the order in which the tables are read, with the store first and the
    // investitions last.
    EXPECT_EQ(resources.GetEntries().front().first, "Coins1");
    EXPECT_EQ(resources.GetEntries().back().first, "Invest1");
    for (const auto& [id, kind] : resources.GetEntries())
    {
        EXPECT_NE(kind, IconKind::HeroTower) << id;
        EXPECT_NE(kind, IconKind::CharactersCollection) << id;
    }

    // Null tables are accepted and give an empty list.
    const SharedResources none(nullptr);
    EXPECT_TRUE(none.GetEntries().empty());
}

TEST(SharedResourcesTest, KindsAndFolders)
{
    EXPECT_EQ(SharedResources::GetSheet(IconKind::HeroTower), "HeroTower.plist");
    EXPECT_EQ(SharedResources::GetSheet(IconKind::CharactersCollection), "CharactersCollection.plist");
    EXPECT_EQ(SharedResources::GetSheet(IconKind::Job5), "Job5Icons.plist");
    EXPECT_EQ(SharedResources::GetKindName(IconKind::Job5), "Job5");
    // A value outside the enumeration yields an empty name instead of failing.
    EXPECT_EQ(SharedResources::GetSheet(static_cast<IconKind>(20)), "");

    // Indexed by category. Categories 5 and 6 have no folder, the same answer as for the
    // out-of-range -1 and 12 below.
    const char* const folders[] = {"Marital/", "Transport/", "Food/", "Accommodation/", "Clothes/", "", ""};
    for (int category = 0; category < 7; ++category)
        EXPECT_EQ(GetImageFolder(category), folders[category]) << category;
    EXPECT_EQ(GetImageFolder(-1), "");
    EXPECT_EQ(GetImageFolder(12), "");
    EXPECT_EQ(SharedResources::GetPreloadTextures(),
              (std::vector<std::string>{"IconsGUI.png", "StretchGUI.png"}));
}

} // namespace
} // namespace Velmora
