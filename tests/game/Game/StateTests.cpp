/*
 * Checks how a game State is written to a kiln::ValueMap and rebuilt from it by State::Load. Most
 * tests start from SavedNewGame, damage or replace one key, and look at what Load makes of it. The
 * outcomes fall into three groups: a bad required key refuses the whole record with a null result
 * and one log line, a bad optional key falls back to a default, and a readable number is converted
 * and forced into its range. The keys and value kinds listed here are the save format, so changing
 * one affects records already stored.
 */
#include "engine/base/Log.h"
#include "game/Game/BusinessState.h"
#include "game/Game/State.h"
#include "game/Storage/Storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

// The fields are day, month and year indices in that order, as the DayIndex, MonthIndex and
// YearIndex test below shows.
const Date kStart{4, 2, 2023};

// Gives a complete, loadable record. Each call builds a fresh map, so a test can erase or
// overwrite keys without disturbing the next case.
kiln::ValueMap SavedNewGame()
{
    State state(kStart, 17, 1000, 1032.0);
    kiln::ValueMap document;
    state.Save(document);
    return document;
}

TEST(StateTest, NewGameDefaults)
{
    const State state(kStart, 17, 1000, 1032.0);
    EXPECT_EQ(state.startDate, kStart);
    EXPECT_EQ(state.currentDate, kStart);
    EXPECT_EQ(state.age, 17);
    EXPECT_EQ(state.balance, 1000);
    EXPECT_EQ(state.life, 1032.0);
    EXPECT_EQ(state.health, 100.0);
    EXPECT_EQ(state.happiness, 100.0);
    EXPECT_EQ(state.findings, 0);
    EXPECT_EQ(state.jobUnfulfilledPeriods, 0);
    EXPECT_FALSE(state.gameOver);
    EXPECT_TRUE(state.items.empty());
    EXPECT_TRUE(state.storylineCompleted.empty());
    // A new game already owns a business state, so code using it needs no null check after
    // construction.
    EXPECT_NE(state.businessState, nullptr);
}

TEST(StateTest, SaveWritesEveryKeyWithItsKind)
{
    const kiln::ValueMap document = SavedNewGame();
    // Balance is an integer in State but is stored as a Double, while Age and the counters are
    // stored as Int.
    const std::pair<const char*, std::uint32_t> keys[] = {
        {"GarageKey", kiln::Value::Vector},
        {"CharactersKey", kiln::Value::Vector},
        {"InvestitionKey", kiln::Value::Vector},
        {"CurrentDate", kiln::Value::Map},
        {"StartDate", kiln::Value::Map},
        {"Age", kiln::Value::Int},
        {"Life", kiln::Value::Double},
        {"Balance", kiln::Value::Double},
        {"Health", kiln::Value::Double},
        {"Happiness", kiln::Value::Double},
        {"JobUnfulfilledPeriodsCount", kiln::Value::Int},
        {"Items", kiln::Value::Vector},
        {"ItemsStatistics", kiln::Value::Vector},
        {"TowerItemsKey", kiln::Value::Map},
        {"Experience", kiln::Value::Map},
        {"GameOver", kiln::Value::Bool},
        {"FindingsKey", kiln::Value::Int},
        {"StorylineCompletedKey", kiln::Value::String},
        {"BusinessDictKey", kiln::Value::Map},
        {"TransportItemsKey", kiln::Value::Vector},
    };
    // Comparing the sizes catches a newly written key that is not listed above; the loop alone
    // would miss it.
    EXPECT_EQ(document.size(), std::size(keys));
    for (const auto& [key, kind] : keys)
    {
        const kiln::Value& value = Storage::Get(document, key);
        // The mask keeps just the kind bits of the type before the comparison.
        EXPECT_EQ(value.getType() & kiln::Value::KindMask, kind) << key;
    }
    EXPECT_EQ(Storage::Get(document, "Balance").asDouble(), 1000.0);
}

