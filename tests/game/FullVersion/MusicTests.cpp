/*
 * Exercises Music, which picks tracks for a theme, against a player that records calls and a
 * randomizer that replays scripted draws. Play, SetEnabled and SetSuspended reach the player
 * straight away, while player->Finish stands for the end of a track or the report of a failed
 * start and runs the completion that Music handed over. That completion is what leads to the next
 * track. Random values are therefore scripted before the call that consumes them, and the result
 * is read from player->played.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "game/FullVersion/Music.h"
#include "tests/game/FullVersion/SoundTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

using ::testing::ElementsAre;
using Testing::RecordingMusic;
using Testing::ScriptedRandomizer;

// The three tracks are in playlist order, so a draw r picks index floor(3r): 0.0 gives kTrack1,
// 0.5 gives kTrack2 and 0.9 gives kTrack3.
constexpr const char* kTrack1 = "Sounds/Music1.mp3";
constexpr const char* kTrack2 = "Sounds/Music2.mp3";
constexpr const char* kTrack3 = "Sounds/Music3.mp3";
constexpr const char* kGameOver = "Sounds/GameOver.mp3";

class MusicTest : public ::testing::Test
{
protected:
    std::shared_ptr<RecordingMusic> player = std::make_shared<RecordingMusic>();
    std::shared_ptr<ScriptedRandomizer> random =
        std::make_shared<ScriptedRandomizer>(std::vector<double>{0.0});
    std::shared_ptr<Music> music = std::make_shared<Music>(player, random, Music::DefaultPlaylists());
};

// Matching is exact: other case, a trailing space, a prefix and the empty string all give no
// theme.
TEST(MusicThemeTest, NamesMatchExactly)
{
    EXPECT_EQ(ToMusicTheme("Menu"), MusicTheme::Menu);
    EXPECT_EQ(ToMusicTheme("Game"), MusicTheme::Game);
    EXPECT_EQ(ToMusicTheme("GameOver"), MusicTheme::GameOver);
    for (const char* name : {"menu", "GAME", "Game ", "", "GameOv"})
        EXPECT_EQ(ToMusicTheme(name), std::nullopt) << name;
    EXPECT_EQ(ToString(MusicTheme::GameOver), "GameOver");
}

TEST_F(MusicTest, AThemesTracksFollowOneAnotherNeverTwiceInARow)
{
    // Draws 0.5 and 0.4 land on the running track and are drawn again.
    random->Script({0.5, 0.5, 0.4, 0.9, 0.9, 0.1});
    // The first 0.5 picks kTrack2. After its end 0.5 and 0.4 (3 x 0.4 = 1.2, index 1) repeat it
    // and 0.9 gives kTrack3; then 0.9 repeats and 0.1 gives kTrack1. That uses all six draws.
    music->Play(MusicTheme::Menu);
    EXPECT_THAT(player->played, ElementsAre(kTrack2));
    ASSERT_TRUE(player->Finish());
    ASSERT_TRUE(player->Finish());
    EXPECT_THAT(player->played, ElementsAre(kTrack2, kTrack3, kTrack1));
    EXPECT_EQ(random->count, 6);
}

TEST_F(MusicTest, RequestingThePlayingThemeKeepsItsTrack)
{
    music->Play(MusicTheme::Game);
    // The same theme is already running, so this request must not restart or change the track.
    music->Play(MusicTheme::Game);
    EXPECT_EQ(player->played.size(), 1u);

    // Pause turns state 1 into 2, which no longer counts as playing, so the next request picks a
    // new track; 0.9 leads to kTrack3.
    player->Pause(); // the application went to the background
    random->Script({0.9});
    music->Play(MusicTheme::Game);
    EXPECT_THAT(player->played, ElementsAre(kTrack1, kTrack3)) << "a paused theme starts afresh";

    // From Menu to Game the first track differs from the last one of Menu.
    random->Script({0.9, 0.0});
    // kTrack3 was the last track of Game. The draw 0.9 would repeat it and is rejected, and 0.0
    // then gives kTrack1, so the rule against repeats holds across a change of theme.
    music->Play(MusicTheme::Menu);
    EXPECT_EQ(player->played.back(), kTrack1);
}

TEST_F(MusicTest, TheSwitchRecordsThemesAndStartsOnlyARequestedOne)
{
    music->SetEnabled(true);
    music->SetEnabled(false);
    music->SetEnabled(true);
    EXPECT_TRUE(player->played.empty()) << "no theme yet: nothing starts";

    music->SetEnabled(false);
    // A request made while the switch is off is remembered without reaching the player, and
    // switching on starts it.
    music->Play(MusicTheme::GameOver);
    EXPECT_TRUE(player->played.empty());
    music->SetEnabled(true);
    EXPECT_THAT(player->played, ElementsAre(kGameOver));

    // The one-track playlist repeats after each end.
    ASSERT_TRUE(player->Finish());
    EXPECT_THAT(player->played, ElementsAre(kGameOver, kGameOver));
}

TEST_F(MusicTest, OffAndOnPicksAnotherTrack)
{
    music->Play(MusicTheme::Menu);
    music->SetEnabled(false);
    EXPECT_EQ(player->calls.back(), "Stop");
    EXPECT_EQ(player->state, 0);
    // The track played before the stop is still remembered: both 0.0 draws would give kTrack1
    // again and are rejected, then 0.7 (3 x 0.7 = 2.1) gives kTrack3.
    random->Script({0.0, 0.0, 0.7});
    music->SetEnabled(true);
    EXPECT_THAT(player->played, ElementsAre(kTrack1, kTrack3));
}

TEST_F(MusicTest, AnAdvertisementSilencesTheMusicWithoutChangingItsSwitch)
{
    music->Play(MusicTheme::Game);
    music->SetSuspended(true);
    EXPECT_EQ(player->calls.back(), "Stop");
    EXPECT_TRUE(music->IsEnabled()) << "the saved switch stays the player's";
    // During the suspension a request starts nothing, so played stays at one entry until
    // SetSuspended(false) starts the theme with the draw 0.9.
    music->Play(MusicTheme::Game);
    EXPECT_EQ(player->played.size(), 1u);
    random->Script({0.9});
    music->SetSuspended(false);
    EXPECT_THAT(player->played, ElementsAre(kTrack1, kTrack3));

    // Music already off stays off after the advertisement.
    music->SetEnabled(false);
    music->SetSuspended(true);
    // Lifting the suspension must respect the switch: it is off, so no third track starts.
    music->SetSuspended(false);
    EXPECT_EQ(player->played.size(), 2u);
    EXPECT_FALSE(music->IsEnabled());
}

TEST_F(MusicTest, ARandomizerStuckOnTheCurrentTrackEndsInTheNextOne)
{
    music->Play(MusicTheme::Menu);
    ASSERT_EQ(player->played.back(), kTrack1);
    random->Script({0.0}); // always the running track
    // Play has already consumed a draw and Script leaves count alone, so it is cleared to measure
    // this one choice.
    random->count = 0;
    ASSERT_TRUE(player->Finish());
    EXPECT_EQ(player->played.back(), kTrack2);
    // The redraws must be bounded, or a randomizer that keeps answering 0.0 would hang the game;
    // after the bound the track following kTrack1 is taken.
    EXPECT_LE(random->count, 16);

    // Out-of-range draws stay inside the playlist.
    for (double r : {1.0, 7.5, -3.0, std::nan("")})
    {
        // A draw of 1.0 would give index 3, one past the last of three tracks, and NaN has no
        // valid index at all; both must still end in a track of the playlist.
        random->Script({r});
        ASSERT_TRUE(player->Finish());
        EXPECT_THAT(Music::DefaultPlaylists()[0], ::testing::Contains(player->played.back())) << r;
    }
}

TEST_F(MusicTest, TracksThatCannotStartAreNotRetriedEveryFrame)
{
    kiln::ScopedLogCapture log;
    player->missing = {kGameOver};
    music->Play(MusicTheme::GameOver);
    // The failed start leaves state 0 but keeps the completion, so Finish returns true once. Music
    // then asks for no further track, which is why the second Finish finds nothing pending.
    EXPECT_TRUE(player->Finish()) << "the failed start is reported once";
    EXPECT_FALSE(player->Finish()) << "and the theme rests";
    EXPECT_EQ(player->played.size(), 1u);
    EXPECT_THAT(log.lines(), ElementsAre(::testing::HasSubstr("MUSIC: no track of theme \"GameOver\"")));

    // A playlist with one good track goes on with it.
    player->missing = {kTrack1, kTrack2};
    // 0.0 and 0.5 pick the two missing tracks, whose failures are reported through Finish, and 0.9
    // reaches kTrack3, which starts and leaves state 1. Failed attempts are listed in played as
    // well.
    random->Script({0.0, 0.5, 0.9});
    music->Play(MusicTheme::Menu);
    ASSERT_TRUE(player->Finish());
    ASSERT_TRUE(player->Finish());
    EXPECT_THAT(player->played, ElementsAre(kGameOver, kTrack1, kTrack2, kTrack3));
    EXPECT_EQ(player->state, 1);
}

TEST_F(MusicTest, AnEndReportedAfterTheMusicIsGoneDoesNothing)
{
    music->Play(MusicTheme::Menu);
    // The player still holds the completion, so Finish returns true, but the call must find its
    // Music gone and start nothing.
    music.reset();
    EXPECT_TRUE(player->Finish());
    EXPECT_EQ(player->played.size(), 1u);
}

} // namespace
} // namespace Velmora::FullVersion
