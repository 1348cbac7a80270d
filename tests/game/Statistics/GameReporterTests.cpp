// The game events by name and parameter kinds, the engine's values as the clients take them, and the
// measurement client's reporter as its stand-in records it.
#include "game/Statistics/GameReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/Statistics/ClientValues.h"
#include "game/Statistics/FirebaseReporter.h"
#include "platform/analytics/CallRecord.h"
#include "tests/game/Statistics/StatisticsTestSupport.h"

namespace Velmora::Statistics
{
namespace
{

using Testing::Call;
using Testing::Described;
using Testing::Event;
using Testing::RecordingClient;

// The balance is expected as a double and the other numbers as int. The parameters below repeat
// these values as text, so the two have to be changed together.
const CharacterSnapshot kAda{3, 42, "Job1.6", 1'500'000};
const Described kAdaParams = {{"characterNumber", "int 3"},
                              {"balance", "double 1500000.000000"},
                              {"age", "int 42"},
                              {"job", "text Job1.6"}};

// Takes the event's own parameters by value, adds the four shared ones and returns the result, so
// the shared constant is not touched.
Described AdaWith(Described added)
{
    added.insert(kAdaParams.begin(), kAdaParams.end());
    return added;
}

TEST(GameReporterTest, EveryEventHasItsNameAndParameterKinds)
{
    struct Case
    {
        // Each row is a closure over the interface, so methods with quite different arguments fit
        // into one table.
        std::function<void(IGameReporter&)> call;
        // A list, because one call may send several events: the last tutorial step sends
        // TutorialStep and then End_Tutorial without parameters.
        std::vector<Call> events;
    };
    // Some names serve more than one call. Win_game comes without parameters for a complete
    // collection and with two for a victory, and EventDeposit tells put from take by its step
    // alone. A new character sends startBalance and neither age nor job.
    const std::vector<Case> cases = {
        {[](IGameReporter& r) { r.ReportCharacterCreated(kAda, CharacterModel::Marcus, true); },
         {{"CharacterCreated",
           {{"characterNumber", "int 3"},
            {"startBalance", "double 1500000.000000"},
            {"tutorial", "bool true"},
            {"characterType", "text Marcus"}}}}},
        {[](IGameReporter& r) { r.ReportTutorialStep("Intro", false); },
         {{"TutorialStep", {{"step", "text Intro"}}}}},
        {[](IGameReporter& r) { r.ReportTutorialStep("Last", true); },
         {{"TutorialStep", {{"step", "text Last"}}}, {"End_Tutorial", {}}}},
        {[](IGameReporter& r) { r.ReportNewAge(kAda); }, {{"CharacterNewAge", kAdaParams}}},
        {[](IGameReporter& r) { r.ReportNewJob(kAda); }, {{"CharacterNewJob", kAdaParams}}},
        {[](IGameReporter& r) { r.ReportItemBought(kAda, "Car1", ItemCategory::Transport); },
         {{"CharacterItemBought", AdaWith({{"item", "text Car1"}, {"category", "text Transport"}})}}},
        {[](IGameReporter& r) { r.ReportGameOver(kAda, GameOverReason::Happiness); },
         {{"CharacterGameOver", AdaWith({{"reason", "text Happiness"}})}}},
        {[](IGameReporter& r) { r.ReportCollectionItem("Collection1", 2, true); },
         {{"Collection", {{"item", "text Collection1"}, {"sell", "bool true"}, {"level", "int 2"}}}}},
        {[](IGameReporter& r) { r.ReportCollectionComplete(); }, {{"Win_game", {}}}},
        {[](IGameReporter& r) { r.ReportInvest("Invest3", false); },
         {{"Invest", {{"item", "text Invest3"}, {"isPremium", "bool false"}}}}},
        {[](IGameReporter& r) { r.ReportDepositPut(30, 100.0, 112.5); },
         {{"EventDeposit",
           {{"id", "int 30"},
            {"step", "text put"},
            {"moneyPut", "double 100.000000"},
            {"moneyTake", "double 112.500000"}}}}},
        {[](IGameReporter& r) { r.ReportDepositTake(30, 100.0, 112.5); },
         {{"EventDeposit",
           {{"id", "int 30"},
            {"step", "text take"},
            {"moneyPut", "double 100.000000"},
            {"moneyTake", "double 112.500000"}}}}},
        {[](IGameReporter& r) { r.ReportBusiness(2); }, {{"Business", {{"id", "int 2"}}}}},
        {[](IGameReporter& r) { r.ReportBusinessManager(2, true); },
         {{"Business_manager", {{"id", "int 2"}, {"manager", "bool true"}}}}},
        {[](IGameReporter& r) { r.ReportEndGame(4); }, {{"End_Game", {{"step", "int 4"}}}}},
        {[](IGameReporter& r) { r.ReportVictory(1, false); },
         {{"Win_game", {{"winCount", "int 1"}, {"isContinue", "bool false"}}}}},
        {[](IGameReporter& r) { r.ReportTimeStop(true); }, {{"Time_stop", {{"status", "text stop"}}}}},
        {[](IGameReporter& r) { r.ReportTimeStop(false); }, {{"Time_stop", {{"status", "text go"}}}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // The rows have no names, so the index is what identifies a failing one.
        SCOPED_TRACE(i);
        auto client = std::make_shared<RecordingClient>();
        GameReporter reporter(client);
        cases[i].call(reporter);
        EXPECT_EQ(client->calls, cases[i].events);
    }
}

TEST(GameReporterTest, AReasonOutsideTheThreeSendsNothing)
{
    auto client = std::make_shared<RecordingClient>();
    GameReporter reporter(client);
    // The cast makes a value that matches no listed reason. The whole event is dropped rather than
    // sent with an empty reason.
    reporter.ReportGameOver(kAda, static_cast<GameOverReason>(7));
    EXPECT_TRUE(client->calls.empty());
    // A valid reason on the same reporter does arrive, which proves that the empty list before it
    // was not caused by a client that is not connected.
    reporter.ReportGameOver(kAda, GameOverReason::Age);
    EXPECT_EQ(client->calls.size(), 1u);
    // A reporter without a client is allowed. The call has to return without using the null
    // pointer.
    GameReporter silent(nullptr);
    silent.ReportTimeStop(true);
    EXPECT_EQ(client->calls.size(), 1u);
}

TEST(ClientValuesTest, OnlyTheKindsTheClientsTakeConvert)
{
    // Eight kinds go in and five come out. The 64-bit number, the empty value and the list are
    // left out together with their keys, and the rest is still converted.
    kiln::ValueMap map = {
        {"int", kiln::Value(7)},        {"float", kiln::Value(1.5f)},
        {"double", kiln::Value(2.25)},  {"bool", kiln::Value(true)},
        {"text", kiln::Value("words")}, {"long", kiln::Value(5'000'000'000LL)},
        {"none", kiln::Value()},        {"list", kiln::Value(kiln::ValueVector{kiln::Value(1)})}};
    const std::optional<platform::analytics::Dictionary> dictionary = iOS::MakeDictionary(map);
    // An ASSERT, because reading an optional that holds nothing is undefined behaviour.
    ASSERT_TRUE(dictionary.has_value());
    EXPECT_EQ(
        *dictionary,
        (platform::analytics::Dictionary{
            {"int", 7}, {"float", 1.5f}, {"double", 2.25}, {"bool", true}, {"text", std::string("words")}}));
    EXPECT_FALSE(iOS::MakeDictionary({}).has_value()) << "nothing for an empty map";
    // Callers can tell the two cases apart: an empty map gives no dictionary at all, while a map
    // whose entries all fail to convert gives one without entries.
    const std::optional<platform::analytics::Dictionary> none =
        iOS::MakeDictionary({{"none", kiln::Value()}});
    ASSERT_TRUE(none.has_value()) << "an empty dictionary when nothing converts";
    EXPECT_TRUE(none->empty());
}

TEST(ClientValuesTest, OnlyAJsonObjectGivesADictionary)
{
    // A whole number arrives as int and a fraction as double. The array and the null are dropped
    // by key, as in the conversion from a map.
    const std::optional<platform::analytics::Dictionary> object =
        iOS::MakeDictionaryFromJson(R"({"a": 1, "b": 2.5, "c": "x", "d": true, "e": [1], "f": null})");
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(*object,
              (platform::analytics::Dictionary{{"a", 1}, {"b", 2.5}, {"c", std::string("x")}, {"d", true}}));
    // These cover valid JSON of another kind, empty text and an object that breaks off in the
    // middle. All of them end the same way, without a dictionary.
    for (const char* text : {"[1, 2]", "3", "\"x\"", "", "{\"a\": ", "null"})
        EXPECT_FALSE(iOS::MakeDictionaryFromJson(text).has_value()) << text;
}

class FirebaseReporterTest : public ::testing::Test
{
protected:
    // The record is reached through free functions and not through an object of the test, so it is
    // emptied before and after each test to keep calls from leaking between them.
    void SetUp() override { platform::analytics::clearRecordedCalls(); }
    void TearDown() override { platform::analytics::clearRecordedCalls(); }

    static std::vector<platform::analytics::RecordedCall> Calls()
    {
        return platform::analytics::recordedCalls();
    }
};

TEST_F(FirebaseReporterTest, TheFirstCallIdentifiesOnceWithoutTheIdentifierThenEventsFollow)
{
    // Counts how often the reporter asks for the identifier. Two events follow, and one request in
    // all is expected.
    int asked = 0;
    iOS::FirebaseReporter reporter(
        [&asked]
        {
            ++asked;
            return std::string("5f0c2a1e-secret");
        });
    EXPECT_TRUE(Calls().empty()) << "nothing before the first call";
    reporter.ReportEvent("Time_stop", {{"status", kiln::Value("stop")}});
    reporter.ReportEvent("End_Tutorial", {});
    EXPECT_EQ(asked, 1);
    const std::vector<platform::analytics::RecordedCall> calls = Calls();
    // One identification and two events. The identification comes first, and the record notes only
    // that an identifier was present.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0],
              (platform::analytics::RecordedCall{"measurement", "setUserID", {{"userID", "present"}}}));
    EXPECT_EQ(calls[1], (platform::analytics::RecordedCall{
                            "measurement", "logEvent", {{"event", "Time_stop"}, {"status", "stop"}}}));
    EXPECT_EQ(calls[2],
              (platform::analytics::RecordedCall{"measurement", "logEvent", {{"event", "End_Tutorial"}}}));
    // The fake identifier carries a marker word, and the search runs over the whole line of each
    // call, so it would be found in any argument.
    for (const auto& call : calls)
        EXPECT_EQ(platform::analytics::jsonLine(call).find("secret"), std::string::npos) << "no identifier";
}

TEST_F(FirebaseReporterTest, PropertiesAreTextsAndJsonThatIsNoObjectSendsNothing)
{
    // An empty provider is accepted. The identification is still made, and recorded as "absent".
    iOS::FirebaseReporter reporter({});
    // The text is valid JSON but an array. The record stays completely empty, so a rejected text
    // does not even trigger the identification.
    reporter.ReportEventJson("Ad", "[1]");
    EXPECT_TRUE(Calls().empty());
    reporter.SetUserProperties(
        {{"games", kiln::Value(7)}, {"payer", kiln::Value(true)}, {"job", kiln::Value("Job1")}});
    reporter.ReportEventJson("Ad", R"({"revenue": 0.25})");
    std::vector<platform::analytics::RecordedCall> calls = Calls();
    // One identification, three properties with a call each, and one event make five.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].arguments, (decltype(calls[0].arguments){{"userID", "absent"}}));
    std::vector<std::pair<std::string, std::string>> properties;
    // Calls 1 to 3 are the properties. In each the first argument holds the name and the second
    // the value, read by position.
    for (std::size_t i = 1; i < 4; ++i)
        properties.emplace_back(calls[i].arguments.at(0).second, calls[i].arguments.at(1).second);
    // Sorted so that the check does not depend on the order in which the map hands out its
    // entries. The values have become texts by now: 7 is "7" and true is "1".
    std::sort(properties.begin(), properties.end());
    EXPECT_EQ(properties, (std::vector<std::pair<std::string, std::string>>{
                              {"games", "7"}, {"job", "Job1"}, {"payer", "1"}}));
    EXPECT_EQ(calls[4].arguments, (decltype(calls[4].arguments){{"event", "Ad"}, {"revenue", "0.25"}}));
}

} // namespace
} // namespace Velmora::Statistics
