/*
 * Checks how screen changes, game state and the main tutorial start, finish or give up a triggered
 * tutorial stage. Typically a test builds a Context over a scene stack and a game fixture,
 * switches screens with Show, and reads the outcome from the context, from the script on the top
 * screen's component or from the log of stage events. Show needs MakeContext to have run, since
 * its screen factory takes the script manager from the context. The last test also follows a list
 * whose scrolling is frozen while a stage runs.
 */
#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Game/Garage.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/Transport.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Stack.h"
#include "game/Storage/Storage.h"
#include "game/TriggerTutorial/Components.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/ScriptManager.h"
#include "game/TriggerTutorial/ScriptManagerComponent.h"
#include "game/TriggerTutorial/State.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/Scene/SceneTestSupport.h"
#include "tests/game/TutorialV3/MainTutorialStub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::TriggerTutorial
{
namespace
{

using Scene::Location;

using MainTutorial = TutorialV3::MainTutorialStub;

// Records stage events as text in order of arrival, so one comparison checks both which events
// came and their sequence. A stage given up reads "started Business", "cleared Business".
class StageLog : public IStageHandler
{
public:
    void OnStageStarted(Stage stage) override
    {
        lines.push_back("started " + std::string(GetStageName(stage)));
    }
    void OnStageFinished(Stage stage) override
    {
        lines.push_back("finished " + std::string(GetStageName(stage)));
    }
    void OnStageCleared(Stage stage) override
    {
        lines.push_back("cleared " + std::string(GetStageName(stage)));
    }
    std::vector<std::string> lines;
};

// Holds the manager weakly, as the stack's records would otherwise keep it and the stack alive together.
struct ScreenFactory
{
    std::weak_ptr<ScriptManager> manager;

    kiln::Node* Create(const kiln::Vec2&) const
    {
        kiln::Node* screen = kiln::Node::create();
        kiln::Node* tutorial = kiln::Node::create();
        tutorial->setName("TutorialLayer");
        // A null result leaves the layer without a script component instead of passing null to
        // addComponent.
        if (auto* component = ScriptManagerComponent::Create(manager.lock()))
            tutorial->addComponent(component);
        screen->addChild(tutorial);
        return screen;
    }
};

class TriggerTutorialTest : public Scene::testing::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        layer = Hold(Scene::testing::ManualStackLayer::Create(log));
        scene->addChild(layer);
        stack = std::make_shared<Scene::Stack>(layer);
    }

    void TearDown() override
    {
        // The fixture lets go of the context while stages is still alive, as the progress was
        // given a plain pointer to it. The stack, which the context was built on, follows, and the
        // base fixture is torn down last.
        context.reset();
        stack.reset();
        SceneTest::TearDown();
    }

    // Kept apart from SetUp because a test may have to prepare the state or the garage first: a
    // car already in the garage makes the context start with Collection finished. The log is
    // attached after construction, so it misses anything reported while the context is being
    // built.
    void MakeContext()
    {
        context = std::make_shared<Context>(stack, fixture.game, nullptr, nullptr, state);
        context->GetProgress()->AddHandler(&stages);
    }

    // A screen whose layer carries a tutorial layer with the script component, like the decorated screens.
    void Show(Location location)
    {
        auto made = std::make_shared<Scene::Scene>();
        made->location = location;
        made->factory = ScreenFactory{context->GetScriptManager()};
        stack->Replace(made, nullptr);
        // The replacement may leave the stack busy with its animation. Ending it here means the
        // caller's checks look at the settled screen.
        if (stack->IsBusy())
            layer->OnAnimationFinished();
    }

    ScriptManagerComponent* Component() const
    {
        const auto top = stack->GetTop();
        return top ? ScriptManagerComponent::Find(top->node, "TutorialLayer") : nullptr;
    }
    // Gives "none" for three cases alike: no screen on the stack, no script component on its
    // tutorial layer, or a component without a script.
    std::string ScriptName() const
    {
        ScriptManagerComponent* component = Component();
        return component && component->GetScript() ? component->GetScript()->GetName() : "none";
    }

    Events::Testing::GameFixture fixture;
    // Shared with the context, so a test can set flags before MakeContext and inspect or save the
    // same object afterwards.
    std::shared_ptr<State> state = std::make_shared<State>();
    Scene::testing::ManualStackLayer* layer = nullptr;
    std::shared_ptr<Scene::Stack> stack;
    std::shared_ptr<Context> context;
    StageLog stages;
};

