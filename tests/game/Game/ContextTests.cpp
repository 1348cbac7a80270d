/*
 * Builds the whole game model and plays it through its main paths: a new game, a month end, saving
 * and loading, game over and a full life. A context joins the application context, the ads context
 * and a state record; turns are performed by name, the loop is ticked day by day, and saving
 * copies the live components into the record. The context listens to the record while it lives, so
 * the record can be saved without calling the context. The fixture owns the record, which lets a
 * test read it after the context is gone or build a second context from it.
 */
#include "game/Game/BusinessManager.h"

#include "ModelCoreFixtures.h"
#include "RefusalChecks.h"
#include "game/Ads/Context.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/Education.h"
#include "game/Game/Experience.h"
#include "game/Game/FireDetector.h"
#include "game/Game/GameOver.h"
#include "game/Game/IBalance.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Game/Investition.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/StorylineCompleted.h"
#include "game/Game/TurnPerformer.h"
#include "game/Insurance/DialogFactory.h"
#include "game/Storage/Storage.h"
#include "game/TutorialV3/Progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

// Stands in for the last chance dialog: it notes the cause, calls finish at once and shows no
// node. The second callback is never called, so the offer is always declined and the game over can
// go on without a user interface.
class DecliningDialogs : public Insurance::DialogFactory
{
public:
    kiln::Node* Create(int cause, std::function<void()> finish, std::function<void()>) override
    {
        causes.push_back(cause);
        finish();
        return nullptr;
    }
    std::vector<int> causes;
};

class ContextTest : public ::testing::Test
{
protected:
    std::shared_ptr<Context> NewGame(const Date& start)
    {
        // The record is kept in the fixture because the context saves into it, even while being
        // destroyed.
        state = gameApplication->GetSettings()->CreateState(start);
        return std::make_shared<Context>(gameApplication, ads, state);
    }

    std::shared_ptr<ApplicationContext> gameApplication = Testing::MakeGameApplicationContext();
    std::shared_ptr<Ads::Context> ads = std::make_shared<Ads::Context>();
    std::shared_ptr<State> state;
};

TEST_F(ContextTest, NewGameStartsFromTheNewGameRecord)
{
    const auto context = NewGame({9, 2, 2023});
    EXPECT_EQ(context->calendar->GetDayCount(), 0);
    EXPECT_EQ(context->calendar->GetCurrentDate(), (Date{9, 2, 2023}));
    EXPECT_FALSE(context->loop->IsFinished());
    EXPECT_EQ(context->lifeTime->GetAge(), 17);
    EXPECT_EQ(context->lifeTime->GetLife().Get(), 1032.0);
    EXPECT_EQ(context->balance->GetCoins().Get(), 1000);
    EXPECT_EQ(context->welfare->Get(Parameter::Type::Health).value, 100.0);
    // The life time is the calendar's only date handler.
    const auto& entries = context->calendar->GetHandlers().GetEntries();
    ASSERT_EQ(entries.size(), 1U);
    // The cast turns the life time into the interface pointer the list holds, so both sides
    // compare as the same type.
    EXPECT_EQ(entries[0].handler, static_cast<IDateHandler*>(context->lifeTime.get()));
}

TEST_F(ContextTest, AFirstMonthEndWorkedEndToEnd)
{
    // The monthly steps run on the tick that leaves the last day of a month, so starting on March
    // 31 makes the first tick a month end.
    const auto context = NewGame({30, 2, 2023}); // March 31
    context->turnPerformer->Perform("Job1.1");
    context->turnPerformer->Perform("Food2");
    context->turnPerformer->Perform("Invest1");
    EXPECT_EQ(context->balance->GetCoins().Get(), 500);
    // The three turns brought the starting 1000 down to 500. This tick makes it 500 + 100 + 100 -
    // 150 = 550 and moves the date to April 1.
    context->loop->Tick();

    // Salary 100, then investment income 100, then the monthly 150 of Food2.
    EXPECT_EQ(context->balance->GetCoins().Get(), 550);
    // Both losses are read first (1.0 each at full welfare), then life falls with the new health.
    EXPECT_DOUBLE_EQ(context->welfare->Get(Parameter::Type::Happiness).value, 99.0);
    EXPECT_DOUBLE_EQ(context->welfare->Get(Parameter::Type::Health).value, 99.0);
    EXPECT_DOUBLE_EQ(context->lifeTime->GetLife().Get(), 1032.0 - 1.05);
    EXPECT_EQ(context->experience->Get("Job1.1"), 1);
    EXPECT_EQ(context->calendar->GetCurrentDate(), (Date{0, 3, 2023}));

    // Twenty-nine ordinary days change no money.
    for (int day = 0; day < 29; ++day)
        context->loop->Tick();
    EXPECT_EQ(context->balance->GetCoins().Get(), 550);
    EXPECT_EQ(context->calendar->GetCurrentDate(), (Date{29, 3, 2023}));
}

