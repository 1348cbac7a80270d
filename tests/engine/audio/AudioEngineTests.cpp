/*
 * Plays short files through AudioEngine's static calls and checks what a caller gets back: ids,
 * states, volumes, durations, limits, seeks and finish callbacks. play2d returns an id at once,
 * workers decode the file, and the instance moves on to playing only when pumpUntil, pumpFor or
 * frame runs the main-thread work. Calls made before any pumping therefore meet an instance that
 * is still initializing, and several tests depend on that. Where the engine's state could differ
 * from the real source, sourceState asks OpenAL directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/BaseUtils.h"
#include "engine/base/Log.h"
#include "platform/openal/OpenAL.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Takes an audio id and finds the source through the implementation, so audio must be running and
// the instance must still exist.
ALint sourceState(int audioID)
{
    ALint state = 0;
    platform::openal::al().alGetSourcei(AudioEngine::getImpl()->getSource(audioID), AL_SOURCE_STATE, &state);
    return state;
}

class AudioEngineFrontEnd : public AudioEngineTest
{
protected:
    const std::string clip = audioFixture(tone::kWavFile); // 0.1 s
};

TEST_F(AudioEngineFrontEnd, AnInstanceLoadsPlaysAndEndsWithItsFinishCallbackAfterLeavingTheTables)
{
    const int id = AudioEngine::play2d(clip);
    ASSERT_GE(id, 1);
    // Nothing has been pumped since play2d, so the state cannot have moved on, however fast the
    // worker is.
    EXPECT_EQ(AudioEngine::getState(id), kInitializing);
    EXPECT_EQ(AudioEngine::getDuration(id), -1.0f) << "still loading";
    EXPECT_EQ(AudioEngine::getCurrentTime(id), 0.0f);
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 0.01f));

    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) == kPlaying; }));
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), 2205.0f / 22050.0f);

    std::vector<std::string> finished;
    // The clip lasts only 0.1 s, but its end is reported while the main thread is pumped, so a
    // callback set here cannot come too late.
    AudioEngine::setFinishCallback(id,
                                   [&finished](int audioID, std::string_view path)
                                   {
                                       // Asks for the state from inside the callback. The -1
                                       // expected below shows that the instance leaves the tables
                                       // first, so a callback must not count on its id still being
                                       // known.
                                       finished.push_back(std::to_string(audioID) + " " + std::string(path) +
                                                          " state " +
                                                          std::to_string(AudioEngine::getState(audioID)));
                                   });
    ASSERT_TRUE(pumpUntil([&finished] { return !finished.empty(); }));
    EXPECT_THAT(finished, ElementsAre(std::to_string(id) + " " + clip + " state -1"));
    EXPECT_EQ(AudioEngine::getState(id), kNoInstance);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
}

TEST_F(AudioEngineFrontEnd, AnMp3WithoutAGaplessHeaderLastsAsLongAsTheFramesItHolds)
{
    TempFolder folder;
    const std::string music = folder / "music.mp3";
    // Without the gapless header a decoder cannot trim what the encoder added, so the length may
    // lie anywhere from 4,410 frames to 4,410 plus the added ones. The checks below use these two
    // bounds.
    const std::uint64_t added = writeToneMp3WithoutGaplessHeader(music, 2, 22050, 4410, true); // 0.2 s
    const int id = AudioEngine::play2d(music);
    ASSERT_GE(id, 1);
    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) == kPlaying; }));
    EXPECT_GE(AudioEngine::getDuration(id), 4410.0f / 22050.0f);
    EXPECT_LE(AudioEngine::getDuration(id), static_cast<float>(4410 + added) / 22050.0f);
    AudioEngine::stop(id);
}

TEST_F(AudioEngineFrontEnd, VolumesAreClampedAndUnknownIdsAnswerNeutrally)
{
    struct Case
    {
        float given;
        float stored;
    };
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.25f, 0.25f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}})
    {
        const int id = AudioEngine::play2d(clip, false, c.given);
        ASSERT_GE(id, 1);
        EXPECT_EQ(AudioEngine::getVolume(id), c.stored) << c.given;
        // Doubling gives setVolume its own inputs: 0.25 becomes 0.5, 1.7 becomes 3.4 and is stored
        // as 1, -0.2 becomes -0.4 and is stored as 0, and NaN stays NaN.
        AudioEngine::setVolume(id, c.given * 2);
        // NaN needs its own branch because its comparisons are false, so std::clamp would hand it
        // back unchanged, and NaN equals nothing.
        EXPECT_EQ(AudioEngine::getVolume(id),
                  std::isnan(c.given) ? 1.0f : std::clamp(c.given * 2, 0.0f, 1.0f));
        AudioEngine::stop(id);
    }
    ScopedLogCapture capture;
    // Ids count up from 1 and only a few have been given out, so 4242 belongs to no instance.
    EXPECT_EQ(AudioEngine::getVolume(4242), 0.0f);
    EXPECT_THAT(capture.lines(),
                ElementsAre("AudioEngine::getVolume-->The audio instance 4242 is non-existent"));
    EXPECT_EQ(AudioEngine::getState(4242), kNoInstance);
    EXPECT_EQ(AudioEngine::getDuration(4242), -1.0f);
    EXPECT_EQ(AudioEngine::getCurrentTime(4242), 0.0f);
    EXPECT_FALSE(AudioEngine::setCurrentTime(4242, 0.0f));
    AudioEngine::pause(4242);
    AudioEngine::resume(4242);
    AudioEngine::stop(4242);
    EXPECT_EQ(capture.lines().size(), 1u) << "only getVolume logs";
}

TEST_F(AudioEngineFrontEnd, TheTwentyFifthInstanceIsRefusedUntilOneIsStopped)
{
    std::vector<int> ids;
    // Looping keeps all 24 alive, so none can end and make room before the limit is tried.
    for (int i = 0; i < 24; ++i)
        ids.push_back(AudioEngine::play2d(clip, true));
    EXPECT_THAT(ids, ::testing::Each(::testing::Ge(1)));
    {
        ScopedLogCapture capture;
        EXPECT_EQ(AudioEngine::play2d(clip, true), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_THAT(capture.lines(),
                    ElementsAre("Fail to play " + clip + " cause by limited max instance of AudioEngine"));
    }
    // Frees the place at once, with no frame pumped before the next play.
    AudioEngine::stop(ids[3]);
    const int next = AudioEngine::play2d(clip, true);
    EXPECT_GT(next, ids.back()) << "ids are never reused";
}

TEST_F(AudioEngineFrontEnd, ProfilesLimitTheirInstancesAndTheDelayBetweenStarts)
{
    // At most two instances at a time, and no minimum delay between starts.
    AudioProfile twoAtOnce{"effects", 2, 0.0};
    ASSERT_GE(AudioEngine::play2d(clip, true, 1.0f, &twoAtOnce), 1);
    const int second = AudioEngine::play2d(clip, true, 1.0f, &twoAtOnce);
    ASSERT_GE(second, 1);
    {
        ScopedLogCapture capture;
        EXPECT_EQ(AudioEngine::play2d(clip, true, 1.0f, &twoAtOnce), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_TRUE(
            capture.contains("Fail to play " + clip + " cause by limited max instance of AudioProfile"));
    }
    // The profile's count has to go down with a stop, not only when a sound ends by itself, or the
    // next play would be refused.
    AudioEngine::stop(second);
    EXPECT_GE(AudioEngine::play2d(clip, true, 1.0f, &twoAtOnce), 1);

    // A maximum of 0 means no limit for the profile. The engine's own 24 still applies, and this
    // test stays well below it.
    AudioProfile unlimited{"music", 0, 0.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(AudioEngine::play2d(clip, true, 1.0f, &unlimited), 1);

    double now = 5000.0;
    // The clock reads the local variable by reference, so assigning to now moves the time without
    // waiting. It has to be reset before the function ends, when that variable is gone.
    utils::setWallClock(
        [&now] {
            // Splits the time into whole seconds and microseconds: 5000.3 becomes 5000 and
            // 300,000. Rounding absorbs the small error of the subtraction.
            return utils::WallClockTime{static_cast<long long>(now),
                                        std::llround((now - std::floor(now)) * 1e6)};
        });
    AudioProfile spaced{"spaced", 0, 0.5};
    EXPECT_GE(AudioEngine::play2d(clip, false, 1.0f, &spaced), 1) << "a first start is never delayed";
    struct Step
    {
        double after;
        bool accepted;
    };
    double last = now;
    // Exactly 0.5 s is still refused: more than the minimum delay has to pass.
    for (const Step& step : {Step{0.3, false}, Step{0.5, false}, Step{0.6, true}})
    {
        // Measured from the last accepted start. If the refusal at 0.5 had restarted the delay,
        // the try at 0.6 would come only 0.1 s later and fail.
        now = last + step.after;
        ScopedLogCapture capture;
        const int id = AudioEngine::play2d(clip, false, 1.0f, &spaced);
        EXPECT_EQ(id >= 1, step.accepted) << step.after;
        if (step.accepted)
            last = now;
        else
            EXPECT_TRUE(capture.contains("Fail to play " + clip + " cause by limited minimum delay"))
                << step.after;
    }
    utils::resetWallClock();
}

TEST_F(AudioEngineFrontEnd, APauseAskedForWhileLoadingIsAppliedWhenTheInstanceStarts)
{
    const int id = AudioEngine::play2d(clip, true);
    AudioEngine::pause(id);
    // The request is only remembered at this point, so the state still says initializing.
    EXPECT_EQ(AudioEngine::getState(id), kInitializing);
    // Waits for the state to leave initializing rather than for playing, because the instance is
    // expected to go straight to paused.
    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) != kInitializing; }));
    EXPECT_EQ(AudioEngine::getState(id), kPaused);
    EXPECT_EQ(sourceState(id), AL_PAUSED);

    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), kPlaying);
    EXPECT_EQ(sourceState(id), AL_PLAYING);

    // A pause and a resume both asked for while loading cancel out.
    const int other = AudioEngine::play2d(clip, true);
    // The clip is already decoded by now, so only the queued change of state is outstanding when
    // these two calls arrive.
    AudioEngine::pause(other);
    AudioEngine::resume(other);
    ASSERT_TRUE(pumpUntil([other] { return AudioEngine::getState(other) != kInitializing; }));
    EXPECT_EQ(AudioEngine::getState(other), kPlaying);
}

TEST_F(AudioEngineFrontEnd, PauseAndResumeMoveTheSourceAndTheState)
{
    const int id = playStarted(clip, true);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), kPaused);
    EXPECT_EQ(sourceState(id), AL_PAUSED);
    // A second pause must leave the instance paused, and one resume is then enough to undo both.
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), kPaused);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), kPlaying);
    EXPECT_EQ(sourceState(id), AL_PLAYING);
}

TEST_F(AudioEngineFrontEnd, SwitchingAudioOffStopsEverythingWithoutFinishCallbacks)
{
    int finishCalls = 0;
    const int id = playStarted(clip, true);
    AudioEngine::setFinishCallback(id, [&finishCalls](int, std::string_view) { ++finishCalls; });
    // Not pumped after this play, so switching off meets one instance that plays and one that is
    // still initializing.
    const int loading = AudioEngine::play2d(clip, true);

    AudioEngine::setEnabled(false);
    EXPECT_FALSE(AudioEngine::isEnabled());
    EXPECT_EQ(AudioEngine::getState(id), kNoInstance);
    EXPECT_EQ(AudioEngine::getState(loading), kNoInstance);
    EXPECT_EQ(AudioEngine::play2d(clip), AudioEngine::INVALID_AUDIO_ID);
    // Longer than the 0.1 s clip, so a callback or a start that slipped through would have time to
    // appear.
    pumpFor(150ms);
    EXPECT_EQ(finishCalls, 0);
    EXPECT_EQ(AudioEngine::getImpl()->getPlayerCount(), 0u);

    AudioEngine::setEnabled(true);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u) << "nothing restarts";
    EXPECT_GE(AudioEngine::play2d(clip), 1);
}

TEST_F(AudioEngineFrontEnd, MissingFilesAreRefusedSilentlyAndUndecodableOnesVanishWithoutACallback)
{
    TempFolder folder;
    // Started before the log is captured, since start-up writes lines of its own and the capture
    // below must stay empty.
    ASSERT_TRUE(AudioEngine::lazyInit());
    {
        ScopedLogCapture capture;
        EXPECT_EQ(AudioEngine::play2d(folder / "missing.wav"), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_TRUE(capture.lines().empty());
    }
    // This file exists, so play2d accepts it and returns an id. Only the decode finds out that it
    // holds no audio, and by then the instance can only be removed.
    const std::string garbage = folder.write("garbage.wav", std::string(300, 'g'));
    ScopedLogCapture capture;
    const int id = AudioEngine::play2d(garbage);
    ASSERT_GE(id, 1);
    bool called = false;
    AudioEngine::setFinishCallback(id, [&called](int, std::string_view) { called = true; });
    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) == kNoInstance; }));
    // Gives a late callback some more frames in which to appear before its absence is checked.
    pumpFor(60ms);
    EXPECT_FALSE(called);
    EXPECT_TRUE(capture.contains(
        "D/AudioEngineImpl (519): AudioEngineImpl::_play2d, cache was destroyed or not ready!"));
}

TEST_F(AudioEngineFrontEnd, ALoopingInstancePlaysOnUntilItsLoopIsSwitchedOff)
{
    const int id = playStarted(clip, true);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&finished](int, std::string_view) { finished = true; });
    pumpFor(300ms); // three times the clip
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngine::getState(id), kPlaying);
    // Takes effect on the source that is already playing: the current pass runs to its end and
    // then counts as finished.
    AudioEngine::setLoop(id, false);
    EXPECT_TRUE(pumpUntil([&finished] { return finished; }));
}

TEST_F(AudioEngineFrontEnd, SeeksInsideAFullyDecodedFileSucceedAndOutsideItFail)
{
    const int id = playStarted(clip, true);
    // Paused so that the position stands still between the seek and the reading.
    AudioEngine::pause(id);
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 0.05f));
    // 0.05 s is 1,102.5 frames, which no whole frame matches, so the tolerance is one frame.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.05f, 1.0f / 22050);
    ScopedLogCapture capture;
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 5.0f)) << "past the end: OpenAL refuses the offset";
    EXPECT_TRUE(
        capture.contains("E/AudioEngineImpl (762): setCurrentTime: audio id = " + std::to_string(id)));
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, -1.0f));
}

TEST_F(AudioEngineFrontEnd, AFinishCallbackMayStartTheNextSound)
{
    std::vector<int> started;
    // Declared before it is assigned because the lambda captures it by reference to pass itself
    // on. It has to outlive the last sound of the chain.
    std::function<void(int, std::string_view)> chain;
    chain = [&](int, std::string_view path)
    {
        if (started.size() < 3)
        {
            // Starts a sound while the engine is still reporting the end of another, so its tables
            // must allow an insertion at this point.
            const int next = AudioEngine::play2d(path);
            started.push_back(next);
            AudioEngine::setFinishCallback(next, chain);
        }
    };
    const int first = AudioEngine::play2d(clip);
    AudioEngine::setFinishCallback(first, chain);
    // Also waits for the third sound to end. Its callback finds three entries and starts nothing,
    // which closes the chain.
    ASSERT_TRUE(pumpUntil(
        [&] { return started.size() == 3 && AudioEngine::getState(started.back()) == kNoInstance; }, 3000ms));
    EXPECT_THAT(started, ElementsAre(first + 1, first + 2, first + 3));
}

TEST_F(AudioEngineFrontEnd, CachedDurationsOutliveTheirInstances)
{
    // Asking for a cached duration does not start audio, so there is no cache to look in yet and
    // the answer is -1.
    EXPECT_EQ(AudioEngine::getCachedDuration(clip), -1.0f) << "audio not started";
    const int id = playStarted(clip);
    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) == kNoInstance; }));
    // The duration by id goes with the instance, while the one by path comes from the cache, which
    // stays.
    EXPECT_EQ(AudioEngine::getDuration(id), -1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getCachedDuration(clip), 2205.0f / 22050.0f);
    EXPECT_EQ(AudioEngine::getCachedDuration("other.wav"), -1.0f);
}

TEST_F(AudioEngineFrontEnd, EndReleasesEverythingAndALaterPlayStartsAgain)
{
    // Left looping on purpose, so end() has to deal with an instance that is still playing.
    playStarted(clip, true);
    AudioEngine::end();
    EXPECT_EQ(AudioEngine::getImpl(), nullptr);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
    const int id = playStarted(clip);
    EXPECT_EQ(id, 1) << "a new implementation counts from 1 again";
}

// A node that plays a sound as it goes, as a screen's node may when its scene is torn down.
class NoisyNode : public Node
{
public:
    explicit NoisyNode(std::string clip) : _clip(std::move(clip)) {}
    // Runs while the scene that owns the node is being destroyed, and play2d starts audio again if
    // it is not running.
    ~NoisyNode() override { AudioEngine::play2d(_clip); }

private:
    std::string _clip;
};

// The decode workers read through the file layer, which the director's teardown destroys: a sound started
// while the scenes go is ended before it.
TEST_F(AudioEngineFrontEnd, ASoundStartedWhileTheDirectorTearsItsScenesDownEndsBeforeTheFilesGo)
{
    Scene* scene = Scene::create();
    auto* noisy = new NoisyNode(clip);
    scene->addChild(noisy);
    // addChild took its own reference, so giving up the one from new leaves the scene as the sole
    // owner. Otherwise the node would outlive the scene and its destructor would not run in the
    // teardown.
    noisy->release();
    Director::getInstance()->runWithScene(scene);
    PoolManager::getInstance()->getCurrentPool()->clear(); // the director's stack holds the scene alone
    // No audio has run in this test so far, so the node's destructor is what starts it, in the
    // middle of the teardown. Ending audio only before the scenes go would miss this sound and
    // leave a decode reading through a file layer that is gone.
    Director::destroyInstance();
    EXPECT_EQ(AudioEngine::getImpl(), nullptr) << "the audio engine outlived the file layer";
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
}

} // namespace
} // namespace kiln::testing
