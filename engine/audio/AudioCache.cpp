// The audio cache: one decode per file on an audio worker, into one OpenAL buffer (up to 1 MiB of PCM)
// or into the three opening blocks of a stream. Sizes are 64-bit; the whole-file block never grows past
// the stream threshold, frames a decoder gives beyond the length it declared included.
#include "engine/audio/AudioCache.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "platform/openal/OpenAL.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr kiln::Logger logger{"AUDIO"};
} // namespace

namespace kiln
{

using platform::openal::al;

namespace
{
// The atomic increment gives caches distinct ids even when they are constructed on different
// threads.
std::atomic<unsigned int> s_nextCacheId{1};

int formatFor(std::uint16_t sampleFormat, std::uint32_t channels, int current)
{
    if (sampleFormat == 1)
        return channels > 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    if (sampleFormat == 2)
        return channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // Other sample formats leave the format already set.
    return current;
}
} // namespace

AudioCache::AudioCache(std::shared_ptr<MainThreadQueue> mainThread)
    : _isDestroyed(std::make_shared<std::atomic<bool>>(false)), _mainThread(std::move(mainThread)),
      _id(s_nextCacheId.fetch_add(1))
{
}

AudioCache::~AudioCache()
{
    // The order matters. The flag comes first so that a running decode stops at its next check;
    // then the wait lasts until loading has ended or was skipped. The task mutex, which the worker
    // holds until its callbacks have returned, keeps the members alive for it. A cache for which
    // neither finishLoading nor markDecodingSkipped ever runs would block here forever.
    _isDestroyed->store(true);
    waitUntilLoadEnded();
    std::lock_guard<std::mutex> lock(_readDataTaskMutex);
    const State state = getState();
    // A failed load has already deleted its buffer in readDataTask, and a streamed cache never
    // generates one.
    if (state == State::READY)
    {
        if (_alBufferId != INVALID_AL_BUFFER && al().alIsBuffer(_alBufferId))
        {
            al().alDeleteBuffers(1, &_alBufferId);
            _alBufferId = INVALID_AL_BUFFER;
        }
    }
    else
    {
        log(LogLevel::warning, "W/AudioCache (110): AudioCache ({}), id={}, buffer isn't ready, state={}",
            static_cast<const void*>(this), _id, static_cast<int>(state));
    }
}

std::uint64_t AudioCache::getBufferBytes() const
{
    // The worker may still be writing the fields below until the state is READY.
    if (getState() != State::READY)
        return 0;
    if (isStreamed())
    {
        std::uint64_t bytes = 0;
        for (const std::vector<char>& block : _queueBuffers)
            bytes += block.size();
        return bytes;
    }
    // Bytes per frame are channels times bytes per sample, so 44100 frames of 16-bit stereo make
    // 176400 bytes.
    const std::uint64_t frameBytes = _format == AL_FORMAT_STEREO16                                 ? 4
                                     : _format == AL_FORMAT_MONO16 || _format == AL_FORMAT_STEREO8 ? 2
                                                                                                   : 1;
    return _totalFrames * frameBytes;
}

// Runs the whole load: open the file, choose between one buffer and stream blocks, publish the
// state, then wake waiters and callbacks. A decoder that is missing or does not open takes the
// same path to the end, so callers hear of failures too.
void AudioCache::readDataTask(unsigned int selfId)
{
    (void)selfId;
    std::lock_guard<std::mutex> lock(_readDataTaskMutex);
    _state.store(State::LOADING, std::memory_order_release);

    std::unique_ptr<AudioDecoder> decoder = AudioDecoderManager::createDecoder(_fullPath);
    bool ready = false;
    if (decoder != nullptr && decoder->open(_fullPath))
    {
        const std::uint64_t totalFrames = decoder->getTotalFrames();
        const std::uint32_t sampleRate = decoder->getSampleRate();
        const std::uint64_t decodedBytes = decoder->framesToBytes(totalFrames);
        _format = formatFor(decoder->getSampleFormat(), decoder->getChannelCount(), _format);
        _sampleRate = sampleRate;
        // Divided as double, because float holds every whole number only up to 16777216, about 380
        // seconds at 44100 Hz.
        _duration = static_cast<float>(static_cast<double>(totalFrames) / sampleRate);
        _totalFrames = totalFrames;
        const float queueFrames = static_cast<float>(sampleRate) * QUEUE_BUFFER_SECONDS;

        // Exactly the threshold still fits one buffer. In 16-bit stereo, 1 MiB is 262144 frames,
        // about 5.9 seconds at 44100 Hz; one frame more makes it a stream.
        if (decodedBytes > STREAM_THRESHOLD_BYTES)
        {
            _queueBufferFrames = static_cast<std::uint32_t>(queueFrames);
            if (_queueBufferFrames == 0)
            {
                log(LogLevel::error,
                    "E/AudioCache (304): (_queBufferFrames == 0) failed, message: _queBufferFrames == 0");
            }
            else
            {
                for (std::vector<char>& block : _queueBuffers)
                {
                    // Zeroed first, so a file that ends inside a block leaves zero bytes behind
                    // its last frame. The reads continue from one block into the next.
                    block.assign(decoder->framesToBytes(_queueBufferFrames), 0);
                    decoder->readFixedFrames(_queueBufferFrames, block.data());
                }
                ready = true;
            }
        }
        else
        {
            // The first read asks for at most the length of all queue blocks together. An empty
            // file gives a chunk of 0, which skips the search for extra frames in decodeWhole.
            const auto chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(
                totalFrames, static_cast<std::uint64_t>(queueFrames * QUEUE_BUFFER_COUNT)));
            ready = decodeWhole(*decoder, totalFrames, chunk);
        }
    }
    decoder.reset();

