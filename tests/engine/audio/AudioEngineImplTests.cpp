// The OpenAL implementation over OpenAL Soft's null driver, with a recording AL table where call orders or
// injected errors matter: start-up, source setup, shared caches, the sweep, failed starts and pauses,
// streamed instances (exact start frame, end, seek, loop, drain, an undecodable stream), a detached
// context, the buffers-processed notification, the stream threshold, loads, and the worker pool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/AudioEngineSessionHandler.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "platform/openal/OpenAL.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/audio/RecordingAL.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A stereo WAV whose samples count the frames: left the frame's low 15 bits, right the bits above. At
// 384,000 frames a second it is streamed from 262,145 frames on (1 MiB of PCM), and plays for
// frames / 384,000 seconds.
std::string writeCountingWav(const std::string& path, std::uint64_t frames, std::uint32_t rate = 384000)
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> samples;
    samples.reserve(frames * 2);
    for (std::uint64_t frame = 0; frame < frames; ++frame)
    {
        // Keeping 15 bits leaves the left sample non-negative in a signed short. Frame 40,000 is
        // written as left 7,232 and right 1, since 7,232 + 1 * 32,768 = 40,000.
        samples.push_back(static_cast<short>(frame & 0x7FFF));
        samples.push_back(static_cast<short>(frame >> 15));
    }
    // The count is in frames, not in shorts: 300,000 frames take 600,000 samples. Closing the file
    // completes its header, so it must happen before the path is given to the engine.
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path;
}

// The inverse of writeCountingWav, for the first stereo frame of a buffer. The two halves share no
// bits, so OR joins them: left 7,232 and right 1 give 7,232 | 32,768 = 40,000.
std::uint64_t countedFrame(const RecordingAL::BufferData& data)
{
    return static_cast<std::uint64_t>(data.firstFrame.at(0)) |
           (static_cast<std::uint64_t>(data.firstFrame.at(1)) << 15);
}

