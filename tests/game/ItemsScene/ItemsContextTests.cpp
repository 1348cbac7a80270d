// The items context over a model that moves: state values chosen by category, requirements, the
// activation action with its confirmation, and the badges a layout names following the career.
#include "game/ItemsScene/ItemsContext.h"

#include "engine/base/Log.h"
#include "framework/Kiln/Component.h"
#include "game/Game/Calendar.h"
#include "game/Game/Experience.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/IJob.h"
#include "game/Game/Investition.h"
#include "game/Game/TurnPerformer.h"
#include "game/ItemsScene/BusinessBadge.h"
#include "game/ItemsScene/BusinessHintBadge.h"
#include "game/ItemsScene/HintBadge.h"
#include "game/ItemsScene/HintDetector.h"
#include "game/ItemsScene/JobBadge.h"
#include "game/ItemsScene/NextJobDetector.h"
#include "game/Settings/SettingsContext.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

using ItemsScene::State;

// Records each confirmation asked for and keeps its decision callback.
struct ConfirmationDialogs
{
    // No node is returned, so nothing is shown; the test plays the player's answer by calling the
    // stored callback itself.
    Scene::PresentableNode* Create(std::string_view id, const std::function<void(bool)>& decide)
    {
        // Ids pile up in the order asked, whereas the callback is overwritten, so the decision at
        // hand belongs to the latest dialog.
        asked->push_back(std::string(id));
        *decision = decide;
        return nullptr;
    }
    // Held through shared pointers, so a copy of this struct writes to the same record that the
    // test reads.
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::function<void(bool)>> decision = std::make_shared<std::function<void(bool)>>();
};

// Tables where an investment of 500 strains the player: food costs 300 a month, the first job pays 100.
void BudgetTables(Settings::Balance& balance)
{
    // Replaces the whole list at this index, so Food1, free of charge, and Food2, at 300 a month,
    // are the only two items left in it.
    balance.InventoryItems[2].Items = {{"Food1", 1, 0, 0, 0, false}, {"Food2", 2, 0, 300, 0, false}};
    // The two prices lie on either side of what the confirmation test can afford with 1000 coins:
    // 400 passes, 500 is asked about.
    balance.Investitions.push_back({"Invest400", 400, 10, false, 7});
    balance.Investitions.push_back({"Invest500", 500, 10, false, 7});
}

// Adds the items context to the toolkit fixture, with real purchases on the model and recorded
// dialogs in place of shown ones.
class ItemsContextTest : public Testing::ToolkitTest
{
protected:
    // Takes the factory as a parameter so that a test can put a second context, with another way
    // of confirming, over the same model.
    std::shared_ptr<ItemsContext> Make(const ItemsContext::DialogFactory& factory)
    {
        return std::make_shared<ItemsContext>(factory, play.application->settings, play.game, nullptr,
                                              play.predicates, nullptr);
    }

    // Members are initialised in declaration order, and Make reads play while items is built from
    // dialogs, so items has to stay last.
    Testing::PlayThroughModel play{BudgetTables};
    ConfirmationDialogs dialogs;
    std::shared_ptr<ItemsContext> items = Make(dialogs);
};

TEST_F(ItemsContextTest, StateValuesAreChosenByCategory)
{
    // The third column tells whether the value can be subscribed to. An unknown id gets a
    // constant: Unsuitable, with no dispatcher.
    const struct
    {
        const char* id;
        State state;
        bool observable;
    } cases[] = {
        {"Food1", State::Available, true},     {"Education1", State::Available, true},
        {"Job1.1", State::Available, true},    {"Job1.2", State::Unsuitable, true},
        {"Health2", State::Available, true},   {"Invest400", State::Available, true},
        {"Unknown", State::Unsuitable, false},
    };
    for (const auto& row : cases)
    {
        const QethGames::Utils::Value<State> value = items->CreateStateValue(row.id);
        EXPECT_EQ(value.Get(), row.state) << row.id;
        EXPECT_EQ(value.GetDispatcher() != nullptr, row.observable) << row.id;
    }
    // An unknown id reads as not fulfilled, so a mistyped name cannot open a row.
    EXPECT_FALSE(items->CreateRequirements("Unknown").Get());
    EXPECT_EQ(items->CreateRequirements("Unknown").GetDispatcher(), nullptr);

    // The row follows the model through the value.
    const QethGames::Utils::Value<State> job = items->CreateStateValue("Job1.1");
    items->GetActivationAction()("Job1.1");
    EXPECT_EQ(job.Get(), State::Active);
    // Created before the activation, so Active can only be read if the existing value follows the
    // model.
    const QethGames::Utils::Value<State> investment = items->CreateStateValue("Invest400");
    items->GetActivationAction()("Invest400");
    EXPECT_EQ(investment.Get(), State::Active);
}

