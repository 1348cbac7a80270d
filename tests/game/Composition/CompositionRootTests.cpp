// The application's composition root on the built bundle: what start-up keeps of the save, the loaders'
// buttons, navigation by location, the game launcher's bookkeeping and saving, and purchase routing,
// with an in-memory save file, a scheduler moved by hand and a scripted purchase processor.
#include "game/Composition/MultiApplicationContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Required.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/Context.h"
#include "game/Composition/GameContext.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/MenuControllerComponent.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/Loop.h"
#include "game/Game/State.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/Saver.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Store.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/FullVersion/SoundTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/KilnScenes.h"

namespace Velmora::FullVersion
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Location = Scene::Location;
using State = BillingLib::Store::Transaction::State;

// The save file in memory; counts the writes.
struct MemorySerializer : Storage::ISerializer
{
    // The optional tells "no file yet" apart from a file that holds an empty document, which is
    // also how a first launch differs from a later one.
    bool IsEmpty() override { return !document.has_value(); }
    kiln::ValueMap Read() override { return document.value_or(kiln::ValueMap{}); }
    // Replaces the whole document and counts the call. It reports success each time, so these
    // tests do not exercise a failed write.
    bool Write(const kiln::ValueMap& written) override
    {
        document = written;
        ++writes;
        return true;
    }
    std::optional<kiln::ValueMap> document;
    // The tests take this number before an action and compare the difference after it, so writes
    // from start-up or from earlier steps do not matter.
    int writes = 0;
};

// The store's purchase processor as a test scripts it: the handlers it holds, the transactions waiting
// with the platform and the ones finished.
struct ScriptedProcessor : BillingLib::Store::IPurchaseProcessor
{
    void Purchase(const BillingLib::Store::Product&, const std::function<void()>&) override {}
    void Restore(const std::function<void()>&) override {}
    // Delivers the waiting batch to each registered handler in one call. With nothing waiting the
    // handlers are not called, so an update with an empty list does not occur.
    void HandleUnfinishedTransactions() override
    {
        if (waiting.empty())
            return;
        for (BillingLib::Store::IPurchaseHandler* handler : handlers)
            handler->OnUpdated(waiting);
        // Emptied only after each handler has had the batch. A second call delivers nothing until
        // a test fills the list again, as a repeated report of the same transactions does.
        waiting.clear();
    }
    // Records products in the order in which they are finished and keeps repeats, so a test can
    // check both the order and how often a product was finished.
    void Finish(const BillingLib::Store::Transaction& transaction) override
    {
        finished.push_back(transaction.product);
    }
    // Plain pointers that are not owned: a handler has to take itself out before it is destroyed,
    // or the next delivery would call a dead object.
    void AddHandler(BillingLib::Store::IPurchaseHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(BillingLib::Store::IPurchaseHandler* handler) override
    {
        // Removes each entry equal to the pointer and does nothing if there is none, so removing
        // twice is harmless.
        std::erase(handlers, handler);
    }

    std::vector<BillingLib::Store::IPurchaseHandler*> handlers;
    BillingLib::Store::Transactions waiting;
    std::vector<std::string> finished;
};

// Stands in for the advertising context and counts two of its calls. The cooldown is only counted
// and not passed on, while switching off the banner still runs the base behaviour before it is
// counted.
struct CooldownAds : Ads::Context
{
    void StartInterstitialCooldown() override { ++cooldowns; }
    void DisableBanner() override
    {
        Ads::Context::DisableBanner();
        ++bannersOff;
    }
    int cooldowns = 0;
    int bannersOff = 0;
};

struct CountingBackAction : Scene::IBackActionHandler
{
    bool HandleBackAction() override
    {
        // Returning true reports the back action as handled, so the count shows how many actions
        // the dispatcher delivered to this handler.
        ++count;
        return true;
    }
    int count = 0;
};

// A screen that is a bare node.
struct BareScreen
{
    kiln::Node* Create(const kiln::Vec2&) const { return kiln::Node::create(); }
};

BillingLib::Store::Transaction Report(std::string product, State state)
{
    // Both identifiers are built before the product is moved into the transaction. They depend on
    // the product alone: "Coins1" gives "t-Coins1" and "l-Coins1" each time, so reporting a
    // product twice yields the same transaction and not a new purchase.
    std::string identifier = "t-" + product;
    std::string local = "l-" + product;
    return BillingLib::Store::Transaction(std::move(identifier), std::move(local), std::move(product), state);
}

// Puts a composition together over controllable services. A test usually fills the save with Save,
// calls Start, replaces the screens it does not want built with Stub, and then reads the result
// from SavedIds, Stacked and built.
class CompositionRootTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since the services replaced below are its own. They are
        // replaced before the scene context and the composition are made over them.
        BundleSceneTest::SetUp();
        // The model's tables: jobs for the saved games, coin packs for the purchases.
        services->settings = Testing::MakeSettingsContext();
        // Built from the tables assigned just above, so the two lines cannot change places.
        services->text = std::make_shared<TextContext>(services->settings, application);
        services->scheduler = scheduler;
        // A fixed date keeps the results independent of the day on which the tests run.
        services->calendar = Testing::CalendarAt(Testing::k2024March5);
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
    }

    void TearDown() override
    {
        // Released in the reverse order of creation: the composition works over the scene context,
        // which in turn stands on the base class's scene and services.
        composition.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    // A game record of the number whose character has had the items.
    std::shared_ptr<GameState> Saved(int number, std::vector<std::string> itemsStatistics = {},
                                     bool over = false)
    {
        // The character and the date are the same for each record, so two saved games differ only
        // in their number, their items and whether they are over. Tests that compare balances
        // between games rely on this.
        auto game =
            factory.Create(number, Testing::Settings(CharacterModel::Jordan, "Ada"), Date{4, 4, 2020});
        // Start-up reads these item names to choose which saved game to keep, so they are set
        // directly and no purchases are played through.
        game->GetModelState()->itemsStatistics = std::move(itemsStatistics);
        game->GetModelState()->gameOver = over;
        return game;
    }

    // The save file holds these games.
    void Save(const std::vector<std::shared_ptr<GameState>>& games, std::string language = "")
    {
        ApplicationState state;
        state.games = games;
        state.preferredLanguage = std::move(language);
        // Goes through the same document format that the composition reads at start-up, but does
        // not count as a write. After Start, tests take the loaded game from the application state
        // instead of using the object passed in here.
        serializer->document = Storage::MakeDocument(state);
    }

    // The new composition is built before the assignment releases an old one. Tests that start
    // again therefore reset the pointer first, or two compositions would work on the same scene
    // context. The serializer stays, so a reset followed by Start acts as a restart with the same
    // save.
    void Start() { composition = std::make_shared<MultiApplicationContext>(scenes, serializer); }

    std::vector<std::string> SavedIds() const
    {
        std::vector<std::string> ids;
        for (const std::shared_ptr<GameState>& game : composition->GetApplicationState()->games)
            ids.push_back(game->GetId());
        return ids;
    }

    // The scene factory's entry replaced by one that makes a bare scene of the location, counting.
    void Stub(Location location, int level = 0)
    {
        // Needs a started composition, whose factory it changes, and has to be repeated after each
        // Start. The callback keeps a pointer to the fixture, which is fine as TearDown releases
        // the composition before the fixture goes.
        composition->GetSceneFactory()->Set(location,
                                            [this, location, level](const std::shared_ptr<GameState>& game)
                                            {
                                                // Recorded when the scene is made, not when it is
                                                // shown, so a request for a screen counts even if
                                                // the stack has not yet been run.
                                                built.push_back({location, game});
                                                auto made = std::make_shared<Scene::Scene>();
                                                made->factory = BareScreen{};
                                                made->location = location;
                                                made->priority = level;
                                                return made;
                                            });
    }

    std::vector<Location> Stacked() const
    {
        std::vector<Location> locations;
        // Depth 0 is the top of the stack, so counting down lists the screens from the bottom up:
        // with three screens it visits 2, 1, 0. The cast to int lets an empty stack start at -1
        // and skip the loop, where an unsigned size would wrap around.
        for (int depth = static_cast<int>(scenes->stack->GetSize()) - 1; depth >= 0; --depth)
            locations.push_back(*scenes->stack->GetLocation(depth));
        return locations;
    }

    // Time for the services moves only when a test calls Advance, so the timed saves and delayed
    // grants happen at known points.
    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::shared_ptr<MemorySerializer> serializer = std::make_shared<MemorySerializer>();
    // Declared before the factory on purpose: members are initialised in the order of declaration,
    // and the factory takes its settings from this object.
    std::shared_ptr<Game::ApplicationContext> model = Testing::MakeGameApplicationContext();
    GameFactory factory{model->GetSettings(), nullptr, {}};
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<MultiApplicationContext> composition;
    // Each scene that a stubbed entry made, with the game it was asked for, in order of creation.
    // Tests clear it before the step they want to look at.
    std::vector<std::pair<Location, std::shared_ptr<GameState>>> built;
};