TEST(StateTest, EveryListSurvivesASaveAndALoad)
{
    // The balance needs more than 32 bits but lies far below 2^53, so it passes through the stored
    // double without losing a unit.
    State state(kStart, 30, 123456789012LL, 500.5);
    state.currentDate = {9, 7, 2035};
    state.health = 42.5;
    state.happiness = 77.25;
    state.findings = 4;
    state.jobUnfulfilledPeriods = 1;
    state.gameOver = true;
    state.items = {"Food1", "Education2", "Job3.1"};
    state.itemsStatistics = {"Food1", "Marital1"};
    state.experience = {{"Job3.1", 14}, {"Education2", 12}};
    state.towerItems = {{"Tower1", 2.5}};
    // Invest1 appears twice on purpose: the list must keep duplicates and order, not collapse into
    // a set.
    state.investitions = {"Invest1", "Invest1", "InvestPremium2"};
    state.transportItems = {"Transport2"};
    state.garage = {{"Collection2", 2, 2}, {"Collection5", 1, 2}};
    state.characters = {{"Character3", 2, 2, true}, {"Character1", 1, 1, false}};
    state.storylineCompleted = "Story7";
    // One flag away from its default shows that the nested business record is carried too.
    state.businessState->bought[3] = true;

    kiln::ValueMap document;
    state.Save(document);
    const auto loaded = State::Load(document);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->startDate, kStart);
    EXPECT_EQ(loaded->currentDate, (Date{9, 7, 2035}));
    EXPECT_EQ(loaded->age, 30);
    EXPECT_EQ(loaded->balance, 123456789012LL);
    EXPECT_EQ(loaded->life, 500.5);
    EXPECT_EQ(loaded->health, 42.5);
    EXPECT_EQ(loaded->happiness, 77.25);
    EXPECT_EQ(loaded->findings, 4);
    EXPECT_EQ(loaded->jobUnfulfilledPeriods, 1);
    EXPECT_TRUE(loaded->gameOver);
    EXPECT_EQ(loaded->items, state.items);
    EXPECT_EQ(loaded->itemsStatistics, state.itemsStatistics);
    // Experience is stored as a map, which does not promise the order of the original list, so a
    // copy is sorted before comparing. Education2 then precedes Job3.1.
    auto experience = loaded->experience;
    std::sort(experience.begin(), experience.end());
    EXPECT_EQ(experience, (std::vector<std::pair<std::string, int>>{{"Education2", 12}, {"Job3.1", 14}}));
    EXPECT_EQ(loaded->towerItems, state.towerItems);
    EXPECT_EQ(loaded->GetInvestitions(), state.investitions);
    EXPECT_EQ(loaded->transportItems, state.transportItems);
    EXPECT_EQ(loaded->GetGarage(), state.garage);
    EXPECT_EQ(loaded->GetCharacters(), state.characters);
    EXPECT_EQ(loaded->storylineCompleted, "Story7");
    ASSERT_NE(loaded->businessState, nullptr);
    EXPECT_TRUE(loaded->businessState->bought[3]);

    // Saving again writes the same record.
    kiln::ValueMap again;
    // Saves the loaded object rather than the original, so a value that Load dropped or altered
    // can show up as a difference.
    loaded->Save(again);
    EXPECT_EQ(again.size(), document.size());
    EXPECT_EQ(Storage::Get(again, "Items").asValueVector().size(), 3U);
    EXPECT_EQ(Storage::Get(again, "Balance").asDouble(), Storage::Get(document, "Balance").asDouble());
}

