/*
 * Drives the process-wide notification centre against a real schedule file in the temp folder and
 * a queue that holds replies until a test runs them. The fixture hands the centre that file, the
 * queue and a log, and resets it around each test because its state outlives them. Setting the
 * schedule path makes the centre read the file, so tests play a later run by resetting and setting
 * the path again. The damage tests compare requests through their formatted lines and check what
 * was said, what was kept and what was written back.
 */
#include "platform/usernotifications/UserNotifications.h"
#include "tests/platform/usernotifications/HeldQueue.h"

#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/filesystem/DamagedVariants.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

using platform::usernotifications::AuthorizationStatus;
using platform::usernotifications::NotificationCenter;
using platform::usernotifications::Request;

using platform::usernotifications::testing::HeldQueue;

// A valid repeating request with just the hour set in its calendar, so the rest of the trigger
// stays at its defaults. Tests change single fields of it, such as clearing repeats for a one-off.
Request Daily(const char* identifier, int hour)
{
    Request request;
    request.identifier = identifier;
    request.titleKey = "Title";
    request.bodyKey = "Body";
    request.sound = "Sounds/Item.wav";
    request.badge = 1;
    request.calendar.hour = hour;
    request.repeats = true;
    return request;
}

// The centre is one shared instance, so whatever a test leaves in it would reach the next one.
// Members are set up in order before the constructor's body, which hands path, queue and log to
// the centre.
struct CenterFixture : ::testing::Test
{
    // The process id keeps parallel runs apart and the test's name keeps tests of one run apart,
    // so no two of them share a schedule file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("notifications-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .string();
    NotificationCenter& center = NotificationCenter::current();
    std::shared_ptr<HeldQueue> queue = std::make_shared<HeldQueue>();
    std::vector<std::string> log;

    // The old file goes before the path is set, since setting the path reads it. The log comes
    // last, so what the centre says while being set up is not counted by tests that check the
    // number of lines.
    CenterFixture()
    {
        std::remove(path.c_str());
        center.reset();
        center.setSchedulePath(path);
        center.setMainQueue(queue);
        center.setLog([this](const std::string& line) { log.push_back(line); });
    }
    // The log callback holds this fixture's address and a reset leaves it installed, as the damage
    // tests rely on, so it has to be cleared before the fixture is gone.
    ~CenterFixture() override
    {
        center.reset();
        center.setLog({});
        std::remove(path.c_str());
    }
};

TEST_F(CenterFixture, ARequestReplacesThePendingOneOfItsIdentifierAndTheScheduleOutlivesTheRun)
{
    Request once;
    once.identifier = "DailyBonus";
    once.titleKey = "PushNotification.DailyBonus.Title";
    once.bodyKey = "PushNotification.DailyBonus.Details";
    once.badge = 1;
    once.calendar = {2024, 3, 5, 10, 0, 0};
    // Outlives the queued reply, which writes through a reference when RunAll runs it. The second
    // add of this request passes no callback, so one answer is expected from three adds.
    std::vector<bool> taken;
    center.add(once, [&](bool ok) { taken.push_back(ok); });
    center.add(Daily("Reminder", 12));
    once.calendar.hour = 16;
    center.add(once);
    EXPECT_TRUE(taken.empty()) << "the answer waits for the main queue";
    queue->RunAll();
    EXPECT_EQ(taken, (std::vector<bool>{true}));

    // The replaced request leaves its place and joins the end: DailyBonus, Reminder becomes
    // Reminder, DailyBonus once DailyBonus is added again with hour 16.
    ASSERT_EQ(center.pending().size(), 2u);
    EXPECT_EQ(center.pending()[0].identifier, "Reminder");
    EXPECT_EQ(center.pending()[1].calendar.hour, 16) << "the later request of the identifier";

    // A later run reads what was pending back from the writable folder.
    center.reset();
    // The reset dropped the requests from memory, so these two can come from the file alone.
    // Nothing asked for a save: add itself had written it.
    center.setSchedulePath(path);
    ASSERT_EQ(center.pending().size(), 2u);
    EXPECT_EQ(center.pending()[1].identifier, "DailyBonus");
    // Comparing the whole calendar covers the date, minute and second as well as the changed hour.
    EXPECT_EQ(center.pending()[1].calendar, once.calendar);
    EXPECT_TRUE(center.pending()[0].repeats);
    EXPECT_EQ(center.pending()[0].sound, "Sounds/Item.wav");
}

TEST_F(CenterFixture, DeliveringRaisesTheBadgeAndRemovingTheDeliveredLeavesThePending)
{
    center.add(Daily("Reminder", 12));
    // Same shape as the daily one but a one-off, so repeats is the difference that decides whether
    // delivery takes it out of the pending list.
    Request once = Daily("Business", 9);
    once.repeats = false;
    center.add(once);
    EXPECT_TRUE(center.deliver("Reminder"));
    EXPECT_TRUE(center.deliver("Business"));
    EXPECT_FALSE(center.deliver("Business")) << "a one-off request fires once";
    // Each request carries a badge of 1 and the badges add up: 0 + 1 + 1 = 2. The refused third
    // delivery adds nothing to the badge or to the delivered list.
    EXPECT_EQ(center.badge(), 2);
    EXPECT_EQ(center.delivered().size(), 2u);
    ASSERT_EQ(center.pending().size(), 1u) << "a repeating request stays pending";

    // Clearing the delivered list and zeroing the badge are separate calls, and neither touches
    // the repeating request still pending.
    center.removeAllDelivered();
    center.setBadge(0);
    EXPECT_TRUE(center.delivered().empty());
    EXPECT_EQ(center.pending().size(), 1u);
}