    if (ready)
    {
        _state.store(State::READY, std::memory_order_release);
    }
    else
    {
        _queueBufferFrames = 0;
        // decodeWhole can fail after generating the buffer and leaves the deletion to this branch.
        if (_alBufferId != INVALID_AL_BUFFER && al().alIsBuffer(_alBufferId))
            al().alDeleteBuffers(1, &_alBufferId);
        _alBufferId = INVALID_AL_BUFFER;
        _state.store(State::FAILED, std::memory_order_release);
    }
    // The state is stored before anyone is woken, so waiters and callbacks see the final result.
    finishLoading();
    // These run while this thread holds the task mutex, so a play callback must not destroy the
    // cache: its destructor locks the same mutex.
    invokingPlayCallbacks();
    invokingLoadCallbacks();
}

bool AudioCache::decodeWhole(AudioDecoder& decoder, std::uint64_t totalFrames, std::uint32_t chunkFrames)
{
    // Clears any earlier error, so the check below does not blame it on alGenBuffers.
    al().alGetError();
    al().alGenBuffers(1, &_alBufferId);
    if (const ALenum error = al().alGetError(); error != AL_NO_ERROR)
    {
        log(LogLevel::error, "E/AudioCache (193): {}: attaching audio to buffer fail: {:x}", "readDataTask",
            error);
        _alBufferId = INVALID_AL_BUFFER;
        return false;
    }
    std::vector<char> pcm(decoder.framesToBytes(totalFrames), 0);
    if (_isDestroyed->load())
        return false;
    _framesRead = decoder.readFixedFrames(std::min<std::uint64_t>(chunkFrames, totalFrames), pcm.data());
    // With 10 frames and a chunk of 4 the reads ask for 4, 4 and 2. A read of nothing ends the
    // loop, so a file shorter than declared cannot hang it.
    while (_framesRead < totalFrames)
    {
        if (_isDestroyed->load())
            return false;
        const std::uint64_t want = std::min<std::uint64_t>(totalFrames - _framesRead, chunkFrames);
        if (want == 0)
            break;
        const std::uint64_t got = decoder.read(want, pcm.data() + decoder.framesToBytes(_framesRead));
        if (got == 0)
            break;
        // The cap keeps the next write offset inside the block, whatever count the decoder
        // reports.
        _framesRead += std::min(got, want);
    }
    if (_framesRead < totalFrames)
    {
        // If 7 of 10 frames of 4 bytes arrived, the 12 bytes from offset 28 are cleared, along
        // with anything written there but not reported.
        const std::uint64_t from = decoder.framesToBytes(_framesRead);
        std::memset(pcm.data() + from, 0, pcm.size() - from);
    }

    // Frames past the declared length are kept, up to the stream threshold.
    if (!decoder.seek(totalFrames))
    {
        log(LogLevel::error,
            "E/AudioCache (246): (!decoder->seek(totalFrames)) failed, message: AudioDecoder::seek({}) error",
            totalFrames);
        return false;
    }
    std::vector<char> extra;
    if (chunkFrames != 0)
    {
        std::vector<char> scratch(decoder.framesToBytes(chunkFrames));
        // The inner minimum keeps the unsigned subtraction from wrapping. A block of 1000000 bytes
        // leaves room for 48576 more.
        const std::uint64_t room =
            STREAM_THRESHOLD_BYTES - std::min<std::uint64_t>(pcm.size(), STREAM_THRESHOLD_BYTES);
        while (extra.size() < room)
        {
            const std::uint64_t got =
                std::min<std::uint64_t>(decoder.read(chunkFrames, scratch.data()), chunkFrames);
            if (got == 0)
                break;
            // The last read is cut to the remaining room, so the loop ends exactly at the limit.
            const std::uint64_t bytes =
                std::min<std::uint64_t>(decoder.framesToBytes(got), room - extra.size());
            extra.insert(extra.end(), scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(bytes));
        }
        // A full block alone does not show that something was lost; one more read tells whether
        // frames remain.
        if (extra.size() >= room && decoder.read(chunkFrames, scratch.data()) != 0)
            logger.warning("{} decodes past {} bytes; the rest is dropped", _fullPath,
                           STREAM_THRESHOLD_BYTES);
    }
    // The cut may fall inside a frame, so only whole frames are kept: 10 bytes of 4-byte frames
    // become 2 frames and 8 bytes.
    const std::uint64_t extraFrames = decoder.bytesToFrames(extra.size());
    extra.resize(decoder.framesToBytes(extraFrames));
    if (extraFrames != 0)
        _totalFrames = totalFrames + extraFrames;
    if (!decoder.seek(0))
    {
        log(LogLevel::error,
            "E/AudioCache (276): (!decoder->seek(0)) failed, message: AudioDecoder::seek(0) failed!");
        return false;
    }
    pcm.insert(pcm.end(), extra.begin(), extra.end());
    _framesRead += extraFrames;

    // OpenAL copies the samples, so the block may be freed on return. Its size is bounded by the
    // stream threshold, so it fits ALsizei.
    al().alBufferData(_alBufferId, _format, pcm.data(), static_cast<ALsizei>(pcm.size()),
                      static_cast<ALsizei>(_sampleRate));
    if (const ALenum error = al().alGetError(); error != AL_NO_ERROR)
    {
        log(LogLevel::error, "E/AudioCache (295): {}:alBufferData error code:{:x}", "readDataTask", error);
        return false;
    }
    return true;
}