// Asks OpenAL itself, not the engine's own record of the state, because the tests below include
// moments when the two differ. The 0 it starts from is no AL source state, so a query that writes
// nothing matches neither AL_PLAYING nor AL_PAUSED.
ALint sourceState(unsigned int source)
{
    ALint state = 0;
    platform::openal::al().alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

class AudioEngineImplTest : public AudioEngineTest
{
protected:
    // Fetched anew at each use: the pointer is null after a failed start and after end(), and a
    // later start makes another implementation, so a stored copy could dangle.
    AudioEngineImpl* impl() { return AudioEngine::getImpl(); }

    const std::string clip = audioFixture(tone::kWavFile); // 0.1 s
    TempFolder folder;
};

TEST_F(AudioEngineImplTest, InitOpensOneDeviceAndContextWithTwentyFourSources)
{
    // Created before lazyInit so that it records the start-up calls. Tests that care only about
    // playing create it afterwards, which keeps these calls out of their lists.
    RecordingAL al;
    ScopedLogCapture capture;
    ASSERT_TRUE(AudioEngine::lazyInit());
    // ElementsAre fixes both the order and the absence of further calls. The context has to be
    // current before alGenSources, because AL calls act on the current context.
    EXPECT_THAT(al.calls(), ElementsAre("alcOpenDevice", "alcCreateContext", "alcMakeContextCurrent context",
                                        "alGenSources 24", "alcGetProcAddress alSourceAddNotification",
                                        "alGenBuffers 1", "alDeleteBuffers 1"));
    EXPECT_EQ(impl()->getFreeSourceCount(), 24u);
    EXPECT_TRUE(
        capture.contains("I/AudioEngineImpl (409): OpenAL was initialized successfully, vender:OpenAL "
                         "Community, version:1.1 ALSOFT"));
    EXPECT_TRUE(capture.contains("D/AudioEngineImpl (119): ===> The device version: "));

    // Drops the start-up calls, so the list below holds the shutdown alone.
    al.clear();
    AudioEngine::end();
    // Shutdown runs in the reverse order of start-up: the sources go while their context is still
    // current, the context is detached before it is destroyed, and the device is closed last, as
    // it cannot be closed while it still has a context.
    EXPECT_THAT(al.calls(), ElementsAre("alDeleteSources 24", "alcMakeContextCurrent null",
                                        "alcDestroyContext", "alcCloseDevice"));
}

TEST_F(AudioEngineImplTest, AudioThatCannotStartRefusesEveryPlayAndTriesAgainLater)
{
    {
        RecordingAL al;
        al.refuseDevice();
        EXPECT_FALSE(AudioEngine::lazyInit());
        // play2d tries to start audio by itself, so it meets the refused device again and has to
        // answer with the invalid id instead of using a null implementation.
        EXPECT_EQ(AudioEngine::play2d(clip), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::getImpl(), nullptr);
    }
    {
        RecordingAL al;
        // The device and context open this time and the failure comes one step later. The log
        // prints the AL error in hexadecimal: AL_OUT_OF_MEMORY is 0xA005.
        al.failNext("alGenSources", AL_OUT_OF_MEMORY);
        ScopedLogCapture capture;
        EXPECT_FALSE(AudioEngine::lazyInit());
        EXPECT_TRUE(
            capture.contains("E/AudioEngineImpl (331): init:generating sources failed! error = a005"));
    }
    // Both recorders are gone here, so nothing is refused any more. The two failed starts must not
    // have left a mark that blocks this one, which play2d makes without a call to lazyInit.
    EXPECT_GE(AudioEngine::play2d(clip), 1);
}

TEST_F(AudioEngineImplTest, AFullyDecodedInstanceSetsUpItsSourceAndPlaysTheCachedBuffer)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    RecordingAL al;
    const int id = playStarted(clip, true, 0.5f);
    const std::vector<std::string> setup = al.callsStartingWith("alSource");
    // The source comes from a pool, so its old buffer is detached first. Looping is written twice,
    // 0 as a reset and then the requested 1; in the other order a looping sound would play just
    // once.
    EXPECT_THAT(setup, ElementsAre("alSourcei AL_BUFFER 0", "alSourcef AL_PITCH 1", "alSourcef AL_GAIN 0.5",
                                   "alSourcei AL_LOOPING 0", "alSourcei AL_LOOPING 1",
                                   "alSourcei AL_BUFFER buffer", "alSourcePlay"));
    // The size is in bytes: 2,205 mono frames of 2 bytes are 4,410, and at 22,050 frames a second
    // they last 0.1 s.
    EXPECT_THAT(al.callsStartingWith("alBufferData"),
                ElementsAre("alBufferData AL_FORMAT_MONO16 4410 22050"));
    EXPECT_EQ(sourceState(impl()->getSource(id)), AL_PLAYING);
}

TEST_F(AudioEngineImplTest, InstancesOfOnePathShareOneDecodeAndALoadedFileStartsAtOnce)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    RecordingAL al;
    const int first = AudioEngine::play2d(clip);
    const int second = AudioEngine::play2d(clip);
    // Both instances must have ended before the third play, which shows that the decoded cache
    // outlives its players and that the later start needs no worker.
    ASSERT_TRUE(pumpUntil(
        [&] {
            return AudioEngine::getState(first) == kNoInstance &&
                   AudioEngine::getState(second) == kNoInstance;
        }));
    EXPECT_EQ(impl()->getCacheCount(), 1u);
    EXPECT_EQ(al.callsStartingWith("alBufferData").size(), 1u);

    const int third = AudioEngine::play2d(clip);
    EXPECT_EQ(sourceState(impl()->getSource(third)), AL_PLAYING) << "started inside play2d";
    EXPECT_EQ(AudioEngine::getState(third), 0) << "the state follows through the main-thread queue";
    // One frame runs the main-thread queue, and with it the queued change of state. Code that
    // reads the state right after play2d therefore sees 0 even when the source is already
    // sounding.
    frame();
    EXPECT_EQ(AudioEngine::getState(third), kPlaying);
    EXPECT_EQ(al.callsStartingWith("alBufferData").size(), 1u) << "no new decode";
}

