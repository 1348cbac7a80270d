/*
 * Checks three small stores of player state: the inventory with one slot per category, the
 * characters with their levels, and the findings counter. The tests change a store, then compare
 * its contents with what a recorder heard, since several calls are meant to stay silent. They also
 * pin the edges: indexes and categories out of range, saved values out of range, and a sum that
 * would overflow.
 */
#include "DomainTestSupport.h"
#include "game/Game/Characters.h"
#include "game/Game/Findings.h"
#include "game/Game/Inventory.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Testing::MakeItem;

// Keeps only the category of each change, in order, so the tests can check both the number of
// notifications and their sequence.
struct InventoryRecorder : IInventoryHandler
{
    std::vector<InventoryCategory> changes;
    void OnChanged(const IInventory&, InventoryCategory category) override { changes.push_back(category); }
};

TEST(InventoryTest, EmptyInventoryOwnsNothing)
{
    Inventory inventory;
    EXPECT_EQ(inventory.GetCount(), 0);
    // The loop runs one step beyond the valid categories at both ends. Find must answer null and
    // the level must be 0 there too, just as for an empty slot.
    for (int category = -1; category <= kInventoryCategoryCount; ++category)
    {
        EXPECT_EQ(inventory.Find(static_cast<InventoryCategory>(category)), nullptr);
        EXPECT_EQ(GetInventoryLevel(inventory, static_cast<InventoryCategory>(category)), 0);
    }
    EXPECT_TRUE(inventory.Get(0).id.empty());
}

TEST(InventoryTest, SetReplacesByIdentifierAndNotifiesOncePerChange)
{
    Inventory inventory({MakeItem("Food2", InventoryCategory::Food, 2)});
    InventoryRecorder recorder;
    inventory.AddHandler(&recorder);
    // The same identifier counts as no change, even with another level: the stored item keeps
    // level 2 and nobody is told.
    inventory.Set(MakeItem("Food2", InventoryCategory::Food, 9));
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(inventory.Find(InventoryCategory::Food)->level, 2);
    inventory.Set(MakeItem("Food3", InventoryCategory::Food, 3));
    // Replacing Food2 with Food3 is one notification, not a removal followed by an addition.
    EXPECT_EQ(recorder.changes, std::vector<InventoryCategory>{InventoryCategory::Food});
    EXPECT_EQ(GetInventoryLevel(inventory, InventoryCategory::Food), 3);
    // An item without a valid category has no slot.
    inventory.Set(MakeItem("Odd", static_cast<InventoryCategory>(9), 1));
    inventory.Remove(static_cast<InventoryCategory>(-2));
    EXPECT_EQ(recorder.changes.size(), 1u);
    inventory.RemoveHandler(&recorder);
}

TEST(InventoryTest, ListSkipsEmptyCategoriesAndClearReportsOwnedOnes)
{
    Inventory inventory({MakeItem("Clothes1", InventoryCategory::Clothes, 1),
                         MakeItem("Transport1", InventoryCategory::Transport, 1),
                         MakeItem("Transport2", InventoryCategory::Transport, 2)});
    // Three items give a count of 2, because both transports compete for one slot and the later
    // one wins.
    ASSERT_EQ(inventory.GetCount(), 2);
    // Indexes run over the filled slots in category order, not in the order of insertion:
    // Transport comes before Clothes although Clothes was given first. An index outside the list
    // yields an empty item.
    EXPECT_EQ(inventory.Get(0).id, "Transport2");
    EXPECT_EQ(inventory.Get(1).id, "Clothes1");
    EXPECT_TRUE(inventory.Get(2).id.empty());
    EXPECT_TRUE(inventory.Get(-1).id.empty());

    InventoryRecorder recorder;
    inventory.AddHandler(&recorder);
    inventory.Remove(InventoryCategory::Food);
    EXPECT_TRUE(recorder.changes.empty());
    inventory.Set(MakeItem("Marital1", InventoryCategory::Marital, 1));
    // Drops the event of the Marital set, so that the next check sees only what Clear reports.
    recorder.changes.clear();
    inventory.Clear();
    // Clear tells once for each filled slot, in category order. Empty slots such as Food are
    // passed over.
    EXPECT_EQ(recorder.changes,
              (std::vector<InventoryCategory>{InventoryCategory::Marital, InventoryCategory::Transport,
                                              InventoryCategory::Clothes}));
    EXPECT_EQ(inventory.GetCount(), 0);
    inventory.RemoveHandler(&recorder);
}

