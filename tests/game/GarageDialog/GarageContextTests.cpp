/*
 * Runs the garage of a play-through from purchase to dialog to saved document. The base fixture
 * builds a model game over test tables, and each garage context made over it shares that game's
 * garage and state, so purchases through the turn performers are visible in the context at once.
 * Dialogs made by the context's factories land on top of the scene's presenter, where the tests
 * read and close them. The later tests save a whole game, load it into new contexts and compare
 * the lists, and follow the upgrade hint from the first car to its single showing.
 */
#include "game/GarageDialog/GarageContext.h"
#include "game/GarageDialog/GarageNotification.h"
#include "game/GarageDialog/TextContext.h"

#include "game/FullVersion/CharactersContext.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/InvestitionContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Characters.h"
#include "game/Game/Context.h"
#include "game/Game/Garage.h"
#include "game/Game/IBalance.h"
#include "game/Game/Investition.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Storage.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/RefusedService.h"
#include "tests/game/SceneContextTest.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// The model's garage over the test tables, with the scene context, texts and loader of a running scene.
class GarageContextTest : public Velmora::Testing::SceneContextTest
{
protected:
    // The null argument is the optional store. Each call gives a new context over the same garage,
    // job and state, so contexts made in one test see the same cars.
    std::shared_ptr<GarageContext> Make()
    {
        return std::make_shared<GarageContext>(settings, game->job, game->garage, scenes, nullptr,
                                               services->text, scenes->nodeLoader, state);
    }

    // These members build on one another in the order they are declared: tables, settings, model,
    // state, game. Moving one above what it reads would use a member that is not yet constructed.
    std::shared_ptr<Velmora::ApplicationContext> tables = Velmora::Testing::MakeApplicationContext();
    std::shared_ptr<SettingsContext> settings = tables->settings;
    std::shared_ptr<Game::ApplicationContext> model =
        std::make_shared<Game::ApplicationContext>(tables->settings, tables->remoteCalendar);
    // Days and months count from zero, so this is 1 January 2020.
    std::shared_ptr<Game::State> state = model->GetSettings()->CreateState(Date{0, 0, 2020});
    std::shared_ptr<Game::Context> game = std::make_shared<Game::Context>(model, nullptr, state);
};

TEST_F(GarageContextTest, CarsAreFoundByIdAndByJobAndOwnedOnceBought)
{
    const std::shared_ptr<GarageContext> garage = Make();
    ASSERT_NE(garage->FindCar("Collection2"), nullptr);
    EXPECT_EQ(garage->FindCar("Collection2")->id, "Collection2");
    EXPECT_EQ(garage->FindCar("Collection3"), nullptr);
    // "Collection2.1" names a level of the car, as used when buying; the lookup wants the id
    // without the level.
    EXPECT_EQ(garage->FindCar("Collection2.1"), nullptr) << "records go by the car's own id";
    // Both lookups give the same record, not two copies of it.
    EXPECT_EQ(garage->FindByJob("Job1.2"), garage->FindCar("Collection2"));
    EXPECT_EQ(garage->FindByJob("Job2.1"), nullptr);

    EXPECT_FALSE(garage->IsOwned("Collection1"));
    // The purchase goes by the level's id, while ownership is asked by the car's id.
    game->iapTurnPerformer->Perform("Collection1.1");
    EXPECT_TRUE(garage->IsOwned("Collection1"));
    EXPECT_FALSE(garage->IsOwned("Collection2"));
    // An id the garage does not know is simply not owned, and asking is no error.
    EXPECT_FALSE(garage->IsOwned("Unknown"));
}

TEST_F(GarageContextTest, TheJobTestFollowsTheCatalogueOrderOfTheCurrentJob)
{
    const std::shared_ptr<GarageContext> garage = Make();
    // Without a current job nothing is reached, not even the first job, an unknown id or an empty
    // one.
    for (const char* id : {"Job1.1", "Job1.2", "Job2.1", "NotAJob", ""})
        EXPECT_FALSE(garage->IsJobReached(id)) << "no job held: " << id;

    game->turnPerformer->Perform("Job1.1");
    struct Case
    {
        const char* id;
        bool reached;
    };
    // With Job1.1 held, the jobs after it in the catalogue are not reached. An unknown id changes
    // sides: it was refused without a job and counts as reached now.
    for (const Case& row :
         {Case{"Job1.1", true}, Case{"Job1.2", false}, Case{"Job2.1", false}, Case{"NotAJob", true}})
        EXPECT_EQ(garage->IsJobReached(row.id), row.reached) << row.id;
}

