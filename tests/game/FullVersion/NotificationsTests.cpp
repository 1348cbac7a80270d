#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/Notifications.h"
#include "game/FullVersion/WinGameDialogNotification.h"
#include "game/Game/Calendar.h"
#include "game/Game/Loop.h"
#include "game/QuestDialog/Quest.h"
#include "game/TutorialProgress.h"
#include "game/WinGame/Victory.h"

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

// ---- The victory ----------------------------------------------------------------------------------------

class WinQuestStandIn final : public QuestDialog::QuestBase<QuestDialog::QuestKind::Win>
{
public:
    WinQuestStandIn() : QuestBase("Quest.GarageUpgradeAll", 0, false) {}
    const std::string& GetTarget() const override { return id_; }
};

class TransferStandIn final : public ITransfer
{
public:
    std::optional<Scene::Location> GetLocation() const override { return Scene::Location::MainScene; }
    void GoOn(Scene::Location) override {}
    void Back() override {}
    void Reload() override {}
    void GoOnAfter(Scene::Location anchor, Scene::Location location) override
    {
        jumps.emplace_back(anchor, location);
    }

    std::vector<std::pair<Scene::Location, Scene::Location>> jumps;
};

struct VictoryFixture : ManagerFixture
{
    std::shared_ptr<WinQuestStandIn> quest = std::make_shared<WinQuestStandIn>();
    std::shared_ptr<WinGame::State> record = std::make_shared<WinGame::State>();
    std::shared_ptr<WinGame::Context> victory = std::make_shared<WinGame::Context>(record);
    std::shared_ptr<TransferStandIn> transfer = std::make_shared<TransferStandIn>();
    int opened = 0;
    bool opens = true;

    void RegisterVictory()
    {
        manager->Add(std::make_shared<WinGameDialogNotification>(
                         transfer, victory,
                         [this]
                         {
                             ++opened;
                             return opens;
                         },
                         quest),
                     1);
    }
};

TEST_F(VictoryFixture, TheCollectedWinQuestOpensTheDialogOnceAndHoldsTheManager)
{
    RegisterVictory();
    auto mail = Register("mail", 0);
    mail->ready = true;
    Visit(Scene::Location::MainScene);
    ASSERT_EQ(shown, (std::vector<std::string>{"mail"}));
    mail->ready = false;
    mail->Close();
    EXPECT_EQ(opened, 0) << "not before the win quest's reward is collected";

    quest->SetConsumed(true);
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(victory->IsPresented());
    EXPECT_TRUE(transfer->jumps.empty());
    // The victory never ends its showing: nothing else comes for the rest of the play-through.
    EXPECT_EQ(manager->GetShowingCount(), 1);
    mail->ready = true;
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(VictoryFixture, AWonGameOpenedAgainGoesStraightToTheWinDialogScene)
{
    victory->MarkPresented();
    quest->SetConsumed(true);
    RegisterVictory();
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(transfer->jumps.size(), 1u);
    EXPECT_EQ(transfer->jumps[0].first, Scene::Location::StartScene);
    EXPECT_EQ(transfer->jumps[0].second, Scene::Location::WinGameScene);
    EXPECT_EQ(manager->GetShowingCount(), 1);
}

TEST_F(VictoryFixture, WithoutTheTransferTheDialogOpensAndADialogThatFailsEndsAtOnce)
{
    victory->MarkPresented();
    quest->SetConsumed(true);
    transfer.reset();
    opens = false;
    RegisterVictory();
    auto offer = Register("offer", 1);
    offer->ready = true;
    Visit(Scene::Location::MainScene);
    // The failed dialog freed the manager at once and is not picked again; the next one comes.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"offer"}));
    offer->ready = false;
    offer->Close();
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(manager->GetShowingCount(), 0);
}

} // namespace
} // namespace Velmora::FullVersion
