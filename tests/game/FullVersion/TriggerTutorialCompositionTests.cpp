/*
 * Checks how the trigger tutorial is joined to a play-through: when its context exists, how
 * finished stages travel through the save, and which hooks the business and garage lists receive.
 * Each test makes a game record, opens a composition over it and looks at the game, the lists or
 * the saved document. Destroying the composition has to take back whatever it set, so several
 * checks follow a reset.
 */
#include "game/FullVersion/TriggerTutorialComposition.h"

#include "game/BusinessScene/Context.h"
#include "game/FullVersion/AdsContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/GarageContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/Storage.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/State.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

namespace Velmora::FullVersion
{
namespace
{

using TriggerTutorial::Stage;

class TriggerTutorialCompositionTest : public ::testing::Test
{
protected:
    // Builds the smallest record a composition can open. Only the tutorial flag varies, so
    // differences between tests come from it or from the saved stages.
    std::shared_ptr<GameState> NewRecord(bool tutorial)
    {
        GameState::NewGame made;
        made.character = std::make_shared<CharacterInfo>(CharacterModel::Marcus, "Ada", "en");
        made.modelState = application->GetSettings()->CreateState({9, 2, 2023});
        made.number = 1;
        made.id = "1";
        made.tutorial = tutorial;
        return std::make_shared<GameState>(std::move(made));
    }

    // Makes a new game over the record's model state and stores it in the fixture before building
    // the composition, so tests can see what the composition sets on the game. Services other than
    // the game and the two lists are null.
    std::unique_ptr<TriggerTutorialComposition>
    Open(const std::shared_ptr<GameState>& record, std::shared_ptr<BusinessScene::Context> business = nullptr,
         std::shared_ptr<GarageContext> garage = nullptr)
    {
        game = std::make_shared<Game::Context>(application, nullptr, record->GetModelState());
        return std::make_unique<TriggerTutorialComposition>(
            *record, TriggerTutorialComposition::Inputs{nullptr, game, nullptr, nullptr, nullptr, nullptr,
                                                        nullptr, std::move(business), std::move(garage)});
    }

    // Finds the tutorial's part of a saved document. The key must be spelled exactly as it is
    // stored, odd as it looks, or existing saves would no longer be found.
    static const kiln::ValueMap& Record(const kiln::ValueMap& saved)
    {
        return Storage::Get(saved, "TriggerTutoruailKey").asValueMap();
    }

