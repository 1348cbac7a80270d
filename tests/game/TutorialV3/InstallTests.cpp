// The main tutorial's installer: the context only for a game whose tutorial is pending, its progress on
// the game model while installed, its notification first in the queue's order, and the texts it needs
// refused by value.
#include "game/TutorialV3/Install.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/TextContext.h"
#include "game/TutorialV3/Context.h"
#include "game/TutorialV3/ItemInserter.h"
#include "tests/game/CountedScreens.h"
#include "tests/game/FullVersion/NewGameRecord.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/SceneContextTest.h"

namespace Velmora::TutorialV3
{
namespace
{

using FullVersion::CharacterInfo;
using FullVersion::GameState;
using FullVersion::NotificationOrder;

// Gives each test a registry, a registrar and a game model of its own. Open fills the registry and
// installs the feature, so a test varies only the record and whether there are texts.
class MainTutorialInstallTest : public Velmora::Testing::SceneContextTest
{
protected:
    // The tutorial goes before the scene it was built on.
    void TearDown() override
    {
        // Uninstalling comes first, while the services the feature was installed over are still
        // registered; clearing the registry before it would take them away too early.
        registrar.UninstallAll();
        registry.Clear();
        SceneContextTest::TearDown();
    }

    std::shared_ptr<GameState> NewRecord(bool tutorial) const
    {
        return Velmora::Testing::NewGameRecord(*model, tutorial);
    }

    // Installs over a registry of the test's own with the texts given or not; the refusal, if any.
    Refusal Open(const std::shared_ptr<GameState>& record, bool texts = true)
    {
        // The game is built on the record's own model state and kept in a member, so tests can see
        // what the installer puts on it and takes off again.
        game = std::make_shared<Game::Context>(model, nullptr, record->GetModelState());
        registry.Borrow(record);
        registry.Borrow(order);
        registry.Borrow(scenes);
        registry.Borrow(game);
        // An empty pointer of the right type stands for the absent service, so the installer meets
        // a registry without usable texts.
        registry.Borrow(texts ? services->text : std::shared_ptr<TextContext>());
        return registrar.Install<Services>();
    }

    std::shared_ptr<Game::ApplicationContext> model = std::make_shared<Game::ApplicationContext>(
        Velmora::Testing::MakeSettingsContext(), std::make_shared<RemoteCalendar>());
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<NotificationOrder> order = std::make_shared<NotificationOrder>();
    ServiceRegistry registry;
    NoScreens screens;
    NoApplicationScreens applicationScreens;
    // Built from the three members above it, so it has to stay below them: members are constructed
    // in the order of their declaration and destroyed in reverse.
    Registrar registrar{registry, screens, applicationScreens};
};

TEST_F(MainTutorialInstallTest, APendingTutorialIsProvidedWithItsProgressOnTheGameUntilUninstalled)
{
    const Refusal refusal = Open(NewRecord(true));
    ASSERT_FALSE(refusal) << refusal.GetMessage();
    const std::shared_ptr<Context> context = registry.Find<Context>();
    ASSERT_NE(context, nullptr) << "a new game with the tutorial";
    // Pointer equality matters here: two separate contexts would each have their own progress and
    // could disagree about the running stage.
    EXPECT_EQ(registry.Find<ITutorialContext>(), context) << "the features see the same tutorial";
    EXPECT_TRUE(context->IsActive());
    EXPECT_EQ(game->mainTutorialProgress, context->GetProgress());
    EXPECT_EQ(order->first.size(), 1u) << "its notification joins the queue first";
    const std::shared_ptr<ItemInserter> inserter = registry.Find<ItemInserter>();
    ASSERT_NE(inserter, nullptr) << "the items screen tags its cells for the running tutorial";
    // The service wraps a callable, which could be empty even when the service itself is
    // registered.
    EXPECT_TRUE(inserter->insert);

    registrar.UninstallAll();
    // `context` still holds the tutorial at this point, so the null shows that uninstalling clears
    // the game's progress and that it does not wait for the context to be destroyed.
    EXPECT_EQ(game->mainTutorialProgress, nullptr);
}

TEST_F(MainTutorialInstallTest, WithoutTheTutorialNothingIsBuiltAndNoTextsAreNeeded)
{
    // Both the tutorial and the texts are absent, and still there is no refusal: the texts are
    // demanded only once the record has a pending tutorial.
    const Refusal refusal = Open(NewRecord(false), false);
    EXPECT_FALSE(refusal) << refusal.GetMessage();
    EXPECT_EQ(registry.Find<Context>(), nullptr);
    EXPECT_EQ(registry.Find<ITutorialContext>(), nullptr);
    EXPECT_EQ(registry.Find<ItemInserter>(), nullptr);
    EXPECT_EQ(game->mainTutorialProgress, nullptr);
}

TEST_F(MainTutorialInstallTest, APendingTutorialWithoutTextsIsRefusedByValueNamingThem)
{
    const Refusal refusal = Open(NewRecord(true), false);
    EXPECT_EQ(
        refusal.GetMessage(),
        std::string("feature MainTutorial requires the service texts, which the composition does not have"));
    // A refused install leaves nothing half done: no context in the registry, no progress on the
    // game and no entry in the queue's order.
    EXPECT_EQ(registry.Find<Context>(), nullptr);
    EXPECT_EQ(game->mainTutorialProgress, nullptr);
    EXPECT_TRUE(order->first.empty()) << "nothing joins the queue";
}

TEST_F(MainTutorialInstallTest, ItsLayerGoesOverTheHostScreensRegisteredSoFarAndNoOthers)
{
    ASSERT_FALSE(Open(NewRecord(true)));
    // Open does not register the node loader, so it is added here before the screen services are
    // installed.
    registry.Borrow(scenes->nodeLoader);
    Velmora::Testing::CountedScreens counted;
    // The fixture's registrar was built over NoScreens, so a second one over the same registry
    // passes its registrations to the counter.
    Registrar screensRegistrar(registry, counted, applicationScreens);
    // The host screens must be registered before the install, which wraps what it finds. Each of
    // the two counts stands at 1 after this loop.
    for (const Scene::Location location : {Scene::Location::MainScene, Scene::Location::BusinessScene})
        counted.Register(location, IScreenRegistrar::LayerFactory(Velmora::Testing::EmptyScreen()));

    ASSERT_FALSE(screensRegistrar.Install<ScreenServices>());
    // The wrapped screen is registered again under its location, which makes 1 + 1 = 2 for
    // MainScene, while BusinessScene keeps its 1.
    EXPECT_EQ(counted.registered[Scene::Location::MainScene], 2) << "a host, wrapped";
    EXPECT_EQ(counted.registered[Scene::Location::BusinessScene], 1) << "not a host";
    EXPECT_EQ(counted.registered[Scene::Location::FoodScene], 0) << "a host with no screen yet";
    ASSERT_EQ(screensRegistrar.Layouts().Entries().size(), 1u);
    EXPECT_EQ(screensRegistrar.Layouts().Entries()[0].pattern, "Scenes/TutorialV3/*.ksb");

    // A finished or missing tutorial wraps nothing.
    registrar.UninstallAll();
    registry.Clear();
    Velmora::Testing::CountedScreens untouched;
    Registrar without(registry, untouched, applicationScreens);
    untouched.Register(Scene::Location::MainScene,
                       IScreenRegistrar::LayerFactory(Velmora::Testing::EmptyScreen()));
    ASSERT_FALSE(without.Install<ScreenServices>());
    EXPECT_EQ(untouched.registered[Scene::Location::MainScene], 1);
}

} // namespace
} // namespace Velmora::TutorialV3
