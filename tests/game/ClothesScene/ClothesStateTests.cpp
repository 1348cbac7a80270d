/*
 * Checks how the list of unlocked clothes items is read from a saved game and written back. Each
 * case loads a State from a game map, compares the items, saves the state through
 * Storage::MakeDocument and loads the result again. Order and repeats must survive, and unusable
 * values must lead to fewer items, never to a missing state.
 */
#include "game/ClothesScene/State.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/Storage/Storage.h"

namespace Velmora::ClothesScene
{
namespace
{

TEST(ClothesState, TheUnlockedItemsReadEntryByEntryAndSaveInOrder)
{
    // The capture starts before the first load, as the messages checked at the end come from
    // different cases.
    const kiln::ScopedLogCapture log;
    const struct
    {
        const char* name;
        kiln::Value stored;
        std::vector<std::string> items;
    } cases[] = {
        {"absent", kiln::Value(), {}},
        {"an empty list", kiln::Value(kiln::ValueVector{}), {}},
        {"texts with a repeat",
         kiln::Value(kiln::ValueVector{kiln::Value("A"), kiln::Value("B"), kiln::Value("A")}),
         {"A", "B", "A"}},
        // A damaged entry costs itself, not the list nor the game.
        {"a number among the texts",
         kiln::Value(kiln::ValueVector{kiln::Value("A"), kiln::Value(3), kiln::Value("B")}),
         {"A", "B"}},
        {"a text", kiln::Value("A"), {}},
        {"a map", kiln::Value(kiln::ValueMap{{"A", kiln::Value(1)}}), {}},
    };
    for (const auto& c : cases)
    {
        kiln::ValueMap game;
        // The absent case leaves the key out altogether instead of storing an empty value under
        // it.
        if (c.stored.getType() != kiln::Value::None)
            game[kUnlockedItemsKey] = c.stored;
        const std::shared_ptr<State> state = State::Load(game);
        ASSERT_NE(state, nullptr) << c.name;
        EXPECT_EQ(state->unlockedItems, c.items) << c.name;
        const kiln::ValueMap written = Storage::MakeDocument(*state);
        // Even a state with nothing unlocked is saved as a list.
        ASSERT_EQ(written.at(kUnlockedItemsKey).getType(), kiln::Value::Vector) << c.name;
        EXPECT_EQ(State::Load(written)->unlockedItems, c.items) << c.name;
    }
    EXPECT_TRUE(log.contains("CLOTHES: an entry of \"UnlockedClothesItems\" that is no text is skipped"));
    EXPECT_TRUE(log.contains("CLOTHES: \"UnlockedClothesItems\" is no list: no clothes item is unlocked"));
}

} // namespace
} // namespace Velmora::ClothesScene
