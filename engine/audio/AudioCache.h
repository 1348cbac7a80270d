#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kiln
{

class AudioDecoder;
class MainThreadQueue;

// One sound file for every instance that plays it. The decode runs once on an audio worker: decoded PCM
// of up to 1 MiB goes whole into one OpenAL buffer; a larger file is streamed, and the cache keeps only
// its first three blocks of 0.05 s for the players, which decode the rest themselves. Until the load
// ends the cache queues play callbacks (the engine starting a waiting player; run on the loading thread,
// or at once on the adding thread after the load) and load callbacks (run on the main thread).
//
// Created and destroyed on the main thread; destruction waits until the queued decode has run or was
// skipped, so the workers must still be running (or the task dropped) when a cache goes.
class AudioCache
{
public:
    enum class State : int
    {
        INITIAL = 0,
        LOADING = 1,
        READY = 2,
        FAILED = 3,
    };

    static constexpr std::uint64_t STREAM_THRESHOLD_BYTES = 1048576;
    static constexpr float QUEUE_BUFFER_SECONDS = 0.05f;
    static constexpr int QUEUE_BUFFER_COUNT = 3;
    static constexpr unsigned int INVALID_AL_BUFFER = 0xFFFFFFFFu;

    // Load callbacks are handed to the main thread through the queue.
    explicit AudioCache(std::shared_ptr<MainThreadQueue> mainThread);
    ~AudioCache();
    AudioCache(const AudioCache&) = delete;
    AudioCache& operator=(const AudioCache&) = delete;

    // The decode, on an audio worker; the id is for the log only.
    void readDataTask(unsigned int selfId);
    // The queued decode was not run: it will not be.
    void markDecodingSkipped();

    void addPlayCallback(std::function<void()> callback);
    void addLoadCallback(std::function<void(bool)> callback);

    // Blocks until the decode has ended (whatever its outcome) or was skipped.
    void waitUntilLoadEnded() const;

    State getState() const { return _state.load(std::memory_order_acquire); }
    bool isLoadingFinished() const { return _loadingFinished.load(std::memory_order_acquire); }
    const std::shared_ptr<std::atomic<bool>>& getDestroyedFlag() const { return _isDestroyed; }

    void setFullPath(std::string fullPath) { _fullPath = std::move(fullPath); }
    const std::string& getFullPath() const { return _fullPath; }
    unsigned int getId() const { return _id; }

    // Valid once the state is READY.
    int getFormat() const { return _format; }
    std::uint32_t getSampleRate() const { return _sampleRate; }
    float getDuration() const { return _duration; }
    std::uint64_t getTotalFrames() const { return _totalFrames; }
    std::uint64_t getFramesRead() const { return _framesRead; }
    unsigned int getAlBufferId() const { return _alBufferId; }
    // Not 0 only for a streamed file: frames in each of its blocks.
    std::uint32_t getQueueBufferFrames() const { return _queueBufferFrames; }
    bool isStreamed() const { return _queueBufferFrames != 0; }
    // The decoded sound the cache holds once READY: its queue blocks when streamed, else the whole
    // sound in its buffer; 0 before.
    std::uint64_t getBufferBytes() const;
    const std::vector<char>& getQueueBuffer(int index) const
    {
        return _queueBuffers[static_cast<std::size_t>(index)];
    }

private:
    bool decodeWhole(AudioDecoder& decoder, std::uint64_t totalFrames, std::uint32_t chunkFrames);
    void invokingPlayCallbacks();
    void invokingLoadCallbacks();
    void finishLoading();

    int _format = -1;
    std::uint32_t _sampleRate = 0;
    float _duration = 0.0f;
    std::uint64_t _totalFrames = 0;
    std::uint64_t _framesRead = 0;
    unsigned int _alBufferId = INVALID_AL_BUFFER;
    std::array<std::vector<char>, QUEUE_BUFFER_COUNT> _queueBuffers;
    std::uint32_t _queueBufferFrames = 0;

    std::mutex _playCallbackMutex;
    std::vector<std::function<void()>> _playCallbacks;
    std::vector<std::function<void(bool)>> _loadCallbacks;

    std::mutex _readDataTaskMutex;
    std::atomic<State> _state{State::INITIAL};
    std::shared_ptr<std::atomic<bool>> _isDestroyed;
    std::shared_ptr<MainThreadQueue> _mainThread;
    std::string _fullPath;
    unsigned int _id;

    std::atomic<bool> _loadingFinished{false};
    std::atomic<bool> _decodingSkipped{false};
    mutable std::mutex _loadEndMutex;
    mutable std::condition_variable _loadEnded;
};

} // namespace kiln