// ---- Start-up ---------------------------------------------------------------------------------------

TEST_F(CompositionRootTest, StartUpKeepsOneSavedGameAndNeverEmptiesTheList)
{
    // Job names are compared by their numbers, the first one counting most. In "the later job
    // wins" game 1 has Job2.1, and that beats Job1.9 and Job1.2 of the others. With equal jobs, or
    // none at all, the first game of the list stays, so a save with games does not come out empty.
    const struct
    {
        const char* name;
        std::vector<std::vector<std::string>> games; // each game's items, numbered from 1
        std::vector<std::string> kept;
    } cases[] = {
        {"no save", {}, {}},
        {"one game, whatever its jobs", {{"Food1"}}, {"1"}},
        {"only the second has a job", {{"Food1"}, {"Job1.1"}}, {"2"}},
        {"the later job wins", {{"Job2.1"}, {"Job1.9", "Job1.1"}, {"Job1.2"}}, {"1"}},
        {"a tie keeps the first", {{"Job1.2"}, {"Job1.2"}}, {"1"}},
        {"no job anywhere keeps the first", {{"Food1"}, {}, {"Food2"}}, {"1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new file for each case, so the first one really starts without a document and none
        // sees what an earlier composition wrote.
        serializer = std::make_shared<MemorySerializer>();
        std::vector<std::shared_ptr<GameState>> games;
        // Numbers start at 1, so the first record has the id "1" that the expected lists use.
        for (std::size_t i = 0; i < c.games.size(); ++i)
            games.push_back(Saved(static_cast<int>(i) + 1, c.games[i]));
        // An empty list writes no document at all; the "no save" case is a missing file and not a
        // file without games.
        if (!games.empty())
            Save(games);
        Start();
        EXPECT_EQ(SavedIds(), c.kept);
        // Released before the next turn starts another one over the same scene context.
        composition.reset();
    }
}

// The composition is not put together without what the scene context must carry; the missing one is
// named before anything of the application is built.
TEST_F(CompositionRootTest, AMissingRequiredServiceIsRefusedByName)
{
    struct Case
    {
        const char* service;
        void (*remove)(std::shared_ptr<SceneContext>&);
    };
    const Case cases[] = {
        {"scene context", [](std::shared_ptr<SceneContext>& made) { made = nullptr; }},
        {"application services",
         [](std::shared_ptr<SceneContext>& made) { made->applicationContext = nullptr; }},
        {"texts", [](std::shared_ptr<SceneContext>& made) { made->applicationContext->text = nullptr; }},
        {"node loader", [](std::shared_ptr<SceneContext>& made) { made->nodeLoader = nullptr; }},
        {"presenter", [](std::shared_ptr<SceneContext>& made) { made->presenter = nullptr; }},
        {"back action dispatcher",
         [](std::shared_ptr<SceneContext>& made) { made->backActionDispatcher = nullptr; }},
        {"scene stack", [](std::shared_ptr<SceneContext>& made) { made->stack = nullptr; }},
    };
    // Of the things the cases remove, the texts are the one that belongs to the services shared by
    // all turns. The others are pointers inside the scene context, which is made afresh each time,
    // so only this one has to be restored.
    const std::shared_ptr<TextContext> texts = services->text;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.service);
        std::shared_ptr<SceneContext> given = SceneContext::Create(root, services);
        ASSERT_NE(given, nullptr);
        test.remove(given);
        try
        {
            // The constructor is expected to throw, which leaves the member null; the check after
            // the catch confirms that nothing half built was kept.
            composition = std::make_shared<MultiApplicationContext>(given, serializer);
            ADD_FAILURE() << "built without the " << test.service;
        }
        catch (const MissingService& missing)
        {
            EXPECT_EQ(std::string(missing.what()),
                      std::string("feature application composition requires the service ") + test.service +
                          ", which the composition does not have");
        }
        EXPECT_EQ(composition, nullptr);
        services->text = texts;
    }
}