TEST_F(AudioEngineImplTest, TheSweepRunsOnlyWhilePlayersExist)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    EXPECT_FALSE(impl()->isUpdateScheduled());
    const int id = AudioEngine::play2d(clip);
    EXPECT_TRUE(impl()->isUpdateScheduled());
    EXPECT_TRUE(scheduler()->isScheduled(KILN_SCHEDULE_SELECTOR(AudioEngineImpl::update), impl()));
    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) == kNoInstance; }));
    // The sweep need not unschedule itself in the very frame in which the instance goes, so a few
    // more frames run before the check.
    pumpFor(60ms);
    EXPECT_FALSE(impl()->isUpdateScheduled());
    // The engine's own flag and the scheduler are both asked, since they are separate records that
    // have to agree.
    EXPECT_FALSE(scheduler()->isScheduled(KILN_SCHEDULE_SELECTOR(AudioEngineImpl::update), impl()));
    EXPECT_EQ(impl()->getFreeSourceCount(), 24u) << "the source went back to the pool";
    // A play after an idle spell has to schedule the sweep again; without it nothing would notice
    // the end of this clip.
    AudioEngine::play2d(clip);
    EXPECT_TRUE(impl()->isUpdateScheduled());
}

TEST_F(AudioEngineImplTest, AFailedStartOrPauseIsReportedAndChangesNothing)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    {
        RecordingAL al;
        al.failNext("alSourcePlay", AL_INVALID_OPERATION);
        ScopedLogCapture capture;
        const int id = AudioEngine::play2d(clip);
        bool finished = false;
        // Setting the callback after play2d is early enough: the clip is not decoded yet, and the
        // results of the decode reach the instance only through the pumping below.
        AudioEngine::setFinishCallback(id, [&finished](int, std::string_view) { finished = true; });
        ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) == kNoInstance; }));
        // The instance disappears, but a start that failed is not a completion, so the callback
        // stays silent.
        EXPECT_FALSE(finished);
        EXPECT_TRUE(capture.contains("E/AudioPlayer (253): play2d:alSourcePlay error code:a004"));
    }
    const int id = playStarted(clip, true);
    RecordingAL al;
    al.failNext("alSourcePause", AL_INVALID_OPERATION);
    ScopedLogCapture capture;
    AudioEngine::pause(id);
    // The state may change only after OpenAL has accepted the pause. Had it been set regardless,
    // the engine would report a paused instance whose source plays on.
    EXPECT_EQ(AudioEngine::getState(id), kPlaying) << "the pause did not happen";
    EXPECT_TRUE(capture.contains("E/AudioEngineImpl (619): pause: audio id = " + std::to_string(id) +
                                 ", error = a004"));
}

TEST_F(AudioEngineImplTest, StoppingAnInstanceStillLoadingDropsItBeforeItStarts)
{
    const std::string big = writeCountingWav(folder / "big.wav", 300000);
    ASSERT_TRUE(AudioEngine::lazyInit());
    // Every audio worker waits until the instance is stopped, so its decode cannot finish first.
    constexpr int kWorkers = 4;
    // The tasks hold copies of the shared future and the shared counter, never the gate itself, so
    // they stay valid if they outlive this function. The destructor opens the gate because a
    // failed ASSERT returns early and would otherwise leave the workers blocked for good.
    struct Gate
    {
        std::promise<void> release;
        // Initialised from the promise, so it has to be declared after it: members are initialised
        // in the order of their declaration.
        std::shared_future<void> released = release.get_future().share();
        std::shared_ptr<std::atomic<int>> waiting = std::make_shared<std::atomic<int>>(0);
        bool open = false;
        void Open()
        {
            // A promise throws when its value is set twice. The test opens the gate and the
            // destructor calls Open again, so the exchange lets only the first call through.
            if (!std::exchange(open, true))
                release.set_value();
        }
        ~Gate() { Open(); }
    } gate;
    for (int i = 0; i < kWorkers; ++i)
        AudioEngine::addTask(
            [released = gate.released, waiting = gate.waiting]
            {
                ++*waiting;
                released.wait();
            });
    // A count of four proves that each worker is inside a waiting task. Playing earlier could let
    // a free worker decode the file before the stop.
    ASSERT_TRUE(pumpUntil([&gate] { return gate.waiting->load() == kWorkers; }));
    RecordingAL al;
    const int id = AudioEngine::play2d(big);
    AudioEngine::stop(id);
    // The decode can run only from here on, with the instance already stopped. The state and the
    // player count are checked before any pumping, so the stop itself must have removed the
    // instance.
    gate.Open();
    EXPECT_EQ(AudioEngine::getState(id), kNoInstance);
    EXPECT_EQ(impl()->getPlayerCount(), 0u);
    // Gives the released workers time to decode and the main thread time to handle the result, so
    // a late start would show up as an alSourcePlay.
    pumpFor(100ms);
    EXPECT_TRUE(al.callsStartingWith("alSourcePlay").empty());
}

