#include "game/Scene/ItemFocus.h"

#include <gtest/gtest.h>

namespace Velmora::Scene
{
namespace
{

// The screen of the location asked for takes the item once; another location's screen takes nothing and
// leaves it; a second ask replaces the first.
TEST(ItemFocus, TheScreenOfTheLocationAskedForTakesTheItemOnce)
{
    ItemFocus focus;
    EXPECT_EQ(focus.Take(Location::FoodScene), "");
    focus.Ask(Location::FoodScene, "Food3");
    EXPECT_EQ(focus.Take(Location::JobScene), "");
    EXPECT_EQ(focus.Take(Location::FoodScene), "Food3");
    EXPECT_EQ(focus.Take(Location::FoodScene), "");
    focus.Ask(Location::FoodScene, "Food3");
    focus.Ask(Location::JobScene, "Job1.2");
    EXPECT_EQ(focus.Take(Location::FoodScene), "");
    EXPECT_EQ(focus.Take(Location::JobScene), "Job1.2");
}

} // namespace
} // namespace Velmora::Scene
