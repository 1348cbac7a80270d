// The main tutorial's installer: the context only for a game whose tutorial is pending, its progress on
// the game model while installed, its notification first in the queue's order, and the texts it needs
// refused by value.
#include "game/TutorialV3/Install.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/SceneContextTest.h"

namespace Velmora::TutorialV3
{
namespace
{

using FullVersion::CharacterInfo;
using FullVersion::GameState;
using FullVersion::NotificationOrder;

class MainTutorialInstallTest : public Velmora::Testing::SceneContextTest
{
protected:
    // The tutorial goes before the scene it was built on.
    void TearDown() override
    {
        registrar.UninstallAll();
        registry.Clear();
        SceneContextTest::TearDown();
    }

    std::shared_ptr<GameState> NewRecord(bool tutorial)
    {
        GameState::NewGame made;
        made.character = std::make_shared<CharacterInfo>(CharacterModel::Marcus, "Ada", "en");
        made.modelState = model->GetSettings()->CreateState({9, 2, 2023});
        made.number = 1;
        made.id = "1";
        made.tutorial = tutorial;
        return std::make_shared<GameState>(std::move(made));
    }

    // Installs over a registry of the test's own with the texts given or not; the refusal, if any.
    Refusal Open(const std::shared_ptr<GameState>& record, bool texts = true)
    {
        game = std::make_shared<Game::Context>(model, nullptr, record->GetModelState());
        registry.Borrow(record);
        registry.Borrow(order);
        registry.Borrow(scenes);
        registry.Borrow(game);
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
    Registrar registrar{registry, screens, applicationScreens};
};

TEST_F(MainTutorialInstallTest, APendingTutorialIsProvidedWithItsProgressOnTheGameUntilUninstalled)
{
    const Refusal refusal = Open(NewRecord(true));
    ASSERT_FALSE(refusal) << refusal.GetMessage();
    const std::shared_ptr<Context> context = registry.Find<Context>();
    ASSERT_NE(context, nullptr) << "a new game with the tutorial";
    EXPECT_EQ(registry.Find<ITutorialContext>(), context) << "the features see the same tutorial";
    EXPECT_TRUE(context->IsActive());
    EXPECT_EQ(game->mainTutorialProgress, context->GetProgress());
    EXPECT_EQ(order->first.size(), 1u) << "its notification joins the queue first";

    registrar.UninstallAll();
    EXPECT_EQ(game->mainTutorialProgress, nullptr);
}

TEST_F(MainTutorialInstallTest, WithoutTheTutorialNothingIsBuiltAndNoTextsAreNeeded)
{
    const Refusal refusal = Open(NewRecord(false), false);
    EXPECT_FALSE(refusal) << refusal.GetMessage();
    EXPECT_EQ(registry.Find<Context>(), nullptr);
    EXPECT_EQ(registry.Find<ITutorialContext>(), nullptr);
    EXPECT_EQ(game->mainTutorialProgress, nullptr);
}

TEST_F(MainTutorialInstallTest, APendingTutorialWithoutTextsIsRefusedByValueNamingThem)
{
    const Refusal refusal = Open(NewRecord(true), false);
    EXPECT_EQ(
        refusal.GetMessage(),
        std::string("feature MainTutorial requires the service texts, which the composition does not have"));
    EXPECT_EQ(registry.Find<Context>(), nullptr);
    EXPECT_EQ(game->mainTutorialProgress, nullptr);
    EXPECT_TRUE(order->first.empty()) << "nothing joins the queue";
}

} // namespace
} // namespace Velmora::TutorialV3