// The decision rests on whether the coins last three months after the purchase. The first job pays
// 100 and Food2 costs 300, a loss of 200 a month, so 600 coins are needed.
TEST_F(ItemsContextTest, AStrainingPurchaseWaitsForTheDecisionAndIsPerformedAtMostOnce)
{
    const auto activate = items->GetActivationAction();
    activate("Job1.1"); // a job is never confirmed
    activate("Food2");  // 300 a month, no price: covered
    // Fatal checks, because the numbers below hold only with the job and the food in place and no
    // dialog asked for yet.
    ASSERT_TRUE(dialogs.asked->empty());
    ASSERT_TRUE(Game::HasJob(*play.game->job, "Job1.1"));
    play.SetCoins(1000); // net -200 a month: 400 over three months

    // 1000 less 400 leaves 600, exactly what three months take. Nothing runs short, so the item is
    // performed without a dialog.
    activate("Invest400");
    EXPECT_TRUE(dialogs.asked->empty());
    EXPECT_EQ(play.game->investments->GetCount(), 1);

    // From at most 1000 coins, paying 500 leaves no more than 500, short of the 600 needed, so the
    // purchase waits for an answer.
    activate("Invest500");
    EXPECT_EQ(*dialogs.asked, std::vector<std::string>{"Invest500"});
    EXPECT_EQ(play.game->investments->GetCount(), 1) << "nothing before the decision";
    (*dialogs.decision)(true);
    (*dialogs.decision)(true); // a second report of the same dialog
    // The count moves from 1 to 2 and not to 3: the first answer uses up the dialog's decision.
    EXPECT_EQ(play.game->investments->GetCount(), 2);

    // Refilled so that the next attempt meets the same strain; the repeated id is asked about
    // again, not remembered as accepted.
    play.SetCoins(1000);
    activate("Invest500");
    EXPECT_EQ(dialogs.asked->size(), 2U);
    (*dialogs.decision)(false);
    (*dialogs.decision)(true);
    // A refusal uses up the decision too, so the acceptance reported after it buys nothing.
    EXPECT_EQ(play.game->investments->GetCount(), 2) << "declined";

    // No player is warned who runs short whatever is bought.
    play.SetCoins(100);
    // Cleared so that the check below sees this attempt alone. 100 coins fall short of the 600
    // even with nothing bought, so a warning would not be about the purchase.
    dialogs.asked->clear();
    activate("Invest500");
    EXPECT_TRUE(dialogs.asked->empty());
}

TEST_F(ItemsContextTest, WithoutAConfirmationDialogTheItemIsPerformedAtOnce)
{
    // A default-constructed factory stands for having no dialog at all; this context shares the
    // model with the fixture's own.
    const auto bare = Make(ItemsContext::DialogFactory());
    bare->GetActivationAction()("Job1.1");
    bare->GetActivationAction()("Food2");
    play.SetCoins(1000);
    // The same strain that raised a dialog elsewhere, with 500 coins left against 600 needed, is
    // performed directly here.
    bare->GetActivationAction()("Invest500");
    EXPECT_EQ(play.game->investments->GetCount(), 1);
}

// Nodes naming the badges, with exact, wrong-case, empty and unknown category arguments.
const char* kBadges = R"xml(<ObjectData Name="screen" ctype="NodeObjectData"><Size X="400" Y="400"/><Children>
    <AbstractNodeData Name="job" UserData="JobBadge" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="food" UserData="HintBadge(Food)" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="transport" UserData="HintBadge(Transport)" ctype="NodeObjectData">
      <Size X="10" Y="10"/></AbstractNodeData>
    <AbstractNodeData Name="lower" UserData="HintBadge(food)" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="empty" UserData="HintBadge()" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="unknown" UserData="HintBadge(Cars)" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="business" UserData="BusinessBadge" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="businessHint" UserData="BusinessHintBadge" ctype="NodeObjectData">
      <Size X="10" Y="10"/></AbstractNodeData>
  </Children></ObjectData>)xml";

// Loads the badge layout through the items context, so the tests can change the model and read
// node visibility.
class ItemsBadgesTest : public ItemsContextTest
{
protected:
    void SetUp() override
    {
        ItemsContextTest::SetUp();
        // Has to come before the load, because the names in UserData are resolved to badges while
        // the layout is read.
        items->BindNodeLoader(loader);
        screen = Load(kBadges);
        ASSERT_NE(screen, nullptr);
        // Keeps the node for the length of the test; screen is just the plain pointer the helpers
        // look through.
        held.reset(screen);
    }
    // The nodes and their badges go first, while the toolkit set up by the base class is still
    // there.
    void TearDown() override
    {
        held.reset();
        ItemsContextTest::TearDown();
    }

