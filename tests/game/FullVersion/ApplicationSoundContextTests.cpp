/*
 * Runs a real ApplicationSoundContext against a recording player, recording music and a test
 * application, and checks what it joins: the saved switches, the application's pause and resume,
 * and the sounds given to nodes from loaded layouts. The saved values are read during
 * construction, so a test fills state->defaults before calling Make(). Destroying the context ends
 * its part in the application's events. One list shared by the player and a button's callback
 * gives the order of clicks and sounds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "game/Composition/SoundSettings.h"
#include "game/FullVersion/ApplicationSoundContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/Music.h"
#include "game/Kiln/SectionsSwitcher.h"
#include "game/Storage/State.h"
#include "game/Storage/Storage.h"
#include "tests/game/FullVersion/SoundTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/TestApplication.h"

namespace Velmora::FullVersion
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A player that logs into a shared list, so its sounds can be ordered against the screen's callbacks.
struct LoggingPlayer : Testing::RecordingPlayer
{
    // Keeps a reference, so the list has to outlive the player. The fixture declares log before
    // player and thus destroys it after.
    explicit LoggingPlayer(std::vector<std::string>& into) : log(into) {}
    bool Play(std::string_view path, float offset, float volume,
              const std::function<void()>& completion) override
    {
        const bool started = RecordingPlayer::Play(path, offset, volume, completion);
        // Only a sound that really started is logged, so a switched-off player leaves no entry.
        if (started)
            log.push_back(std::string(path));
        return started;
    }
    std::vector<std::string>& log;
};

class ApplicationSoundContextTest : public Testing::ToolkitTest
{
protected:
    std::unique_ptr<ApplicationSoundContext> Make()
    {
        return std::make_unique<ApplicationSoundContext>(application, state, player, music, loader);
    }

    std::vector<std::string> log;
    std::shared_ptr<Testing::TestApplication> application = std::make_shared<Testing::TestApplication>();
    std::shared_ptr<ApplicationState> state = std::make_shared<ApplicationState>();
    std::shared_ptr<LoggingPlayer> player = std::make_shared<LoggingPlayer>(log);
    std::shared_ptr<Testing::RecordingMusic> music = std::make_shared<Testing::RecordingMusic>();
};

TEST_F(ApplicationSoundContextTest, TheSavedSwitchesAreReadAtStartAndWrittenOnSave)
{
    // The saved values say off while the results say on, so each is inverted, and an absent key
    // means on. Values of other types count by their truth: 0 leaves the music on, while 2, 1.5
    // and "yes" turn the sound off. A list does not count as true, even with true inside.
    const struct
    {
        std::optional<kiln::Value> musicOff;
        std::optional<kiln::Value> soundOff;
        bool music;
        bool sound;
    } cases[] = {
        {std::nullopt, std::nullopt, true, true},
        {kiln::Value(true), kiln::Value(false), false, true},
        {kiln::Value(0), kiln::Value(2), true, false},
        {kiln::Value(""), kiln::Value("yes"), true, false},
        {kiln::Value(kiln::ValueVector{kiln::Value(true)}), kiln::Value(1.5), true, false},
    };
    for (const auto& c : cases)
    {
        state->defaults->clear();
        if (c.musicOff)
            (*state->defaults)["MusicOff"] = *c.musicOff;
        if (c.soundOff)
            (*state->defaults)["SoundOff"] = *c.soundOff;
        // The rows share the player, and the previous one may have switched it off, so it starts
        // on again and the result depends on this row alone.
        player->enabled = true;
        auto sounds = Make();
        EXPECT_EQ(sounds->GetMusic()->IsEnabled(), c.music)
            << (c.musicOff ? c.musicOff->getDescription() : "missing");
        EXPECT_EQ(player->IsEnabled(), c.sound) << (c.soundOff ? c.soundOff->getDescription() : "missing");
    }

    state->defaults->clear();
    // The last row switched the player off and nothing here sets it back by hand. The new context
    // finds no SoundOff key, so the sound has to be on for the IsEnabled(1) check.
    auto sounds = Make();
    SoundSettings settings(sounds->GetMusic(), player);
    // Index 0 is the music and 1 the sound; switching off the first must leave the second alone.
    settings.SetEnabled(0, false);
    EXPECT_FALSE(settings.IsEnabled(0));
    EXPECT_TRUE(settings.IsEnabled(1));
    settings.SetEnabled(1, false);
    EXPECT_FALSE(settings.IsEnabled(1));
    kiln::ValueMap document;
    Storage::WriteState(*state, document);
    EXPECT_TRUE(state->defaults->at("MusicOff").asBool());
    EXPECT_TRUE(state->defaults->at("SoundOff").asBool());
}

TEST_F(ApplicationSoundContextTest, TheMusicPlayerPausesWithTheApplicationWhileItsSwitchIsOn)
{
    auto sounds = Make();
    application->DispatchPause();
    application->DispatchResume();
    EXPECT_THAT(music->calls, ElementsAre("Pause", "Resume"));
    music->enabled = false;
    application->DispatchPause();
    EXPECT_EQ(music->calls.size(), 2u);
    sounds.reset();
    // Switched on again, so that the silence after the next pause can come only from the destroyed
    // context and not from the switch.
    music->enabled = true;
    application->DispatchPause();
    EXPECT_EQ(music->calls.size(), 2u) << "unregistered with the context";
}

TEST_F(ApplicationSoundContextTest, LayoutButtonsSoundAfterTheirClickAndMusicNodesAskForTheirTheme)
{
    auto sounds = Make();
    kiln::Node* screen = Load(R"xml(<ObjectData Name="screen" UserData="Music(Game)" ctype="NodeObjectData">
        <Size X="960" Y="640"/><Children>
          <AbstractNodeData Name="ok" TouchEnable="True" ctype="ButtonObjectData">
            <Size X="100" Y="100"/><Position X="300" Y="300"/><AnchorPoint ScaleX="0.5" ScaleY="0.5"/>
          </AbstractNodeData></Children></ObjectData>)xml");
    ASSERT_NE(screen, nullptr);
    auto* button = dynamic_cast<kiln::ui::Widget*>(screen->getChildByName("ok"));
    ASSERT_NE(button, nullptr);
    // Added after Load has set the button up, and still its entry must come before the click
    // sound.
    button->addClickEventListener([this](kiln::Ref*) { log.push_back("click"); });
    scene->addChild(screen);
    EXPECT_THAT(music->played, ElementsAre(::testing::StartsWith("Sounds/Music")));
    frame();

    // Hits the middle of the button: 100 wide and anchored at its centre on 300, it reaches from
    // 250 to 350 both ways.
    tap(kiln::Vec2(300, 300));
    EXPECT_THAT(log, ElementsAre("click", "Sounds/Click.wav"));

    player->enabled = false; // sound switched off: the click still works, silently
    tap(kiln::Vec2(300, 300));
    EXPECT_THAT(log, ElementsAre("click", "Sounds/Click.wav", "click"));
}

TEST_F(ApplicationSoundContextTest, SectionNodesGetTheScreenChangeSoundWhileThePlayerExists)
{
    const char* sections = R"xml(<ObjectData Name="tabs" UserData="SectionsSound" ctype="NodeObjectData">
        <Size X="10" Y="10"/></ObjectData>)xml";
    auto sounds = Make();
    sounds.reset();
    // Watches without owning, so once the fixture lets go of its pointer, expired() tells whether
    // anything else still holds the player.
    std::weak_ptr<LoggingPlayer> watch = player;
    player.reset();
    ASSERT_TRUE(watch.expired()) << "the loader's handlers keep no player alive";
    // Loading must still succeed with the player gone; the node merely comes without its sound
    // component.
    kiln::Node* silent = Load(sections);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(QethGames::Kiln::GetComponent<Kiln::SectionSoundComponent>(silent), nullptr);

    // A second player and context on the same loader bring the component back for nodes loaded
    // from now on.
    player = std::make_shared<LoggingPlayer>(log);
    sounds = Make();
    kiln::Node* tabs = Load(sections);
    ASSERT_NE(tabs, nullptr);
    EXPECT_NE(QethGames::Kiln::GetComponent<Kiln::SectionSoundComponent>(tabs), nullptr);
}

} // namespace
} // namespace Velmora::FullVersion