TEST_F(TriggerTutorialTest, TheScriptManagerRequiresItsServicesAndNamesTheMissingOne)
{
    struct Case
    {
        const char* missing;
        std::shared_ptr<Scene::Stack> stack;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<Progress> progress;
    };
    const auto progress = std::make_shared<Progress>();
    // Each row leaves out one service and supplies the other two, so the exception has to name
    // exactly the one that is null.
    const std::vector<Case> cases = {{"the scene stack", nullptr, fixture.game, progress},
                                     {"the game model", stack, nullptr, progress},
                                     {"the progress", stack, fixture.game, nullptr}};
    for (const Case& c : cases)
    {
        try
        {
            ScriptManager manager(c.stack, c.game, c.progress);
            ADD_FAILURE() << "built without " << c.missing;
        }
        catch (const Velmora::MissingService& missing)
        {
            EXPECT_NE(std::string(missing.what()).find(c.missing), std::string::npos) << missing.what();
        }
    }
    // The first two rows share this progress, so a handler left behind by either failed
    // constructor would show up here.
    EXPECT_TRUE(progress->GetHandlers().IsEmpty()) << "no trigger of a manager never built listens";

    // The context stops where its manager does, and its record keeps no handler of it.
    try
    {
        (void)std::make_shared<Context>(nullptr, fixture.game, nullptr, nullptr, state);
        ADD_FAILURE() << "a context built without the scene stack";
    }
    catch (const Velmora::MissingService& missing)
    {
        EXPECT_NE(std::string(missing.what()).find("the scene stack"), std::string::npos) << missing.what();
    }
    EXPECT_TRUE(state->GetHandlers().IsEmpty());
}

TEST_F(TriggerTutorialTest, TheBusinessListStartsTheBusinessTutorialAndLeavingGivesItUp)
{
    MakeContext();
    Show(Location::MainScene);
    EXPECT_EQ(ScriptName(), "none");
    EXPECT_TRUE(context->IsNoStageRunning());

    Show(Location::BusinessScene);
    EXPECT_TRUE(context->IsStageRunning(Stage::Business));
    EXPECT_EQ(ScriptName(), "Business");

    // Leaving clears the stage without finishing it, so the next visit starts it again. Once
    // SetFinishState has been called, a further visit starts nothing.
    Show(Location::MainScene);
    EXPECT_TRUE(context->IsNoStageRunning());
    EXPECT_FALSE(context->IsStageFinished(Stage::Business));
    EXPECT_EQ(stages.lines, (std::vector<std::string>{"started Business", "cleared Business"}));

    Show(Location::BusinessScene);
    EXPECT_EQ(ScriptName(), "Business");
    context->GetProgress()->SetFinishState(Stage::Business);
    Show(Location::MainScene);
    Show(Location::BusinessScene);
    EXPECT_TRUE(context->IsNoStageRunning());
}

TEST_F(TriggerTutorialTest, AnActiveMainTutorialFinishesATriggeredTutorialInsteadOfStartingIt)
{
    MakeContext();
    const auto main = std::make_shared<MainTutorial>();
    context->SetMainTutorial(main);
    // The main tutorial is still active at this point, so the visit that would start Business
    // marks it finished instead and no stage runs.
    Show(Location::BusinessScene);
    EXPECT_TRUE(context->IsStageFinished(Stage::Business));
    EXPECT_TRUE(context->IsNoStageRunning());

    // With the main tutorial inactive, a trigger starts its stage again. TransportSell needs both
    // transports: with only one, the same visit starts nothing, as the next test shows.
    main->active = false;
    fixture.game->transport->Add("Transport_a");
    fixture.game->transport->Add("Transport_b");
    Show(Location::TransportScene);
    EXPECT_TRUE(context->IsStageRunning(Stage::TransportSell));
}