TEST_F(GarageContextTest, ASaveStoresEveryCarInGarageOrderWithItsLevelAndGain)
{
    const std::shared_ptr<GarageContext> garage = Make();
    // Collection2 is bought before Collection1, yet the expected list starts with Collection1:
    // records follow the garage's order, not the order of purchase.
    game->iapTurnPerformer->Perform("Collection2.1");
    game->garage->Set("Collection2.2");
    game->iapTurnPerformer->Perform("Collection1.1");
    kiln::ValueMap document;
    Storage::WriteState(*state, document);
    // Each record is the car's id, its level and its gain. Collection2 was bought at level 1 and
    // then set to level 2, so both of its numbers are 2.
    const std::vector<Game::State::GarageRecord> expected{{"Collection1", 1, 1}, {"Collection2", 2, 2}};
    EXPECT_EQ(state->GetGarage(), expected);
    // A second write must replace the list. If it appended, there would be four records here.
    Storage::WriteState(*state, document);
    EXPECT_EQ(state->GetGarage(), expected);
}

TEST_F(GarageContextTest, TheDialogFactoriesHoldTheContextAndShowOnTheScenesPresenter)
{
    std::shared_ptr<GarageContext> garage = Make();
    // The weak pointer watches the context's lifetime without prolonging it.
    const std::weak_ptr<GarageContext> weak = garage;
    GarageContext::DialogFactory dialog = garage->CreateDialogFactory();
    GarageContext::NotificationDialogFactory notification = garage->CreateNotificationDialogFactory();
    garage.reset();
    ASSERT_FALSE(weak.expired()) << "the dialogs' context keeps the garage context";
    // The factories are now the last owners. Emptying both must release the context, which also
    // shows that it does not keep itself alive through a cycle.
    dialog = {};
    notification = {};
    EXPECT_TRUE(weak.expired());

    garage = Make();
    // The factory both returns the dialog and presents it, so the node on top of the presenter has
    // to be the very one returned.
    Scene::PresentableNode* shown = garage->CreateDialogFactory()("Collection1");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(scenes->presenter->GetTop(), nullptr);
    EXPECT_EQ(scenes->presenter->GetTop()->GetNode(), shown);
    EXPECT_NE(garage->CreateNotificationDialogFactory()([] {}), nullptr);
    EXPECT_NE(scenes->presenter->GetTop()->GetNode(), shown) << "the notification shows over it";

    // A context that no shared pointer owns gets factories that do nothing, never a throw.
    GarageContext plain(settings, game->job, game->garage, scenes, nullptr, services->text,
                        scenes->nodeLoader, state);
    const GarageContext::DialogFactory none = plain.CreateDialogFactory();
    // The factory itself is callable even here, so a caller need not test it but has to expect a
    // null dialog.
    ASSERT_TRUE(static_cast<bool>(none));
    EXPECT_EQ(none("Collection1"), nullptr);
    EXPECT_EQ(plain.CreateNotificationDialogFactory()([]() {}), nullptr);
}

// The showcase an items screen's car row opens, through the context over the play-through's loader: its
// panel shows the car's name and, on the sale button, what selling it brings.
TEST_F(GarageContextTest, TheShowcaseACarRowOpensShowsTheCarAndItsSalePrice)
{
    const std::shared_ptr<GarageContext> garage = Make();
    // Bought first, so that there is a car to sell and the sale button is visible.
    game->iapTurnPerformer->Perform("Collection1.1");
    ASSERT_NE(garage->CreateDialogFactory()("Collection1"), nullptr);
    kiln::Node* dialog = scenes->presenter->GetTop()->GetNode();
    // Made over the same texts as the dialog, so the expected name and price follow the bundle and
    // are not written out here.
    const GarageDialog::TextContext texts(*services->text);
    auto* title = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, "TitleLabel"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), texts.Localize("Collection1"));
    kiln::Node* sell = QethGames::Kiln::FindNode(dialog, "ButtonSell");
    ASSERT_NE(sell, nullptr);
    EXPECT_TRUE(sell->isVisible());
    // Searched from the sale button and not from the whole dialog, so that a "Title" elsewhere
    // cannot be taken for the price.
    auto* price = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(sell, "Title"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "+" + texts.FormatCoins(garage->FindCar("Collection1")->salePrice));
}