TEST_F(CompositionRootTest, TheRootWidgetOwnsTheCompositionAndShowsTheStartScreenFirst)
{
    // The root widget builds its own composition, without the in-memory file of the other tests,
    // so the documents directory points to a temporary folder for as long as it lives.
    kiln::testing::TempFolder documents;
    platform::filesystem::setDocumentsDirectory(documents.path());
    // A weak pointer watches the composition without prolonging its life, which is what the check
    // at the end depends on.
    std::weak_ptr<MultiApplicationContext> owned;
    {
        auto* made = dynamic_cast<RootWidget*>(CreateRootWidget({application, nullptr, nullptr}));
        ASSERT_NE(made, nullptr);
        const kiln::RefPtr<RootWidget> widget(made);
        EXPECT_EQ(widget->getContentSize(), director->getVisibleSize());
        owned = widget->GetComposition();
        ASSERT_NE(owned.lock(), nullptr);
        scene->addChild(widget.get());
        // The start screen is expected only after some frames have run, with its node built, so
        // the stack is examined after this.
        Run(1.0f);
        const std::shared_ptr<Scene::Stack>& stack = widget->GetSceneContext()->stack;
        ASSERT_EQ(stack->GetSize(), 1u);
        EXPECT_EQ(stack->GetTop()->location, Location::StartScene);
        ASSERT_NE(stack->GetTop()->node, nullptr);
        EXPECT_NE(QethGames::Kiln::FindNode(stack->GetTop()->node, "NewGameButton"), nullptr);
        // Takes away the parent's reference; the one held by the RefPtr goes at the end of the
        // block.
        widget->removeFromParent();
    }
    // Objects handed to the autorelease pool are let go only when it is cleared. Without this the
    // widget could still be alive at the check, though no one uses it.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(owned.expired()) << "the composition goes with its root";
    platform::filesystem::setDocumentsDirectory("");
}

// Watches four objects through weak pointers while a real main screen is open. Any cycle among the
// play-through, its model, its screens and the scene context would keep at least one of them alive
// after the widget is gone.
TEST_F(CompositionRootTest, ARootRemovedWithAPlayThroughOpenFreesThePlayThroughAndTheApplication)
{
    kiln::testing::TempFolder documents;
    platform::filesystem::setDocumentsDirectory(documents.path());
    std::weak_ptr<MultiApplicationContext> owned;
    std::weak_ptr<GameContext> playThrough;
    std::weak_ptr<Game::Context> gameModel;
    std::weak_ptr<SceneContext> sceneContext;
    {
        auto* made = dynamic_cast<RootWidget*>(CreateRootWidget({application, nullptr, nullptr}));
        ASSERT_NE(made, nullptr);
        const kiln::RefPtr<RootWidget> widget(made);
        scene->addChild(widget.get());
        Run(0.5f);
        // This strong pointer and the game state live in the inner block only. Held any longer,
        // they would themselves keep alive what the test expects to be freed.
        const std::shared_ptr<MultiApplicationContext> kept = widget->GetComposition();
        ASSERT_NE(kept, nullptr);
        const std::shared_ptr<GameState> game = Saved(1);
        // Puts the game into the application state before it is opened as a continued one, as if
        // it had come from the save.
        kept->GetApplicationState()->games = {game};
        kept->GetOpenGame()(game, false);
        Run(1.0f);
        // Confirms that the game was really open with its node built; otherwise the checks below
        // would pass without proving anything.
        ASSERT_EQ(widget->GetSceneContext()->stack->GetTop()->location, Location::MainScene);
        ASSERT_NE(widget->GetSceneContext()->stack->GetTop()->node, nullptr) << "the main screen is shown";
        owned = kept;
        playThrough = kept->GetGameLauncher()->GetPlayThrough();
        ASSERT_FALSE(playThrough.expired());
        gameModel = playThrough.lock()->GetGame();
        sceneContext = widget->GetSceneContext();
        widget->removeFromParent();
    }
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(owned.expired()) << "the composition goes with its root";
    EXPECT_TRUE(playThrough.expired());
    EXPECT_TRUE(gameModel.expired()) << "the game's model goes with its play-through";
    EXPECT_TRUE(sceneContext.expired()) << "nothing of the play-through keeps the screens alive";
    platform::filesystem::setDocumentsDirectory("");
}