TEST_F(CenterFixture, TheStatusAndTheAnswerComeFromTheSettingsThroughTheMainQueue)
{
    std::vector<AuthorizationStatus> statuses;
    // The status is taken when the question is asked, not when the reply runs: this one still says
    // notDetermined although the status changes before RunAll.
    center.getSettings([&](AuthorizationStatus status) { statuses.push_back(status); });
    center.setStatus(AuthorizationStatus::provisional);
    center.getSettings([&](AuthorizationStatus status) { statuses.push_back(status); });
    queue->RunAll();
    EXPECT_EQ(statuses, (std::vector<AuthorizationStatus>{AuthorizationStatus::notDetermined,
                                                          AuthorizationStatus::provisional}));

    std::vector<bool> answers;
    // The answer is likewise fixed at the request, so setting it to true afterwards leaves this
    // queued reply at false. Both requests are counted, the refused one too.
    center.requestAuthorization([&](bool granted) { answers.push_back(granted); });
    center.setAnswer(true);
    center.requestAuthorization([&](bool granted) { answers.push_back(granted); });
    queue->RunAll();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(center.status(), AuthorizationStatus::authorized);
    EXPECT_EQ(center.requestCount(), 2);
}

TEST_F(CenterFixture, BadRequestsAndDamagedScheduleLinesAreRefusedAndSaid)
{
    // A refusal travels through the queue like any other reply, so the check inside the callback
    // runs during RunAll.
    center.add(Request{}, [](bool ok) { EXPECT_FALSE(ok); });
    queue->RunAll();
    EXPECT_TRUE(center.pending().empty());

    center.add(Daily("Reminder", 12));
    {
        std::ofstream file(path, std::ios::app);
        file << "Broken\tline\n"
             << "X\tT\tB\t\tone\t-\t0\t-\t-\t-\t-\t-\t-\n";
    }
    center.setSchedulePath(path);
    ASSERT_EQ(center.pending().size(), 1u);
    EXPECT_EQ(center.pending()[0].identifier, "Reminder");
    ASSERT_EQ(log.size(), 2u) << "the refused request, then the damaged file with its two lines";
    EXPECT_NE(log[1].find("line 4: damaged, skipped; line 5: damaged, skipped"), std::string::npos) << log[1];

    struct LineCase
    {
        const char* line;
        bool readable;
    };
    // A line has thirteen fields split by tabs: identifier, title key, body key, sound, badge,
    // interval, repeats, then six calendar fields, with a dash for an unset value. The refused
    // lines each break one field: an interval that is no number, a repeats flag of 2, an empty
    // identifier and a calendar value with a letter behind its digits.
    const LineCase cases[] = {
        {"A\tT\tB\ts\t1\t60.5\t0\t-\t-\t-\t-\t-\t-", true},
        {"A\tT\tB\ts\t1\tsoon\t0\t-\t-\t-\t-\t-\t-", false},
        {"A\tT\tB\ts\t1\t-\t2\t-\t-\t-\t-\t-\t-", false},
        {"\tT\tB\ts\t1\t-\t0\t-\t-\t-\t-\t-\t-", false},
        {"A\tT\tB\ts\t1\t-\t0\t-\t-\t-\t12x\t-\t-", false},
    };
    for (const LineCase& each : cases)
        EXPECT_EQ(platform::usernotifications::parseRequest(each.line).has_value(), each.readable)
            << each.line;
    // The readable case also has to format back to the very same line, so reading and writing
    // agree on 60.5 and on the dashes.
    const auto interval = platform::usernotifications::parseRequest(cases[0].line);
    ASSERT_TRUE(interval && interval->interval);
    EXPECT_DOUBLE_EQ(*interval->interval, 60.5);
    EXPECT_EQ(platform::usernotifications::formatRequest(*interval), cases[0].line);
}

// Formatted lines cover every field the schedule stores, and a failed comparison prints them as
// readable text.
std::vector<std::string> Lines(const std::vector<Request>& requests)
{
    std::vector<std::string> lines;
    for (const Request& request : requests)
        lines.push_back(platform::usernotifications::formatRequest(request));
    return lines;
}

// The three kinds of trigger, in the order they were added.
std::vector<Request> Planned()
{
    // No sound and no calendar here, so its line holds empty and unset fields; the fraction in the
    // interval has to survive the file too.
    Request interval;
    interval.identifier = "Business";
    interval.titleKey = "PushNotification.Business.Title";
    interval.bodyKey = "PushNotification.Business.Details";
    interval.badge = 1;
    interval.interval = 5400.25;
    // Daily supplies the texts, sound and badge; the full date and the cleared flag make it a
    // single moment.
    Request moment = Daily("DailyBonus", 10);
    moment.repeats = false;
    moment.calendar = {2024, 3, 5, 10, 30, 15};
    return {Daily("Reminder", 12), interval, moment};
}

