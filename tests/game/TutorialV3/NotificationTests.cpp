// The main tutorial as the first notification: it starts the tutorial when shown and holds the queue
// until the tutorial's last stage is finished; a finished tutorial is not ready and frees the queue at once.
#include "game/TutorialV3/Notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Tutorial/MainTutorialState.h"
#include "game/TutorialV3/Progress.h"
#include "tests/game/Events/EventsTestSupport.h"

namespace Velmora::TutorialV3
{
namespace
{

using FullVersion::INotification;
using FullVersion::NotificationsManager;

// Ready until it has been shown once; records its showing and closes at once.
class PlainNotification : public INotification
{
public:
    explicit PlainNotification(std::vector<std::string>& shown) : shown_(shown) {}
    // Readiness hangs on the shared list and not on a flag of its own, so any entry in it ends the
    // readiness.
    bool IsReady() override { return shown_.empty(); }
    void Show(OnClosed onClosed) override
    {
        // The entry is written before the close, so this notification is no longer ready when the
        // manager continues from the callback.
        shown_.push_back("plain");
        onClosed();
    }

private:
    std::vector<std::string>& shown_;
};

// Counts the calls, so that a second report of the same end would show.
class FinishLog : public TutorialV3::ITutorialFinishHandler
{
public:
    void OnTutorialFinished() override { ++finished; }
    int finished = 0;
};

struct NotificationTest : ::testing::Test
{
    // Only the game model is supplied. The texts are null and no scenes are given, which is enough
    // for a context whose progress alone is watched.
    std::shared_ptr<TutorialV3::Context> MakeTutorial(const std::shared_ptr<TutorialV3::State>& state)
    {
        TutorialV3::ScriptManager::Services services;
        services.game = fixture.game;
        return std::make_shared<TutorialV3::Context>(std::move(services), nullptr, state);
    }

    void ArriveAtTheMainScreen()
    {
        // The queue moves on an arrival, so a transfer is both started and finished here. The
        // manager's location callback names the same main scene.
        manager->OnTransferStarted();
        manager->OnTransferFinished(Scene::Location::MainScene);
    }

    Events::Testing::GameFixture fixture;
    // Uses the game loop of the fixture above it, so it has to be declared after that member.
    std::shared_ptr<NotificationsManager> manager = NotificationsManager::Create(
        [] { return std::optional<Scene::Location>(Scene::Location::MainScene); }, fixture.game->loop,
        nullptr);
    std::vector<std::string> shown;
};

TEST_F(NotificationTest, TheTutorialStartsWhenShownAndHoldsTheQueueUntilItsEnd)
{
    const std::shared_ptr<TutorialV3::Context> tutorial = MakeTutorial(std::make_shared<TutorialV3::State>());
    FinishLog log;
    // The tutorial is declared before the log and so outlives it, which is why the handler is
    // removed at the end of the test.
    tutorial->AddFinishHandler(&log);
    auto notification = std::make_shared<Notification>(tutorial);
    // Both are added with the same value, 2, and both are ready; the tutorial is added first and
    // is the one shown first.
    manager->Add(notification, 2);
    manager->Add(std::make_shared<PlainNotification>(shown), 2);
    EXPECT_TRUE(notification->IsReady());
    // Adding it to the queue starts nothing yet; the Start stage begins only when the notification
    // is shown.
    EXPECT_EQ(tutorial->GetProgress()->GetRunningStage(), std::nullopt);

    ArriveAtTheMainScreen();
    EXPECT_EQ(tutorial->GetProgress()->GetRunningStage(), TutorialV3::Stage::Start)
        << "shown: the tutorial runs";
    // The plain notification is still ready at this second arrival. It stays back only because the
    // tutorial's notification has not closed.
    ArriveAtTheMainScreen();
    EXPECT_TRUE(shown.empty()) << "nothing else interrupts the tutorial";

    tutorial->GetProgress()->SetFinishState(TutorialV3::Stage::Start);
    EXPECT_TRUE(shown.empty()) << "a stage's end is not the tutorial's";
    // The end of the last stage closes the notification, and the queue shows the next one within
    // this call, without another arrival.
    tutorial->FinishAllStages();
    EXPECT_EQ(shown, std::vector<std::string>{"plain"}) << "the queue goes on at the tutorial's end";
    EXPECT_EQ(log.finished, 1);
    EXPECT_FALSE(notification->IsReady());
    // Finishing a stage that is already finished must not announce the end again.
    tutorial->GetProgress()->SetFinishState(TutorialV3::Stage::Ending);
    EXPECT_EQ(log.finished, 1) << "told once";
    tutorial->RemoveFinishHandler(&log);
}

TEST_F(NotificationTest, AFinishedOrMissingTutorialIsNeverReadyAndShowingItFreesTheQueue)
{
    auto state = std::make_shared<TutorialV3::State>();
    for (const TutorialV3::Stage stage : TutorialV3::GetStageOrder())
        state->SetFinished(stage, true);
    // A null context is a valid argument and behaves like a finished tutorial.
    for (const std::shared_ptr<TutorialV3::Context>& tutorial :
         {MakeTutorial(state), std::shared_ptr<TutorialV3::Context>()})
    {
        SCOPED_TRACE(tutorial ? "finished" : "none");
        Notification notification(tutorial);
        EXPECT_FALSE(notification.IsReady());
        int closed = 0;
        notification.Show([&closed] { ++closed; });
        // Show has to call back before it returns, and just once: without the call the queue would
        // stay held by a tutorial that never runs.
        EXPECT_EQ(closed, 1);
    }
}

} // namespace
} // namespace Velmora::TutorialV3
