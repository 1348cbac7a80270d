/*
 * Plays short generated tones through the music player on the audio engine and pumps frames until
 * something is due. A track's end is noticed by a check that runs once per frame, so completions
 * arrive from a frame and not from inside Play. The tests follow that completion through stopping,
 * switching, pausing, disabling and failing to start. The states compared are 0 for no track, 1
 * for playing and 2 for paused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "framework/Kiln/PlainAudioEngineMusic.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace QethGames::Kiln
{
namespace
{

using kiln::AudioEngine;
using kiln::testing::TempFolder;
using kiln::testing::writeToneWav;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

class MusicTest : public kiln::testing::AudioEngineTest
{
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        trackA = writeToneWav(folder / "a.wav", 1, 22050, 2205); // 0.1 s
        trackB = writeToneWav(folder / "b.wav", 2, 22050, 2205); // 0.1 s
        music = std::make_unique<PlainAudioEngineMusic>();
    }
    void TearDown() override
    {
        // The player goes first, while the engine fixture it plays through is still up.
        music.reset();
        AudioEngineTest::TearDown();
    }

    // Outlives the player: members are destroyed after TearDown, which has already reset music, so
    // the tone files exist for as long as a track may use them.
    TempFolder folder;
    std::string trackA;
    std::string trackB;
    std::unique_ptr<PlainAudioEngineMusic> music;
};

TEST_F(MusicTest, AOncePlayedTrackReportsItsEndOnceInAFrameAfterIt)
{
    // The state is recorded inside the callback, which shows that the track already counts as gone
    // when its completion runs.
    std::vector<int> statesAtCompletion;
    music->Play(trackA, [&] { statesAtCompletion.push_back(music->GetState()); });
    EXPECT_EQ(music->GetState(), 1);
    EXPECT_FLOAT_EQ(music->GetVolume(), 1.0f);
    ASSERT_TRUE(pumpUntil([&] { return !statesAtCompletion.empty(); }));
    // Another 100 ms of frames would reveal a second report.
    pumpFor(100ms);
    EXPECT_THAT(statesAtCompletion, ElementsAre(0));
    EXPECT_EQ(music->GetVolume(), 0.0f) << "no track";
}

TEST_F(MusicTest, ACompletionMayStartTheNextTrack)
{
    std::vector<std::string> played;
    music->Play(trackA,
                [&]
                {
                    played.push_back("a");
                    // Play is called while the player is still inside the first completion. The
                    // new track and its callback must survive the return from the old one, or "b"
                    // would never be recorded.
                    music->Play(trackB, [&] { played.push_back("b"); });
                });
    ASSERT_TRUE(pumpUntil([&] { return played.size() == 2; }));
    EXPECT_THAT(played, ElementsAre("a", "b"));
    EXPECT_EQ(music->GetState(), 0);
}

TEST_F(MusicTest, ATrackThatCannotStartReportsItsEndInTheNextFrame)
{
    int completions = 0;
    // The failure is reported like an end, but a frame later, so the caller's callback does not
    // run before Play has returned.
    music->Play(folder / "missing.wav", [&completions] { ++completions; });
    EXPECT_EQ(music->GetState(), 0);
    EXPECT_EQ(completions, 0);
    frame();
    EXPECT_EQ(completions, 1);
    // A further frame shows that the report is not repeated.
    frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(MusicTest, SwitchedOffMusicPlaysNothingAndCallsNoCompletion)
{
    music->Play(trackA, nullptr);
    // Switching off stops the running track and does not just block later ones.
    music->SetEnabled(false);
    EXPECT_EQ(music->GetState(), 0);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
    int completions = 0;
    // Unlike a track that cannot start, one refused while music is off drops its completion for
    // good. The 200 ms below are twice a track's length, enough for a late call to show.
    music->Play(trackA, [&completions] { ++completions; });
    music->PlayLoop(trackA);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
    pumpFor(200ms);
    EXPECT_EQ(completions, 0);
    music->SetEnabled(true);
    EXPECT_EQ(music->GetState(), 0) << "switching on starts nothing";
    EXPECT_TRUE(AudioEngine::isEnabled()) << "the engine's switch is another";
}

TEST_F(MusicTest, StoppingOrSwitchingTracksDropsTheCompletion)
{
    int completionsA = 0;
    music->Play(trackA, [&completionsA] { ++completionsA; });
    music->Stop();
    EXPECT_EQ(music->GetState(), 0);
    // Longer than the track would have lasted, so a completion left behind by Stop would have run
    // by now.
    pumpFor(200ms);
    EXPECT_EQ(completionsA, 0);

    int completionsB = 0;
    music->Play(trackA, [&completionsA] { ++completionsA; });
    // Replacing a track drops its callback just as Stop does; only the second track may report its
    // end.
    music->Play(trackB, [&completionsB] { ++completionsB; });
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1u) << "the first track stopped";
    ASSERT_TRUE(pumpUntil([&completionsB] { return completionsB == 1; }));
    EXPECT_EQ(completionsA, 0);
}

TEST_F(MusicTest, ALoopedTrackPlaysUntilStoppedAndPausesAndResumes)
{
    music->PlayLoop(trackA);
    EXPECT_EQ(music->GetState(), 1);
    // Long enough for the 0.1 s tone to run three times over, so a track that did not loop would
    // have ended.
    pumpFor(350ms);
    EXPECT_EQ(music->GetState(), 1);
    music->Pause();
    EXPECT_EQ(music->GetState(), 2);
    // Pausing twice is harmless, and a single Resume is enough afterwards.
    music->Pause();
    EXPECT_EQ(music->GetState(), 2);
    music->Resume();
    EXPECT_EQ(music->GetState(), 1);
    music->Stop();
    EXPECT_EQ(music->GetState(), 0);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
}

TEST_F(MusicTest, APausedOnceTrackKeepsItsCompletionForAfterTheResume)
{
    int completions = 0;
    music->Play(trackA, [&completions] { ++completions; });
    // Waits until the engine itself reports the track as playing before it is paused. This relies
    // on the track having audio id 1.
    ASSERT_TRUE(pumpUntil([] { return AudioEngine::getState(1) == 1; }));
    music->Pause();
    EXPECT_EQ(music->GetState(), 2);
    // More than twice the track's length, so the end would be reported here if the pause held back
    // only one of the two.
    pumpFor(250ms);
    EXPECT_EQ(completions, 0) << "paused, neither the track nor its check moves";
    music->Resume();
    EXPECT_TRUE(pumpUntil([&completions] { return completions == 1; }));
}

TEST_F(MusicTest, PausingATrackThatHasJustEndedRunsItsCompletionInstead)
{
    int completions = 0;
    music->Play(trackA, [&completions] { ++completions; });
    // The end check runs before the sweep in a frame: the frame that ends the track has not checked yet.
    ASSERT_TRUE(pumpUntil([this] { return music->GetState() == 0; }));
    // The track is over but its completion is still pending; the pause below falls exactly into
    // this gap.
    EXPECT_EQ(completions, 0);
    // The pause must not stop the end check as well, or the completion would wait for a Resume
    // that has no track to resume.
    music->Pause();
    EXPECT_EQ(music->GetState(), 0) << "nothing to pause";
    ASSERT_TRUE(pumpUntil([&completions] { return completions == 1; }));
}

TEST_F(MusicTest, EveryNewTrackStartsAtFullVolume)
{
    music->PlayLoop(trackA);
    // The volume belongs to the current track, not to the player: the next one starts at 1 again,
    // and without a track the value set is not reported back.
    music->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.3f);
    music->PlayLoop(trackB);
    EXPECT_FLOAT_EQ(music->GetVolume(), 1.0f);
    music->Stop();
    music->SetVolume(0.5f);
    EXPECT_EQ(music->GetVolume(), 0.0f);
}

} // namespace
} // namespace QethGames::Kiln
