/*
 * Checks that the enums CharacterModel and MiniGame turn into their names and back. A value
 * outside the enum gives an empty name, and text that is not exactly a name gives no value. The
 * static assertions repeat a look-up of each enum during compilation, so one that cannot run there
 * breaks the build.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "game/Game/CharacterModel.h"
#include "game/Settings/MiniGame.h"

namespace Velmora
{
namespace
{

TEST(NameTableTest, CharacterModelNamesBothWays)
{
    EXPECT_STREQ(ToString(CharacterModel::Jordan), "Jordan");
    EXPECT_STREQ(ToString(CharacterModel::Marcus), "Marcus");
    EXPECT_STREQ(ToString(static_cast<CharacterModel>(2)), "");
    EXPECT_STREQ(ToString(static_cast<CharacterModel>(-1)), "");

    struct Case
    {
        std::string_view name;
        std::optional<CharacterModel> model;
    };
    // The last entry has an explicit length of 8: six letters, the zero and the x. A comparison
    // that stopped at the zero would wrongly take it for Jordan.
    const Case cases[] = {
        {"Jordan", CharacterModel::Jordan},
        {"Marcus", CharacterModel::Marcus},
        {"marcus", std::nullopt},
        {"MARCUS", std::nullopt},
        {"Marc", std::nullopt},
        {"Marcus ", std::nullopt},
        {"Marcuss", std::nullopt},
        {"", std::nullopt},
        {std::string_view("Jordan\0x", 8), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToCharacterModel(c.name), c.model) << std::string(c.name);
}

TEST(NameTableTest, MiniGameNamesBothWays)
{
    // Value order and alphabetical order differ: Casino, FindGirl, Rurirode, Slots, SpinWheel, StockMarket.
    const char* const names[] = {"Casino", "StockMarket", "Slots", "SpinWheel", "FindGirl", "Rurirode"};
    for (int value = 0; value < kMiniGameCount; ++value)
    {
        const auto game = static_cast<MiniGame>(value);
        EXPECT_EQ(ToString(game), names[value]);
        EXPECT_EQ(ToMiniGame(names[value]), game) << names[value];
    }
    EXPECT_EQ(ToMiniGame("SpinWheel"), MiniGame::SpinWheel);
    EXPECT_EQ(ToMiniGame("Rurirode"), MiniGame::Rurirode);
    // Covers cut-off names, one letter too many, wrong case, and words sorting before and after
    // the whole table.
    for (std::string_view unknown : {"", "S", "Slot", "Slotss", "slots", "Spin", "Stock", "Zzz", "Aaa"})
        EXPECT_EQ(ToMiniGame(unknown), std::nullopt) << std::string(unknown);
    EXPECT_EQ(ToString(static_cast<MiniGame>(kMiniGameCount)), "");
}

// The table is built at compile time.
static_assert(ToCharacterModel("Marcus") == CharacterModel::Marcus);
static_assert(ToMiniGame("Casino") == MiniGame::Casino);

} // namespace
} // namespace Velmora