TEST(InventoryTest, OwnershipQueries)
{
    Inventory inventory({MakeItem("Accommodation12", InventoryCategory::Accommodation, 12)});
    EXPECT_TRUE(IsInventoryIdOwned(inventory, "Accommodation12"));
    // Identifiers are compared whole, so "Accommodation1" is not found inside "Accommodation12".
    EXPECT_FALSE(IsInventoryIdOwned(inventory, "Accommodation1"));
    // An item matches by identifier and category. Its level plays no part, as the query with level
    // 0 shows.
    EXPECT_TRUE(
        IsInventoryItemOwned(inventory, MakeItem("Accommodation12", InventoryCategory::Accommodation, 0)));
    EXPECT_FALSE(IsInventoryItemOwned(inventory, MakeItem("Accommodation12", InventoryCategory::Food, 12)));
}

// Identifiers count from 1 while Get counts from 0, so Character3 is found at index 2.
std::vector<CharacterItem> MakeCharacters()
{
    std::vector<CharacterItem> items;
    for (int i = 1; i <= 6; ++i)
        items.push_back(CharacterItem{"Character" + std::to_string(i), 0, false, 0});
    return items;
}

TEST(CharactersTest, GrantingRaisesLevelAndStatusUpToTwo)
{
    Characters characters(MakeCharacters());
    struct Recorder : ICharacterItemHandler
    {
        std::vector<std::pair<int, int>> seen;
        void OnChanged(const CharacterItem& item) override { seen.emplace_back(item.level, item.status); }
    } recorder;
    characters.AddHandler(&recorder);
    characters.Set("Character3");
    characters.Set("Character3");
    characters.Set("Character3");
    characters.Set("Character9");
    characters.Set("character3");
    // Level and status rise together and stop at 2, but the third grant is still reported. An
    // unknown identifier and one in a different letter case are ignored without a notification.
    EXPECT_EQ(recorder.seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, 2}}));
    EXPECT_EQ(characters.Get(2).level, 2);
    EXPECT_EQ(characters.GetCount(), 6);
    EXPECT_TRUE(characters.Get(6).id.empty());
    characters.RemoveHandler(&recorder);
}

TEST(CharactersTest, AKeptStatusSurvivesALowerLevel)
{
    std::vector<CharacterItem> items = MakeCharacters();
    items[0].status = 2;
    Characters characters(items);
    characters.Set("Character1");
    EXPECT_EQ(characters.Get(0).level, 1);
    // The status takes the higher of its old value and the new level, so a grant to level 1 does
    // not pull a saved 2 down.
    EXPECT_EQ(characters.Get(0).status, 2);
}

TEST(CharactersTest, DamagedSavedLevelsAreHeldInRange)
{
    std::vector<CharacterItem> items = MakeCharacters();
    items[0].level = 7;
    items[1].level = -3;
    items[1].status = 9;
    Characters characters(items);
    // Level and status are both clamped to 0..2 on construction: 7 becomes 2, -3 becomes 0 and
    // status 9 becomes 2.
    EXPECT_EQ(characters.Get(0).level, 2);
    EXPECT_EQ(characters.Get(1).level, 0);
    EXPECT_EQ(characters.Get(1).status, 2);
}

TEST(CharactersTest, SelectedIsTheFirstMarkedEntry)
{
    std::vector<CharacterItem> items = MakeCharacters();
    EXPECT_TRUE(Characters(items).GetSelected().empty());
    items[1].selected = true;
    items[4].selected = true;
    // Two entries are marked, and the lower index wins. With none marked the result is an empty
    // string.
    EXPECT_EQ(Characters(items).GetSelected(), "Character2");
}

TEST(FindingsTest, AddNotifiesSetDoesNot)
{
    Findings findings(4);
    struct Recorder : IFindingsHandler
    {
        std::vector<int> seen;
        void OnChanged(const IFindings& changed) override { seen.push_back(changed.Get()); }
    } recorder;
    findings.AddHandler(&recorder);
    findings.Add(1);
    findings.Set(0);
    findings.Add(0);
    findings.Add(-3);
    findings.Set(std::numeric_limits<int>::max() - 1);
    findings.Add(10);
    // Add tells even when it adds 0, while both calls of Set are silent. The count may go below
    // zero, and a sum past the largest int stops at that limit instead of wrapping.
    EXPECT_EQ(recorder.seen, (std::vector<int>{5, 0, -3, std::numeric_limits<int>::max()}));
    findings.RemoveHandler(&recorder);
}

} // namespace
} // namespace Velmora::Game
