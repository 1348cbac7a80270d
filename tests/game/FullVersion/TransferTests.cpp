// Transfers over a scene stack and a presenter whose animations the tests end by hand, with the
// play-through's scene factory and its priorities.
#include "game/FullVersion/Transfer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Required.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/TransferContext.h"
#include "game/FullVersion/TransferBackActionHandler.h"
#include "game/FullVersion/TransferGuard.h"
#include "game/Scene/BackAction.h"
#include "tests/game/Scene/SceneTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

using Scene::Location;
using Scene::testing::Log;
using Scene::testing::ManualPresentable;
using Scene::testing::ManualStackLayer;

// A fresh node named after the location on every build; counts the builds.
struct CountingLayer
{
    Location location;
    // A pointer, so that copies of the layer held by the factory all count into the fixture's one
    // map.
    std::map<Location, int>* builds;

    kiln::Node* Create(const kiln::Vec2&) const
    {
        ++(*builds)[location];
        kiln::Node* node = kiln::Node::create();
        node->setName(Scene::ToString(location));
        return node;
    }
};

// Wires a real stack, presenter and scene factory to a transfer, over fake nodes whose animations
// end only when a test calls OnAnimationFinished(). Until then the stack stays busy, which lets
// tests look at the state in the middle of a change. The shared log records what the fake nodes
// are told to do, in order.
class TransferTest : public Scene::testing::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        dialogLayer = Hold(ManualPresentable::Create("dialogs", log));
        scene->addChild(dialogLayer);
        presenter = std::make_shared<Scene::Presenter>(dialogLayer);
        layer = Hold(ManualStackLayer::Create(log));
        layer->setContentSize(kiln::Size(400.0f, 800.0f));
        scene->addChild(layer);
        stack = std::make_shared<Scene::Stack>(layer);
        // Only these six locations can be built. The test of a screen that is not built relies on
        // CasinoScene being absent, so registering it here would defeat that test.
        for (Location location : {Location::MainScene, Location::FoodScene, Location::StoreScene,
                                  Location::SlotsScene, Location::WinGameScene, Location::InfoScene})
            factory->Register(location, CountingLayer{location, &builds});
        // The last argument is called when the back action should leave the game; here it only
        // counts.
        transfer = std::make_shared<Transfer>(presenter, GameContext::SceneFactory::Factory(factory), stack,
                                              [this] { ++leaves; });
    }

    void TearDown() override
    {
        // The transfer goes first because it was given the stack and the presenter; those two go
        // next, before the base class takes down the scene their nodes were added to.
        transfer.reset();
        stack.reset();
        presenter.reset();
        SceneTest::TearDown();
    }

    // Puts the locations on the stack, bottom first, with no animation left running.
    void Stacked(std::initializer_list<Location> locations)
    {
        for (Location location : locations)
        {
            stack->Push(factory->Create(location), nullptr);
            // Not every push has to start an animation, so one is ended only when the stack
            // reports a change in progress.
            if (stack->IsBusy())
                layer->OnAnimationFinished();
        }
        // The pushes above went through the counting layers too; clearing leaves only the builds
        // the transfer makes.
        builds.clear();
    }

    std::vector<Location> Locations() const
    {
        // Depth 0 is the top of the stack, so counting down from the deepest gives bottom first:
        // with two scenes, depth 1 (MainScene) and then depth 0 (FoodScene).
        std::vector<Location> result;
        for (int depth = static_cast<int>(stack->GetSize()) - 1; depth >= 0; --depth)
            result.push_back(*stack->GetLocation(depth));
        return result;
    }

    // The component is attached to its node before Show(), and the dialog is left open for the
    // test to act on.
    Scene::DialogComponent* OpenDialog(const std::string& name)
    {
        ManualPresentable* node = Hold(ManualPresentable::Create(name, log));
        Scene::DialogComponent* dialog = Scene::DialogComponent::Create(presenter, name);
        node->addComponent(dialog);
        dialog->Show();
        return dialog;
    }

    ManualPresentable* dialogLayer = nullptr;
    std::shared_ptr<Scene::Presenter> presenter;
    ManualStackLayer* layer = nullptr;
    std::shared_ptr<Scene::Stack> stack;
    std::shared_ptr<GameContext::SceneFactory> factory = std::make_shared<GameContext::SceneFactory>();
    // The registered layers hold this map's address, so tests clear it between steps and it has to
    // exist whenever the factory builds.
    std::map<Location, int> builds;
    // How many times the transfer asked to leave the game.
    int leaves = 0;
    std::shared_ptr<Transfer> transfer;
};