// Building the composition must not write by itself: the file stays empty until a pause or the
// timer saves.
TEST_F(CompositionRootTest, AFirstLaunchWritesTheSaveFileOnlyWhenTheSaverSaves)
{
    Start();
    EXPECT_TRUE(serializer->IsEmpty());
    EXPECT_TRUE(composition->GetApplicationState()->games.empty());
    EXPECT_FALSE(composition->GetStartSceneDelegate()->HasGame());
    EXPECT_EQ(composition->GetStartSceneDelegate()->GetLastGame(), nullptr);

    application->DispatchPause();
    ASSERT_FALSE(serializer->IsEmpty()) << "a pause saves";
    EXPECT_EQ(serializer->writes, 1);
    // One minute passes on the manual scheduler, which brings exactly one more write, from 1 to 2.
    scheduler->Advance(60.0);
    EXPECT_EQ(serializer->writes, 2) << "and so does every minute";
}

TEST_F(CompositionRootTest, TheSavedLanguageIsAppliedWhenSupportedAndIgnoredOtherwise)
{
    // "xx" is not a language the texts have, so the text context stays with English and does not
    // fail.
    Save({}, "xx");
    Start();
    EXPECT_EQ(services->text->GetLanguage(), "en");
    composition.reset();

    Save({}, "en");
    Start();
    EXPECT_EQ(services->text->GetLanguage(), "en");
}

// The loaded language is fixed at start-up, while a later pick changes only the chosen one. In the
// last case "de" is saved and "en" picked: GetLanguage returns "en" for the next save, but the
// title still reads "Einstellungen".
TEST_F(CompositionRootTest, TheStartLoadsTheTextsSoALanguagePickedLaterWaitsForTheNextStart)
{
    struct Case
    {
        const char* saved;
        const char* picked;
        const char* loaded;
        const char* title;
    };
    // A first start saves no language: its texts are loaded all the same, and a pick must not reload them.
    const std::vector<Case> cases{
        {"", "de", "en", "Settings"}, {"xx", "de", "en", "Settings"}, {"de", "en", "de", "Einstellungen"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("saved \"") + c.saved + "\", picked " + c.picked);
        // The loaded language stays with the text context, so each case needs a new one; otherwise
        // the first case's English would carry over to the others.
        services->text = std::make_shared<TextContext>(services->settings, application);
        Save({}, c.saved);
        Start();
        const std::shared_ptr<TextContext> text = services->text;
        EXPECT_EQ(text->GetLoadedLanguage(), c.loaded);
        text->SetLanguage(c.picked);
        EXPECT_EQ(text->GetLanguage(), c.picked) << "kept for the save";
        EXPECT_EQ(text->GetLoadedLanguage(), c.loaded);
        EXPECT_EQ(text->GetLocalization()->Find("SettingsTitle").value_or(""), c.title);
        composition.reset();
    }
}

// The same layout is loaded twice, once through the composition's loader and once through the
// scene context's. Only the composition's loader is expected to connect the BackButton marking
// with a back action.
TEST_F(CompositionRootTest, TheBackButtonOfTheApplicationsLoaderPerformsOneBackActionAndNoneOnTheMainLoader)
{
    Start();
    // A local whose address is given to the dispatcher, so it has to be removed again before the
    // test ends.
    CountingBackAction back;
    scenes->backActionDispatcher->Add(&back);
    kiln::testing::TempFolder folder;
    const std::string layout = kilnstudio::testing::writeFile(
        folder.path() + "/back.ksb",
        kilnstudio::XmlLayoutConverter::getInstance()->convertScene(Testing::SceneXml(
            R"(<ObjectData Name="root" ctype="NodeObjectData"><Size X="100" Y="100"/><Children>
            <AbstractNodeData Name="back" UserData="BackButton" TouchEnable="True" ctype="ButtonObjectData">
            <Size X="40" Y="40"/><Position X="50" Y="50"/><AnchorPoint ScaleX="0.5" ScaleY="0.5"/>
            </AbstractNodeData></Children></ObjectData>)")));
    ASSERT_FALSE(layout.empty());

    // Each loader is paired with the number of back actions that one tap should cause.
    for (const auto& [loader, expected] :
         {std::pair{composition->GetNodeLoader(), 1}, std::pair{scenes->nodeLoader, 0}})
    {
        back.count = 0;
        kiln::Node* tree = loader->Create(layout);
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(QethGames::Kiln::FindNode(tree, "back"), nullptr);
        // A high order value puts the tree above what the scene already shows, so that the tap
        // reaches this button.
        scene->addChild(tree, 1000);
        frame();
        // The button is 40 by 40 with its anchor in the middle at (50, 50), so it covers 30 to 70
        // on both axes and the tap hits its centre.
        tap(kiln::Vec2(50, 50));
        EXPECT_EQ(back.count, expected);
        tree->removeFromParent();
    }
    scenes->backActionDispatcher->Remove(&back);
}

TEST_F(CompositionRootTest, EveryScreenChangeButTheFirstSounds)
{
    auto player = std::make_shared<Testing::RecordingPlayer>();
    // The player is replaced before Start, so the composition finds the recording one from the
    // beginning.
    services->soundPlayer = player;
    Start();
    Stub(Location::StartScene, 0);
    Stub(Location::NewGameScene, 1);
    scenes->stack->Push(composition->CreateStartScene(), nullptr);
    Run(0.5f);
    EXPECT_THAT(player->played, IsEmpty()) << "the first screen comes silently";
    scenes->stack->Push(composition->GetSceneFactory()->Create(Location::NewGameScene, nullptr), nullptr);
    Run(0.5f);
    scenes->stack->Pop(nullptr);
    Run(0.5f);
    // One entry for the push of the second screen and one for the pop back to the first; going
    // back counts as a screen change as well.
    EXPECT_THAT(player->played, ElementsAre("Sounds/ScreenChange.wav", "Sounds/ScreenChange.wav"));
    // Empties the stack after the check, so the scenes are gone before the composition that made
    // them is taken down.
    scenes->stack->Pop(nullptr);
    Run(0.5f);
}

// ---- Navigation -------------------------------------------------------------------------------------

TEST_F(CompositionRootTest, OpeningAGameShowsTheScreenItsStateCallsFor)
{
    // The order of precedence is visible in the cases: a finished game shows its end whatever else
    // is set, a presented victory matters only when the game is continued, and the main screen is
    // what remains.
    const struct
    {
        const char* name;
        bool over;
        bool victoryPresented;
        bool isNew;
        Location shown;
    } cases[] = {
        {"running", false, false, false, Location::MainScene},
        {"finished, whatever the flag", true, false, true, Location::GameOverScene},
        {"finished, continued", true, true, false, Location::GameOverScene},
        {"victory presented, continued", false, true, false, Location::WinGameScene},
        {"victory presented, new", false, true, true, Location::MainScene},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Start();
        Stub(Location::StartScene, 0);
        Stub(Location::GameOverScene, 2);
        Stub(Location::MainScene, 0);
        Stub(Location::WinGameScene, 2);
        scenes->stack->Push(composition->CreateStartScene(), nullptr);
        const std::shared_ptr<GameState> game = Saved(1, {}, c.over);
        // The victory flag lies in a record kept with the game and not in the model, so it is
        // written there directly.
        if (c.victoryPresented)
            game->GetKeptRecord("WinGameKey")->document["WinGameWasPresented"] = kiln::Value(true);
        // Making the start screen was recorded as well; cleared here so that the single entry
        // expected below is the opened game's.
        built.clear();
        composition->GetOpenGame()(game, c.isNew);
        Run(0.5f);
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].first, c.shown);
        EXPECT_EQ(built[0].second, game);
        EXPECT_THAT(Stacked(), ElementsAre(Location::StartScene, c.shown));
        // The composition goes before its scenes are popped, and the stack is emptied down to
        // nothing, so the next case begins without screens and without an old listener.
        composition.reset();
        scenes->stack->PopTo(Location::StartScene, nullptr);
        scenes->stack->Pop(nullptr);
        Run(0.5f);
    }
}