TEST(StateTest, EachRequiredKeyMissingOrUnreadableRefusesTheRecord)
{
    // Refused records write to the log; capturing it keeps these expected messages out of the test
    // output.
    kiln::ScopedLogCapture quiet;
    // These twelve keys have no fallback. The other eight written by Save are optional and are
    // covered in OptionalKeysFallBackToTheirDefaults.
    const char* required[] = {"CurrentDate", "StartDate",       "Age",        "Life",
                              "Balance",     "Health",          "Happiness",  "JobUnfulfilledPeriodsCount",
                              "Items",       "ItemsStatistics", "Experience", "GameOver"};
    for (const char* key : required)
    {
        kiln::ValueMap missing = SavedNewGame();
        missing.erase(key);
        EXPECT_EQ(State::Load(missing), nullptr) << "missing " << key;

        kiln::ValueMap wrong = SavedNewGame();
        // A list holding an empty map is wrong for each of these keys: it is neither a number nor
        // a map, and for Items and ItemsStatistics, which are lists, the element is not a text.
        wrong[key] = kiln::ValueVector{kiln::Value(kiln::ValueMap{})};
        EXPECT_EQ(State::Load(wrong), nullptr) << "unreadable " << key;
    }
    kiln::ValueMap numberInItems = SavedNewGame();
    // One number among the texts refuses the record. Items is stricter here than the optional
    // lists, which are emptied or converted instead.
    numberInItems["Items"] = kiln::ValueVector{kiln::Value("Food1"), kiln::Value(3)};
    EXPECT_EQ(State::Load(numberInItems), nullptr);

    // The real numbers take no number from a text, not even one that spells a number.
    for (const char* key : {"Life", "Health", "Happiness"})
        for (const char* text : {"1032", "50", "x", ""})
        {
            // Text is refused for these three keys although Balance accepts it: "250" loads there
            // as 250.
            kiln::ValueMap textNumber = SavedNewGame();
            textNumber[key] = text;
            EXPECT_EQ(State::Load(textNumber), nullptr) << key << " as \"" << text << "\"";
        }

    kiln::ValueMap textExperience = SavedNewGame();
    // The outer map is right, but the entry's value is a list and cannot become a number, so the
    // check reaches inside the map.
    textExperience["Experience"] = kiln::ValueMap{{"Job1.1", kiln::Value(kiln::ValueVector{})}};
    EXPECT_EQ(State::Load(textExperience), nullptr);
}

