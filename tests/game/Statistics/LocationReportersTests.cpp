// Screens and play time: the sessions with their seconds per screen, the play-time milestones, and the
// mini-game entries; a stop closes what runs, so nothing counts twice.
#include "game/Statistics/LocationReporters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/Statistics/StatisticsTestSupport.h"

namespace Velmora::Statistics
{
namespace
{

using L = Scene::Location;
using Testing::Call;
using Testing::Event;
using Testing::RecordingClient;

// Only two screens are kept apart from the total, enough to tell whether seconds went to the right
// one.
struct Session
{
    int number;
    double seconds;
    double main;
    double slots;
};

struct Sessions : ILocationTimeReporter
{
    void ReportLocationTimes(int sessionNumber, const LocationTimes& times, double sessionSeconds) override
    {
        // The times are looked up by the screen's numeric value, which works only while each entry
        // stands at the position of its own location; the loop below checks that for the whole
        // array, including screens that were not visited.
        reported.push_back({sessionNumber, sessionSeconds,
                            times[static_cast<std::size_t>(L::MainScene)].seconds,
                            times[static_cast<std::size_t>(L::SlotsScene)].seconds});
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_EQ(static_cast<std::size_t>(times[i].location), i);
    }
    std::vector<Session> reported;
};

// Time moves only when a test adds to `time->now`, so the durations are exact. The recorder comes
// last because it is built from the three members above.
class LocationTimeRecorderTest : public ::testing::Test
{
protected:
    std::shared_ptr<Sessions> sessions = std::make_shared<Sessions>();
    std::shared_ptr<GameStatistics> game = std::make_shared<GameStatistics>();
    std::shared_ptr<Testing::ManualTime> time = std::make_shared<Testing::ManualTime>();
    LocationTimeRecorder recorder{sessions, game, time};
};

TEST_F(LocationTimeRecorderTest, ASessionSplitsItsSecondsBetweenTheScreensAndIsReportedAtThePause)
{
    // The count of sessions is what was saved earlier. The new session takes the next number, 7,
    // and the count is raised to match.
    game->sessions = 6;
    // The start screen is outside the session: its 5 seconds appear nowhere, and the total is 40 +
    // 20 = 60 and not 65. The session opens with the transfer to the main scene.
    recorder.ReportStart(L::StartScene);
    time->now += 5;
    recorder.ReportTransfer(L::StartScene, L::MainScene);
    time->now += 40;
    recorder.ReportTransfer(L::MainScene, L::SlotsScene);
    time->now += 20;
    // Changing between two screens of the game only moves the clock to the other screen; the
    // report waits for the end of the session.
    EXPECT_TRUE(sessions->reported.empty());
    // The stop also closes the stretch on the current screen; without that the last 20 seconds in
    // the slots would be lost.
    recorder.ReportStop(L::SlotsScene);
    ASSERT_EQ(sessions->reported.size(), 1u);
    const Session& session = sessions->reported[0];
    EXPECT_EQ(session.number, 7) << "one more than the last saved";
    EXPECT_DOUBLE_EQ(session.main, 40);
    EXPECT_DOUBLE_EQ(session.slots, 20);
    EXPECT_DOUBLE_EQ(session.seconds, 60);
    EXPECT_EQ(game->sessions, 7);
}

TEST_F(LocationTimeRecorderTest, LeavingForAScreenOutsideTheGameEndsTheSessionAndASecondStopReportsNothing)
{
    recorder.ReportStart(L::MainScene);
    time->now += 10;
    // This transfer reports session 1. The next one, between two screens outside the game, finds
    // no session open and adds no report.
    recorder.ReportTransfer(L::MainScene, L::GameOverScene);
    recorder.ReportTransfer(L::GameOverScene, L::NewGameScene);
    EXPECT_EQ(sessions->reported.size(), 1u);

    // Coming back into the game opens a new session with its own clock, so it reports 3 seconds
    // and not 13, under number 2.
    recorder.ReportTransfer(L::NewGameScene, L::MainScene);
    time->now += 3;
    recorder.ReportStop(L::MainScene);
    recorder.ReportStop(L::MainScene);
    ASSERT_EQ(sessions->reported.size(), 2u) << "the pause reports it, the last screen going away does not";
    EXPECT_EQ(sessions->reported[1].number, 2);
    EXPECT_DOUBLE_EQ(sessions->reported[1].main, 3);
}

TEST(InGameTimeReporterTest, EachPlayTimeMilestoneIsSentOnceAtTheStopThatReachesIt)
{
    // In seconds the marks are 1200 and 1800. Row one: 1190 + 20 = 1210 passes the first, then
    // 1510 passes none. Row two: 1860 passes both at once, sent in rising order. Row three starts
    // at 1500, beyond the first mark, so 1560 sends nothing and 1860 only session_30. Row four
    // starts beyond both and sends nothing.
    const struct
    {
        const char* name;
        double savedSeconds;
        // The two lists run in parallel, one entry per stop, and need the same length, since the
        // loop uses one index for both.
        std::vector<double> stretches;
        std::vector<std::vector<std::string>> eventsPerStop;
    } cases[] = {
        {"19:50 saved and 20 s more", 19 * 60 + 50, {20, 300}, {{"session_20"}, {}}},
        {"31 minutes in one stretch", 0, {31 * 60}, {{"session_20", "session_30"}}},
        {"25 saved minutes", 25 * 60, {60, 300}, {{}, {"session_30"}}},
        {"past both", 40 * 60, {600}, {{}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto game = std::make_shared<GameStatistics>();
        game->playTime = c.savedSeconds;
        const auto time = std::make_shared<Testing::ManualTime>();
        const auto client = std::make_shared<RecordingClient>();
        InGameTimeReporter reporter(time, {20, 30}, client, game);
        for (std::size_t i = 0; i < c.stretches.size(); ++i)
        {
            // The calls are cleared before each stretch, so a milestone repeated at a later stop
            // would be seen there.
            client->calls.clear();
            reporter.ReportStart(L::MainScene);
            time->now += c.stretches[i];
            // The change of screen must not lose the stretch: all its seconds pass before this
            // transfer, and the stop after it still has to count them.
            reporter.ReportTransfer(L::MainScene, L::JobScene);
            reporter.ReportStop(L::JobScene);
            EXPECT_EQ(client->EventNames(), c.eventsPerStop[i]) << "stop " << i;
        }
    }
}

TEST(InGameTimeReporterTest, AStopClosesTheStretchSoASecondStopAddsNothing)
{
    const auto game = std::make_shared<GameStatistics>();
    const auto time = std::make_shared<Testing::ManualTime>();
    // No client is given; the 30 seconds stay far below the first mark of 20 minutes, so no event
    // falls due.
    InGameTimeReporter reporter(time, {20, 30}, nullptr, game);
    reporter.ReportStop(L::MainScene);
    EXPECT_EQ(game->playTime, 0.0) << "nothing runs before the first start";
    reporter.ReportStart(L::MainScene);
    time->now += 30;
    reporter.ReportStop(L::MainScene);
    // If the first stop left the stretch open, the second would bring the play time to 130 instead
    // of 30.
    time->now += 100;
    reporter.ReportStop(L::MainScene);
    EXPECT_DOUBLE_EQ(game->playTime, 30);
}

TEST(MinigameLocationReporterTest, EntriesIntoTheThreeMiniGamesAreCountedAcrossRunsAndReported)
{
    const auto game = std::make_shared<GameStatistics>();
    const auto client = std::make_shared<RecordingClient>();
    std::vector<Call> expected;
    // Each run has a new reporter, while the visits are kept in `game`; that is why the second
    // run's entry into the slots is reported with 2 and not with 1 again.
    for (int run = 0; run < 2; ++run)
    {
        MinigameLocationReporterDecorator reporter(game, std::make_shared<LocationReporter>(client, game));
        reporter.ReportStart(L::MainScene);
        reporter.ReportTransfer(L::MainScene, L::SlotsScene);
        reporter.ReportTransfer(L::SlotsScene, L::SpinWheelScene);
        reporter.ReportStop(L::SpinWheelScene);
    }
    MinigameLocationReporterDecorator reporter(game, std::make_shared<LocationReporter>(client, game));
    // It is the screen entered that counts, each with its own number: the slots go on to 3 while
    // the other two begin at 1. The property named `time` is this number of visits, not a
    // duration.
    reporter.ReportTransfer(L::MainScene, L::SlotsScene);
    reporter.ReportTransfer(L::MainScene, L::RurirodeScene);
    reporter.ReportTransfer(L::MainScene, L::FindGirlScene);
    EXPECT_EQ(client->calls,
              (std::vector<Call>{
                  Event("MinigamePressed", {{"minigame", "text SlotsScene"}, {"time", "int 1"}}),
                  Event("MinigamePressed", {{"minigame", "text SlotsScene"}, {"time", "int 2"}}),
                  Event("MinigamePressed", {{"minigame", "text SlotsScene"}, {"time", "int 3"}}),
                  Event("MinigamePressed", {{"minigame", "text RurirodeScene"}, {"time", "int 1"}}),
                  Event("MinigamePressed", {{"minigame", "text FindGirlScene"}, {"time", "int 1"}})}));
    // A screen that is not among the counted ones gets no entry at all, not even one with a zero,
    // though it was entered in both runs.
    EXPECT_EQ(game->minigameVisits.count("SpinWheelScene"), 0u);
}

} // namespace
} // namespace Velmora::Statistics