    kiln::Node* Child(const char* name) const { return screen->getChildByName(name); }
    // The name has to be a node of the layout, since the result is dereferenced.
    bool Shown(const char* name) const { return Child(name)->isVisible(); }

    kiln::Node* screen = nullptr;
    kiln::RefPtr<kiln::Node> held;
};

// The comparison takes neither another case nor an empty or unknown name. Such a node is still
// loaded, but it carries no HintBadge.
TEST_F(ItemsBadgesTest, LayoutArgumentsMatchTheCategoryNamesExactly)
{
    EXPECT_NE(QethGames::Kiln::GetComponent<HintBadge>(Child("food")), nullptr);
    EXPECT_NE(QethGames::Kiln::GetComponent<HintBadge>(Child("transport")), nullptr);
    for (const char* name : {"lower", "empty", "unknown"})
        EXPECT_EQ(QethGames::Kiln::GetComponent<HintBadge>(Child(name)), nullptr) << name;
    EXPECT_NE(QethGames::Kiln::GetComponent<JobBadge>(Child("job")), nullptr);
    EXPECT_NE(QethGames::Kiln::GetComponent<BusinessBadge>(Child("business")), nullptr);
    EXPECT_NE(QethGames::Kiln::GetComponent<BusinessHintBadge>(Child("businessHint")), nullptr);
}

TEST_F(ItemsBadgesTest, BadgesFollowTheCareer)
{
    // No job: the first job can be taken; its hint asks for nothing.
    EXPECT_TRUE(Shown("job"));
    EXPECT_FALSE(Shown("food"));
    EXPECT_FALSE(Shown("transport")) << "a category the hint does not mention";

    play.TakeJob("Job1.1"); // the hint moves to Job1.2: food of level 2, two months of experience
    // Job1.2 is now the next job but lacks its experience and food, so there is no job to take and
    // the food hint appears.
    EXPECT_FALSE(Shown("job"));
    EXPECT_TRUE(Shown("food"));
    play.game->experience->Add("Job1.1", 2);
    play.game->calendar->NextDay();
    // One purchase meets the last open requirement of Job1.2 and the food hint with it, so the two
    // badges swap.
    play.game->turnPerformer->Perform("Food2");
    EXPECT_TRUE(Shown("job"));
    EXPECT_FALSE(Shown("food"));

    // Holding the additional job, the next job needs a business that is not bought.
    EXPECT_FALSE(Shown("businessHint"));
    play.TakeJob("AdditionalJob1.1");
    EXPECT_TRUE(Shown("businessHint")) << "a change of the held jobs alone re-evaluates it";
    // Enough coins that the price cannot be what stops the purchase; the business at index 1 is
    // the one the hint asks for.
    play.SetCoins(100000);
    play.game->businessManager->ActivateBusiness(1);
    EXPECT_FALSE(Shown("businessHint"));
}

TEST_F(ItemsBadgesTest, TheBusinessBadgeShowsWhileACollectionTimerIsFull)
{
    play.SetCoins(100000);
    play.game->businessManager->ActivateBusiness(0); // a period of one month
    EXPECT_FALSE(Shown("business"));
    // The business manager is ticked directly, one tick a day. 29 ticks leave the month one day
    // short, and the thirtieth fills the timer.
    for (int day = 0; day < 29; ++day)
        play.game->businessManager->MakeTick();
    EXPECT_FALSE(Shown("business")) << "29 days";
    play.game->businessManager->MakeTick();
    EXPECT_TRUE(Shown("business"));
    // Takes the index the business was activated with; collecting empties the timer, and the badge
    // hides at once.
    play.game->businessManager->ConsumeReward(0);
    EXPECT_FALSE(Shown("business")) << "collected";
}

TEST_F(ItemsBadgesTest, ABadgeThatOutlivesTheItemsContextStaysSound)
{
    // Drops the fixture's reference while the nodes stay loaded. The badges then have to answer
    // the job change from what they hold themselves, with the same result as with the context
    // present.
    items.reset();
    play.TakeJob("Job1.1"); // the detectors the badges keep look for the job again
    EXPECT_TRUE(Shown("food"));
    EXPECT_FALSE(Shown("job"));
}

} // namespace
} // namespace Velmora::FullVersion
