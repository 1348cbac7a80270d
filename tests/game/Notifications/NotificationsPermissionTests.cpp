// The permission over local notifications within a play-through: asked once the held job comes after
// "Job1.5", once per play-through, with every outcome reported, and in its turn among the interruptions;
// the question's texts required of the scene context's services.
#include "game/Notifications/NotificationsGameContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Settings.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/NewGameRecord.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/RefusedService.h"

namespace Velmora::FullVersion
{
namespace
{

using Notifications::AuthorizationStatus;

// A permission whose status the test sets and whose requests it answers.
struct ScriptedAuthorization : Notifications::IAuthorization
{
    AuthorizationStatus GetStatus() const override { return status; }
    // Holds the callback without answering, so a test can check what happens before the reply. One
    // callback is kept: a second request before an answer replaces the first.
    void Request(Done done) override
    {
        ++requests;
        pending = std::move(done);
    }
    void Answer(AuthorizationStatus answer)
    {
        // NotDetermined plays a question closed without a decision, so the status stays as it was
        // while the callback still hears the outcome.
        status = answer == AuthorizationStatus::NotDetermined ? status : answer;
        // Moved out and cleared before the call, so a callback that makes a new request can store
        // its own without losing it. The explicit null is needed because a moved-from callback
        // need not be empty.
        Done done = std::move(pending);
        pending = nullptr;
        // An empty callback is allowed, as the statistics test passes one through.
        if (done)
            done(answer);
    }

    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    int requests = 0;
    Done pending;
};

// A fresh record on the play-through's model; tests that call it repeatedly start each time with
// the permission not yet asked.
std::shared_ptr<GameState> NewPermissionRecord(const Testing::PlayThroughModel& play)
{
    return Testing::NewGameRecord(*play.model);
}

TEST(NotificationsAggregatorTest, AfterARequestTheStatusIsDecidedForThePlayThrough)
{
    Testing::PlayThroughModel play;
    // The record's flag and the wrapped status go in; what the aggregator reports comes out.
    struct Case
    {
        bool asked;
        AuthorizationStatus wrapped;
        AuthorizationStatus seen;
    };
    // The flag changes just one row: asked but still undetermined reads as Denied. A decision by
    // the wrapped permission is passed on unchanged, asked or not.
    const Case cases[] = {
        {false, AuthorizationStatus::NotDetermined, AuthorizationStatus::NotDetermined},
        {false, AuthorizationStatus::Authorized, AuthorizationStatus::Authorized},
        {false, AuthorizationStatus::Denied, AuthorizationStatus::Denied},
        {true, AuthorizationStatus::NotDetermined, AuthorizationStatus::Denied},
        {true, AuthorizationStatus::Authorized, AuthorizationStatus::Authorized},
        {true, AuthorizationStatus::Denied, AuthorizationStatus::Denied},
    };
    for (const Case& c : cases)
    {
        auto wrapped = std::make_shared<ScriptedAuthorization>();
        wrapped->status = c.wrapped;
        const std::shared_ptr<GameState> record = NewPermissionRecord(play);
        record->SetPushChecked(c.asked);
        const NotificationsAuthorizationAggregatorTrigger aggregator(wrapped, record);
        EXPECT_EQ(aggregator.GetStatus(), c.seen) << c.asked << static_cast<int>(c.wrapped);
    }

    auto wrapped = std::make_shared<ScriptedAuthorization>();
    const std::shared_ptr<GameState> record = NewPermissionRecord(play);
    NotificationsAuthorizationAggregatorTrigger aggregator(wrapped, record);
    // Left empty until the callback runs, so an unanswered request can be told from any status.
    std::optional<AuthorizationStatus> got;
    aggregator.Request([&](AuthorizationStatus status) { got = status; });
    EXPECT_TRUE(record->IsPushChecked()) << "set before the answer";
    // The wrapped status is still undetermined here; Denied comes from the flag the request has
    // just set.
    EXPECT_EQ(aggregator.GetStatus(), AuthorizationStatus::Denied);
    wrapped->Answer(AuthorizationStatus::Authorized);
    EXPECT_EQ(got, AuthorizationStatus::Authorized);
    // The flag is still set, but the platform's decision takes precedence over it.
    EXPECT_EQ(aggregator.GetStatus(), AuthorizationStatus::Authorized);

    // The flag goes with the saved game.
    kiln::ValueMap document;
    // The record still carries the flag from the request above, so the round trip tests a value
    // set through the aggregator rather than by hand.
    record->Save(document);
    const std::shared_ptr<GameState> read = GameState::Load(document);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsPushChecked());
}

TEST(NotificationsStatisticsTest, EveryOutcomeIsReportedThenPassedOn)
{
    // The report is a plain yes or no: Authorized alone gives true, while a refusal and a question
    // left undecided both give false.
    const std::pair<AuthorizationStatus, bool> outcomes[] = {{AuthorizationStatus::Authorized, true},
                                                             {AuthorizationStatus::Denied, false},
                                                             {AuthorizationStatus::NotDetermined, false}};
    for (const auto& [outcome, enabled] : outcomes)
    {
        // New for each outcome, since an answer changes the scripted status and the report count
        // must start from zero.
        auto wrapped = std::make_shared<ScriptedAuthorization>();
        std::vector<bool> reports;
        NotificationsAuthorizationStatisticsDecorator decorator(wrapped,
                                                                [&](bool on) { reports.push_back(on); });
        std::optional<AuthorizationStatus> got;
        decorator.Request([&](AuthorizationStatus status) { got = status; });
        EXPECT_TRUE(reports.empty()) << "only once answered";
        wrapped->Answer(outcome);
        EXPECT_EQ(reports, std::vector<bool>{enabled}) << static_cast<int>(outcome);
        EXPECT_EQ(got, outcome);
        // An empty callback is reported too.
        decorator.Request(nullptr);
        // The answer is the same as before, so this second report differs only in having no
        // callback behind it.
        wrapped->Answer(outcome);
        EXPECT_EQ(reports.size(), 2u);
    }
    // With neither a report function nor a callback, making the request must still be accepted.
    NotificationsAuthorizationStatisticsDecorator silent(std::make_shared<ScriptedAuthorization>(), nullptr);
    silent.Request(nullptr);
}

class NotificationsTriggerTest : public ::testing::Test
{
protected:
    // The job checks are here rather than in a constructor because a fatal assertion returns from
    // its function, which must be void.
    void SetUp() override
    {
        // The small tables' ladder stands in for the catalogue: the trigger fires after its second rung.
        for (const char* id : {"Job1.1", "Job1.2", "Job2.1"})
            ASSERT_NE(play.game->settings->FindJob(id), nullptr) << id;
        // Made before its trigger, which takes the aggregator as the permission to ask. A request
        // from the trigger therefore passes through the aggregator and marks the record.
        aggregator = std::make_shared<NotificationsAuthorizationAggregatorTrigger>(wrapped, record);
        aggregator->AddTrigger(std::make_shared<NotificationsAuthorizationTrigger>(
            play.application->settings->library, aggregator, "Job1.2", play.game->job));
    }