TEST_F(AudioEngineImplTest, AStreamedInstanceStartsExactlyWhereItsOpeningBlocksEnd)
{
    const std::string streamed = writeCountingWav(folder / "counting.wav", 307200); // 0.8 s
    ASSERT_TRUE(AudioEngine::lazyInit());
    RecordingAL al;
    const int id = playStarted(streamed);
    AudioPlayer* player = impl()->getPlayer(id);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isStreamed());
    // Three blocks fill the queue at the start and more follow as blocks are played out. Five
    // therefore include the hand-over from the opening blocks to those that the streaming thread
    // decodes.
    ASSERT_TRUE(pumpUntil([&al] { return al.bufferData().size() >= 5; }));

    const std::uint64_t q = 19200; // 0.05 s at 384,000 frames a second
    // A copy taken once, so the loop looks at a fixed list while the streaming thread goes on
    // adding buffers.
    const std::vector<RecordingAL::BufferData> data = al.bufferData();
    EXPECT_THAT(al.callsStartingWith("alGenBuffers"), ElementsAre("alGenBuffers 3"));
    for (std::size_t i = 0; i < 5; ++i)
    {
        // Two channels of 2 bytes make 4 bytes a frame, so a block holds 19,200 * 4 = 76,800
        // bytes.
        EXPECT_EQ(data[i].size, static_cast<ALsizei>(q * 4)) << i;
        EXPECT_EQ(data[i].frequency, 384000) << i;
        // Block 3 is the first one after the opening three and must begin at frame 57,600, stored
        // as left 24,832 and right 1. A smaller number would mean repeated audio, a larger one a
        // gap.
        EXPECT_EQ(countedFrame(data[i]), i * q) << "block " << i << " begins where the one before ended";
    }
}

TEST_F(AudioEngineImplTest, AStreamedInstancePlaysToItsEndAndSeeksOnTheStreamingThread)
{
    const std::string streamed = writeCountingWav(folder / "counting.wav", 307200); // 0.8 s
    const int id = playStarted(streamed);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&finished](int, std::string_view) { finished = true; });
    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getCurrentTime(id) >= 0.1f; }));
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), 0.8f);
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 0.8f)) << "the duration itself is out of range";
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 0.0f));
    // No frame is pumped after the seek, so the new position has to be reported at once, even
    // though the streaming thread does the actual move.
    EXPECT_EQ(AudioEngine::getCurrentTime(id), 0.0f);
    // After the seek to 0 the whole 0.8 s has to play again, so the limit is set well above it.
    ASSERT_TRUE(pumpUntil([&finished] { return finished; }, 3000ms));
    EXPECT_EQ(AudioEngine::getImpl()->getPlayerCount(), 0u);
}

TEST_F(AudioEngineImplTest, ALoopingStreamWrapsAroundAndStopsAfterItsQueueDrains)
{
    const std::string streamed = writeCountingWav(folder / "counting.wav", 307200); // 0.8 s
    const int id = playStarted(streamed, true);
    float latest = 0.0f;
    bool wrapped = false;
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            const float now = AudioEngine::getCurrentTime(id);
            // A time that falls between two polls is the sign of a wrap, for example 0.78 followed
            // by 0.02. The flag stays set once that has been seen, because later polls rise again.
            wrapped = wrapped || now < latest;
            latest = now;
            // Waiting for 0.1 s after the wrap shows that the second pass really plays on.
            return wrapped && now >= 0.1f;
        },
        3000ms));
    EXPECT_EQ(AudioEngine::getState(id), kPlaying);

    // stop waits on the calling thread for the queue to drain: three blocks of 0.05 s make 0.15 s.
    // The limit leaves room for a slow machine.
    const auto before = std::chrono::steady_clock::now();
    AudioEngine::stop(id);
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, 2000ms) << "the queued 0.15 s drains, and the wait is bounded";
    EXPECT_EQ(impl()->getPlayerCount(), 0u);
}