// Both notify under the lock: a waiting destructor may free the cache as soon as it is released.
void AudioCache::finishLoading()
{
    std::lock_guard<std::mutex> lock(_loadEndMutex);
    _loadingFinished.store(true, std::memory_order_release);
    _loadEnded.notify_all();
}

// The other way to end the destructor's wait, for a cache whose decode does not run.
void AudioCache::markDecodingSkipped()
{
    std::lock_guard<std::mutex> lock(_loadEndMutex);
    _decodingSkipped.store(true, std::memory_order_release);
    _loadEnded.notify_all();
}

void AudioCache::waitUntilLoadEnded() const
{
    std::unique_lock<std::mutex> lock(_loadEndMutex);
    // The predicate is tested before sleeping, so an end signalled earlier is not missed.
    _loadEnded.wait(lock, [this] { return _loadingFinished.load() || _decodingSkipped.load(); });
}

void AudioCache::addPlayCallback(std::function<void()> callback)
{
    std::unique_lock<std::mutex> lock(_playCallbackMutex);
    // Read under the lock so that no callback is lost: the worker stores the final state first and
    // empties the list under this lock afterwards. A callback queued here is therefore still
    // collected, and one that arrives later sees the final state and runs at once.
    const State state = getState();
    if (state == State::INITIAL || state == State::LOADING)
    {
        _playCallbacks.push_back(std::move(callback));
        return;
    }
    lock.unlock();
    // Outside the lock: the callback takes the engine's mutex.
    callback();
}

// The list has no lock; it is used here and in the task posted to the main thread, so call this on
// the main thread. Once the state is final the callback runs immediately, possibly before earlier
// ones still waiting for that task.
void AudioCache::addLoadCallback(std::function<void(bool)> callback)
{
    switch (getState())
    {
    case State::INITIAL:
    case State::LOADING:
        _loadCallbacks.push_back(std::move(callback));
        break;
    case State::READY:
        callback(true);
        break;
    case State::FAILED:
        callback(false);
        break;
    }
}

void AudioCache::invokingPlayCallbacks()
{
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard<std::mutex> lock(_playCallbackMutex);
        // Taken out under the lock but called without it, so a callback may call addPlayCallback
        // without deadlocking.
        callbacks.swap(_playCallbacks);
    }
    for (const std::function<void()>& callback : callbacks)
        callback();
}

void AudioCache::invokingLoadCallbacks()
{
    if (_isDestroyed->load() || _mainThread == nullptr)
        return;
    // The shared flag outlives the cache, so the posted task can test it before touching this.
    // That works when the cache is destroyed on the thread that runs the queue; elsewhere,
    // destruction could fall between the test and the use.
    std::shared_ptr<std::atomic<bool>> destroyed = _isDestroyed;
    _mainThread->post(
        [this, destroyed]
        {
            if (destroyed->load())
                return;
            const bool ready = getState() == State::READY;
            std::vector<std::function<void(bool)>> callbacks;
            // The loop then works on locals alone, so a callback may register another one or
            // destroy the cache.
            callbacks.swap(_loadCallbacks);
            for (const std::function<void(bool)>& callback : callbacks)
                callback(ready);
        });
}

} // namespace kiln
