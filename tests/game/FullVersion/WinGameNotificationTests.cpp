// The victory offered through the notification manager: once the win quest's reward is collected, the
// win-game dialog opens once and holds the manager; a won game opened again goes straight to the win
// dialog scene; a dialog that cannot open frees the manager at once.
#include "game/FullVersion/WinGameDialogNotification.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/Notifications.h"
#include "game/Game/Calendar.h"
#include "game/Game/Loop.h"
#include "game/QuestDialog/Quest.h"
#include "game/WinGame/Victory.h"

namespace Velmora::FullVersion
{
namespace
{

// Records its showings and keeps its on-closed function for the test.
class OtherNotification : public INotification
{
public:
    // The list is held by reference, so it has to outlive the notification's showings; several
    // notifications can share one list and leave their order in it.
    OtherNotification(std::string name, std::vector<std::string>& shown)
        : name_(std::move(name)), shown_(shown)
    {
    }
    bool IsReady() override { return ready; }
    void Show(OnClosed onClosed) override
    {
        shown_.push_back(name_);
        close = std::move(onClosed);
    }
    // Ends the showing on the test's command. The function is moved out and the member cleared
    // before the call, so a new Show reached from inside it can store its own function without
    // losing it, and a second Close does nothing.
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
    // The lambda captures the fixture and reads top at each call, so a test changes the scene the
    // manager sees by assigning top.
    std::shared_ptr<NotificationsManager> manager =
        NotificationsManager::Create([this] { return top; }, loop, nullptr);
    std::vector<std::string> shown;

    std::shared_ptr<OtherNotification> Register(std::string name, int level)
    {
        auto notification = std::make_shared<OtherNotification>(std::move(name), shown);
        manager->Add(notification, level);
        return notification;
    }
    // Plays a whole scene change in order: the transfer starts, the top scene changes, the
    // transfer finishes. By the time the finish is reported, the location function already gives
    // the new scene.
    void Visit(Scene::Location location)
    {
        manager->OnTransferStarted();
        top = location;
        manager->OnTransferFinished(location);
    }
};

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
    // The one call that leaves a trace. The other moves do nothing, so an empty jumps list shows
    // just that no anchored jump was asked for.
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
    // What the dialog opener returns. False plays a dialog that could not open; opened counts the
    // attempt either way.
    bool opens = true;

    // Hands over the pointers as they are at this moment, so a test that wants no transfer has to
    // reset it first. The opener reads opens when it runs, so that flag may change later.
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
    // Readiness is dropped before closing so that mail is not picked again, leaving the next visit
    // free for the victory.
    mail->ready = false;
    mail->Close();
    EXPECT_EQ(opened, 0) << "not before the win quest's reward is collected";

    // The quest is shared with the registered notification, so consuming it here is enough for the
    // next visit to find the victory ready.
    quest->SetConsumed(true);
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(victory->IsPresented());
    EXPECT_TRUE(transfer->jumps.empty());
    // The victory never ends its showing: nothing else comes for the rest of the play-through.
    EXPECT_EQ(manager->GetShowingCount(), 1);
    // Mail is ready again but must wait: the victory's showing is still counted, so the list keeps
    // its single entry.
    mail->ready = true;
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(VictoryFixture, AWonGameOpenedAgainGoesStraightToTheWinDialogScene)
{
    // A victory already presented, with its quest collected, is the state of a won game loaded
    // again.
    victory->MarkPresented();
    quest->SetConsumed(true);
    RegisterVictory();
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(opened, 0);
    // The jump replaces the dialog: one entry, anchored at the start scene and leading to the win
    // scene, while opened stays 0.
    ASSERT_EQ(transfer->jumps.size(), 1u);
    EXPECT_EQ(transfer->jumps[0].first, Scene::Location::StartScene);
    EXPECT_EQ(transfer->jumps[0].second, Scene::Location::WinGameScene);
    EXPECT_EQ(manager->GetShowingCount(), 1);
}

TEST_F(VictoryFixture, WithoutTheTransferTheDialogOpensAndADialogThatFailsEndsAtOnce)
{
    victory->MarkPresented();
    quest->SetConsumed(true);
    // An already presented victory would jump, but with no transfer to jump with it falls back to
    // the dialog. The reset comes before RegisterVictory, which passes the pointer on.
    transfer.reset();
    opens = false;
    RegisterVictory();
    // Added after the victory at the same level, so it gets its turn once the victory's dialog has
    // failed.
    auto offer = Register("offer", 1);
    offer->ready = true;
    Visit(Scene::Location::MainScene);
    // The failed dialog freed the manager at once and is not picked again; the next one comes.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"offer"}));
    offer->ready = false;
    offer->Close();
    // With the offer closed and not ready, this visit would show a second attempt at the dialog if
    // the failed one were still a candidate.
    Visit(Scene::Location::MainScene);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(manager->GetShowingCount(), 0);
}

} // namespace
} // namespace Velmora::FullVersion