    // Declared first because members are initialized in order and the record below is built from
    // its model.
    Testing::PlayThroughModel play;
    std::shared_ptr<ScriptedAuthorization> wrapped = std::make_shared<ScriptedAuthorization>();
    std::shared_ptr<GameState> record = NewPermissionRecord(play);
    std::shared_ptr<NotificationsAuthorizationAggregatorTrigger> aggregator;
};

TEST_F(NotificationsTriggerTest, AJobAfterTheGivenOneAsksOnceWhateverTheAnswer)
{
    play.TakeJob("Job1.1");
    // The boundary itself: the trigger was given this job, and only one after it in the ladder may
    // ask.
    play.TakeJob("Job1.2");
    EXPECT_EQ(wrapped->requests, 0) << "the job itself does not ask";
    // Dropping the job is a change too, and one that leaves no job to compare.
    play.game->job->RemoveAll();
    EXPECT_EQ(wrapped->requests, 0) << "no job";
    play.TakeJob("Job2.1");
    EXPECT_EQ(wrapped->requests, 1);
    EXPECT_TRUE(record->IsPushChecked());
    // This answer leaves the wrapped status undetermined, so from here on only the record's flag
    // can stop another request.
    wrapped->Answer(AuthorizationStatus::NotDetermined);
    play.game->job->RemoveAll();
    // Taking the job again after the removal makes a fresh change of job, the same event that
    // asked the first time.
    play.TakeJob("Job2.1");
    EXPECT_EQ(wrapped->requests, 1) << "declined: asked no more in this play-through";
}

TEST_F(NotificationsTriggerTest, ADecidedPlatformOrAnEarlierAskIsNotAskedAgain)
{
    // The record's flag is still unset here, so the platform's decision alone has to prevent the
    // request.
    wrapped->status = AuthorizationStatus::Authorized;
    play.TakeJob("Job2.1");
    EXPECT_EQ(wrapped->requests, 0) << "already authorized";

    // The reverse case: the platform is undecided again and only the flag stands in the way.
    wrapped->status = AuthorizationStatus::NotDetermined;
    record->SetPushChecked(true);
    // Without the removal the next line would take a job already held, and might prove nothing
    // about the flag.
    play.game->job->RemoveAll();
    play.TakeJob("Job2.1");
    EXPECT_EQ(wrapped->requests, 0) << "asked in this play-through before";
}

// The play-through's question over scene contexts whose services have texts or none.
class NotificationsQuestionTextsTest : public Testing::BundleSceneTest
{
};

TEST_F(NotificationsQuestionTextsTest, TheQuestionIsBuiltOverTextsAndRefusesServicesWithoutThem)
{
    Testing::PlayThroughModel play;
    const std::shared_ptr<GameState> record = NewPermissionRecord(play);
    // Shares the settings of the working services and differs only in the null second argument, so
    // a refusal can be put down to the texts.
    const auto untexted = std::make_shared<Velmora::ApplicationContext>(services->settings, nullptr);
    const auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
    const struct
    {
        std::shared_ptr<Velmora::ApplicationContext> services;
        bool built;
    } cases[] = {{services, true}, {untexted, false}};
    for (const auto& c : cases)
    {
        // Both scene contexts must exist; the refusal expected below therefore comes from building
        // the notifications context, not from this step.
        const std::shared_ptr<SceneContext> scenes = SceneContext::Create(root, c.services);
        ASSERT_NE(scenes, nullptr);
        // Wrapped in a lambda so that the same construction can be run directly or handed to the
        // refusal check. Each dependency is passed with the name of its owner and its own name;
        // the result is discarded, as only success or refusal matters.
        const auto build = [&]
        {
            (void)NotificationsGameContext({{scenes, "Notifications", "scenes"},
                                            {loader, "Notifications", "loader"},
                                            {play.game->job, "Notifications", "jobs"},
                                            {play.application->settings->library, "Notifications", "library"},
                                            {record, "Notifications", "game record"},
                                            {}});
        };
        // Services with texts must build without complaint; the others must be refused under the
        // names "Notifications" and "texts".
        if (c.built)
            build();
        else
            Testing::ExpectRefused(build, "Notifications", "texts");
    }
}

// An interruption the test announces and closes.
class HeldNotification : public Notification
{
public:
    bool IsReady() override { return ready; }
    // Readiness is cleared as the showing starts, so the manager does not find this one ready
    // again. The closing callback is kept, and the interruption counts as on screen until the test
    // calls it.
    void Show(OnClosed closed) override
    {
        ready = false;
        ++shows;
        onClosed = std::move(closed);
    }
    void Announce()
    {
        // Set before the signal, because a listener may call IsReady while handling it.
        ready = true;
        OnGetReady();
    }
    bool ready = false;
    int shows = 0;
    OnClosed onClosed;
};

TEST(NotificationsQueueTest, TheJobsQuestionWaitsForTheInterruptionOnScreenAndHoldsTheNextOne)
{
    Testing::PlayThroughModel play;
    auto wrapped = std::make_shared<ScriptedAuthorization>();
    const std::shared_ptr<GameState> record = NewPermissionRecord(play);
    auto aggregator = std::make_shared<NotificationsAuthorizationAggregatorTrigger>(wrapped, record);
    // The queue wraps the aggregator, so the record is marked only when the queue lets a request
    // through.
    auto queue = std::make_shared<NotificationsAuthorizationQueue>(aggregator);
    // The trigger asks the queue here, not the aggregator as in the fixture above; otherwise the
    // question would skip its turn.
    aggregator->AddTrigger(std::make_shared<NotificationsAuthorizationTrigger>(
        play.application->settings->library, queue, "Job1.2", play.game->job));

    // The location is fixed to the main scene, so changes of scene play no part in the order of
    // showing.
    const std::shared_ptr<NotificationsManager> manager = NotificationsManager::Create(
        [] { return std::optional<Scene::Location>(Scene::Location::MainScene); }, nullptr, play.game->job);
    auto rateApp = std::make_shared<HeldNotification>();
    auto next = std::make_shared<HeldNotification>();
    manager->Add(rateApp, 1);
    // Switches the queue from asking at once to waiting for the manager; the last part of this
    // test shows the behaviour without it.
    queue->SetQueued();
    manager->Add(queue, 2);
    manager->Add(next, 2);

    rateApp->Announce();
    // Nothing else is on screen, so the announcement alone shows it, and it now blocks what
    // follows.
    ASSERT_EQ(rateApp->shows, 1);
    play.TakeJob("Job2.1"); // the same change of job asks for the permission
    EXPECT_EQ(wrapped->requests, 0) << "not over the dialog on screen";
    EXPECT_FALSE(record->IsPushChecked()) << "a question not yet asked is not remembered";
    play.game->job->RemoveAll();
    // A second change of job asks while the first question is still waiting; the two must merge,
    // as the count of one after closing shows.
    play.TakeJob("Job2.1");
    EXPECT_EQ(wrapped->requests, 0);

    // Closing the dialog gives the waiting question its turn. The other interruption has not been
    // announced yet, so it does not compete.
    rateApp->onClosed();
    EXPECT_EQ(wrapped->requests, 1) << "asked once, when its turn comes";
    EXPECT_TRUE(record->IsPushChecked());
    // It becomes ready while the question is open, and has to wait although it was announced just
    // now.
    next->Announce();
    EXPECT_EQ(next->shows, 0) << "the question is on screen until it is answered";
    // Any answer ends the question, even an undecided one, and that frees the screen for the
    // waiting interruption.
    wrapped->Answer(AuthorizationStatus::NotDetermined);
    EXPECT_EQ(next->shows, 1);
    // The question has been used up, so the manager must not find it ready a second time.
    EXPECT_FALSE(queue->IsReady());

    // Not given to a manager, a request asks at once.
    auto direct = std::make_shared<ScriptedAuthorization>();
    // SetQueued is not called on this one, so the request goes straight to the wrapped permission.
    NotificationsAuthorizationQueue unqueued(direct);
    std::optional<AuthorizationStatus> got;
    unqueued.Request([&](AuthorizationStatus status) { got = status; });
    EXPECT_EQ(direct->requests, 1);
    // The reply travels back through the queue object to the caller unchanged.
    direct->Answer(AuthorizationStatus::Authorized);
    EXPECT_EQ(got, AuthorizationStatus::Authorized);
}

} // namespace
} // namespace Velmora::FullVersion