TEST_F(GarageContextTest, EachMissingRequiredServiceIsRefusedByName)
{
    // The context over every service but the one named.
    const auto Without = [this](const std::string& missing)
    {
        // Gives the service back, or a null pointer of the same type when its name is the missing
        // one. The generic parameter lets one lambda serve all the service types.
        const auto kept = [&missing](const char* name, const auto& service)
        { return missing == name ? nullptr : service; };
        return std::make_shared<GarageContext>(kept("settings", settings), kept("job", game->job),
                                               kept("garage", game->garage), kept("scene context", scenes),
                                               nullptr, kept("text", services->text),
                                               kept("node loader", scenes->nodeLoader), kept("state", state));
    };
    // The same string picks the argument to drop and is the name expected in the refusal, so these
    // names have to match those used in Without.
    for (const char* service : {"settings", "job", "garage", "scene context", "text", "node loader", "state"})
        Velmora::Testing::ExpectRefused([&] { (void)Without(service); }, "GarageContext", service);
    // The store is optional: without one the dialogs' store buttons show nothing.
    EXPECT_NE(Without("store"), nullptr);
}

// The model's record with its three composition contexts, as one saved game.
struct SavedGame
{
    SavedGame(const std::shared_ptr<Velmora::Game::ApplicationContext>& application,
              std::shared_ptr<GameState> saved, const std::shared_ptr<SceneContext>& scenes,
              const std::shared_ptr<TextContext>& text)
        : record(std::move(saved)),
          context(std::make_shared<Velmora::Game::Context>(application, nullptr, record->GetModelState())),
          investitions(application->GetTables(), nullptr, context, record->GetModelState()),
          garage(std::make_shared<GarageContext>(application->GetTables(), context->job, context->garage,
                                                 scenes, nullptr, text, scenes->nodeLoader,
                                                 record->GetModelState())),
          characters(context->characters, record->GetModelState())
    {
    }

    // Construction follows this order. The record takes over the pointer passed in, and the
    // contexts below read their state from the record and their parts from the game context, so
    // these two have to stay first.
    std::shared_ptr<GameState> record;
    std::shared_ptr<Velmora::Game::Context> context;
    InvestitionContext investitions;
    std::shared_ptr<GarageContext> garage;
    CharactersContext characters;
};

// The garage context of a saved game needs the scene context and texts of a running scene.
class PlayThroughRecordsTest : public GarageContextTest
{
};

TEST_F(PlayThroughRecordsTest, ANewGameIsSavedAndOpenedAgainWithEveryList)
{
    const auto records = Velmora::Testing::MakeGameApplicationContext();
    kiln::ValueMap dictionary;
    {
        // The block ends the first game before the document is loaded, so the reopened game can
        // draw on nothing but what was saved.
        SavedGame game(
            records,
            GameFactory(records->GetSettings(), nullptr, {})
                .Create(1, Testing::Settings(CharacterModel::Jordan, "Ada", "en"), Date{28, 1, 2023}),
            scenes, services->text);
        // Counted from zero, the requested date is 29 February 2023, a day that year does not
        // have; the game starts on 1 March.
        EXPECT_EQ(game.record->GetModelState()->startDate, (Date{0, 2, 2023}));
        // Character3 is bought twice on purpose: it has to come back at level 2, not as two
        // entries.
        for (const char* product : {"Collection1.1", "Character3", "Character3", "InvestPremium1", "Coins1"})
            game.context->iapTurnPerformer->Perform(product);
        game.context->turnPerformer->Perform("Invest1");
        game.context->loop->Tick();
        Storage::WriteState(*game.record, dictionary);
    }
    EXPECT_EQ(Storage::Get(dictionary, "InvestitionKey").asValueVector().size(), 2U);
    // Cars and characters are saved whether bought or not: Collection2 is in the list at level 0,
    // and so is the first character. Investments are listed as bought, here two.
    EXPECT_EQ(Storage::Get(dictionary, "GarageKey").asValueVector().size(), 2U);
    EXPECT_EQ(Storage::Get(dictionary, "CharactersKey").asValueVector().size(), 3U);

    const auto loaded = GameState::Load(dictionary);
    ASSERT_NE(loaded, nullptr);
    SavedGame again(records, loaded, scenes, services->text);
    EXPECT_EQ(again.context->investments->GetCount(), 2);
    // The premium investment was bought before Invest1 and keeps the first place after loading.
    EXPECT_EQ(again.context->investments->Get(0).id, "InvestPremium1");
    EXPECT_EQ(again.context->garage->Find("Collection1")->level, 1);
    EXPECT_EQ(again.context->garage->Find("Collection2")->level, 0);
    EXPECT_EQ(again.context->characters->Get(2).level, 2);
    EXPECT_EQ(again.context->characters->Get(0).level, 0);
    // The purchases are already part of the saved balance, so loading must not apply them again:
    // it stays at 10500.
    EXPECT_EQ(again.context->balance->GetCoins().Get(), 1000 + 10000 - 500);

    // Saving the reopened game without changes gives the same lists.
    kiln::ValueMap second;
    // Written into an empty map, so nothing left from the first document can hide a key that was
    // not saved.
    Storage::WriteState(*again.record, second);
    for (const char* key : {"InvestitionKey", "GarageKey", "CharactersKey", "Items", "Balance"})
        EXPECT_EQ(Storage::Get(second, key).asString(), Storage::Get(dictionary, key).asString()) << key;
}

} // namespace
} // namespace Velmora::FullVersion