TEST(StateTest, ARefusedRecordNamesItsKey)
{
    kiln::ScopedLogCapture capture;
    kiln::ValueMap document = SavedNewGame();
    document["Balance"] = kiln::ValueMap{};
    EXPECT_EQ(State::Load(document), nullptr);
    // Balance is still a map at this point, so two keys are now bad. The log names Balance alone,
    // because loading stops at the first failure.
    document.erase("GameOver");
    EXPECT_EQ(State::Load(document), nullptr);
    // With a fresh record GameOver is the sole bad key, and the message names it.
    document = SavedNewGame();
    document.erase("GameOver");
    EXPECT_EQ(State::Load(document), nullptr);
    EXPECT_THAT(capture.lines(),
                ::testing::ElementsAre("SAVE: saved game refused: \"Balance\" is missing or unreadable",
                                       "SAVE: saved game refused: \"Balance\" is missing or unreadable",
                                       "SAVE: saved game refused: \"GameOver\" is missing or unreadable"));
    // Cleared so that the next check sees just the lines of a successful load, which must write
    // none.
    capture.clear();
    EXPECT_NE(State::Load(SavedNewGame()), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(StateTest, OptionalKeysFallBackToTheirDefaults)
{
    // Erases all eight optional keys at once; the record must still load, with empty lists, zero
    // findings and a usable business state.
    kiln::ValueMap document = SavedNewGame();
    for (const char* key : {"TowerItemsKey", "InvestitionKey", "GarageKey", "CharactersKey",
                            "TransportItemsKey", "FindingsKey", "StorylineCompletedKey", "BusinessDictKey"})
        document.erase(key);
    const auto loaded = State::Load(document);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->towerItems.empty());
    EXPECT_TRUE(loaded->investitions.empty());
    EXPECT_TRUE(loaded->garage.empty());
    EXPECT_TRUE(loaded->characters.empty());
    EXPECT_TRUE(loaded->transportItems.empty());
    EXPECT_EQ(loaded->findings, 0);
    EXPECT_TRUE(loaded->storylineCompleted.empty());
    EXPECT_NE(loaded->businessState, nullptr);

    kiln::ValueMap mistyped = SavedNewGame();
    // A single element of the wrong type empties the whole transport list; Transport1 is not
    // rescued.
    mistyped["TransportItemsKey"] = kiln::ValueVector{kiln::Value("Transport1"), kiln::Value(2)};
    // Investitions are converted element by element instead, so 5 becomes "5" and true becomes
    // "true".
    mistyped["InvestitionKey"] = kiln::ValueVector{kiln::Value("Invest1"), kiln::Value(5), kiln::Value(true)};
    // The text value of Tower2 discards the whole map, including the valid Tower1.
    mistyped["TowerItemsKey"] = kiln::ValueMap{{"Tower1", kiln::Value(1.5)}, {"Tower2", kiln::Value("x")}};
    // The number is not turned into "12"; the storyline falls back to empty.
    mistyped["StorylineCompletedKey"] = 12;
    // Bad entries keep their place here. The numeric name becomes empty while the level text "2"
    // is read as 2, and the bare 4, not being a map, becomes a record of defaults.
    mistyped["GarageKey"] = kiln::ValueVector{
        kiln::Value(kiln::ValueMap{{"GName", kiln::Value(7)}, {"GLevel", kiln::Value("2")}}), kiln::Value(4)};
    // GSelect follows text truth: "yes" selects and "" does not. GStatus 1.9 is cut to 1, and
    // absent fields become 0.
    mistyped["CharactersKey"] = kiln::ValueVector{
        kiln::Value(kiln::ValueMap{{"GName", kiln::Value("Character2")},
                                   {"GSelect", kiln::Value("yes")},
                                   {"GStatus", kiln::Value(1.9)}}),
        kiln::Value(kiln::ValueMap{{"GName", kiln::Value("Character3")}, {"GSelect", kiln::Value("")}})};
    const auto lenient = State::Load(mistyped);
    ASSERT_NE(lenient, nullptr);
    EXPECT_TRUE(lenient->transportItems.empty());
    EXPECT_EQ(lenient->investitions, (std::vector<std::string>{"Invest1", "5", "true"}));
    EXPECT_TRUE(lenient->towerItems.empty());
    EXPECT_TRUE(lenient->storylineCompleted.empty());
    EXPECT_EQ(lenient->garage, (std::vector<State::GarageRecord>{{"", 2, 0}, {"", 0, 0}}));
    EXPECT_EQ(lenient->characters,
              (std::vector<State::CharacterRecord>{{"Character2", 0, 1, true}, {"Character3", 0, 0, false}}));
}

// Each row overwrites one key of a fresh record with an odd but readable value. Load must succeed,
// and the row's check then tests the field that the value feeds.
TEST(StateTest, NumbersAreReadWithTheirConversionsAndRanges)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        const char* key;
        kiln::Value stored;
        std::function<void(const State&)> check;
    };
    // Several rows sit on a boundary. 9223372036854775808.0 is 2^63, one above the largest long
    // long, so it must saturate rather than overflow in the cast. NaN takes a default (100 for
    // health, 1032 for life), while infinity goes to the nearest limit, for life 2^53. The integer
    // 1LL << 40 has 32 zero low bits, so reading it as a 32-bit int would turn a finished game
    // back into a running one.
    const std::vector<Case> cases{
        {"balance as text", "Balance", kiln::Value("250"), [](const State& s) { EXPECT_EQ(s.balance, 250); }},
        {"balance truncated", "Balance", kiln::Value(99.9), [](const State& s) { EXPECT_EQ(s.balance, 99); }},
        {"saturated balance", "Balance", kiln::Value(9223372036854775808.0),
         [](const State& s) { EXPECT_EQ(s.balance, std::numeric_limits<long long>::max()); }},
        {"negative balance", "Balance", kiln::Value(-50.0), [](const State& s) { EXPECT_EQ(s.balance, 0); }},
        {"balance as bool", "Balance", kiln::Value(true), [](const State& s) { EXPECT_EQ(s.balance, 1); }},
        {"NaN health", "Health", kiln::Value(std::nan("")),
         [](const State& s) { EXPECT_EQ(s.health, 100.0); }},
        {"infinite health", "Health", kiln::Value(kInf), [](const State& s) { EXPECT_EQ(s.health, 100.0); }},
        {"negative happiness", "Happiness", kiln::Value(-kInf),
         [](const State& s) { EXPECT_EQ(s.happiness, 0.0); }},
        {"int happiness", "Happiness", kiln::Value(55), [](const State& s) { EXPECT_EQ(s.happiness, 55.0); }},
        {"NaN life", "Life", kiln::Value(std::nan("")), [](const State& s) { EXPECT_EQ(s.life, 1032.0); }},
        {"infinite life", "Life", kiln::Value(kInf),
         [](const State& s) { EXPECT_EQ(s.life, 9007199254740992.0); }},
        {"age as double", "Age", kiln::Value(44.7), [](const State& s) { EXPECT_EQ(s.age, 44); }},
        {"huge age", "Age", kiln::Value(1e300), [](const State& s) { EXPECT_EQ(s.age, 2147483647); }},
        {"negative periods", "JobUnfulfilledPeriodsCount", kiln::Value(-3),
         [](const State& s) { EXPECT_EQ(s.jobUnfulfilledPeriods, 0); }},
        {"negative findings", "FindingsKey", kiln::Value(-8),
         [](const State& s) { EXPECT_EQ(s.findings, 0); }},
        {"game over as text", "GameOver", kiln::Value("x"), [](const State& s) { EXPECT_TRUE(s.gameOver); }},
        {"game over as empty text", "GameOver", kiln::Value(""),
         [](const State& s) { EXPECT_FALSE(s.gameOver); }},
        {"game over as a wide integer", "GameOver", kiln::Value(1LL << 40),
         [](const State& s) { EXPECT_TRUE(s.gameOver); }},
        {"tower values as numbers", "TowerItemsKey",
         kiln::Value(kiln::ValueMap{{"Tower1", kiln::Value(2)}, {"Tower2", kiln::Value(true)}}),
         [](const State& s)
         {
             EXPECT_THAT(s.towerItems,
                         ::testing::UnorderedElementsAre(std::pair<std::string, double>{"Tower1", 2.0},
                                                         std::pair<std::string, double>{"Tower2", 1.0}));
         }},
        {"game over as zero", "GameOver", kiln::Value(0), [](const State& s) { EXPECT_FALSE(s.gameOver); }},
    };
    for (const Case& c : cases)
    {
        // Adds the row's name to failures raised inside the check function, which would otherwise
        // not tell which row failed.
        SCOPED_TRACE(c.name);
        kiln::ValueMap document = SavedNewGame();
        document[c.key] = c.stored;
        const auto loaded = State::Load(document);
        // A fatal assertion, because the check below dereferences the pointer.
        ASSERT_NE(loaded, nullptr);
        c.check(*loaded);
    }
}

TEST(StateTest, DatesKeepTheirIndicesAsStored)
{
    kiln::ValueMap document = SavedNewGame();
    // Each index is converted by itself: the text "12" gives 12, and 3.9 is cut to 3.
    document["CurrentDate"] = kiln::ValueMap{
        {"DayIndex", kiln::Value("12")}, {"MonthIndex", kiln::Value(3.9)}, {"YearIndex", kiln::Value(2030)}};
    const auto loaded = State::Load(document);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->currentDate, (Date{12, 3, 2030}));

    // YearIndex is absent, and a date lacking one index is refused rather than filled in.
    // CurrentDate stays readable, so StartDate alone causes the null result.
    document["StartDate"] = kiln::ValueMap{{"DayIndex", kiln::Value(1)}, {"MonthIndex", kiln::Value(1)}};
    EXPECT_EQ(State::Load(document), nullptr);
}

} // namespace
} // namespace Velmora::Game
