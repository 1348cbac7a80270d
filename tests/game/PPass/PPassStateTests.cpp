/*
 * Checks that a State reads its cooldowns from a flat value map, with one prefixed key per name,
 * and writes them back the same way. State::Load fills it, Get and Set take the name without the
 * prefix, and Storage::MakeDocument gives a map that Load can take again.
 */
#include "game/PPass/State.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "game/Storage/Storage.h"

namespace Velmora::PPass
{
namespace
{

TEST(PPassStateTest, KeepsNumbersEntryByEntryAndSavesThemAsDoubles)
{
    kiln::ValueMap stored;
    stored["PPassComponentCooldownMainScene"] = kiln::Value(1709632830.0);
    // Stored as an integer, yet read and saved as a double like the others.
    stored["PPassComponentCooldownDaily"] = kiln::Value(1709632800);
    stored["PPassComponentCooldownText"] = kiln::Value(std::string("soon"));
    stored["PPassComponentCooldownInf"] = kiln::Value(std::numeric_limits<double>::infinity());
    stored["PPassComponentCooldownList"] = kiln::Value(kiln::ValueVector{kiln::Value(1)});

    const std::shared_ptr<State> state = State::Load(stored);
    ASSERT_NE(state, nullptr);
    EXPECT_DOUBLE_EQ(state->Get("MainScene"), 1709632830.0);
    EXPECT_DOUBLE_EQ(state->Get("Daily"), 1709632800.0);
    for (const char* skipped : {"Text", "Inf", "List", "Absent"})
        EXPECT_DOUBLE_EQ(state->Get(skipped), 0.0) << skipped;

    state->Set("MainScene", 5.0);
    state->Set("Education", 7.5);
    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    // MainScene, Daily and the new Education: the entries that could not be read are not written
    // back.
    EXPECT_EQ(saved.size(), 3U);
    for (const auto& [key, value] : saved)
        EXPECT_EQ(value.getType(), kiln::Value::Double) << key;
    const std::shared_ptr<State> again = State::Load(saved);
    EXPECT_EQ(again->GetValues(), state->GetValues());
}

TEST(PPassStateTest, ANewRecordHasNoCooldownAndSavesNothing)
{
    State state;
    EXPECT_DOUBLE_EQ(state.Get("MainScene"), 0.0);
    EXPECT_TRUE(Storage::MakeDocument(state).empty());
}

} // namespace
} // namespace Velmora::PPass
