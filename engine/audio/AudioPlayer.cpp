// One instance on an OpenAL source. A streamed instance owns three buffers and a thread that refills
// each as OpenAL finishes it (polling every 25 ms: no platform notification here), loops and seeks.
// Thread rules: play2d and destroy exclude each other through the play mutex; the sleep mutex guards the
// streaming thread's decision to wait against destroy; loop, time and the flags are atomics.
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/base/Log.h"
#include "platform/openal/OpenAL.h"

#include <pthread.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr kiln::Logger logger{"AUDIO"};
} // namespace

namespace kiln
{

using platform::openal::al;

namespace
{
std::atomic<unsigned int> s_nextPlayerId{1};

// Half the length of a 0.05 s buffer, so the thread looks about twice while each buffer plays.
constexpr auto kPollPeriod = std::chrono::milliseconds(25);
constexpr auto kDrainStep = std::chrono::milliseconds(2);
// Three buffers of 0.05 s play out in 0.15 s; a source that does not drain by this time never will
// (a detached context, a stalled device).
constexpr auto kDrainLimit = std::chrono::milliseconds(400);

// The source's state; a query that fails (no current context) reads as paused, so nothing takes a
// detached source for one that ran dry.
ALint sourceState(ALuint source)
{
    ALint state = AL_PAUSED;
    al().alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (al().alGetError() != AL_NO_ERROR)
        return AL_PAUSED;
    return state;
}

// A failed query reads as 0, so a refill pass finds nothing processed and touches no buffer.
ALint sourceInt(ALuint source, ALenum parameter)
{
    ALint value = 0;
    al().alGetSourcei(source, parameter, &value);
    if (al().alGetError() != AL_NO_ERROR)
        return 0;
    return value;
}

// Converts a time to a whole frame, rounding down: 1.5 s at 44100 Hz is frame 66150. The negated
// comparison sends NaN to 0 along with negative times, and the upper clamp is there because
// converting a double that does not fit the integer is undefined.
std::uint64_t frameAt(float seconds, std::uint32_t sampleRate)
{
    const double frame = static_cast<double>(seconds) * sampleRate;
    if (!(frame > 0.0))
        return 0;
    if (frame >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::uint64_t>(frame);
}
} // namespace

AudioPlayer::AudioPlayer(unsigned int alSource) : _alSource(alSource), _id(s_nextPlayerId.fetch_add(1)) {}

AudioPlayer::~AudioPlayer()
{
    // Has to come before the buffers are deleted: it joins the thread that uses them and detaches
    // them from the source, and OpenAL refuses to delete a buffer still attached.
    destroy();
    if (_streamingSource)
        al().alDeleteBuffers(QUEUE_BUFFER_COUNT, _bufferIds.data());
}

// Marks the player for the engine to remove and returns false, so a failing step of play2d can end
// in one statement.
bool AudioPlayer::fail()
{
    _removeByAudioEngine.store(true);
    return false;
}

bool AudioPlayer::play2d()
{
    // Held for the whole start, so destroy either runs first and is seen on the next line or waits
    // until the start is over.
    std::lock_guard<std::mutex> playLock(_play2dMutex);
    if (_isDestroyed.load())
        return false;
    if (_audioCache == nullptr || _audioCache->getState() != AudioCache::State::READY)
    {
        log(LogLevel::error, "E/AudioPlayer (185): alBuffer isn't ready for play!");
        return fail();
    }
    const auto& a = al();
    // Drops an error left by earlier calls, which the checks below would otherwise take for their
    // own.
    a.alGetError();
    a.alSourcei(_alSource, AL_BUFFER, 0);
    a.alSourcef(_alSource, AL_PITCH, 1.0f);
    a.alSourcef(_alSource, AL_GAIN, _volume.load());
    // Stays off for a streamed sound even when it loops: OpenAL does not report the buffers of a
    // looping source as processed, so none would come up for refilling. The streaming thread loops
    // by rewinding its decoder.
    a.alSourcei(_alSource, AL_LOOPING, AL_FALSE);

    if (_audioCache->isStreamed())
    {
        a.alGenBuffers(QUEUE_BUFFER_COUNT, _bufferIds.data());
        if (const ALenum error = a.alGetError(); error != AL_NO_ERROR)
        {
            log(LogLevel::error, "E/AudioPlayer (222): {}:alGenBuffers error code:{:x}", "play2d", error);
            return fail();
        }
        for (int i = 0; i < QUEUE_BUFFER_COUNT; ++i)
        {
            const std::vector<char>& block = _audioCache->getQueueBuffer(i);
            a.alBufferData(_bufferIds[static_cast<std::size_t>(i)], _audioCache->getFormat(), block.data(),
                           static_cast<ALsizei>(block.size()),
                           static_cast<ALsizei>(_audioCache->getSampleRate()));
        }
        // Set only once the buffers exist, as the destructor deletes them on the strength of this
        // flag.
        _streamingSource = true;
    }
    else if (_loop.load())
    {
        a.alSourcei(_alSource, AL_LOOPING, AL_TRUE);
    }

    {
        // The streaming thread takes this mutex before its first wait, so it cannot go to sleep
        // until the source has been told to play.
        std::lock_guard<std::mutex> sleepLock(_sleepMutex);
        if (_isDestroyed.load())
            return fail();
        if (_streamingSource)
        {
            a.alSourceQueueBuffers(_alSource, QUEUE_BUFFER_COUNT, _bufferIds.data());
            // The opening blocks hold exactly this many frames; the thread decodes on from there.
            const std::uint64_t startFrame =
                static_cast<std::uint64_t>(QUEUE_BUFFER_COUNT) * _audioCache->getQueueBufferFrames();
            // With blocks of 2205 frames, for instance, the thread starts decoding at frame 6615.
            _rotateBufferThread =
                std::make_unique<std::thread>(&AudioPlayer::rotateBufferThread, this, startFrame);
        }
        else
        {
            a.alSourcei(_alSource, AL_BUFFER, static_cast<ALint>(_audioCache->getAlBufferId()));
        }
        a.alSourcePlay(_alSource);
    }

    if (const ALenum error = a.alGetError(); error != AL_NO_ERROR)
    {
        log(LogLevel::error, "E/AudioPlayer (253): {}:alSourcePlay error code:{:x}", "play2d", error);
        return fail();
    }
    // Logged but not treated as a failure: the player still becomes ready.
    if (const ALint state = sourceState(_alSource); state != AL_PLAYING)
    {
        log(LogLevel::error, "E/AudioPlayer (261): state isn't playing, {}, {}, cache id={}, player id={}",
            state, _audioCache->getFullPath(), _audioCache->getId(), _id);
    }
    _ready.store(true);
    return true;
}

void AudioPlayer::destroy()
{
    std::lock_guard<std::mutex> playLock(_play2dMutex);
    if (_isDestroyed.load())
        return;
    {
        std::lock_guard<std::mutex> sleepLock(_sleepMutex);
        // Set under the sleep mutex because the streaming thread checks it under the same lock
        // before waiting. It therefore sees the flag or is already waiting when the notification
        // comes, and the join below is not held up by a lost wake-up.
        _isDestroyed.store(true);
    }
    const auto& a = al();
    bool waitForCache = _audioCache != nullptr && _audioCache->getState() != AudioCache::State::INITIAL;
    // Blocks the caller until the load has ended.
    if (waitForCache)
        _audioCache->waitUntilLoadEnded();

    if (_streamingSource && _rotateBufferThread != nullptr)
    {
        _sleepCondition.notify_all();
        _rotateBufferThread->join();
        _rotateBufferThread.reset();
        // The thread stops as soon as the decoder runs out, while earlier blocks may still be
        // waiting to be heard. With the thread joined nothing is refilled, so the processed count
        // climbs to three as they play out.
        if (sourceState(_alSource) == AL_PLAYING)
        {
            const auto limit = std::chrono::steady_clock::now() + kDrainLimit;
            while (sourceInt(_alSource, AL_BUFFERS_PROCESSED) < QUEUE_BUFFER_COUNT &&
                   sourceState(_alSource) == AL_PLAYING && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(kDrainStep);
        }
    }
    // Stopping comes first: OpenAL rejects a change of buffer on a source that is playing or
    // paused.
    a.alSourceStop(_alSource);
    // Detaching the buffer also unqueues whatever is queued.
    a.alSourcei(_alSource, AL_BUFFER, 0);
    a.alGetError();
    _removeByAudioEngine.store(true);
    _ready.store(false);
}

// For a streamed sound a stopped source may only have run dry and be about to restart, so the end
// of the thread decides. Otherwise only a stopped source counts; one that is paused, not yet
// started or impossible to query is not finished.
bool AudioPlayer::isFinished() const
{
    if (_streamingSource)
        return _isRotateThreadExited.load();
    ALint state = AL_PAUSED;
    al().alGetSourcei(_alSource, AL_SOURCE_STATE, &state);
    if (al().alGetError() != AL_NO_ERROR)
        return false;
    return state == AL_STOPPED;
}

// Only stores the flag, which play2d reads at the start and the streaming thread at refills; the
// looping state of a fully decoded source already playing is not touched here.
bool AudioPlayer::setLoop(bool loop)
{
    if (_isDestroyed.load())
        return false;
    _loop.store(loop);
    return true;
}

bool AudioPlayer::setTime(float seconds)
{
    // Written as negated comparisons so that NaN fails too. In a 3 s file 2.9 is accepted and 3.0
    // refused.
    if (!(seconds >= 0.0f) || _isDestroyed.load() || _audioCache == nullptr ||
        !(seconds < _audioCache->getDuration()))
        return false;
    // Stored before the dirty flag, so a thread that sees the flag also reads the new time.
    _currentTime.store(seconds);
    _timeDirty.store(true);
    return true;
}

void AudioPlayer::wakeupRotateThread()
{
    // The flag outlasts the notification: a wake-up that arrives during a refill makes the thread
    // skip its next wait.
    _needWakeupRotateThread.store(true);
    _sleepCondition.notify_all();
}

void AudioPlayer::rotateBufferThread(std::uint64_t offsetFrame)
{
    pthread_setname_np(pthread_self(), "ALStreaming");
    const auto& a = al();
    std::unique_ptr<AudioDecoder> decoder = AudioDecoderManager::createDecoder(_audioCache->getFullPath());
    if (decoder == nullptr || !decoder->open(_audioCache->getFullPath()))
    {
        // Nothing of the stream was decoded here: the engine drops the instance without a finish callback.
        logger.warning("the stream of {} cannot be decoded; instance dropped", _audioCache->getFullPath());
        // Set before the exit flag, so whoever sees the thread as ended also finds the removal
        // mark.
        _removeByAudioEngine.store(true);
        _isRotateThreadExited.store(true);
        return;
    }
    const std::uint32_t framesPerRefill = _audioCache->getQueueBufferFrames();
    const float duration = _audioCache->getDuration();
    const int format = _audioCache->getFormat();
    std::vector<char> scratch(decoder->framesToBytes(framesPerRefill), 0);
    if (offsetFrame != 0 && !decoder->seek(offsetFrame))
        logger.warning("the stream of {} cannot seek to frame {}", _audioCache->getFullPath(), offsetFrame);

    bool needToExitThread = false;
    while (!_isDestroyed.load())
    {
        const ALint state = sourceState(_alSource);
        // A paused source, or one whose context is detached, matches neither branch; the thread
        // just keeps polling and the stream survives.
        if (state == AL_PLAYING)
        {
            for (ALint processed = sourceInt(_alSource, AL_BUFFERS_PROCESSED); processed > 0; --processed)
            {
                // A seek takes the place of the usual time step, since the stored time is already
                // the target. Blocks still queued are heard first: with one of three processed, up
                // to 0.1 s of the old position.
                if (_timeDirty.exchange(false))
                {
                    if (!decoder->seek(frameAt(_currentTime.load(), decoder->getSampleRate())))
                        logger.warning("the stream of {} cannot seek to {} s", _audioCache->getFullPath(),
                                       _currentTime.load());
                }
                else
                {
                    // Time moves by one block per refill. With a duration of 1.02 s, 1.00 becomes
                    // 1.05, which turns into 0 when looping and 1.02 when not.
                    float time = _currentTime.load() + QUEUE_BUFFER_SECONDS;
                    if (time > duration)
                        time = _loop.load() ? 0.0f : duration;
                    _currentTime.store(time);
                }
                std::uint64_t frames = decoder->readFixedFrames(framesPerRefill, scratch.data());
                // No frames means the end of the data; a looping stream rewinds and reads again to
                // fill the same buffer.
                if (frames == 0 && _loop.load() && decoder->seek(0))
                    frames = decoder->readFixedFrames(framesPerRefill, scratch.data());
                if (frames == 0)
                {
                    needToExitThread = true;
                    break;
                }
                ALuint buffer = 0;
                // A buffer has to leave the queue before its data can be replaced. The oldest
                // processed one comes off and goes back on at the end, which keeps the blocks in
                // order.
                a.alSourceUnqueueBuffers(_alSource, 1, &buffer);
                a.alBufferData(buffer, format, scratch.data(),
                               static_cast<ALsizei>(decoder->framesToBytes(frames)),
                               static_cast<ALsizei>(decoder->getSampleRate()));
                a.alSourceQueueBuffers(_alSource, 1, &buffer);
                // An error left here would make the next state or count query look failed.
                a.alGetError();
                _refills.fetch_add(1);
            }
        }
        else if (state != AL_PAUSED)
        {
            // The source ran dry (or never ran): play on while anything is queued.
            if (sourceInt(_alSource, AL_BUFFERS_QUEUED) == 0)
            {
                needToExitThread = true;
            }
            else
            {
                // Refills happen only while the source plays, so it has to be restarted for the
                // stream to go on.
                a.alSourcePlay(_alSource);
                if (a.alGetError() != AL_NO_ERROR)
                {
                    log(LogLevel::error, "E/AudioPlayer (390): Error restarting playback!");
                    needToExitThread = true;
                }
                else
                {
                    _underruns.fetch_add(1);
                }
            }
        }

        std::unique_lock<std::mutex> lock(_sleepMutex);
        if (_isDestroyed.load() || needToExitThread)
            break;
        if (!_needWakeupRotateThread.load())
            _sleepCondition.wait_for(
                lock, kPollPeriod, [this] { return _needWakeupRotateThread.load() || _isDestroyed.load(); });
        _needWakeupRotateThread.store(false);
    }
    // The decoder is released before the exit flag is raised, so a stream that reads as finished
    // no longer holds it.
    decoder.reset();
    _isRotateThreadExited.store(true);
}

} // namespace kiln