    std::shared_ptr<Game::ApplicationContext> application =
        std::make_shared<Game::ApplicationContext>(std::make_shared<Velmora::ApplicationContext>(
            Testing::MakeSettingsContext(), std::make_shared<RemoteCalendar>()));
    std::shared_ptr<Game::Context> game;
};

TEST_F(TriggerTutorialCompositionTest, AFinishedStageReachesTheSaveAndStaysFinishedWhenTheGameIsOpenedAgain)
{
    const auto record = NewRecord(true);
    auto composition = Open(record);
    ASSERT_NE(composition->GetContext(), nullptr);
    // The composition hands its progress object to the game, so both refer to the same one.
    EXPECT_EQ(game->triggerTutorialProgress, composition->GetContext()->GetProgress());
    composition->GetContext()->GetProgress()->SetFinishState(Stage::Business);

    const kiln::ValueMap saved = Storage::MakeDocument(*record);
    const kiln::Value& stages = Storage::Get(Record(saved), "TutorialV5FinishedStages");
    // The mask keeps only the kind of the value; the type may carry other bits that would spoil a
    // plain comparison.
    ASSERT_EQ(stages.getType() & kiln::Value::KindMask, kiln::Value::Map);
    // All three stages are written, finished or not, so an unfinished one is a stored false and
    // not a missing key.
    EXPECT_EQ(stages.asValueMap().size(), 3u);
    EXPECT_TRUE(Storage::Get(stages.asValueMap(), "Business").asBool());
    EXPECT_FALSE(Storage::Get(stages.asValueMap(), "Collection").asBool());

    // Reset before Open() replaces the game, so the next check sees the old game with its progress
    // cleared.
    composition.reset();
    EXPECT_EQ(game->triggerTutorialProgress, nullptr);
    // The second record is made from the document alone, so the finished stage can only have
    // arrived through the save.
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    composition = Open(reopened);
    ASSERT_NE(composition->GetContext(), nullptr);
    EXPECT_TRUE(composition->GetContext()->IsStageFinished(Stage::Business));
    EXPECT_FALSE(composition->GetContext()->IsStageFinished(Stage::TransportSell));
    EXPECT_EQ(composition->GetContext()->GetCharacter()->GetModel(), CharacterModel::Marcus);
}

TEST_F(TriggerTutorialCompositionTest, NoContextWithoutTheTutorialOrOnceEveryStageIsFinished)
{
    const auto plain = NewRecord(false);
    auto composition = Open(plain);
    EXPECT_EQ(composition->GetContext(), nullptr);
    EXPECT_EQ(game->triggerTutorialProgress, nullptr);
    // The state exists even without a context and still has unfinished stages, so here it is the
    // tutorial flag that withholds the context.
    EXPECT_TRUE(composition->GetState()->HasUnfinishedStages());

    const auto finished = NewRecord(true);
    kiln::ValueMap saved = Storage::MakeDocument(*finished);
    // Replaces the saved part with the older form, a single number under another key instead of a
    // map with an entry for each stage.
    saved["TriggerTutoruailKey"] =
        kiln::Value(kiln::ValueMap{{"TriggerTutorialFinishedStages", kiln::Value(1)}});
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    composition = Open(reopened);
    // The flag is on this time, so the context is absent because no stage is left to run.
    EXPECT_EQ(composition->GetContext(), nullptr);
    // The older record is written back in the current form, every stage finished.
    const kiln::ValueMap again = Storage::MakeDocument(*reopened);
    const kiln::Value& stages = Storage::Get(Record(again), "TutorialV5FinishedStages");
    ASSERT_EQ(stages.getType() & kiln::Value::KindMask, kiln::Value::Map);
    for (const char* name : {"TransportSell", "Business", "Collection"})
        EXPECT_TRUE(Storage::Get(stages.asValueMap(), name).asBool()) << name;
}

TEST_F(TriggerTutorialCompositionTest, TheListsRowHooksAreSetWhileTheTutorialRunsAndClearedAfter)
{
    const auto record = NewRecord(true);
    // The services are null because the test only looks at the hooks, which the composition sets
    // from outside.
    auto business = std::make_shared<BusinessScene::Context>(nullptr, nullptr, nullptr, nullptr,
                                                             std::weak_ptr<AdsContext>());
    auto garage = std::make_shared<GarageContext>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, record->GetModelState());
    auto composition = Open(record, business, garage);
    ASSERT_NE(composition->GetContext(), nullptr);
    EXPECT_TRUE(business->rowInserter);
    EXPECT_TRUE(business->tutorialStage);
    EXPECT_TRUE(garage->rowInserter);
    EXPECT_EQ(business->tutorialStage(), std::nullopt) << "no stage runs yet";

    // The lists live on after the composition, so hooks left in place would call into an object
    // that is gone.
    composition.reset();
    EXPECT_FALSE(business->rowInserter);
    EXPECT_FALSE(business->tutorialStage);
    EXPECT_FALSE(garage->rowInserter);

    // Without the tutorial the lists get no hooks.
    composition = Open(NewRecord(false), business, garage);
    // The same two lists are used again, so an empty hook shows both that the first composition
    // cleaned up and that this one added nothing.
    EXPECT_FALSE(business->rowInserter);
    EXPECT_FALSE(garage->rowInserter);
}

} // namespace
} // namespace Velmora::FullVersion
