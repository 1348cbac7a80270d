#include "game/FullVersion/Notifications.h"
#include "game/Game/Calendar.h"
#include "game/Game/Loop.h"
#include "game/TutorialProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// A notification that records its showings and keeps its on-closed function for the test.
class StandInNotification : public Notification
{
public:
    StandInNotification(std::string name, std::vector<std::string>& shown)
        : name_(std::move(name)), shown_(shown)
    {
    }
    bool IsReady() override { return ready; }
    void Show(OnClosed onClosed) override
    {
        shown_.push_back(name_);
        close = std::move(onClosed);
    }
    void Announce() { OnGetReady(); }
    void Close()
    {
        auto closing = std::move(close);
        close = nullptr;
        if (closing)
            closing();
    }

    bool ready = false;
    OnClosed close;

private:
    std::string name_;
    std::vector<std::string>& shown_;
};

struct ManagerFixture : ::testing::Test
{
    std::optional<Scene::Location> top = Scene::Location::MainScene;
    std::shared_ptr<Game::Loop> loop =
        std::make_shared<Game::Loop>(std::vector<std::shared_ptr<Game::ILoopComponent>>{},
                                     std::make_shared<Game::Calendar>(Date{0, 0, 2024}, Date{0, 0, 2024}));
    std::shared_ptr<NotificationsManager> manager =
        NotificationsManager::Create([this] { return top; }, loop, nullptr);
    std::vector<std::string> shown;

    std::shared_ptr<StandInNotification> Register(std::string name, int level)
    {
        auto notification = std::make_shared<StandInNotification>(std::move(name), shown);
        manager->Add(notification, level);
        return notification;
    }
    // The player leaves for another screen and comes back.
    void Visit(Scene::Location location)
    {
        manager->OnTransferStarted();
        top = location;
        manager->OnTransferFinished(location);
    }
};

TEST_F(ManagerFixture, LevelsDecideWhereANotificationMayAppear)
{
    auto alert = Register("alert", 2);
    auto offer = Register("offer", 1);
    auto mail = Register("mail", 0);
    offer->ready = true;
    mail->ready = true;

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
    EXPECT_EQ(manager->GetShowingCount(), 1);
}

TEST_F(ManagerFixture, AFinishedGameAndARunningTutorialShowNothing)
{
    auto progress = std::make_shared<TutorialProgress>();
    progress->SetRunning(true);
    manager->SetTutorialGuard(progress);
    auto alert = Register("alert", 2);
    alert->ready = true;
    alert->Announce();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(manager->GetShowingCount(), 0);

    progress->SetRunning(false);
    alert->Announce();
    ASSERT_EQ(shown.size(), 1u);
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
