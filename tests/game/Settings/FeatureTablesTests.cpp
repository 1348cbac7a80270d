/*
 * Checks the achievement, event and wish tables. Achievements and events have no built-in rows, so
 * their behaviour is shown on small lists made in the tests. For achievements a bit mask selects
 * mini games, and each selected game receives the template rows under names of its own. The wishes
 * do have built-in rows, which are compared block by block with literal arrays.
 */
#include "game/Settings/Achievements.h"
#include "game/Settings/Events.h"
#include "game/Settings/Wishes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::Settings
{
namespace
{

// Reads the entry at the position of the enum value. This relies on MiniGames being in enum order,
// which the first test checks.
std::vector<std::string> Names(const Achievements& table, MiniGame game)
{
    std::vector<std::string> names;
    for (const Achievements::MiniGameRow& row : table.MiniGames[static_cast<std::size_t>(game)].Rows)
        names.push_back(row.Name);
    return names;
}

TEST(AchievementsTable, BuiltInListsAreEmptyForEveryMask)
{
    // With an empty template no mask can produce a row, not even one with every bit set. The entry
    // for each mini game still exists, with its Game filled in.
    for (const unsigned int mask : {0U, 6U, 63U, 0xFFFFFFFFU})
    {
        const Achievements table(mask);
        EXPECT_EQ(table.GetCount(), 0) << mask;
        EXPECT_TRUE(table.Items.empty() && table.Parameters.empty() && table.CoinsRows.empty());
        for (int game = 0; game < kMiniGameCount; ++game)
        {
            EXPECT_EQ(table.MiniGames[static_cast<std::size_t>(game)].Game, static_cast<MiniGame>(game));
        }
    }
}

TEST(AchievementsTable, TemplateRowsAreNamedPerEnabledMiniGame)
{
    Achievements::Lists lists;
    lists.MiniGameTemplate = {{"A", 10, Coins(100)}, {"B", 20, Coins(200)}};
    lists.Items = {{"Item", 1, "Job1.1"}};
    // The mask 6 has bits 1 and 2 set and fills two games. 0xFFFFFFC1 has bit 0 and all bits from
    // 6 upwards set but fills only one, so bits that match no game are ignored.
    const struct
    {
        unsigned int mask;
        std::vector<MiniGame> filled;
    } cases[] = {
        {6U, {MiniGame::StockMarket, MiniGame::Slots}},
        {32U, {MiniGame::Rurirode}},
        {0U, {}},
        {0xFFFFFFC1U, {MiniGame::Casino}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mask);
        const Achievements table(lists, c.mask);
        // One fixed item plus two template rows for each selected game: the mask 6 gives 1 + 2 * 2
        // = 5.
        EXPECT_EQ(table.GetCount(), 1 + 2 * static_cast<int>(c.filled.size()));
        for (int game = 0; game < kMiniGameCount; ++game)
        {
            const MiniGame value = static_cast<MiniGame>(game);
            const bool filled = std::find(c.filled.begin(), c.filled.end(), value) != c.filled.end();
            const std::string name(ToString(value));
            // A row name is the template name, the game name and the row's number counted from 1.
            // A game outside the mask must have no rows.
            const std::vector<std::string> expected =
                filled ? std::vector<std::string>{"A" + name + "1", "B" + name + "2"}
                       : std::vector<std::string>{};
            EXPECT_EQ(Names(table, value), expected);
        }
    }
    const Achievements table(lists, 6U);
    // The loop takes the game names from ToString on the expected side; the literals here pin the
    // spelling itself.
    EXPECT_EQ(Names(table, MiniGame::StockMarket),
              (std::vector<std::string>{"AStockMarket1", "BStockMarket2"}));
    EXPECT_EQ(table.MiniGames[2].Rows[1].Amount.Get(), 200);
    EXPECT_EQ(table.MiniGames[2].Rows[1].Target, 20);
}

TEST(EventsTable, BuiltInIsEmptyAndRowsAreCounted)
{
    EXPECT_EQ(Events().GetCount(), 0);
    Events::Lists lists;
    lists.Simple = {{"S", 1.0, 2.0, 3, 4, 5}};
    lists.List = {{"L", 1.0, 2.0, {"Education7", "Education8"}}, {"M", 1.0, 2.0, {}}};
    const Events table(lists);
    // Counts rows of both lists, 1 + 2 = 3. The values inside a row do not count, so "M" counts
    // although it has none.
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.List[0].Values, (std::vector<std::string>{"Education7", "Education8"}));
}

TEST(WishesTable, RowsAndCount)
{
    const Wishes wishes;
    EXPECT_EQ(wishes.GetCount(), 41);
    // The property wishes are three blocks in a fixed order, 16 + 10 + 9 = 35, starting at indexes
    // 0, 16 and 26. The loops below index by these offsets, so another size must stop the test.
    ASSERT_EQ(wishes.Properties.size(), 35U);
    ASSERT_EQ(wishes.Educations.size(), 6U);
    const int accommodationAges[] = {18, 20, 24, 28, 31, 33, 35, 38, 41, 43, 46, 47, 51, 53, 56, 59};
    const int maritalAges[] = {19, 24, 27, 30, 34, 39, 44, 49, 54, 59};
    for (int i = 0; i < 16; ++i)
    {
        const Wishes::PropertyWish& wish = wishes.Properties[static_cast<std::size_t>(i)];
        EXPECT_EQ(wish.Id, "Accommodation" + std::to_string(i + 1));
        EXPECT_EQ(wish.Category, 3);
        EXPECT_EQ(wish.MinAge, accommodationAges[i]);
        EXPECT_EQ(wish.Level, i + 1);
        EXPECT_EQ(wish.SubLevel, 0);
    }
    for (int i = 0; i < 10; ++i)
    {
        const Wishes::PropertyWish& wish = wishes.Properties[static_cast<std::size_t>(16 + i)];
        EXPECT_EQ(wish.Id, "Marital" + std::to_string(i + 1));
        EXPECT_EQ(wish.Category, 0);
        EXPECT_EQ(wish.MinAge, maritalAges[i]);
        EXPECT_EQ(wish.Level, i + 1);
    }
    const int jobAges[] = {20, 23, 26, 30, 34, 37, 41, 45, 49};
    const int jobLevels[] = {1, 2, 3, 4, 5, 5, 6, 6, 7};
    const int jobSubLevels[] = {1, 0, 0, 0, 0, 1, 0, 1, 0};
    // The number in the identifier is not the level here: Job5 and Job6 both have level 5 and
    // differ in SubLevel, 0 and 1.
    for (int i = 0; i < 9; ++i)
    {
        const Wishes::PropertyWish& wish = wishes.Properties[static_cast<std::size_t>(26 + i)];
        EXPECT_EQ(wish.Id, "Job" + std::to_string(i + 1));
        EXPECT_EQ(wish.Category, 7);
        EXPECT_EQ(wish.MinAge, jobAges[i]);
        EXPECT_EQ(wish.Level, jobLevels[i]);
        EXPECT_EQ(wish.SubLevel, jobSubLevels[i]);
    }
    for (const Wishes::PropertyWish& wish : wishes.Properties)
    {
        EXPECT_EQ(wish.Factor, 2) << wish.Id;
    }
    EXPECT_EQ(wishes.Educations[0].Factor, 0);
    EXPECT_EQ(wishes.Educations[0].Job, "Job1.2");
    EXPECT_EQ(wishes.Educations[4].Id, "Education13");
    EXPECT_EQ(wishes.Educations[4].Job, "Job5.3");
    EXPECT_EQ(wishes.Educations[5].Job, "Job6.1");
    for (const Wishes::EducationWish& wish : wishes.Educations)
    {
        EXPECT_EQ(wish.Id, wish.Education);
    }
}

} // namespace
} // namespace Velmora::Settings
