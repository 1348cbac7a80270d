// The victory offered through the notification manager: once the win quest's reward is collected, the
// win-game dialog opens once and holds the manager; a won game opened again goes straight to the win
// dialog scene; a dialog that cannot open frees the manager at once.
#include "game/WinGame/WinGameDialogNotification.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/Notifications.h"
#include "game/QuestDialog/Quest.h"
#include "game/WinGame/Victory.h"
#include "tests/game/FullVersion/NotificationsTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

using Velmora::Testing::ManagerFixture;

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