TEST_F(AudioEngineImplTest, AStreamThatCannotBeDecodedAgainIsDroppedWithoutAFinishCallback)
{
    const std::string streamed = writeCountingWav(folder / "counting.wav", 307200);
    ASSERT_TRUE(AudioEngine::lazyInit());
    bool loaded = false;
    impl()->preload(streamed, [&loaded](bool ok) { loaded = ok; });
    // The load must be complete before the file is overwritten. Otherwise the cache itself would
    // fail to decode, which is a different path from a stream that fails after a good load.
    ASSERT_TRUE(pumpUntil([&loaded] { return loaded; }));
    folder.write("counting.wav", std::string(500, 'z')); // the streaming thread reads this

    ScopedLogCapture capture;
    const int id = AudioEngine::play2d(streamed);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&finished](int, std::string_view) { finished = true; });
    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) == kNoInstance; }));
    // Runs on after the instance has gone, so that a completion reported late would still be
    // caught.
    pumpFor(60ms);
    EXPECT_FALSE(finished) << "a stream that never played reports no completion";
    EXPECT_TRUE(
        capture.contains("AUDIO: the stream of " + streamed + " cannot be decoded; instance dropped"));
}

TEST_F(AudioEngineImplTest, WhileTheContextIsDetachedNothingCountsAsFinished)
{
    const std::string streamed = writeCountingWav(folder / "counting.wav", 307200);
    // 11,025 frames at 22,050 a second last 0.5 s, and the file is small enough to be decoded
    // whole, so the test has one instance of each kind.
    const std::string halfSecond = writeToneWav(folder / "half.wav", 1, 22050, 11025);
    const int stream = playStarted(streamed);
    int finished = 0;
    const int decoded = AudioEngine::play2d(halfSecond);
    AudioEngine::setFinishCallback(decoded, [&finished](int, std::string_view) { ++finished; });
    ASSERT_TRUE(pumpUntil([decoded] { return AudioEngine::getState(decoded) == kPlaying; }));
    klALPauseDevice();
    pumpFor(800ms); // the clip has run out in the mixer
    // Without a current context OpenAL cannot tell the engine what a source is doing. The sweep
    // must take that as unknown rather than as stopped, or pausing the device would end every
    // sound.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(AudioEngine::getState(decoded), kPlaying);
    EXPECT_EQ(AudioEngine::getState(stream), kPlaying);

    const auto before = std::chrono::steady_clock::now();
    // With the context detached, the drain cannot be observed, so only the bound on the wait lets
    // stop return.
    AudioEngine::stop(stream);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2000ms) << "the drain wait gives up";

    klALResumeDevice();
    // With the context back, the sweep can see that the clip has run out, and the finish that was
    // held back is delivered.
    EXPECT_TRUE(pumpUntil([&finished] { return finished == 1; }));
}

TEST_F(AudioEngineImplTest, TheBuffersProcessedNotificationIsRegisteredForEverySourceWhenOffered)
{
    RecordingAL al;
    // Has to come before lazyInit, because the extension function is looked up during start-up.
    al.offerNotification();
    ASSERT_TRUE(AudioEngine::lazyInit());
    EXPECT_EQ(al.notifiedSources().size(), 24u);
    EXPECT_EQ(al.callsStartingWith("alcGetProcAddress").size(), 1u) << "looked up once";

    const std::string streamed = writeCountingWav(folder / "counting.wav", 307200);
    const int id = playStarted(streamed);
    const unsigned int source = impl()->getSource(id);
    al.notify(source, platform::openal::AL_BUFFERS_PROCESSED_NOTIFICATION);
    // Passes a type other than the named constant. The stream must go on to 0.1 s after both
    // notifications.
    al.notify(source, 1);
    ASSERT_TRUE(pumpUntil([id] { return AudioEngine::getCurrentTime(id) >= 0.1f; }));
}