TEST_F(ContextTest, SavesAndIsRebuiltFromItsRecord)
{
    // The document is declared outside the block, so the first context is gone before a second one
    // is built from what was written.
    kiln::ValueMap document;
    {
        const auto context = NewGame({30, 2, 2023});
        for (const char* name : {"Job1.1", "Food2", "Transport1", "Education1", "Invest1", "Marital1"})
            context->turnPerformer->Perform(name);
        context->iapTurnPerformer->Perform("Collection1.1");
        context->iapTurnPerformer->Perform("Character3");
        context->iapTurnPerformer->Perform("Coins1");
        context->storylineCompleted->Set("Chapter2");
        // Forty days from March 31 lead to May 10 and pass two month ends, March 31 and April 30,
        // which is why the experience is 2 later on.
        for (int day = 0; day < 40; ++day)
            context->loop->Tick();
        // Writing the record first lets the context bring it up to date; the next line checks this
        // through the balance.
        Storage::WriteState(*state, document);
        EXPECT_EQ(state->balance, context->balance->GetCoins().Get());
    }
    // The investments, garage and characters are pushed by the composition's own state handlers;
    // here the test keeps what the record held.
    const auto loaded = State::Load(document);
    ASSERT_NE(loaded, nullptr);
    // The order is the one in which saving gathers the items, not the order in which the turns
    // were performed.
    EXPECT_EQ(loaded->items,
              (std::vector<std::string>{"Marital1", "Transport1", "Food2", "Education1", "Job1.1"}));
    EXPECT_EQ(loaded->transportItems, (std::vector<std::string>{"Transport1"}));
    EXPECT_EQ(loaded->currentDate, (Date{9, 4, 2023}));
    EXPECT_EQ(loaded->storylineCompleted, "Chapter2");

    const auto rebuilt = std::make_shared<Context>(gameApplication, ads, loaded);
    EXPECT_EQ(rebuilt->calendar->GetDayCount(), 40);
    EXPECT_EQ(rebuilt->balance->GetCoins().Get(), loaded->balance);
    // The five saved items are shared out again: three to the inventory, one to the education and
    // one to the job.
    EXPECT_EQ(rebuilt->inventory->GetCount(), 3);
    EXPECT_EQ(rebuilt->education->GetCount(), 1);
    EXPECT_EQ(rebuilt->job->GetCount(), 1);
    EXPECT_EQ(rebuilt->experience->Get("Job1.1"), 2);
    EXPECT_EQ(rebuilt->storylineCompleted->Get(), "Chapter2");
}

// Saving twice must not list "Food1" twice, so the items are rebuilt and not appended.
TEST_F(ContextTest, SavingRebuildsItemsAndRespectsTutorials)
{
    const auto context = NewGame({9, 2, 2023});
    context->turnPerformer->Perform("Food1");
    context->OnSave();
    context->OnSave();
    EXPECT_EQ(state->items, (std::vector<std::string>{"Food1"}));

    auto tutorial = std::make_shared<TutorialV3::Progress>();
    tutorial->SetRunning(true);
    context->mainTutorialProgress = tutorial;
    context->turnPerformer->Perform("Marital1");
    context->iapTurnPerformer->Perform("Coins1");
    // While the tutorial runs, saving leaves the record as it was: the balance is already 11000
    // but the record keeps 1000. The first save after the tutorial ends catches up.
    context->OnSave();
    EXPECT_EQ(state->items, (std::vector<std::string>{"Food1"}));
    EXPECT_EQ(state->balance, 1000);
    tutorial->SetRunning(false);
    context->OnSave();
    EXPECT_EQ(state->balance, 1000 + 10000); // the starting coins and "Coins1"
}

