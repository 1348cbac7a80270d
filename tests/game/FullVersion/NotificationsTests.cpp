#include "game/FullVersion/Notifications.h"
#include "game/Game/TutorialProgress.h"
#include "tests/game/FullVersion/NotificationsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

using Velmora::Testing::ManagerFixture;

TEST_F(ManagerFixture, LevelsDecideWhereANotificationMayAppear)
{
    auto alert = Register("alert", 2);
    auto offer = Register("offer", 1);
    auto mail = Register("mail", 0);
    offer->ready = true;
    mail->ready = true;

    // The level 2 alert passes on the main screen. Its closing starts a scan with threshold 1,
    // which takes the offer at level 1 and skips the mail at level 0, though both are ready.
    alert->ready = true;
    alert->Announce();
    ASSERT_EQ(shown, (std::vector<std::string>{"alert"}));
    alert->ready = false;
    alert->Close();
    // On the main screen the threshold is 1: the offer, not the mail.
    EXPECT_EQ(shown, (std::vector<std::string>{"alert", "offer"}));
    offer->ready = false;
    offer->Close();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(manager->GetShowingCount(), 0);

    Visit(Scene::Location::FoodScene);
    EXPECT_EQ(shown.size(), 2u);
    // Arriving on the main screen lets level 0 through, while the arrival on the food screen did
    // not.
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(shown.back(), "mail");
}

TEST_F(ManagerFixture, NothingStartsDuringATransferOrWhileAnotherIsShown)
{
    auto alert = Register("alert", 2);
    auto other = Register("other", 2);
    other->ready = true;
    manager->OnTransferStarted();
    alert->ready = true;
    alert->Announce();
    EXPECT_TRUE(shown.empty());
    manager->OnTransferFinished(Scene::Location::FoodScene);
    // The scan asks in registration order.
    EXPECT_EQ(shown, (std::vector<std::string>{"alert"}));
    other->Announce();
    EXPECT_EQ(shown.size(), 1u);
    // A second end call is ignored: the count stays balanced.
    auto close = alert->close;
    alert->ready = false;
    close();
    close();
    EXPECT_EQ(shown, (std::vector<std::string>{"alert", "other"}));
    // The first call ended alert and started other. Had the second call counted too, the count
    // would be 0 while other is still on screen.
    EXPECT_EQ(manager->GetShowingCount(), 1);
}

TEST_F(ManagerFixture, AFinishedGameAndARunningTutorialShowNothing)
{
    auto progress = std::make_shared<TutorialProgress>();
    progress->SetRunning(true);
    manager->SetTutorialGuard(progress);
    auto alert = Register("alert", 2);
    alert->ready = true;
    // While the tutorial runs, a ready level 2 notification is refused and the showing count must
    // not move.
    alert->Announce();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(manager->GetShowingCount(), 0);

    progress->SetRunning(false);
    alert->Announce();
    ASSERT_EQ(shown.size(), 1u);
    // The alert is still ready when it closes, so just the finished loop keeps it from being shown
    // again, be it by the closing, an announcement or a transfer.
    loop->Finish();
    alert->Close();
    EXPECT_EQ(manager->GetShowingCount(), 0);
    alert->Announce();
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ManagerFixture, AnEndAfterTheManagerIsGoneDoesNothing)
{
    auto alert = Register("alert", 2);
    alert->ready = true;
    alert->Announce();
    manager.reset();
    alert->Close();
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
} // namespace Velmora::FullVersion
