// The quest button's badge on a layout, bound by the items context over its quests: lit while a quest has
// reached its goal and waits for its reward, dark once every such reward is collected or was collected
// before the game was saved.
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/QuestBadge.h"

#include "framework/Kiln/Component.h"
#include "game/Game/IJob.h"
#include "game/QuestDialog/Context.h"
#include "game/QuestDialog/State.h"
#include "game/Settings/Balance.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/Text/ServicesWithTexts.h"

#include <gtest/gtest.h>

namespace Velmora::FullVersion
{
namespace
{

const char* kQuestButton =
    R"xml(<ObjectData Name="button" ctype="NodeObjectData"><Size X="100" Y="40"/><Children>
    <AbstractNodeData Name="Badge0" UserData="QuestBadge" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
  </Children></ObjectData>)xml";

class QuestBadgeTest : public Testing::ToolkitTest
{
protected:
    void TearDown() override
    {
        held.reset();
        items.reset();
        Testing::ToolkitTest::TearDown();
    }

    // The quests over the record, the badge's layout loaded over them.
    kiln::Node* Open(std::shared_ptr<QuestDialog::State> record)
    {
        quests = std::make_shared<QuestDialog::Context>(play.application->settings,
                                                        Testing::MakeTextContext(play.application->settings),
                                                        play.game, play.predicates, std::move(record));
        items = std::make_shared<ItemsContext>(ItemsContext::DialogFactory(), play.application->settings,
                                               play.game, nullptr, play.predicates, quests);
        (void)items->BindNodeLoader(loader);
        held.reset(Load(kQuestButton));
        return held != nullptr ? held->getChildByName("Badge0") : nullptr;
    }

    void TakeJob(std::string_view id) const
    {
        const Game::JobItem* job = play.model->GetSettings()->FindJob(id);
        ASSERT_NE(job, nullptr) << id;
        play.game->job->Set(*job);
    }

    QuestDialog::QuestList Waiting() const
    {
        QuestDialog::QuestList waiting;
        for (const QuestDialog::QuestList* list :
             {&quests->quests, &quests->garageQuests, &quests->winQuests})
            for (const auto& quest : *list)
                if (quest->IsAchieved() && !quest->IsConsumed())
                    waiting.push_back(quest);
        return waiting;
    }

    // The game's own tables, which hold the quests.
    Testing::PlayThroughModel play{[](Settings::Balance& tables)
                                   { tables = Settings::Balance(Settings::kBuiltIn); }};
    std::shared_ptr<QuestDialog::Context> quests;
    std::shared_ptr<ItemsContext> items;
    kiln::RefPtr<kiln::Node> held;
};

TEST_F(QuestBadgeTest, LitWhileARewardWaitsAndDarkOnceItIsCollected)
{
    kiln::Node* badge = Open(std::make_shared<QuestDialog::State>());
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(QethGames::Kiln::GetComponent<QuestBadge>(badge), nullptr);

    // Whatever the new game has reached already is collected first; the last collection darkens it.
    for (const std::shared_ptr<QuestDialog::IQuest>& quest : Waiting())
    {
        EXPECT_TRUE(badge->isVisible()) << quest->GetId() << " still waits";
        ASSERT_TRUE(quests->Consume(*quest));
    }
    EXPECT_FALSE(badge->isVisible());

    TakeJob("Job1.2");
    ASSERT_TRUE(quests->FindQuest("Quest1")->IsAchieved());
    EXPECT_TRUE(badge->isVisible()) << "the job event lit it";
    ASSERT_TRUE(quests->Consume(*quests->FindQuest("Quest1")));
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(QuestBadgeTest, ARewardCollectedBeforeTheSaveDoesNotLightIt)
{
    TakeJob("Job1.2");
    auto record = std::make_shared<QuestDialog::State>();
    record->completed["Quest1"] = true;
    // Every other quest the new game reaches at once counts as collected too.
    {
        QuestDialog::Context probe(play.application->settings,
                                   Testing::MakeTextContext(play.application->settings), play.game,
                                   play.predicates, std::make_shared<QuestDialog::State>());
        for (const QuestDialog::QuestList* list : {&probe.quests, &probe.garageQuests, &probe.winQuests})
            for (const auto& quest : *list)
                if (quest->IsAchieved())
                    record->completed[quest->GetId()] = true;
    }
    kiln::Node* badge = Open(record);
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(quests->FindQuest("Quest1")->IsAchieved());
    EXPECT_FALSE(badge->isVisible());
}

} // namespace
} // namespace Velmora::FullVersion