TEST_F(TransferTest, ANewScreenIsPushedByPriorityAndBackWaitsForTheChange)
{
    Stacked({Location::MainScene, Location::FoodScene});
    transfer->GoOn(Location::StoreScene);
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::FoodScene, Location::StoreScene}))
        << "a priority-2 screen opens over the priority-1 one";
    ASSERT_TRUE(stack->IsBusy());
    // The new screen is already in the stack while its animation runs, so the back action is
    // blocked by the change and not by the stack's contents.
    EXPECT_FALSE(transfer->IsBackActionAllowed());
    // Has to be ignored: if it were carried out or queued, the size after the animation would be 2
    // instead of 3.
    transfer->Back();
    layer->OnAnimationFinished();
    EXPECT_TRUE(transfer->IsBackActionAllowed());
    EXPECT_EQ(stack->GetSize(), 3u) << "the back action during the change did nothing";

    // Equal priority replaces the store; the main screen replaces everything.
    transfer->GoOn(Location::SlotsScene);
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::FoodScene, Location::SlotsScene}));
    // InfoScene takes the place of both FoodScene and SlotsScene, so three scenes become two and
    // only MainScene stays beneath it.
    transfer->GoOn(Location::InfoScene);
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::InfoScene}));
}

TEST_F(TransferTest, GoingToTheTopScreenOnlyClosesTheDialogs)
{
    Stacked({Location::MainScene, Location::FoodScene});
    Scene::DialogComponent* dialog = OpenDialog("Ask");
    // Drops the entries made by stacking the scenes and opening the dialog, so the log shows only
    // what GoOn causes.
    log.clear();
    transfer->GoOn(Location::FoodScene);
    // The dialog is told to hide before the layer that carries the dialogs.
    EXPECT_EQ(log, (Log{"Ask Hide", "dialogs Hide"}));
    // Closing and not yet gone, because the test never ends the hide animation.
    EXPECT_EQ(dialog->GetState(), Scene::DialogComponent::State::Closing);
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::FoodScene}));
    // Nothing was built, so the top screen is the same node as before and not a fresh copy.
    EXPECT_TRUE(builds.empty());
    EXPECT_TRUE(transfer->IsBackActionAllowed());
}

TEST_F(TransferTest, AStackedLocationIsReturnedToRatherThanBuiltTwice)
{
    Stacked({Location::MainScene, Location::FoodScene, Location::StoreScene});
    // FoodScene lies one below the top, so going there takes StoreScene off instead of pushing a
    // second FoodScene.
    transfer->GoOn(Location::FoodScene);
    // Returning is animated as well and blocks the back action just as a push does.
    EXPECT_FALSE(transfer->IsBackActionAllowed());
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::FoodScene}));
    EXPECT_TRUE(transfer->IsBackActionAllowed());
    transfer->Back();
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), std::vector{Location::MainScene});
}

TEST_F(TransferTest, AScreenThatIsNotBuiltLeavesTheStackAndTheBackActionAsTheyWere)
{
    Stacked({Location::MainScene, Location::FoodScene});
    // No layer is registered for CasinoScene, so no change starts and no animation will end. A
    // back action blocked in advance would then stay blocked for good, which the next checks rule
    // out.
    transfer->GoOn(Location::CasinoScene);
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::FoodScene}));
    EXPECT_TRUE(transfer->IsBackActionAllowed());
    transfer->Back();
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), std::vector{Location::MainScene}) << "back still works";
}