TEST_F(ContextTest, GameOverStatesAreSavedAndLoadedAsFinished)
{
    {
        const auto context = NewGame({9, 2, 2023});
        // A game over that is still pending is already saved as one, so leaving the game at this
        // point does not undo it. A context built from that record starts finished, and its ticks
        // no longer move the date.
        context->loop->SetPendingGameOver(true);
        context->OnSave();
        EXPECT_TRUE(state->gameOver);
    }
    const auto context = std::make_shared<Context>(gameApplication, ads, state);
    EXPECT_TRUE(context->loop->IsFinished());
    const Date before = context->calendar->GetCurrentDate();
    context->loop->Tick();
    EXPECT_EQ(context->calendar->GetCurrentDate(), before);
}

// No save is requested here, so the new balance can reach the record only through the destructor.
// The context must also take itself off the record's handlers, or a later save would call a
// destroyed object.
TEST_F(ContextTest, DestructionSavesOnceMoreAndLeavesTheRecord)
{
    {
        const auto context = NewGame({9, 2, 2023});
        context->iapTurnPerformer->Perform("Coins3");
        EXPECT_EQ(state->GetHandlers().Count(), 1U);
    }
    EXPECT_EQ(state->balance, 1000 + 90000); // the starting coins and "Coins3"
    EXPECT_EQ(state->GetHandlers().Count(), 0U);
}

// The salary of 100 is doubled, giving 1000 + 200 = 1200. The same month end would otherwise lower
// health and happiness to 99 and life by 1.05; with life for ever all three keep their values.
TEST_F(ContextTest, BuffsAndLifeForeverReachTheirComponents)
{
    const auto context = NewGame({30, 2, 2023});
    context->turnPerformer->Perform("Job1.1");
    context->AddIncomeBuff(QethGames::Utils::Value<double>(2.0));
    context->SetLifeForever(QethGames::Utils::Value<bool>(true));
    context->loop->Tick();
    EXPECT_EQ(context->balance->GetCoins().Get(), 1200);
    EXPECT_EQ(context->welfare->Get(Parameter::Type::Health).value, 100.0);
    EXPECT_EQ(context->welfare->Get(Parameter::Type::Happiness).value, 100.0);
    EXPECT_EQ(context->lifeTime->GetLife().Get(), 1032.0);
}

TEST_F(ContextTest, AWholeLifeEndsThroughTheLastChanceDialog)
{
    const auto context = NewGame({0, 0, 2023});
    auto dialogs = std::make_shared<DecliningDialogs>();
    context->gameOver->SetInsurance(dialogs);
    long long days = 0;
    // The limit of days ends the loop if the life never does, and the check on IsFinished then
    // fails.
    while (!context->loop->IsFinished() && days < 200000)
    {
        context->loop->Tick();
        ++days;
    }
    EXPECT_TRUE(context->loop->IsFinished());
    ASSERT_FALSE(dialogs->causes.empty());
    EXPECT_GT(days, 300);
}

TEST(ModelContextRefusalTest, TheModelRefusesAMissingServiceNamingIt)
{
    // The second case captures these tables by reference, so they must live until ExpectRefusals
    // has run.
    const std::shared_ptr<SettingsContext> tables = Testing::MakeSettingsContext();
    const std::vector<Velmora::Testing::Refusal> cases = {
        {"the game model requires the content tables",
         [] { ApplicationContext(nullptr, std::make_shared<RemoteCalendar>()); }},
        {"the game model requires the server-time calendar",
         [&tables] { ApplicationContext(tables, nullptr); }},
        {"the game model requires the application context", [] { Context(nullptr, nullptr, nullptr); }},
    };
    Velmora::Testing::ExpectRefusals(cases);
}

} // namespace
} // namespace Velmora::Game