TEST_F(TriggerTutorialTest, ASingleTransportDoesNotTriggerTheSellingTutorial)
{
    MakeContext();
    fixture.game->transport->Add("Transport_a");
    Show(Location::TransportScene);
    EXPECT_TRUE(context->IsNoStageRunning());
}

TEST_F(TriggerTutorialTest, ACarSetOnTheGarageListStartsTheCollectionTutorialAtOnce)
{
    const auto& items = fixture.game->garage->GetItems();
    ASSERT_FALSE(items.empty());
    MakeContext();
    Show(Location::GarageScene);
    EXPECT_TRUE(context->IsNoStageRunning());
    EXPECT_EQ(ScriptName(), "none");

    // The garage list is already on screen, so the change in the garage itself sets off the
    // trigger, with no further call to Show. The car set is the first item, hence index 0 from
    // FindFirstGarageCar.
    fixture.game->garage->Set(items.front().id, 1);
    EXPECT_TRUE(context->IsStageRunning(Stage::Collection));
    EXPECT_EQ(ScriptName(), "Collection");
    EXPECT_EQ(context->GetScriptManager()->FindFirstGarageCar(), 0);
}

TEST_F(TriggerTutorialTest, AGarageHoldingACarWhenTheGameOpensNeverGetsTheCollectionTutorial)
{
    const auto& items = fixture.game->garage->GetItems();
    ASSERT_FALSE(items.empty());
    // Has to come before MakeContext: the same call made later, with the garage list showing,
    // starts the stage instead of finding it finished.
    fixture.game->garage->Set(items.front().id, 1);
    MakeContext();
    EXPECT_TRUE(context->IsStageFinished(Stage::Collection));
    EXPECT_FALSE(context->IsStageFinished(Stage::Business));
}

TEST_F(TriggerTutorialTest, EveryStageFinishedGivesTheFinishScriptAndTheSaveCarriesTheFlags)
{
    // Two stages are finished through the state before the context exists and the third through
    // the progress afterwards. HasUnfinishedStages on the context has to take account of both
    // routes.
    state->SetFinished(Stage::TransportSell, true);
    state->SetFinished(Stage::Collection, true);
    MakeContext();
    Show(Location::BusinessScene);
    context->GetProgress()->SetFinishState(Stage::Business);
    EXPECT_FALSE(context->HasUnfinishedStages());
    EXPECT_FALSE(state->IsFinished(Stage::Business));
    // Makes the component choose its script again; with no unfinished stage left, the choice is
    // the Finish script.
    Component()->ReplaceScript();
    EXPECT_EQ(ScriptName(), "Finish");

    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    // A round trip through the saved document: the state loaded from it must again report no
    // unfinished stage.
    EXPECT_FALSE(State::Load(saved)->HasUnfinishedStages());
    // For a number cast to a stage, both questions are answered with true, so the two answers
    // don't exclude each other.
    EXPECT_TRUE(context->IsStageFinished(static_cast<Stage>(5)));
    EXPECT_TRUE(context->IsStageRunning(static_cast<Stage>(5)));
}