TEST_F(CompositionRootTest, ANewGameTakesTheSavedGamesPlaceAndAContinuedOneKeepsIt)
{
    const std::shared_ptr<GameState> saved = Saved(1);
    Save({saved});
    Start();
    Stub(Location::MainScene);
    // The loaded game is taken from the list, because opening has to work on the object that the
    // application state holds.
    const std::shared_ptr<GameState> kept = composition->GetApplicationState()->games.front();
    composition->GetOpenGame()(kept, false);
    EXPECT_EQ(SavedIds(), std::vector<std::string>{"1"});

    const std::shared_ptr<GameState> fresh = Saved(2);
    // The list holds games 1 and 2 for a moment. Opening game 2 as a new one removes the other,
    // while the continued game above left the list as it was.
    composition->GetApplicationState()->games.push_back(fresh);
    composition->GetOpenGame()(fresh, true);
    EXPECT_EQ(SavedIds(), std::vector<std::string>{"2"});
}

TEST_F(CompositionRootTest, TheStartScreensNewGameAsksFirstWhenAGameIsSavedAndContinueOpensIt)
{
    Start();
    Stub(Location::NewGameScene, 1);
    Stub(Location::MainScene);
    const std::shared_ptr<MultiApplicationContext::StartSceneOneDelegate>& delegate =
        composition->GetStartSceneDelegate();

    delegate->StartNewGame();
    ASSERT_EQ(built.size(), 1u) << "no saved game: straight to the new-game screen";
    EXPECT_EQ(built[0].first, Location::NewGameScene);
    // The new-game screen is made without a game, since none has been chosen yet.
    EXPECT_EQ(built[0].second, nullptr);
    Run(0.5f);

    // Second half with a saved game: the old composition and its screen are cleared away and a new
    // start reads the save.
    composition.reset();
    scenes->stack->Pop(nullptr);
    Run(0.5f);
    built.clear();
    Save({Saved(7)});
    Start();
    Stub(Location::NewGameScene, 1);
    Stub(Location::MainScene);
    composition->GetStartSceneDelegate()->StartNewGame();
    Run(0.5f);
    EXPECT_THAT(built, IsEmpty()) << "the replace-game confirmation comes first";
    ASSERT_EQ(scenes->presenter->GetOpenDialogs().size(), 1u);
    // Closing the dialog without an answer counts as declining: no screen is made and the saved
    // game stays.
    scenes->presenter->ForceCloseAll();
    EXPECT_THAT(built, IsEmpty()) << "declining leaves everything as it was";
    EXPECT_EQ(SavedIds(), std::vector<std::string>{"7"});

    // Continue opens the game kept at start-up without a further question.
    composition->GetStartSceneDelegate()->ContinueGame();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].first, Location::MainScene);
    EXPECT_EQ(built[0].second->GetId(), "7");
}