TEST_F(AudioEngineImplTest, CachesStreamFilesOfMoreThanOneMebibyteOfSamples)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    struct Case
    {
        int channels;
        std::uint32_t rate;
        std::uint64_t frames;
        bool streamed;
        // Frames in 0.05 s, rounded down: 44,100 gives 2,205 and 22,050 gives 1,102 from 1,102.5.
        // It is 0 for a file decoded whole.
        std::uint32_t queueFrames;
    };
    // The limit counts bytes of PCM, not frames. 262,144 stereo frames of 4 bytes are exactly
    // 1,048,576 bytes and are still decoded whole; one frame more is streamed. In mono the same
    // limit falls at 524,288 frames.
    for (const Case& c : {Case{2, 44100, 262144, false, 0}, Case{2, 44100, 262145, true, 2205},
                          Case{1, 22050, 524289, true, 1102}})
    {
        // The same path is rewritten for each case. That works because the cache is local to the
        // loop body, so nothing decoded from the previous file is left.
        const std::string path = writeToneWav(folder / "cache.wav", c.channels, c.rate, c.frames);
        AudioCache cache(nullptr);
        cache.setFullPath(path);
        // Called directly, with the cache's own id, so the decode runs on this thread and the
        // state can be read as soon as it returns.
        cache.readDataTask(cache.getId());
        ASSERT_EQ(cache.getState(), AudioCache::State::READY) << c.frames;
        EXPECT_EQ(cache.isStreamed(), c.streamed) << c.frames;
        EXPECT_EQ(cache.getQueueBufferFrames(), c.queueFrames) << c.frames;
        EXPECT_EQ(cache.getTotalFrames(), c.frames);
        EXPECT_FLOAT_EQ(cache.getDuration(), static_cast<float>(static_cast<double>(c.frames) / c.rate));
        if (c.streamed)
        {
            // Sizes are in bytes: 2,205 stereo frames take 8,820 and 1,102 mono frames take 2,204.
            EXPECT_EQ(cache.getQueueBuffer(0).size(), c.queueFrames * 2u * static_cast<unsigned>(c.channels));
            EXPECT_EQ(cache.getAlBufferId(), AudioCache::INVALID_AL_BUFFER);
        }
        else
        {
            EXPECT_EQ(cache.getFramesRead(), c.frames);
        }
    }
}

TEST_F(AudioEngineImplTest, ALoadAnswersOnTheMainThreadAndAFailedOneIsNeverRetried)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    const std::string garbage = folder.write("garbage.wav", std::string(200, 'q'));
    std::vector<std::string> answers;
    // The callbacks append to a plain vector without a lock, which relies on their running on the
    // main thread.
    impl()->preload(clip, [&answers](bool ok) { answers.push_back(ok ? "clip ok" : "clip failed"); });
    impl()->preload(garbage,
                    [&answers](bool ok) { answers.push_back(ok ? "garbage ok" : "garbage failed"); });
    ASSERT_TRUE(pumpUntil([&answers] { return answers.size() == 2; }));
    // Two workers may finish in either order, so the order of the answers is left open.
    EXPECT_THAT(answers, ::testing::UnorderedElementsAre("clip ok", "garbage failed"));

    impl()->preload(clip, [&answers](bool ok) { answers.push_back(ok ? "again ok" : "again failed"); });
    impl()->preload(garbage, [&answers](bool ok) { answers.push_back(ok ? "retry ok" : "retry failed"); });
    // Nothing is pumped between these two calls and this check, so a file whose outcome is known
    // must answer inside preload. The first two places are wildcards because their order is not
    // fixed.
    EXPECT_THAT(answers, ElementsAre(::testing::_, ::testing::_, "again ok", "retry failed"));
    // The failed cache stays in the table beside the good one; that entry is what remembers the
    // failure.
    EXPECT_EQ(impl()->getCacheCount(), 2u);
}

TEST_F(AudioEngineImplTest, ACacheDestroyedBeforeItsDecodeRanSkipsTheDecode)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    // Four tasks hold the four workers until the cache's destruction has begun.
    struct Gate
    {
        std::shared_ptr<std::atomic<bool>> destroyed;
        // Publishes the plain pointer above it: the test stores destroyed first and sets queued
        // afterwards, and the tasks do not touch the pointer until they have seen queued.
        // Reversing either order would be a data race.
        std::atomic<bool> queued{false};
        std::atomic<int> blocked{0};
    };
    const auto gate = std::make_shared<Gate>();
    for (int i = 0; i < 4; ++i)
        AudioEngine::addTask(
            [gate]
            {
                ++gate->blocked;
                // Bounds the spin, so a failed assertion in the test cannot keep the workers busy
                // for ever.
                const auto deadline = std::chrono::steady_clock::now() + 5s;
                while ((!gate->queued || !gate->destroyed->load()) &&
                       std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
            });
    ASSERT_TRUE(pumpUntil([&gate] { return gate->blocked == 4; }));
    gate->destroyed = impl()->preload(clip, nullptr)->getDestroyedFlag(); // its decode queued behind the four
    gate->queued = true;
    ScopedLogCapture capture;
    // The destruction raises the flag that the four tasks are watching. They end, and only then
    // can a worker reach the queued decode, which finds its cache going away.
    impl()->uncacheAll();
    EXPECT_EQ(impl()->getCacheCount(), 0u);
    // Exactly one line is expected, so the skipped decode must not log an error of its own.
    EXPECT_THAT(capture.lines(), ElementsAre(HasSubstr("W/AudioCache (110): AudioCache (")));
    EXPECT_THAT(capture.lines()[0], HasSubstr("buffer isn't ready, state=0"));
}