TEST_F(TriggerTutorialTest, TheItemInserterTagsBusinessRowsOnTheBusinessListOnly)
{
    MakeContext();
    // Builds a row with two marked buttons. The row isn't attached to any screen, so what the
    // inserter does can't depend on the row's place in the scene.
    const auto makeRow = [this]
    {
        kiln::Node* row = Hold(kiln::Node::create());
        for (const char* name : {"ButtonBuy", "ButtonConsume"})
        {
            auto* button = kiln::ui::Widget::create();
            button->addComponent(Kiln::Marker::Create({"Item", name}));
            row->addChild(button);
        }
        return row;
    };
    // Fetched once and used on both screens, which shows that the location is looked up when the
    // inserter is called, not when it is obtained.
    const auto inserter = context->GetItemInserter();
    Show(Location::MainScene);
    kiln::Node* elsewhere = makeRow();
    inserter(elsewhere, "Business_1");
    EXPECT_EQ(QethGames::Kiln::GetComponent<Kiln::Marker>(elsewhere), nullptr);

    Show(Location::BusinessScene);
    kiln::Node* row = makeRow();
    inserter(row, "Business_1");
    // The row itself must carry the markers, not one of its buttons. The third marker is
    // "Business" joined to the id "Business_1", which gives "BusinessBusiness_1".
    ASSERT_EQ(Kiln::FindMarkedNode(row, {"Tutorial", "Item", "BusinessBusiness_1"}), row);
    int components = 0;
    for (kiln::Node* child : row->getChildren())
        components += QethGames::Kiln::GetComponent<ControlTutorialComponent>(child) != nullptr;
    // Both buttons, ButtonBuy and ButtonConsume, get a ControlTutorialComponent.
    EXPECT_EQ(components, 2);
}

class NoRows : public Kiln::IListItemsSource
{
public:
    // A count of zero leaves no row to build, so the list can be tested for its scrolling alone.
    int GetCount() override { return 0; }
    kiln::ui::Widget* CreateItem(int, float) override { return nullptr; }
};

// A list with its inner scroll view and the tutorial's list component, through its load pass.
kiln::RefPtr<Kiln::List> FrozenWhileRunning(const std::shared_ptr<ITutorialContext>& context)
{
    // The RefPtr keeps the list alive for the caller, since it is never given a parent. The scroll
    // view and the component are both added before the load pass, so they are in place when it
    // runs.
    kiln::RefPtr<Kiln::List> list(Kiln::List::Create(std::make_shared<NoRows>()));
    kiln::ui::ScrollView* scroll = kiln::ui::ScrollView::create();
    scroll->setName("Scroll");
    list->addChild(scroll);
    list->addComponent(TutorialListComponent::Create(context));
    QethGames::Kiln::RunLoadPass(list.get());
    return list;
}

TEST_F(TriggerTutorialTest, AListScrollsOnlyWhileNoStageRunsWhetherTheStageFinishesOrIsGivenUp)
{
    MakeContext();
    const kiln::RefPtr<Kiln::List> list = FrozenWhileRunning(context);
    ASSERT_NE(list->GetScrollView(), nullptr);
    // Reads the flag afresh at each call, so the same check can be repeated after every change of
    // stage.
    const auto scrolls = [&] { return list->GetScrollView()->isTouchEnabled(); };
    EXPECT_TRUE(scrolls());

    // Started, finished; started again on the next visit, then given up by leaving the screen.
    Show(Location::BusinessScene);
    EXPECT_FALSE(scrolls());
    context->GetProgress()->SetFinishState(Stage::Business);
    EXPECT_TRUE(scrolls());
    // Business is finished by now, so a different stage is needed to show the freeze being lifted
    // by giving up; two transports make TransportSell start.
    fixture.game->transport->Add("Transport_a");
    fixture.game->transport->Add("Transport_b");
    Show(Location::TransportScene);
    EXPECT_FALSE(scrolls());
    Show(Location::MainScene);
    EXPECT_TRUE(scrolls()) << "a stage given up unfreezes the list";

    // A list loaded while a stage runs starts frozen.
    Show(Location::TransportScene);
    // TransportSell was given up, not finished, so this visit has started it again. The new list
    // saw no start event and must take its frozen state from the stage already running.
    const kiln::RefPtr<Kiln::List> late = FrozenWhileRunning(context);
    EXPECT_FALSE(late->GetScrollView()->isTouchEnabled());
}

} // namespace
} // namespace Velmora::TriggerTutorial