// Runs the two ways out of a play-through: the player leaves a running game, or the life ends
// inside it. Both must free the play-through, save once and cut the stack down to the start
// screen, with the game-over screen on top only in the second.
TEST_F(CompositionRootTest, LeavingAGameCutsTheStackBackToTheStartScreenOrPutsItsGameOverScreenThere)
{
    for (const bool over : {false, true})
    {
        SCOPED_TRACE(over ? "finished" : "running");
        Save({Saved(1)});
        Start();
        Stub(Location::StartScene, 0);
        Stub(Location::GameOverScene, 2);
        Stub(Location::StoreScene, 2);
        scenes->stack->Push(composition->CreateStartScene(), nullptr);
        Run(0.5f);

        const std::shared_ptr<GameState> game = composition->GetApplicationState()->games.front();
        composition->GetGameLauncher()->Create(game);
        // The launcher's main screen is not built here: a stand-in screen above the start screen.
        scenes->stack->Push(composition->GetSceneFactory()->Create(Location::StoreScene, game), nullptr);
        Run(0.5f);
        // Taken after the launch, so the difference below belongs to leaving alone.
        const int writes = serializer->writes;
        if (over)
        {
            // The life ends inside the play-through, which asks to leave: it goes on the next turn.
            composition->GetGameLauncher()->GetPlayThrough()->GetGame()->loop->Finish();
            // Still there straight after Finish: the call came from inside the play-through, and
            // freeing it at once would destroy the objects whose code is still running. The short
            // advance lets the postponed leave take place.
            EXPECT_NE(composition->GetGameLauncher()->GetPlayThrough(), nullptr);
            scheduler->Advance(0.02);
        }
        else
            composition->GetGameLauncher()->LeaveAndSave();
        Run(0.5f);

        EXPECT_EQ(composition->GetGameLauncher()->GetPlayThrough(), nullptr);
        EXPECT_EQ(composition->GetGameLauncher()->GetCurrentGame(), nullptr);
        EXPECT_EQ(serializer->writes, writes + 1) << "leaving saves the document once";
        if (over)
            EXPECT_THAT(Stacked(), ElementsAre(Location::StartScene, Location::GameOverScene));
        else
            EXPECT_THAT(Stacked(), ElementsAre(Location::StartScene));

        // A second leave must neither save nor touch the stack, so callers need not check whether
        // a game is open.
        composition->GetGameLauncher()->LeaveAndSave();
        EXPECT_EQ(serializer->writes, writes + 1) << "leaving with nothing open does nothing";
        composition.reset();
        scenes->stack->PopTo(Location::StartScene, nullptr);
        scenes->stack->Pop(nullptr);
        Run(0.5f);
    }
}