// Each case names the starting stack, the expected number of leave calls and the stack size
// afterwards. On MainScene and WinGameScene the leave callback runs and the stack is untouched
// (sizes 1 and 2); FoodScene over MainScene is popped, from 2 to 1, without leaving.
TEST_F(TransferTest, BackLeavesFromTheMainAndVictoryScreensAndPopsElsewhere)
{
    struct Case
    {
        std::initializer_list<Location> stacked;
        int leaves;
        std::size_t sizeAfter;
    };
    const Case cases[] = {
        {{Location::MainScene}, 1, 1},
        {{Location::MainScene, Location::WinGameScene}, 1, 2},
        {{Location::MainScene, Location::FoodScene}, 0, 1},
        // The last scene stays.
        {{Location::FoodScene}, 0, 1},
    };
    for (const Case& c : cases)
    {
        // All cases share one fixture, so the scenes of the previous case are removed first. Each
        // pop may animate and has to be finished before the next.
        while (stack->GetSize() > 0)
        {
            stack->Pop(nullptr);
            if (stack->IsBusy())
                layer->OnAnimationFinished();
        }
        leaves = 0;
        Stacked(c.stacked);
        transfer->Back();
        // Leaving starts no stack change, so there is an animation to end only in the case that
        // pops.
        if (stack->IsBusy())
            layer->OnAnimationFinished();
        EXPECT_EQ(leaves, c.leaves) << Scene::ToString(*stack->GetLocation(0));
        EXPECT_EQ(stack->GetSize(), c.sizeAfter);
    }
}

TEST_F(TransferTest, ReloadBuildsTheTopScreenAgainAndDropsTheDialogsAtOnce)
{
    Stacked({Location::MainScene, Location::FoodScene});
    (void)OpenDialog("Ask");
    transfer->Reload();
    // Checked before the animation is ended: unlike GoOn, which leaves a dialog Closing, Reload
    // has already removed it.
    EXPECT_TRUE(presenter->GetOpenDialogs().empty()) << "no hide animation to wait for";
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::FoodScene}));
    // Stacked() cleared the counts, so the one build is the replacement; MainScene beneath is not
    // checked here.
    EXPECT_EQ(builds[Location::FoodScene], 1);
}

TEST_F(TransferTest, GoOnAfterOpensAboveTheAnchorOnlyWhenTheAnchorIsStacked)
{
    Stacked({Location::MainScene, Location::FoodScene});
    Scene::DialogComponent* dialog = OpenDialog("Ask");
    // InfoScene is not in the stack, so the request is dropped without a change and there is no
    // animation to end.
    transfer->GoOnAfter(Location::InfoScene, Location::StoreScene);
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::FoodScene}));
    // Everything above the anchor is replaced: FoodScene goes and StoreScene lands directly on
    // MainScene.
    transfer->GoOnAfter(Location::MainScene, Location::StoreScene);
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), (std::vector{Location::MainScene, Location::StoreScene}));
    EXPECT_EQ(dialog->GetState(), Scene::DialogComponent::State::Shown) << "dialogs stay";
}

// Records what reaches it.
struct SpyTransfer : ITransfer
{
    std::optional<Location> GetLocation() const override { return Location::MainScene; }
    void GoOn(Location location) override
    {
        calls.push_back("GoOn " + std::string(Scene::ToString(location)));
    }
    void Back() override { calls.push_back("Back"); }
    void Reload() override { calls.push_back("Reload"); }
    // Only the destination is recorded; the anchor is ignored, so a wrong anchor would not show in
    // the calls.
    void GoOnAfter(Location, Location location) override
    {
        calls.push_back("GoOnAfter " + std::string(Scene::ToString(location)));
    }
    std::vector<std::string> calls;
};

TEST(TransferGuardTest, ARefusedLocationIsToldAndNotOpenedWhileEverythingElsePasses)
{
    auto inner = std::make_shared<SpyTransfer>();
    std::vector<std::pair<Location, TransferRejection>> refused;
    // The guard takes a rule, the transfer it wraps and a callback for refusals. The rule returns
    // a rejection for SlotsScene and nullopt, meaning allowed, for the rest; the callback may
    // return null when there is no dialog to show.
    TransferGuard guard(
        [](Location location)
        { return location == Location::SlotsScene ? std::optional(TransferRejection::NoJob) : std::nullopt; },
        inner,
        [&refused](Location location, TransferRejection rejection) -> Scene::PresentableNode*
        {
            refused.emplace_back(location, rejection);
            return nullptr;
        });

    guard.GoOn(Location::SlotsScene);
    guard.GoOn(Location::StoreScene);
    // The rule is not applied to GoOnAfter: SlotsScene, refused by GoOn above, reaches the inner
    // transfer here.
    guard.GoOnAfter(Location::MainScene, Location::SlotsScene);
    guard.Back();
    guard.Reload();
    EXPECT_EQ(refused, (std::vector{std::pair{Location::SlotsScene, TransferRejection::NoJob}}));
    EXPECT_EQ(inner->calls,
              (std::vector<std::string>{"GoOn StoreScene", "GoOnAfter SlotsScene", "Back", "Reload"}));
    EXPECT_EQ(guard.GetLocation(), Location::MainScene);
}

