// The game events' decorators: the saved counters and record properties, the once-only events, the
// product-analytics client's own events with their four properties, and the attribution milestones.
#include "game/Statistics/AmplitudeGameReporter.h"
#include "game/Statistics/AttributionReporters.h"
#include "game/Statistics/GameReporter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "tests/game/Statistics/StatisticsTestSupport.h"

namespace Velmora::Statistics
{
namespace
{

using Testing::Call;
using Testing::Event;
using Testing::Properties;
using Testing::RecordingClient;

// The record properties the decorator sets, one line each.
struct RecordProperties : IReporter
{
    // The silent overrides keep `lines` to record changes alone, so an unexpected record shows up
    // as an extra line and the order of the lines is the order of the calls.
    void Reserved() override {}
    void ReportDailyBonus(int) override {}
    void SetMaxCharacterAge(int age) override { lines.push_back("age " + std::to_string(age)); }
    void SetBestCharacterJob(std::string_view job) override { lines.push_back("job " + std::string(job)); }
    void ReportPushNotifications(bool) override {}
    std::vector<std::string> lines;
};

// Only the age and the job vary between these tests; the number 2 and the balance 5000 are fixed.
// The default empty job stands for a character without one, as most of the age checks need.
CharacterSnapshot Character(int age, std::string job = "")
{
    return {2, age, std::move(job), 5000};
}

// The decorator shares its saved counters with the fixture, so a test can read them directly after
// a call. It has two outputs: events go through a plain GameReporter into `client`, records go to
// `properties`. Keep `decorator` declared last, because its initialiser reads the pointers above
// it, including `tables->library`, and members are built in the order of their declaration.
class GameReporterStatisticsDecoratorTest : public ::testing::Test
{
protected:
    std::shared_ptr<CharacterStatistics> character = std::make_shared<CharacterStatistics>();
    std::shared_ptr<GameStatistics> game = std::make_shared<GameStatistics>();
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
    std::shared_ptr<RecordProperties> properties = std::make_shared<RecordProperties>();
    std::shared_ptr<SettingsContext> tables = Testing::BuiltInTables();
    GameReporterStatisticsDecorator decorator{character, game, tables->library,
                                              std::make_shared<GameReporter>(client), properties};
};

TEST_F(GameReporterStatisticsDecoratorTest, VictoriesAreNumberedByTheInstallationsOwnCount)
{
    // The 40 passed in must not reach the event. The installation's own count goes up first and
    // replaces it: from 0 the first victory is sent as winCount 1, the second as 2. The isContinue
    // flag is passed on as given.
    decorator.ReportVictory(40, false);
    decorator.ReportVictory(40, true);
    EXPECT_EQ(game->wins, 2);
    EXPECT_EQ(client->calls,
              (std::vector<Call>{Event("Win_game", {{"winCount", "int 1"}, {"isContinue", "bool false"}}),
                                 Event("Win_game", {{"winCount", "int 2"}, {"isContinue", "bool true"}})}));
}

TEST_F(GameReporterStatisticsDecoratorTest, OnlyAnOlderAgeIsARecordButEveryYearIsCounted)
{
    // Traced from a fresh record: 30 is a record, 31 beats it, the second 31 only equals it, and
    // 25 is lower. That gives two property lines and a maxAge of 31, while the year counter
    // reaches 4.
    for (int age : {30, 31, 31, 25})
        decorator.ReportNewAge(Character(age));
    EXPECT_EQ(character->maxAge, 31);
    EXPECT_EQ(properties->lines, (std::vector<std::string>{"age 30", "age 31"}));
    EXPECT_EQ(game->years, 4);
    EXPECT_EQ(client->EventNames().size(), 4u) << "every year is passed on";
}

// Being better is a matter of order in the job catalogue and not of being new: Job1.1 has not been
// held before, yet it comes after Job1.2 has been reached and sets nothing.
TEST_F(GameReporterStatisticsDecoratorTest, TheFirstJobIsTheBestThenOnlyALaterOneInTheCatalogue)
{
    // All steps run through the same decorator, so each row depends on the ones before it and
    // their order matters. The empty job comes first and is still taken as the best so far, giving
    // the line "job " with nothing after the space. The repeated Job2.1 shows that an equal job is
    // no improvement.
    const struct
    {
        std::string job;
        bool better;
    } steps[] = {{"", true}, {"Job1.2", true}, {"Job1.1", false}, {"Job2.1", true}, {"Job2.1", false}};
    std::vector<std::string> expected;
    for (const auto& step : steps)
    {
        decorator.ReportNewJob(Character(20, step.job));
        if (step.better)
            expected.push_back("job " + step.job);
    }
    EXPECT_EQ(properties->lines, expected);
    EXPECT_EQ(character->bestJob, "Job2.1");
    // A job that is no record is still an event: five reports give five events, though only three
    // of them set a property.
    EXPECT_EQ(client->EventNames().size(), 5u);
}

TEST_F(GameReporterStatisticsDecoratorTest, NewGamesAreCountedAndOtherEventsPassUnchanged)
{
    // Three calls give four events, because a tutorial step whose flag is true is followed by
    // End_Tutorial. The flag decides this and not the step's name, which is "Intro" here. Only the
    // created character raises the count of games.
    decorator.ReportCharacterCreated(Character(17), CharacterModel::Jordan, true);
    decorator.ReportTutorialStep("Intro", true);
    decorator.ReportBusiness(3);
    EXPECT_EQ(game->games, 1);
    EXPECT_EQ(client->EventNames(),
              (std::vector<std::string>{"CharacterCreated", "TutorialStep", "End_Tutorial", "Business"}));
}

TEST(OnceGameReporterTest, TheFirstInvestmentAndTheFirstDepositOpenedAreSentOncePerInstallation)
{
    // The flags live outside the reporter, which is built anew in each pass of the loop, as after
    // a restart. The second pass sends nothing because it finds both flags already set.
    const auto once = std::make_shared<OnceReportStatistics>();
    const auto client = std::make_shared<RecordingClient>();
    for (int game = 0; game < 2; ++game)
    {
        OnceGameReporter reporter(once, client);
        // Taking a deposit must not count as using one. The expected order shows it: deposit_use
        // comes after investments_buy, so it was sent by ReportDepositPut below and not by this
        // earlier call.
        reporter.ReportDepositTake(1, 10, 11);
        reporter.ReportInvest("Invest1", false);
        reporter.ReportDepositPut(1, 10, 11);
        // A second investment in the same run is silent as well, so the flag has to be set when
        // the first event is sent and not when the run ends.
        reporter.ReportInvest("Invest2", true);
        // An event with no once-only rule sends nothing through this reporter; it is a filter and
        // does not forward the rest.
        reporter.ReportNewAge(Character(40));
    }
    EXPECT_EQ(client->calls, (std::vector<Call>{Event("investments_buy"), Event("deposit_use")}));
    EXPECT_TRUE(once->depositUsed);
    EXPECT_TRUE(once->investmentsBought);
}

// ---- The product-analytics client ------------------------------------------------------------------------

TEST(AmplitudeGameReporterTest, TheCharactersEventsCarryLessThanTheGenericOnesAndTheRestAreAlike)
{
    // The values differ in every field, so a property filled from the wrong one is noticed. The
    // whole balance of 1500000 is expected as a double with six decimals, while the number and the
    // age stay integers.
    const CharacterSnapshot ada{3, 42, "Job1.6", 1'500'000};
    // Each row lists the complete outcome. Since whole calls are compared, a property too many
    // fails as surely as one too few, which is how the rows prove that less is sent: the item's
    // name "Flat2" and the character's age, for instance, must not appear with the purchase.
    const struct
    {
        const char* name;
        // The lambdas that use `ada` hold it by reference, so it has to be declared before the
        // table and outlive the loop.
        std::function<void(IGameReporter&)> call;
        // The order counts too: on the last tutorial step the step's own event comes first, then
        // End_Tutorial without properties.
        std::vector<Call> events;
    } cases[] = {
        {"a new character, without the tutorial flag",
         [&](IGameReporter& r) { r.ReportCharacterCreated(ada, CharacterModel::Jordan, true); },
         {Event("CharacterCreated", {{"characterNumber", "int 3"},
                                     {"startBalance", "double 1500000.000000"},
                                     {"characterType", "text Jordan"}})}},
        {"a year of age",
         [&](IGameReporter& r) { r.ReportNewAge(ada); },
         {Event("CharacterNewAge", {{"age", "int 42"}, {"job", "text Job1.6"}})}},
        {"a job",
         [&](IGameReporter& r) { r.ReportNewJob(ada); },
         {Event("CharacterNewJob", {{"age", "int 42"}, {"job", "text Job1.6"}})}},
        {"an item, by its category alone",
         [&](IGameReporter& r) { r.ReportItemBought(ada, "Flat2", ItemCategory::Accommodation); },
         {Event("CharacterItemBought", {{"category", "text Accommodation"}})}},
        {"the end, by its reason alone",
         [&](IGameReporter& r) { r.ReportGameOver(ada, GameOverReason::Happiness); },
         {Event("CharacterGameOver", {{"reason", "text Happiness"}})}},
        {"time goes again",
         [](IGameReporter& r) { r.ReportTimeStop(false); },
         {Event("Time_stop", {{"status", "text go"}})}},
        {"the last tutorial step",
         [](IGameReporter& r) { r.ReportTutorialStep("Ending", true); },
         {Event("TutorialStep", {{"step", "text Ending"}}), Event("End_Tutorial")}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new client and reporter for each row keep the recorded calls of one case out of the
        // next.
        const auto client = std::make_shared<RecordingClient>();
        AmplitudeGameReporter reporter(client);
        c.call(reporter);
        EXPECT_EQ(client->calls, c.events);
    }
}

TEST(AmplitudeAdderPropsTest, EveryEventIsPrecededByTheFourPropertiesReadAtThatMoment)
{
    const auto client = std::make_shared<RecordingClient>();
    const auto game = std::make_shared<GameStatistics>();
    const auto info = std::make_shared<AmplitudePropsInfo>();
    // The adder shares `game` and `info` with the test, which changes them between the two events.
    // If the values were copied here, the second set of properties would still show zeros.
    AmplitudeAdderProps adder(client, game, info);
    // Before anything is filled in, the properties are sent all the same, as zeros and an empty
    // job; none of the four is left out.
    adder.ReportEvent("First", {});
    game->games = 4;
    info->age = 33;
    info->balance = 1200.5;
    info->job = "Job3.1";
    adder.ReportEvent("Second", {{"x", kiln::Value(1)}});
    // A JSON event is expected to go through as it is, without the four properties in front, and
    // so are properties set by the caller. Four calls therefore give six records: two for each
    // plain event and one for each of these.
    adder.ReportEventJson("Json", "{}");
    adder.SetUserProperties({{"y", kiln::Value(true)}});
    EXPECT_EQ(client->calls,
              (std::vector<Call>{Properties({{"characterNumber", "int 0"},
                                             {"age", "int 0"},
                                             {"balance", "double 0.000000"},
                                             {"job", "text "}}),
                                 Event("First"),
                                 Properties({{"characterNumber", "int 4"},
                                             {"age", "int 33"},
                                             {"balance", "double 1200.500000"},
                                             {"job", "text Job3.1"}}),
                                 Event("Second", {{"x", "int 1"}}), Testing::Json("Json", "{}"),
                                 Properties({{"y", "bool true"}})}));
}

TEST(ToValueTest, TheCharacterForThePurchaseQueueLeavesOutAMissingJob)
{
    // The braces fill the snapshot in the order number, age, job, balance. The balance becomes a
    // double even when it is whole, so 70000 is described as 70000.000000.
    const kiln::Value withJob = ToValue({5, 30, "Job2.2", 70000});
    EXPECT_EQ(Testing::Describe(withJob.asValueMap()), (Testing::Described{{"Number", "int 5"},
                                                                           {"Age", "int 30"},
                                                                           {"Balance", "double 70000.000000"},
                                                                           {"Job", "text Job2.2"}}));
    // Without a job the key itself is absent, which differs from a key with an empty text; whoever
    // reads the value has to check for it.
    EXPECT_EQ(ToValue({5, 30, "", 70000}).asValueMap().count("Job"), 0u);
}

// ---- The attribution client's milestones -----------------------------------------------------------------

TEST(AppsFlyerGameReporterDecoratorTest, OnlyTheMilestonesReachTheAttributionClient)
{
    // An empty list of events is a claim too: that call must send nothing to this client. Rows of
    // both kinds are needed, since the reporter picks what it lets through.
    const struct
    {
        const char* name;
        // The day decides between the two rows for Job2.4: on day 0 it sends d0_job14, on day 1
        // nothing. Job4.5 is tried on day 30 to show that its event does not depend on the first
        // day.
        int daysSinceFirstLaunch;
        std::function<void(IGameReporter&)> call;
        // Event names do not all follow from the job's name: Job4.5 gives GetJob4.5, but
        // AdditionalJob1.4 gives get_job_10. A new milestone therefore needs its exact name
        // written here.
        std::vector<Call> events;
    } cases[] = {
        {"the tutorial's end",
         0,
         [](IGameReporter& r) { r.ReportTutorialStep("Ending", true); },
         {Event("af_tutorial_completion")}},
        {"a tutorial step before the end",
         0,
         [](IGameReporter& r) { r.ReportTutorialStep("Intro", false); },
         {}},
        {"job 2.4 on the first day",
         0,
         [](IGameReporter& r) { r.ReportNewJob(Character(20, "Job2.4")); },
         {Event("d0_job14")}},
        {"job 2.4 on the next day", 1, [](IGameReporter& r) { r.ReportNewJob(Character(20, "Job2.4")); }, {}},
        {"the additional job 1.4",
         9,
         [](IGameReporter& r) { r.ReportNewJob(Character(20, "AdditionalJob1.4")); },
         {Event("get_job_10")}},
        {"job 4.5 on any day",
         30,
         [](IGameReporter& r) { r.ReportNewJob(Character(20, "Job4.5")); },
         {Event("GetJob4.5")}},
        {"job 5.5",
         3,
         [](IGameReporter& r) { r.ReportNewJob(Character(20, "Job5.5")); },
         {Event("GetJob5.5")}},
        {"job 6.4",
         3,
         [](IGameReporter& r) { r.ReportNewJob(Character(20, "Job6.4")); },
         {Event("GetJob6.4")}},
        {"another job", 0, [](IGameReporter& r) { r.ReportNewJob(Character(20, "Job2.5")); }, {}},
        {"a car sold still counts",
         5,
         [](IGameReporter& r) { r.ReportCollectionItem("Car3.2", 1, true); },
         {Event("car_upgrade", {{"car_id", "text Car3.2"}})}},
        {"an investment",
         5,
         [](IGameReporter& r) { r.ReportInvest("Invest4", true); },
         {Event("investition_item", {{"investition_id", "text Invest4"}})}},
        {"the end of the game as the generic reporter",
         5,
         [](IGameReporter& r) { r.ReportEndGame(3); },
         {Event("End_Game", {{"step", "int 3"}})}},
        {"the victory as the generic reporter",
         5,
         [](IGameReporter& r) { r.ReportVictory(2, true); },
         {Event("Win_game", {{"winCount", "int 2"}, {"isContinue", "bool true"}})}},
        {"a year of age", 5, [](IGameReporter& r) { r.ReportNewAge(Character(30)); }, {}},
        {"a deposit", 5, [](IGameReporter& r) { r.ReportDepositPut(3, 10, 12); }, {}},
        {"the collection complete", 5, [](IGameReporter& r) { r.ReportCollectionComplete(); }, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto client = std::make_shared<RecordingClient>();
        const auto ads = std::make_shared<AdsStatistics>();
        // The day is set before the reporter is built, so the test holds whether the reporter
        // reads it at construction or at the call.
        ads->daysSinceFirstLaunch = c.daysSinceFirstLaunch;
        AppsFlyerGameReporterDecorator reporter(client, ads);
        c.call(reporter);
        EXPECT_EQ(client->calls, c.events);
    }
}

} // namespace
} // namespace Velmora::Statistics