TEST_F(CompositionRootTest, ANewGameFromInsideAPlayThroughLeavesItAndShowsTheNewGameScreen)
{
    // The stack decides how the new-game screen is reached. If it is already stacked, the screens
    // above it are popped; if the start screen is on top, it is pushed; otherwise the top is
    // replaced, so Start, Main becomes Start, NewGame.
    const struct
    {
        const char* name;
        std::vector<Location> before;
        std::vector<Location> after;
    } cases[] = {
        {"back to the new-game screen already stacked",
         {Location::StartScene, Location::NewGameScene, Location::MainScene},
         {Location::StartScene, Location::NewGameScene}},
        {"over the start screen on top",
         {Location::StartScene},
         {Location::StartScene, Location::NewGameScene}},
        {"in place of the top",
         {Location::StartScene, Location::MainScene},
         {Location::StartScene, Location::NewGameScene}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Save({Saved(1)});
        Start();
        for (Location location : {Location::StartScene, Location::NewGameScene, Location::MainScene})
            Stub(location, 0);
        for (Location location : c.before)
            scenes->stack->Push(composition->GetSceneFactory()->Create(location, nullptr), nullptr);
        Run(0.5f);
        const std::shared_ptr<GameState> game = composition->GetApplicationState()->games.front();
        // The launcher holds the play-through as the main screen's entry would.
        (void)composition->GetGameLauncher()->GetPlayThrough();
        bool left = false;
        // The callback stands for whoever holds the play-through; the controller has to call it
        // and drop its game when a new one is asked for.
        composition->GetMenuController()->SetGame(game, [&] { left = true; });
        composition->GetMenuController()->OpenNewGame();
        Run(0.5f);
        EXPECT_TRUE(left);
        EXPECT_EQ(composition->GetMenuController()->GetGame(), nullptr);
        EXPECT_EQ(Stacked(), c.after);
        composition.reset();
        // Pops one screen at a time and lets the frames run in between, because the cases end with
        // stacks of different content.
        while (scenes->stack->GetSize() > 0)
        {
            scenes->stack->Pop(nullptr);
            Run(0.5f);
        }
    }
}

// ---- Game launcher ----------------------------------------------------------------------------------

TEST_F(CompositionRootTest, LaunchingAGameRemembersItStartsTheCooldownAndHoldsItsPlayThrough)
{
    Save({Saved(3)});
    Start();
    auto ads = std::make_shared<CooldownAds>();
    // Replaced before the launch, so the cooldown started by Create lands in the counter.
    composition->GetApplicationContext()->adsContext = ads;
    const std::shared_ptr<GameState> game = composition->GetApplicationState()->games.front();

    (void)composition->GetGameLauncher()->Create(game);
    // The id is stored as text in the defaults, so the game numbered 3 reads back as "3".
    EXPECT_EQ(Storage::Get(*composition->GetApplicationState()->defaults, "LastOpenedGame").asString(), "3");
    EXPECT_EQ(ads->cooldowns, 1);
    ASSERT_NE(composition->GetGameLauncher()->GetPlayThrough(), nullptr);
    EXPECT_EQ(composition->GetGameLauncher()->GetPlayThrough()->GetGameState(), game);
    EXPECT_EQ(composition->GetMenuController()->GetGame(), game);

    // A second launch replaces the play-through without leaving.
    const std::weak_ptr<GameContext> first = composition->GetGameLauncher()->GetPlayThrough();
    const int writes = serializer->writes;
    (void)composition->GetGameLauncher()->Create(game);
    // Creating again has to let go of the first play-through entirely. The equal number of writes
    // below shows that this replacement is not treated as leaving, which would save.
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(serializer->writes, writes);
}

// A play-through that lacks a service it requires is refused where it is built: nothing leaves through
// the start screen's continue, the refusal names the feature and the service, the start screen stays on
// top with nothing of the game held, and a later continue with the service opens the game.
TEST_F(CompositionRootTest, AGameWhosePlayThroughLacksAServiceIsRefusedAndTheStartScreenStays)
{
    // This test leaves the main screen's entry unstubbed, because the refusal has to come from
    // building the real play-through.
    Save({Saved(4)});
    Start();
    Stub(Location::StartScene);
    scenes->stack->Push(composition->CreateStartScene(), nullptr);
    Run(0.5f);
    const std::shared_ptr<ApplicationContext> application = composition->GetApplicationContext();
    const auto itemsTables = application->itemsSceneContext;
    // Removes one application-scope object that the play-through requires; the pointer kept above
    // puts it back later.
    application->itemsSceneContext = nullptr;
    {
        kiln::ScopedLogCapture log;
        // The continue comes from a button, so the exception must stop inside the launcher and
        // show up only as a log line and a stored refusal.
        EXPECT_NO_THROW(composition->GetStartSceneDelegate()->ContinueGame());
        Run(0.5f);
        EXPECT_TRUE(log.contains("game \"4\" cannot be opened"));
        EXPECT_TRUE(log.contains("ItemsScene")) << "the feature";
        EXPECT_TRUE(log.contains("items tables")) << "the service";
    }
    EXPECT_EQ(composition->GetGameLauncher()->GetRefusal().GetFeature(), "ItemsScene");
    EXPECT_EQ(composition->GetGameLauncher()->GetRefusal().GetService(), "items tables");
    EXPECT_THAT(Stacked(), ElementsAre(Location::StartScene));
    EXPECT_EQ(composition->GetGameLauncher()->GetPlayThrough(), nullptr);
    EXPECT_EQ(composition->GetGameLauncher()->GetCurrentGame(), nullptr);
    EXPECT_EQ(composition->GetMenuController()->GetGame(), nullptr);
    EXPECT_EQ(SavedIds(), std::vector<std::string>{"4"}) << "the saved game stays";

    // The same composition is used again, without a restart, to show that the failed attempt left
    // nothing behind that blocks the next one.
    application->itemsSceneContext = itemsTables;
    composition->GetStartSceneDelegate()->ContinueGame();
    Run(0.5f);
    ASSERT_NE(composition->GetGameLauncher()->GetPlayThrough(), nullptr);
    EXPECT_FALSE(composition->GetGameLauncher()->GetRefusal()) << "the refusal went with the opened game";
    EXPECT_EQ(composition->GetGameLauncher()->GetCurrentGame()->GetId(), "4");
    EXPECT_THAT(Stacked(), ElementsAre(Location::StartScene, Location::MainScene));
    // Leaves the game properly, so its screens and play-through are gone before the fixture is
    // torn down.
    composition->GetGameLauncher()->LeaveAndSave();
    Run(0.5f);
}

// ---- Purchases --------------------------------------------------------------------------------------

class PurchaseRoutingTest : public CompositionRootTest
{
protected:
    void SetUp() override
    {
        CompositionRootTest::SetUp();
        // Neither game has a job, so start-up keeps the first one, and that is why the second is
        // added again after Start.
        Save({Saved(1), Saved(2)});
        Start();
        // Start-up kept game 1; game 2 is saved again beside it, as another saved game.
        composition->GetApplicationState()->games.push_back(Saved(2));
        context = composition->GetApplicationContext();
        // Exchanged only after Start, so the composition's own handler is not registered here. The
        // handlers in this processor are just those that a test makes itself.
        context->storeApplicationContext->purchaseProcessor = processor;
        context->adsContext = ads;
    }

    std::unique_ptr<MultiApplicationContext::PurchaseHandler> Handler()
    {
        // Returned by unique pointer, so a test decides when it is destroyed and thereby leaves
        // the processor. It works on the composition's own postponer, state, launcher and saver,
        // so the effects can be read there.
        return std::make_unique<MultiApplicationContext::PurchaseHandler>(
            context, composition->GetPurchasePostponer(), composition->GetApplicationState(),
            composition->GetGameLauncher(), composition->GetSaver());
    }

    std::shared_ptr<GameState> Game(const char* id) const
    {
        return composition->GetApplicationState()->FindGame(id);
    }
    // Reads the balance in the saved record, not in an open game, whose running balance the tests
    // read from its context. The game must exist, as the lookup is used without a null check.
    long long Coins(const char* id) const { return Game(id)->GetModelState()->balance; }

    std::shared_ptr<ScriptedProcessor> processor = std::make_shared<ScriptedProcessor>();
    std::shared_ptr<CooldownAds> ads = std::make_shared<CooldownAds>();
    std::shared_ptr<ApplicationContext> context;
};

// One batch with each kind of destination. Coins1 belongs to the open game, Coins3 to another
// saved game and Coins4 to an id that no saved game has; the rest have a failed or unfinished
// state or lack a usable game.
TEST_F(PurchaseRoutingTest, EachPurchaseGoesToItsGameOrThePostponerAndIsFinishedUnlessInProgress)
{
    // Game 1's balance serves as the starting point for game 2 as well, since both records are
    // made with the same settings.
    const long long start = Coins("1");
    (void)composition->GetGameLauncher()->Create(Game("1"));
    // The queue remembers for which game a product was bought. The store's report names only the
    // product, so the handler needs this entry to find the game.
    context->storeApplicationContext->queue->Add(Store::Transaction("Coins1", "1"));
    context->storeApplicationContext->queue->Add(Store::Transaction("Coins3", "2"));
    context->storeApplicationContext->queue->Add(Store::Transaction("Coins4", "9"));
    context->storeApplicationContext->queue->Add(Store::Transaction("Coins5", ""));
    processor->waiting = {Report("Coins1", State::Purchased),   Report("Coins3", State::Restored),
                          Report("Coins4", State::Purchased),   Report("Coins5", State::Purchased),
                          Report("Coins6", State::Restored),    Report("NoADS", State::Failed),
                          Report("DailyBonus2", State::Started)};
    const int writes = serializer->writes;
    // Nothing in the test asks the processor to deliver: making the handler registers it and
    // brings in the waiting transactions, so the list has to be filled before this line.
    const std::unique_ptr<MultiApplicationContext::PurchaseHandler> handler = Handler();
    ASSERT_TRUE(handler->IsRegistered());

    EXPECT_THAT(processor->finished, ElementsAre("Coins3", "Coins4", "Coins5", "Coins6", "NoADS"))
        << "everything but the purchase in progress and the open game's is finished";
    EXPECT_EQ(Coins("2") - start, 90000) << "another saved game gets its purchase at once";
    EXPECT_THAT(composition->GetPurchasePostponer()->GetProductNames(), ElementsAre("Coins4", "Coins5"))
        << "a gone game's and a game-less purchase wait; a game-less restore is not granted";
    // Each postponed product was saved at once, and the batch once more.
    EXPECT_EQ(serializer->writes, writes + 3);

    // The open game's grant comes a moment later, and the document is written again after it.
    const std::shared_ptr<Game::Context> playing =
        composition->GetGameLauncher()->GetPlayThrough()->GetGame();
    // The first quarter of a second brings the grant of 10000 coins and the second one the save,
    // after which Coins1 is finished. In this order, a stop in between leaves the transaction
    // unfinished, to be reported again.
    scheduler->Advance(0.25);
    EXPECT_EQ(playing->balance->GetCoins().Get() - start, 10000);
    EXPECT_EQ(processor->finished.size(), 5u) << "not finished before its grant is saved";
    scheduler->Advance(0.25);
    EXPECT_EQ(serializer->writes, writes + 4);
    EXPECT_EQ(processor->finished.back(), "Coins1");
    EXPECT_EQ(ads->bannersOff, 0);

    // The same transactions reported again (the next run's unfinished list) grant nothing more.
    processor->waiting = {Report("Coins1", State::Purchased), Report("Coins3", State::Restored)};
    processor->HandleUnfinishedTransactions();
    scheduler->Advance(0.5);
    EXPECT_EQ(playing->balance->GetCoins().Get() - start, 10000);
    EXPECT_EQ(Coins("2") - start, 90000);
    EXPECT_EQ(processor->finished.size(), 8u);
}

TEST_F(PurchaseRoutingTest, APurchaseForAGameThatIsGoneIsPostponedBeforeItIsFinished)
{
    // A postponer that only notes how many transactions were finished when it was called, which
    // makes the order of the two steps visible.
    struct Order : PurchasePostponer
    {
        explicit Order(std::shared_ptr<ScriptedProcessor> scripted) : processor(std::move(scripted)) {}
        void Postpone(std::string_view product) override
        {
            finishedBefore = processor->finished.size();
            postponed.emplace_back(product);
        }
        std::shared_ptr<ScriptedProcessor> processor;
        std::vector<std::string> postponed;
        // Starts at a value the test cannot produce, so a postponer that was not called does not
        // look like the expected 0.
        std::size_t finishedBefore = 99;
    };
    auto order = std::make_shared<Order>(processor);
    context->storeApplicationContext->queue->Add(Store::Transaction("Coins1", "1"));
    // The queue still names game 1, but the game is removed before the handler exists, so the
    // purchase has no game left to go to.
    composition->GetApplicationState()->RemoveGame(Game("1"));
    processor->waiting = {Report("Coins1", State::Purchased)};
    const MultiApplicationContext::PurchaseHandler handler(context, order, composition->GetApplicationState(),
                                                           composition->GetGameLauncher(),
                                                           composition->GetSaver());
    EXPECT_THAT(order->postponed, ElementsAre("Coins1"));
    EXPECT_EQ(order->finishedBefore, 0u) << "kept before the transaction is finished";
    EXPECT_THAT(processor->finished, ElementsAre("Coins1"));
}

TEST_F(PurchaseRoutingTest, APremiumPurchaseSwitchesTheBannerOffAndTheHandlerLeavesTheProcessorWhenGone)
{
    {
        const std::unique_ptr<MultiApplicationContext::PurchaseHandler> handler = Handler();
        // Set by hand, since the transaction below is passed straight to the handler; the banner
        // goes off because the catalog now reports the advertisements as removed.
        context->storeApplicationContext->premiumItemsCatalog->adRemoval = true;
        handler->OnUpdated(BillingLib::Store::Transactions{Report("NoAds", State::Purchased)});
        EXPECT_EQ(ads->bannersOff, 1);
        EXPECT_EQ(processor->handlers.size(), 1u);
    }
    // The handler has to take its pointer out of the processor when destroyed, or the next
    // delivery would reach a dead object.
    EXPECT_THAT(processor->handlers, IsEmpty());
}

TEST_F(PurchaseRoutingTest, PostponedProductsSurviveARestartExactlyAsTheyWereKept)
{
    // The same product twice, because two purchases of one pack are two grants: the list must keep
    // repeats and not act as a set.
    composition->GetPurchasePostponer()->Add("Coins1");
    composition->GetPurchasePostponer()->Add("Coins1");
    // No pause is sent and the scheduler does not move before this, so the products must reach the
    // save without help from the timed saving.
    composition.reset();
    Start();
    EXPECT_THAT(composition->GetPurchasePostponer()->GetProductNames(), ElementsAre("Coins1", "Coins1"));
    // Clearing has to reach the save too; otherwise the next start would bring the products back
    // and grant them again.
    composition->GetPurchasePostponer()->Clear();
    composition.reset();
    Start();
    EXPECT_THAT(composition->GetPurchasePostponer()->GetProductNames(), IsEmpty());
}

} // namespace
} // namespace Velmora::FullVersion
