// The application's services built over the platform's pieces, on the built bundle.
#include "game/Application/ApplicationContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/Sound/IMusic.h"
#include "framework/Sound/IPlayer.h"
#include "framework/System/Application.h"
#include "framework/System/Calendar.h"
#include "framework/System/IScheduler.h"
#include "game/Text/TextContext.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora
{
namespace
{

// Keeps the time requests until the test answers them.
class FakeTimer : public RemoteTimerTask
{
public:
    // The runner given to the base calls its function at once on the calling thread, so nothing
    // has to be drained before a result can be seen.
    FakeTimer() : RemoteTimerTask([](std::function<void()> function) { function(); }) {}
    // Answered callbacks stay in the list, so its size counts all requests made so far, and a test
    // may answer them late, out of order or not at all.
    void Load(Callback callback) override { pending.push_back(std::move(callback)); }
    std::vector<std::function<void(double)>> pending;
};

class ApplicationContextTest : public Testing::BundleSceneTest
{
protected:
    std::shared_ptr<FakeTimer> timer = std::make_shared<FakeTimer>();
};

TEST_F(ApplicationContextTest, EveryServiceIsThereRightAfterConstruction)
{
    ApplicationContext built({application, nullptr, timer});
    EXPECT_EQ(built.application, application);
    ASSERT_NE(built.settings, nullptr);
    ASSERT_NE(built.text, nullptr);
    EXPECT_NE(built.soundPlayer, nullptr);
    EXPECT_NE(built.music, nullptr);
    EXPECT_NE(built.scheduler, nullptr);
    ASSERT_NE(built.calendar, nullptr);
    EXPECT_GT(built.calendar->Now(), 0);
    ASSERT_NE(built.remoteCalendar, nullptr);

    // The icon resources read the game's tables, which exist before them.
    ASSERT_NE(built.sharedResources, nullptr);
    // The next line takes front(), which an empty list does not allow, so the test stops here
    // instead.
    ASSERT_FALSE(built.settings->store->Coins.empty());
    EXPECT_TRUE(built.sharedResources->GetAtlas(built.settings->store->Coins.front().Id).has_value());
}

TEST_F(ApplicationContextTest, TheServerClockAsksAtOnceAndOnEveryResumeUntilTheContextIsGone)
{
    {
        ApplicationContext built({application, nullptr, timer});
        // Construction alone has sent one request, before any resume.
        ASSERT_EQ(timer->pending.size(), 1u);
        timer->pending.front()(1'800'000'000.0);
        EXPECT_EQ(built.remoteCalendar->GetTime(), 1'800'000'000u);

        EXPECT_TRUE(built.remoteCalendar->synchronized);

        // A resume withdraws the synchronized flag before its answer arrives, and the second
        // resume asks again although the first is still unanswered: 1 + 2 = 3 requests.
        application->DispatchResume();
        EXPECT_FALSE(built.remoteCalendar->synchronized);
        application->DispatchResume();
        EXPECT_EQ(timer->pending.size(), 3u);
        // Only the newest request is answered. The one at index 1 stays open on purpose, to be
        // called once the context has been destroyed.
        timer->pending.back()(1'800'000'060.0);
        EXPECT_TRUE(built.remoteCalendar->synchronized);
        EXPECT_EQ(built.remoteCalendar->GetTime(), 1'800'000'060u);
    }
    // The fixture still owns the application, so it can dispatch after the context has gone; the
    // count staying at 3 shows that the context no longer listens.
    application->DispatchResume();
    EXPECT_EQ(timer->pending.size(), 3u);
    // An answer after the services are gone reaches nothing.
    timer->pending[1](1'900'000'000.0);
}

TEST_F(ApplicationContextTest, WithoutPlatformPiecesTheDevicesApplicationServesAndTheServerClockStaysUnset)
{
    // Without a timer there is nobody to ask, so a resume must pass quietly and leave the time at
    // 0.
    ApplicationContext built({nullptr, nullptr, nullptr});
    EXPECT_NE(dynamic_cast<QethGames::System::iOS::Application*>(built.application.get()), nullptr);
    EXPECT_EQ(built.vibration, nullptr);
    built.application->DispatchResume();
    EXPECT_EQ(built.remoteCalendar->GetTime(), 0u);
    EXPECT_FALSE(built.remoteCalendar->synchronized);
}

} // namespace
} // namespace Velmora
