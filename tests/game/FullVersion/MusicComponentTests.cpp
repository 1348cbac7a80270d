/*
 * Drives the handler that turns a "Music" entry with a theme name into a MusicComponent on a node,
 * and follows the effect down to a recording player. The handler attaches the component, and
 * adding the node to the fixture's scene makes it request its theme from the shared Music. Music
 * then decides whether the player has to start anything, so the tests read player->played and not
 * the component's own state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"
#include "game/FullVersion/MusicComponent.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/FullVersion/SoundTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

using ::testing::ElementsAre;

// The component is named after the music's type, not its own.
MusicComponent* Find(kiln::Node* node)
{
    return dynamic_cast<MusicComponent*>(node->getComponent(QethGames::Kiln::Named<Music>::Key()));
}

class MusicComponentTest : public kiln::testing::UITest
{
protected:
    std::shared_ptr<Testing::RecordingMusic> player = std::make_shared<Testing::RecordingMusic>();
    // The scripted draw of 0.0 is repeated without end, so track choice is fixed for every test
    // here.
    std::shared_ptr<Music> music = std::make_shared<Music>(
        player, std::make_shared<Testing::ScriptedRandomizer>(std::vector<double>{0.0}),
        Music::DefaultPlaylists());
    QethGames::KilnStudio::Context::Handler handler = MusicComponent::Handler(music);
};

TEST_F(MusicComponentTest, ANodeRequestsItsThemeEachTimeItEnters)
{
    auto* node = kiln::Node::create();
    handler(node, "Music", "GameOver");
    auto* component = Find(node);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetTheme(), MusicTheme::GameOver);
    EXPECT_TRUE(player->played.empty()) << "nothing before the node enters";

    scene->addChild(node);
    EXPECT_THAT(player->played, ElementsAre("Sounds/GameOver.mp3"));
    node->removeFromParent();
    // The player's state is still 1 for this theme, so the second entry adds no start.
    scene->addChild(node); // still playing: the track goes on
    EXPECT_EQ(player->played.size(), 1u);
    // Stop sets the state to 0, so the next entry finds nothing playing and the theme starts
    // again, giving the second entry in played.
    player->Stop();
    node->removeFromParent();
    scene->addChild(node);
    EXPECT_EQ(player->played.size(), 2u);
}

TEST_F(MusicComponentTest, NoComponentForAnUnknownThemeOrAGoneMusic)
{
    // Wrong case, a name with an extra character and an empty name must each leave the node
    // without a component.
    for (const char* argument : {"gameover", "Menu2", ""})
    {
        auto* node = kiln::Node::create();
        handler(node, "Music", argument);
        EXPECT_EQ(Find(node), nullptr) << argument;
    }
    // A null node has to be survived; there is nothing to check afterwards.
    handler(nullptr, "Music", "Menu");
    // Dropping the fixture's pointer ends Music although the handler lives on, so the handler must
    // not count on it; even the valid name "Menu" then attaches nothing.
    music.reset();
    auto* node = kiln::Node::create();
    handler(node, "Music", "Menu");
    EXPECT_EQ(Find(node), nullptr);
}

} // namespace
} // namespace Velmora::FullVersion
