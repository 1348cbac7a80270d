#include "platform/usernotifications/UserNotifications.h"
#include "tests/platform/usernotifications/HeldQueue.h"

#include "platform/filesystem/Bundle.h"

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

struct CenterFixture : ::testing::Test
{
    std::string path = (std::filesystem::temp_directory_path() /
                        ("notifications-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .string();
    NotificationCenter& center = NotificationCenter::current();
    std::shared_ptr<HeldQueue> queue = std::make_shared<HeldQueue>();
    std::vector<std::string> log;

    CenterFixture()
    {
        std::remove(path.c_str());
        center.reset();
        center.setSchedulePath(path);
        center.setMainQueue(queue);
        center.setLog([this](const std::string& line) { log.push_back(line); });
    }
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
    std::vector<bool> taken;
    center.add(once, [&](bool ok) { taken.push_back(ok); });
    center.add(Daily("Reminder", 12));
    once.calendar.hour = 16;
    center.add(once);
    EXPECT_TRUE(taken.empty()) << "the answer waits for the main queue";
    queue->RunAll();
    EXPECT_EQ(taken, (std::vector<bool>{true}));

    ASSERT_EQ(center.pending().size(), 2u);
    EXPECT_EQ(center.pending()[0].identifier, "Reminder");
    EXPECT_EQ(center.pending()[1].calendar.hour, 16) << "the later request of the identifier";

    // A later run reads what was pending back from the writable folder.
    center.reset();
    center.setSchedulePath(path);
    ASSERT_EQ(center.pending().size(), 2u);
    EXPECT_EQ(center.pending()[1].identifier, "DailyBonus");
    EXPECT_EQ(center.pending()[1].calendar, once.calendar);
    EXPECT_TRUE(center.pending()[0].repeats);
    EXPECT_EQ(center.pending()[0].sound, "Sounds/Item.wav");
}

TEST_F(CenterFixture, DeliveringRaisesTheBadgeAndRemovingTheDeliveredLeavesThePending)
{
    center.add(Daily("Reminder", 12));
    Request once = Daily("Business", 9);
    once.repeats = false;
    center.add(once);
    EXPECT_TRUE(center.deliver("Reminder"));
    EXPECT_TRUE(center.deliver("Business"));
    EXPECT_FALSE(center.deliver("Business")) << "a one-off request fires once";
    EXPECT_EQ(center.badge(), 2);
    EXPECT_EQ(center.delivered().size(), 2u);
    ASSERT_EQ(center.pending().size(), 1u) << "a repeating request stays pending";

    center.removeAllDelivered();
    center.setBadge(0);
    EXPECT_TRUE(center.delivered().empty());
    EXPECT_EQ(center.pending().size(), 1u);
}

TEST_F(CenterFixture, TheStatusAndTheAnswerComeFromTheSettingsThroughTheMainQueue)
{
    std::vector<AuthorizationStatus> statuses;
    center.getSettings([&](AuthorizationStatus status) { statuses.push_back(status); });
    center.setStatus(AuthorizationStatus::provisional);
    center.getSettings([&](AuthorizationStatus status) { statuses.push_back(status); });
    queue->RunAll();
    EXPECT_EQ(statuses, (std::vector<AuthorizationStatus>{AuthorizationStatus::notDetermined,
                                                          AuthorizationStatus::provisional}));

    std::vector<bool> answers;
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
    EXPECT_EQ(log.size(), 3u) << "the refused request and two damaged lines";

    struct LineCase
    {
        const char* line;
        bool readable;
    };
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
    const auto interval = platform::usernotifications::parseRequest(cases[0].line);
    ASSERT_TRUE(interval && interval->interval);
    EXPECT_DOUBLE_EQ(*interval->interval, 60.5);
    EXPECT_EQ(platform::usernotifications::formatRequest(*interval), cases[0].line);
}

TEST_F(CenterFixture, TextsResolveFromTheBundlesKeyTableAndAMissingKeyStandsForItself)
{
    const std::filesystem::path bundle = std::filesystem::path(path + "-bundle");
    std::filesystem::create_directories(bundle / "Localization/en");
    {
        std::ofstream table(bundle / NotificationCenter::KeyTableFile);
        table << "{\n  \"PushNotification.Test.Title\": \"Test\",\n"
              << "  \"PushNotification.Test.Details\": \"A \\\"quoted\\\" text\"\n}\n";
    }
    const std::string previous = platform::filesystem::resourceRoot();
    platform::filesystem::setResourceRoot(bundle.string());
    EXPECT_EQ(center.resolve("PushNotification.Test.Title"), "Test");
    EXPECT_EQ(center.resolve("PushNotification.Test"), "PushNotification.Test") << "a prefix is not a key";
    EXPECT_EQ(center.resolve("NoSuchKey"), "NoSuchKey");
    platform::filesystem::setResourceRoot(previous);
    std::filesystem::remove_all(bundle);
}

} // namespace