// Every whole request of a damaged schedule is read, never a changed one, and each once; the damaged
// bytes are kept beside it as they were, what was skipped is said, and the file is written again.
TEST_F(CenterFixture, ADamagedScheduleLosesNothingSilently)
{
    const std::vector<Request> planned = Planned();
    // The replies stay queued and unread: the file read next is already complete, because add
    // writes it without waiting for the queue.
    for (const Request& request : planned)
        center.add(request);
    const std::string written = kiln::testing::TempFolder::read(path);
    // The header is 20 characters and its newline the 21st.
    ASSERT_EQ(written.substr(0, 21), "user-notifications 2\n");

    platform::filesystem::testing::ForEachDamagedFile(
        written, "UserNotifications.txt",
        [&](const platform::filesystem::testing::DamagedVariant& variant, const std::string& file)
        {
            // Each variant starts with an empty log and an empty centre, so neither lines nor
            // requests of the previous one can pass for its own.
            log.clear();
            center.reset();
            center.setSchedulePath(file);
            std::vector<Request> expected;
            // The variant numbers the requests from 1, so planned[0] is kept when 1 is not among
            // the touched.
            for (std::size_t i = 0; i < planned.size(); ++i)
                if (variant.touched.count(i + 1) == 0)
                    expected.push_back(planned[i]);
            EXPECT_EQ(Lines(center.pending()), Lines(expected));
            if (!platform::filesystem::testing::SaidAndKept(variant, written, log,
                                                            "USERNOTIFICATIONS: ", file))
                return;
            // Parses the rewritten file directly, without the centre, so a problem left in it
            // shows up here.
            const platform::usernotifications::ScheduleRead again =
                platform::usernotifications::readSchedule(kiln::testing::TempFolder::read(file));
            EXPECT_TRUE(again.problems.empty()) << "written again whole";
            EXPECT_EQ(Lines(again.requests), Lines(expected));
        });
}

// Files written before the header and the end line read as they stand; the same identifier twice is read
// as add takes it, the later request in place of the earlier.
TEST_F(CenterFixture, SchedulesOfTheEarlierFormReadAsTheyAre)
{
    const std::vector<Request> planned = Planned();
    const std::vector<std::string> lines = Lines(planned);
    Request moved = planned[0];
    moved.calendar.hour = 18;
    const std::string movedLine = platform::usernotifications::formatRequest(moved);
    const struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> read;
        bool whole;
    } cases[] = {
        {"as written", lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n", lines, true},
        {"nothing pending", "", {}, false},
        {"the last line cut", lines[0] + "\n" + lines[1].substr(0, lines[1].size() - 1), {lines[0]}, false},
        {"written twice",
         lines[0] + "\n" + lines[1] + "\n" + lines[0] + "\n" + lines[1] + "\n",
         {lines[0], lines[1]},
         false},
        {"an identifier again",
         lines[0] + "\n" + lines[1] + "\n" + movedLine + "\n",
         {lines[1], movedLine},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Binary mode keeps the newlines as given, and the temporary stream closes at the end of
        // the statement, before the centre reads the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        // A copy left by the previous case would make the existence check below speak for the
        // wrong one.
        std::filesystem::remove(path + ".damaged.1");
        log.clear();
        center.reset();
        center.setSchedulePath(path);
        EXPECT_EQ(Lines(center.pending()), c.read);
        EXPECT_EQ(log.empty(), c.whole) << (log.empty() ? "" : log.front());
        EXPECT_EQ(std::filesystem::exists(path + ".damaged.1"), !c.whole && !c.text.empty());
    }
}

TEST_F(CenterFixture, TextsResolveFromTheBundlesKeyTableAndAMissingKeyStandsForItself)
{
    // Named after the schedule path, so it is as unique to this process and test.
    const std::filesystem::path bundle = std::filesystem::path(path + "-bundle");
    std::filesystem::create_directories(bundle / "Localization/en");
    {
        std::ofstream table(bundle / NotificationCenter::KeyTableFile);
        table << "{\n  \"PushNotification.Test.Title\": \"Test\",\n"
              << "  \"PushNotification.Test.Details\": \"A \\\"quoted\\\" text\"\n}\n";
    }
    // The resource root is global, so it is put back at the end. The checks in between are
    // EXPECTs, which do not leave the test early and skip that.
    const std::string previous = platform::filesystem::resourceRoot();
    platform::filesystem::setResourceRoot(bundle.string());
    EXPECT_EQ(center.resolve("PushNotification.Test.Title"), "Test");
    EXPECT_EQ(center.resolve("PushNotification.Test"), "PushNotification.Test") << "a prefix is not a key";
    EXPECT_EQ(center.resolve("NoSuchKey"), "NoSuchKey");
    platform::filesystem::setResourceRoot(previous);
    std::filesystem::remove_all(bundle);
}

} // namespace
