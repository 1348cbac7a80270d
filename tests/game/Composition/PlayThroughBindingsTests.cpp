/*
 * Loads a small layout through the real loader to check what a play-through hooks into it and when
 * that hook lets go. The fixture binds the executor and the portrait value before a test loads the
 * screen, and the UserData names in the XML then decide which node gets which component. The pause
 * is observed through the executor as the dialog enters and leaves the scene. The second test
 * drops the play-through first and loads afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "framework/Kiln/Component.h"
#include "game/Composition/PlayThroughBindings.h"
#include "game/FullVersion/CurrentCharacterComponent.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GamePauseComponent.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

// A screen whose panel names "PauseGame" and whose portrait names "CurrentCharacterComponent".
const char* kScreen = R"xml(<ObjectData Name="dialog" ctype="NodeObjectData"><Size X="400" Y="400"/><Children>
    <AbstractNodeData Name="panel" UserData="PauseGame" ctype="NodeObjectData"><Size X="10" Y="10"/>
    </AbstractNodeData>
    <AbstractNodeData Name="portrait" UserData="CurrentCharacterComponent" ctype="NodeObjectData">
      <Size X="10" Y="10"/></AbstractNodeData>
  </Children></ObjectData>)xml";

class PlayThroughBindingsTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The binding has to precede the Load calls in the tests, since components are attached
        // while a layout is being built.
        BindPauseAndPortrait(*loader, executor, portrait);
    }

    // Declaration order matters: later initializers read the members above them, from the
    // application's settings down to the executor that takes game->loop.
    std::shared_ptr<Velmora::ApplicationContext> application = Testing::MakeApplicationContext();
    std::shared_ptr<Game::ApplicationContext> model =
        std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
    std::shared_ptr<Game::Context> game =
        std::make_shared<Game::Context>(model, nullptr, model->GetSettings()->CreateState(Date{0, 0, 2020}));
    std::shared_ptr<PortraitValue> portrait =
        std::make_shared<PortraitValue>(std::make_shared<CharacterInfo>(CharacterModel::Jordan, "Ada", "en"),
                                        game->inventory, game->lifeTime, game->welfare, game->findings);
    std::shared_ptr<GameLoopExecutor> executor =
        std::make_shared<GameLoopExecutor>(game->loop, nullptr, 1.0f);
};

TEST_F(PlayThroughBindingsTest, APauseNodeHoldsTimeWhileShownAndThePortraitNodeGetsItsComponent)
{
    kiln::Node* dialog = Load(kScreen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(QethGames::Kiln::GetComponent<CurrentCharacterComponent>(dialog->getChildByName("portrait")),
              nullptr);
    EXPECT_FALSE(executor->IsPaused()) << "not before it is shown";
    // The panel is a child of the dialog and enters and leaves the scene with it; that alone takes
    // the pause count from 0 to 1 and then releases it.
    scene->addChild(dialog);
    EXPECT_EQ(executor->GetPauseCount(), 1);
    dialog->removeFromParent();
    EXPECT_FALSE(executor->IsPaused());
}

TEST_F(PlayThroughBindingsTest, ALayoutLoadedAfterThePlayThroughIsGoneGetsNothing)
{
    std::weak_ptr<GameLoopExecutor> watch = executor;
    // These are the fixture's own strong references, so the weak pointer expires only if the
    // binding holds none.
    executor.reset();
    portrait.reset();
    ASSERT_TRUE(watch.expired()) << "the loader keeps nothing alive";
    kiln::Node* dialog = Load(kScreen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QethGames::Kiln::GetComponent<GamePauseComponent>(dialog->getChildByName("panel")), nullptr);
    EXPECT_EQ(QethGames::Kiln::GetComponent<CurrentCharacterComponent>(dialog->getChildByName("portrait")),
              nullptr);
}

} // namespace
} // namespace Velmora::FullVersion