TEST_F(AudioEngineImplTest, AFileShorterThanItsHeaderSaysPlaysWhatItHoldsAndRefusesSeeksBeyond)
{
    // The gapless header still declares 8,820 frames; the data ends near the middle.
    const std::string whole = TempFolder::read(audioFixture(tone::kMp3File));
    const std::string cut = folder.write("cut.mp3", whole.substr(0, whole.size() / 2));
    // Looping and then pausing keeps the player alive, so the cache pointer taken from it below
    // stays usable however long the checks take.
    const int id = playStarted(cut, true);
    AudioEngine::pause(id);
    const AudioCache* cache = impl()->getPlayer(id)->getCache();
    // The total comes from the header, while getFramesRead counts what the decoder delivered.
    // Seeks have to be judged by the second number in a file like this one.
    EXPECT_EQ(cache->getTotalFrames(), tone::kLossyFrames);
    EXPECT_LT(cache->getFramesRead(), tone::kLossyFrames);
    EXPECT_GT(cache->getFramesRead(), 0u);

    ScopedLogCapture capture;
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 0.19f));
    EXPECT_THAT(capture.lines(),
                ElementsAre("E/AudioEngineImpl (753): setCurrentTime: audio id = " + std::to_string(id)));
    // Half the decoded frames turned into seconds, a point that is inside the data wherever the
    // cut fell.
    const float insideTheData = static_cast<float>(cache->getFramesRead()) / 2 / tone::kLossyRate;
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, insideTheData));
}

TEST_F(AudioEngineImplTest, ADestroyedPlayerRefusesLoopsAndSeeks)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    AudioPlayer player(0);
    EXPECT_TRUE(player.setLoop(true));
    // From here on each request must return false and leave the player as it was, which is why the
    // loop flag is read once more after the refused change.
    player.destroy();
    EXPECT_TRUE(player.isRemovedByEngine());
    EXPECT_FALSE(player.setLoop(false));
    EXPECT_TRUE(player.getLoop()) << "unchanged";
    EXPECT_FALSE(player.setTime(0.0f));
    EXPECT_FALSE(player.play2d());
}

TEST(AudioEngineThreadPool, RunsTasksInOrderAndDropsThoseStillQueuedWhenDestroyed)
{
    // Not guarded by a lock: the single worker is the only one to write it, and the test reads it
    // after the pool has been destroyed.
    std::vector<int> ran;
    std::atomic<bool> running{false};
    std::atomic<bool> dropped{false};
    auto pool = std::make_unique<AudioEngine::AudioEngineThreadPool>(1);
    pool->addTask([&] { ran.push_back(1); });
    pool->addTask(
        [&]
        {
            // Tells the test that the worker is inside this task. Destroying the pool earlier
            // could drop this task along with the one behind it.
            running = true;
            // Runs on until the pool, being destroyed, has dropped the task behind it.
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            // Ends early only if the pool empties its queue before it waits for the worker. If it
            // waited first, this loop would run into its deadline.
            while (!dropped && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            ran.push_back(2);
        });
    // This task says when it is destroyed, run or not.
    std::shared_ptr<void> notice(nullptr, [&dropped](void*) { dropped = true; });
    // The task holds a copy of the pointer. A shared_ptr runs its deleter when the last copy goes,
    // even when it points to null.
    pool->addTask([&ran, notice] { ran.push_back(3); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!running && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(running);
    // The test's own copy has to go first; while it lived, dropping the task would not run the
    // deleter.
    notice.reset();
    pool.reset();
    EXPECT_TRUE(dropped);
    EXPECT_THAT(ran, ElementsAre(1, 2)) << "the running task finished; the queued one never ran";
}

} // namespace
} // namespace kiln::testing
