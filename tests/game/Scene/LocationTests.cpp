/*
 * Checks that Location values and their names convert both ways, and which values the group
 * functions accept. The loops walk every value from 0 up to kLocationCount, so a new location is
 * covered without a change here.
 */
#include "game/Scene/Location.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Velmora::Scene
{
namespace
{

TEST(Location, EveryNameReadsBackToItsValue)
{
    std::set<std::string> names;
    // This relies on the values running from 0 without a gap; a value with no name stops the test
    // at the assertion.
    for (int value = 0; value < kLocationCount; ++value)
    {
        const auto location = static_cast<Location>(value);
        const std::string name = ToString(location);
        ASSERT_FALSE(name.empty()) << value;
        // The insert reports false for a name already seen, and such a name could not read back to
        // both of its values.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(ToLocation(name), location) << name;
    }
    EXPECT_STREQ(ToString(Location::GameOverScene), "GameOverScene");
    // The first value past the end and the one before the start give an empty text, not a null
    // pointer.
    EXPECT_STREQ(ToString(static_cast<Location>(kLocationCount)), "");
    EXPECT_STREQ(ToString(static_cast<Location>(-1)), "");
}

TEST(Location, NamesMatchExactly)
{
    EXPECT_EQ(ToLocation("MainScene"), Location::MainScene);
    EXPECT_EQ(ToLocation("JobSection1"), Location::JobSection1);
    EXPECT_EQ(ToLocation("JobScene"), Location::JobScene);
    for (const char* text : {"mainscene", "MainScen", "MainScene ", "", "JobSection", "JobSection8", "Zzz"})
        EXPECT_FALSE(ToLocation(text).has_value()) << '"' << text << '"';
}

TEST(Location, Groups)
{
    EXPECT_FALSE(IsGameLocation(Location::GameOverScene));
    EXPECT_FALSE(IsGameLocation(Location::StartScene));
    EXPECT_TRUE(IsGameLocation(Location::MainScene));
    EXPECT_TRUE(IsGameLocation(Location::DailyChallenge2Scene));

    std::set<int> stores, miniGames;
    for (int value = 0; value < kLocationCount; ++value)
    {
        if (IsStoreLocation(static_cast<Location>(value)))
            stores.insert(value);
        if (IsMiniGameLocation(static_cast<Location>(value)))
            miniGames.insert(value);
    }
    // The numbers themselves are fixed here, so putting a new location in front of these groups
    // makes the test fail.
    EXPECT_EQ(stores, (std::set<int>{31, 32, 33, 34}));
    EXPECT_EQ(miniGames, (std::set<int>{21, 22, 23, 24, 25, 26}));
}

} // namespace
} // namespace Velmora::Scene
