/*
 * Drives the sound player through the audio engine, using short tone files written to a temporary
 * folder. Sounds start in two ways: Play on the player starts one and forgets it, while
 * CreateSource and Load hand out a source object that controls one instance at a time. Effects are
 * largely read back from the engine's global state by instance id, counted up from 1, so the order
 * in which a test starts sounds decides which id it must ask for. Loading, seeking and completion
 * take later frames, so tests pump until a condition holds before they check the outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "framework/Kiln/AudioEngineSoundPlayer.h"
#include "platform/openal/OpenAL.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace QethGames::Kiln
{
namespace
{

using kiln::AudioEngine;
using kiln::testing::TempFolder;
using kiln::testing::writeToneWav;
using namespace std::chrono_literals;

class SoundPlayerTest : public kiln::testing::AudioEngineTest
{
protected:
    void SetUp() override
    {
        // The base is set up first here and torn down last below, so the player exists only while
        // the engine fixture is ready.
        AudioEngineTest::SetUp();
        clip = writeToneWav(folder / "clip.wav", 1, 22050, 2205);        // 0.1 s
        longClip = writeToneWav(folder / "long.wav", 1, 8000, 8000 * 3); // 3 s
        player = std::make_shared<AudioEngineSoundPlayer>();
    }
    void TearDown() override
    {
        // Sources local to a test body are already destroyed at this point, so none of them still
        // holds the player. A test that has reset the player itself leaves a null pointer, on
        // which reset does nothing.
        player.reset();
        AudioEngineTest::TearDown();
    }

    // The only instance the engine holds (ids count up from 1 in each test's fresh engine).
    static int lastId(int expectedCount = 1)
    {
        EXPECT_EQ(AudioEngine::getPlayingAudioCount(), static_cast<std::size_t>(expectedCount));
        return static_cast<int>(AudioEngine::getPlayingAudioCount());
    }

    TempFolder folder;
    std::string clip;
    std::string longClip;
    std::shared_ptr<AudioEngineSoundPlayer> player;
};

TEST_F(SoundPlayerTest, WithSoundSwitchedOffNothingPlaysAndLoadsAnswerAtOnce)
{
    player->SetEnabled(false);
    EXPECT_FALSE(player->IsEnabled());
    EXPECT_FALSE(AudioEngine::isEnabled()) << "the switch is the engine's";
    EXPECT_FALSE(player->Play(clip, 0.0f, 1.0f, nullptr));
    EXPECT_EQ(player->CreateSource(clip), nullptr);
    bool answered = false;
    // With sound off the callback runs inside this call, so whatever it captures must be ready
    // beforehand. A load that really starts is answered in a later frame instead, and callers have
    // to cope with both.
    player->Load(clip,
                 [&answered](std::unique_ptr<Sound::ISource>&& source)
                 {
                     answered = true;
                     EXPECT_EQ(source, nullptr);
                 });
    EXPECT_TRUE(answered) << "before Load returns";
}

TEST_F(SoundPlayerTest, FireAndForgetSoundsAreIndependentAndReportTheirEnd)
{
    int completions = 0;
    EXPECT_TRUE(player->Play(clip, 0.0f, 1.0f, [&completions] { ++completions; }));
    EXPECT_TRUE(player->Play(clip, 0.0f, 1.0f, [&completions] { ++completions; }));
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2u);
    EXPECT_EQ(player->GetSourceCount(), 0u) << "no source is made";
    // Reaching 2 shows that the second Play did not replace the first: both sounds ran to their
    // end and reported it.
    EXPECT_TRUE(pumpUntil([&completions] { return completions == 2; }));
    EXPECT_FALSE(player->Play(folder / "missing.wav", 0.0f, 1.0f, [&completions] { ++completions; }));
}

TEST_F(SoundPlayerTest, AStartOffsetSeeksOnceTheSoundHasLoaded)
{
    // Counts the targets that exist before any sound, so the checks below are relative: one more
    // for the sweep, two more when a wait is pending as well.
    const std::size_t timerTargets = scheduler()->timerTargetCount();
    ASSERT_TRUE(player->Play(longClip, 0.0f, 1.0f, nullptr));
    EXPECT_EQ(scheduler()->timerTargetCount(), timerTargets + 1) << "the engine's sweep only: no wait";
    // Ends instance 1 so that only the sound started with an offset is left; that one gets id 2.
    AudioEngine::stop(1);

    ASSERT_TRUE(player->Play(longClip, 2.5f, 1.0f, nullptr));
    EXPECT_EQ(scheduler()->timerTargetCount(), timerTargets + 2) << "the sweep and the wait";
    constexpr int id = 2;
    // The state is tested first because the position means something only once the instance is
    // playing. The file lasts 3 s, which leaves half a second of sound after the 2.5 s offset.
    ASSERT_TRUE(
        pumpUntil([] { return AudioEngine::getState(id) == 1 && AudioEngine::getCurrentTime(id) >= 2.5f; }));
    EXPECT_LT(AudioEngine::getCurrentTime(id), 2.9f);
}

TEST_F(SoundPlayerTest, ASourcePlaysOneInstanceAtATime)
{
    std::unique_ptr<Sound::ISource> source = player->CreateSource(clip);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(player->GetSourceCount(), 1u);
    EXPECT_EQ(source->GetState(), 0);
    // Creating a source loads nothing, so its duration is still unknown and reads as 0.
    EXPECT_EQ(source->GetDuration(), 0.0f);

    std::vector<std::string> completions;
    source->Play(0.0f, [&completions] { completions.push_back("first"); });
    // Starting again while the first instance is still held stops that instance without calling
    // its callback, which is why "first" is absent from the completions below.
    source->Play(0.0f, [&completions] { completions.push_back("second"); });
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1u) << "the first instance was stopped";
    // The states seen through a source are 0 when it has no running sound, 1 while playing and 2
    // while paused. Pausing has to wait for state 1, because Play returns before the file has
    // loaded.
    ASSERT_TRUE(pumpUntil([&source] { return source->GetState() == 1; }));
    source->Pause();
    EXPECT_EQ(source->GetState(), 2);
    source->Resume();
    EXPECT_EQ(source->GetState(), 1);
    ASSERT_TRUE(pumpUntil([&completions] { return !completions.empty(); }));
    EXPECT_THAT(completions, ::testing::ElementsAre("second"));
    EXPECT_EQ(source->GetState(), 0);
}

TEST_F(SoundPlayerTest, VolumesMultiplyAndAStoppedSourceKeepsItsVolumeForTheNextPlay)
{
    std::unique_ptr<Sound::ISource> source = player->CreateSource(longClip);
    source->SetVolume(0.8f);
    source->Play(0.0f, nullptr);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(1), 0.8f);
    // The player's volume reaches instances that are already playing: 0.8 x 0.5 = 0.4.
    player->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(1), 0.4f);

    source->Stop();
    EXPECT_EQ(source->GetState(), 0);
    // No instance exists now, so the value is kept in the source. The next Play starts instance 2
    // with it, scaled by the player's volume: 0.6 x 0.5 = 0.3.
    source->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.6f);
    source->Play(0.0f, nullptr);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(2), 0.3f);

    std::unique_ptr<Sound::ISource> later = player->CreateSource(longClip);
    later->Play(0.0f, nullptr);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(3), 0.5f) << "a new source takes the player's volume";
}

TEST_F(SoundPlayerTest, SwitchingSoundOffEndsEverySourceAndSwitchingOnRestartsNone)
{
    std::unique_ptr<Sound::ISource> first = player->CreateSource(longClip);
    std::unique_ptr<Sound::ISource> second = player->CreateSource(longClip);
    first->SetLoop(true);
    first->Play(0.0f, nullptr);
    second->Play(0.0f, nullptr);
    // Both must really be playing before the switch, or state 0 afterwards would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return first->GetState() == 1 && second->GetState() == 1; }));
    player->SetEnabled(false);
    EXPECT_EQ(first->GetState(), 0);
    EXPECT_EQ(second->GetState(), 0);
    player->SetEnabled(true);
    EXPECT_EQ(first->GetState(), 0);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
    // The loop setting belongs to the source and outlives the instance that was ended.
    EXPECT_TRUE(first->IsLoop());
}

TEST_F(SoundPlayerTest, DestroyingAPlayingSourceStopsItsSoundAndLeavesThePlayer)
{
    std::unique_ptr<Sound::ISource> source = player->CreateSource(longClip);
    source->Play(0.0f, nullptr);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1u);
    source.reset();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
    EXPECT_EQ(player->GetSourceCount(), 0u);

    std::weak_ptr<AudioEngineSoundPlayer> weak = player;
    std::unique_ptr<Sound::ISource> keeper = player->CreateSource(clip);
    // Drops the fixture's reference and leaves the one held by keeper, so the player is destroyed
    // together with its last source.
    player.reset();
    EXPECT_FALSE(weak.expired()) << "a source keeps its player";
    keeper.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(SoundPlayerTest, ALoadAnswersWithASourceThatKnowsItsDuration)
{
    std::unique_ptr<Sound::ISource> loaded;
    bool answered = false;
    player->Load(clip,
                 [&](std::unique_ptr<Sound::ISource>&& source)
                 {
                     answered = true;
                     loaded = std::move(source);
                 });
    // The duration is known only after a silent instance has loaded the file, so the answer cannot
    // arrive before frames are pumped.
    EXPECT_FALSE(answered);
    ASSERT_TRUE(pumpUntil([&answered] { return answered; }));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetState(), 0);
    EXPECT_FLOAT_EQ(loaded->GetDuration(), 0.1f);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u) << "the silent instance was stopped";

    bool missing = false;
    player->Load(folder / "missing.wav",
                 [&missing](std::unique_ptr<Sound::ISource>&& source)
                 {
                     missing = true;
                     EXPECT_EQ(source, nullptr);
                 });
    // A file that cannot be opened is answered with null before Load returns, so no pumping is
    // needed.
    EXPECT_TRUE(missing);
}

TEST_F(SoundPlayerTest, ALoadWhoseSilentInstanceAlreadyEndedTakesTheDurationOfTheDecodedFile)
{
    const std::string blip = writeToneWav(folder / "blip.wav", 1, 22050, 441); // 0.02 s
    std::unique_ptr<Sound::ISource> loaded;
    bool answered = false;
    player->Load(blip,
                 [&](std::unique_ptr<Sound::ISource>&& source)
                 {
                     answered = true;
                     loaded = std::move(source);
                 });
    // The wait looks once the instance is no longer loading; make sure the blip has ended and been swept
    // by then. When the frame that started it already swept it, the wait looks in that same frame.
    ASSERT_TRUE(pumpUntil([] { return AudioEngine::getState(1) != 0; }));
    if (AudioEngine::getState(1) == 1)
    {
        // Asks OpenAL directly and runs no frame in the loop, so the engine cannot notice the end
        // early. The single frame afterwards then finds the sound stopped and the sweep due, as 60
        // ms is longer than its 50 ms interval. The 3 s limit keeps a source that never stops from
        // hanging the test.
        const unsigned int source = AudioEngine::getImpl()->getSource(1);
        const auto started = std::chrono::steady_clock::now();
        ALint state = AL_PLAYING;
        // Until it stopped and the sweep is due (0.05 s).
        while ((state != AL_STOPPED || std::chrono::steady_clock::now() - started < 60ms) &&
               std::chrono::steady_clock::now() < started + 3s)
            platform::openal::al().alGetSourcei(source, AL_SOURCE_STATE, &state);
        ASSERT_EQ(state, AL_STOPPED);
        frame();
    }
    ASSERT_TRUE(answered);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->GetDuration(), 441.0f / 22050.0f);
}

TEST_F(SoundPlayerTest, ALoadAnsweredAfterThePlayerIsGoneGivesNoSource)
{
    bool answered = false;
    player->Load(clip,
                 [&answered](std::unique_ptr<Sound::ISource>&& source)
                 {
                     answered = true;
                     EXPECT_EQ(source, nullptr);
                 });
    // Releases the player while the load is still pending. The callback must still run, since a
    // caller may be waiting for it, but there is no player left to own a source.
    player.reset();
    ASSERT_TRUE(pumpUntil([&answered] { return answered; }));
}

TEST(SoundPlayerOwnership, CreatingASourceNeedsAPlayerOwnedByASharedPointer)
{
    AudioEngineSoundPlayer unowned;
    // A source shares ownership of its player, which an object on the stack cannot give, so the
    // call throws instead of handing out a source that could outlive it.
    EXPECT_THROW(unowned.CreateSource("a.wav"), std::bad_weak_ptr);
    // This test has no fixture to shut the engine down, so it does so itself.
    AudioEngine::end();
}

} // namespace
} // namespace QethGames::Kiln