TEST_F(TransferTest, AMissingPresenterStackOrInnerTransferIsRefusedByName)
{
    const struct
    {
        const char* service;
        // Construction is wrapped in a function so that the exception is thrown inside the try
        // block below and not while the table is being filled.
        std::function<void()> build;
    } cases[] = {
        {"feature transfer requires the service presenter",
         [&] { (void)Transfer(nullptr, GameContext::SceneFactory::Factory(factory), stack, {}); }},
        {"feature transfer requires the service scene stack",
         [&] { (void)Transfer(presenter, GameContext::SceneFactory::Factory(factory), nullptr, {}); }},
        {"feature transfer guard requires the service transfer",
         [] { (void)TransferGuard({}, nullptr, {}); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.service);
        try
        {
            c.build();
            // Reached only when the constructor accepted the null service.
            ADD_FAILURE() << "built without it";
        }
        catch (const MissingService& missing)
        {
            // rfind with position 0 matches only at the start, so the message has to begin with
            // this text and may continue after it.
            EXPECT_EQ(std::string(missing.what()).rfind(c.service, 0), 0u) << missing.what();
        }
    }
}

// The callbacks may be kept by scenes longer than the transfer exists, so they must not own it and
// must check for it on each call.
TEST(TransferCallbacksTest, TheyMoveWhileTheTransferLivesAndDoNothingAfterwards)
{
    auto transfer = std::make_shared<SpyTransfer>();
    const std::function<void(Location)> goOn = TransferContext::CreateLocationCallback(transfer);
    const std::function<void()> back = TransferContext::CreateBackCallback(transfer);
    goOn(Location::QuestScene);
    back();
    EXPECT_EQ(transfer->calls, (std::vector<std::string>{"GoOn QuestScene", "Back"}));
    std::weak_ptr<SpyTransfer> watch = transfer;
    transfer.reset();
    EXPECT_TRUE(watch.expired()) << "the callbacks keep nothing alive";
    // With the transfer gone there is nothing to record; the calls only have to return without
    // touching it.
    goOn(Location::MainScene);
    back();
}

// Says whether it was asked, and takes the action when told to.
struct SpyHandler : Scene::IBackActionHandler
{
    bool HandleBackAction() override
    {
        // Counts being asked, and the true below claims the action, which ends the dispatcher's
        // search.
        ++asked;
        return true;
    }
    int asked = 0;
};

TEST(TransferBackActionHandlerTest, ItIsAskedBeforeTheEarlierHandlersForAsLongAsItLives)
{
    auto dispatcher = std::make_shared<Scene::BackActionDispatcher>();
    SpyHandler sceneHandler;
    dispatcher->Add(&sceneHandler);
    auto transfer = std::make_shared<SpyTransfer>();
    {
        // Registered after the scene's handler, yet asked first. It takes the action, so the
        // scene's handler is not reached until this scope ends.
        TransferBackActionHandler handler(transfer, dispatcher);
        EXPECT_TRUE(handler.IsRegistered());
        EXPECT_TRUE(dispatcher->HandleBackAction());
        EXPECT_EQ(transfer->calls, std::vector<std::string>{"Back"});
        EXPECT_EQ(sceneHandler.asked, 0);
    }
    EXPECT_TRUE(dispatcher->HandleBackAction());
    EXPECT_EQ(sceneHandler.asked, 1) << "gone with the play-through";
    // A missing dispatcher is accepted: the handler is built but stays unregistered.
    EXPECT_FALSE(TransferBackActionHandler(transfer, nullptr).IsRegistered());
}

} // namespace
} // namespace Velmora::FullVersion