namespace Velmora::FullVersion
{
namespace
{

// The hint over a garage of its own, in a running scene whose presenter shows its dialog.
class GarageHint : public GarageContextTest
{
};

TEST_F(GarageHint, ItIsReadyFromTheThirdCarWhileNoneWasUpgradedAndShowsOnce)
{
    // Gives a new garage of four cars, none owned yet, so the two halves of the test do not share
    // levels.
    const auto Cars = []
    {
        std::vector<Game::GarageItem> cars;
        for (const char* id : {"A", "B", "C", "D"})
            cars.push_back(Game::GarageItem{id, Coins(500), Coins(1000), Coins(400), "Job1.1", 0, 0});
        return std::make_shared<Game::Garage>(std::move(cars));
    };
    const auto Over = [this](const std::shared_ptr<Game::Garage>& cars)
    {
        // The same context as Make() gives, except that the garage is the test's own.
        return std::make_shared<GarageContext>(settings, game->job, cars, scenes, nullptr, services->text,
                                               scenes->nodeLoader, state);
    };
    const std::shared_ptr<Game::Garage> garage = Cars();
    // Made while no car is owned. The hint learns of later purchases through the garage it shares
    // with the test.
    GarageNotification hint(Over(garage));
    struct Step
    {
        const char* car;
        int level;
        bool ready;
    };
    // Three first purchases make it ready; nothing clears it again.
    const Step steps[] = {{"A", 1, false}, {"B", 1, false}, {"C", 1, true}, {"D", 1, true}, {"A", 2, true}};
    for (const Step& step : steps)
    {
        // A and B leave it waiting, and C, the third car, makes it ready. Raising A to level 2
        // afterwards comes too late to withdraw it.
        garage->Set(step.car, step.level);
        EXPECT_EQ(hint.IsReady(), step.ready) << step.car << " " << step.level;
    }
    // The notification dialog shows; the showing ends when it closes, once.
    int closed = 0;
    hint.Show([&closed] { ++closed; });
    ASSERT_NE(scenes->presenter->GetTop(), nullptr);
    EXPECT_EQ(closed, 0);
    scenes->presenter->GetTop()->Hide();
    // Closing everything after the dialog was hidden gives the callback a second chance to run;
    // the count has to stay at 1.
    scenes->presenter->CloseAll();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(hint.IsReady()) << "once per play-through";

    // A garage where a car reached its second level first never offers the hint.
    const std::shared_ptr<Game::Garage> upgraded = Cars();
    GarageNotification never(Over(upgraded));
    // The upgrade comes before the other purchases. Four cars are owned in the end, more than the
    // three the hint waits for, and it still stays away.
    upgraded->Set("A", 2);
    for (const char* car : {"B", "C", "D"})
        upgraded->Set(car, 1);
    EXPECT_FALSE(never.IsReady());
}

} // namespace
} // namespace Velmora::FullVersion
