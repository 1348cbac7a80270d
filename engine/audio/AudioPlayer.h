#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/audio/AudioEngine.h"

namespace kiln
{

class AudioCache;

// One playing instance on an OpenAL source borrowed from the engine. A fully decoded file plays from
// the cache's buffer; a streamed one from three buffers of its own that a thread named "ALStreaming"
// refills from a second decoder of the file, and which also loops and seeks it. Created, started,
// stopped and deleted by the engine implementation only; the cache is not owned.
class AudioPlayer
{
public:
    static constexpr int QUEUE_BUFFER_COUNT = 3;
    static constexpr float QUEUE_BUFFER_SECONDS = 0.05f;

    explicit AudioPlayer(unsigned int alSource);
    // Stops the source and joins the streaming thread.
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void setCache(AudioCache* cache) { _audioCache = cache; }
    AudioCache* getCache() const { return _audioCache; }

    // Starts the source; false, with the player marked for removal, when it cannot.
    bool play2d();
    // Stops the source and the streaming thread and marks the player for removal. A streamed source still
    // playing plays out what is queued first (at most 0.15 s, and never waited for much longer). Final.
    void destroy();

    // Fully decoded: the source stopped. Streamed: the streaming thread ended with the data.
    bool isFinished() const;
    // Streamed: the thread reads the flag at every refill. False once destroyed.
    bool setLoop(bool loop);
    // Streamed: seeks at the next refill. False for a time outside [0, duration), NaN, or once destroyed.
    bool setTime(float seconds);
    float getTime() const { return _currentTime.load(); }
    // Wakes the streaming thread ahead of its next poll.
    void wakeupRotateThread();

    unsigned int getSource() const { return _alSource; }
    unsigned int getId() const { return _id; }
    bool isReady() const { return _ready.load(); }
    bool isStreamed() const { return _streamingSource; }
    bool isRemovedByEngine() const { return _removeByAudioEngine.load(); }
    void setRemovedByEngine() { _removeByAudioEngine.store(true); }

    float getVolume() const { return _volume.load(); }
    void setVolume(float volume) { _volume.store(volume); }
    bool getLoop() const { return _loop.load(); }
    void setLoopFlag(bool loop) { _loop.store(loop); }
    AudioEngine::FinishCallback& finishCallback() { return _finishCallback; }

    // Times the source ran dry with buffers queued and was restarted, and buffers refilled (diagnostics).
    unsigned int getUnderrunCount() const { return _underruns.load(); }
    unsigned int getRefillCount() const { return _refills.load(); }

private:
    void rotateBufferThread(std::uint64_t offsetFrame);
    bool fail();

    AudioCache* _audioCache = nullptr;
    std::atomic<float> _volume{1.0f};
    std::atomic<bool> _loop{false};
    AudioEngine::FinishCallback _finishCallback;

    std::atomic<bool> _isDestroyed{false};
    std::atomic<bool> _removeByAudioEngine{false};
    std::atomic<bool> _ready{false};
    unsigned int _alSource;

    std::atomic<float> _currentTime{0.0f};
    bool _streamingSource = false;
    std::array<unsigned int, QUEUE_BUFFER_COUNT> _bufferIds{};
    // Joined by destroy.
    std::unique_ptr<std::thread> _rotateBufferThread;
    std::condition_variable _sleepCondition;
    std::mutex _sleepMutex;
    std::atomic<bool> _timeDirty{false};
    std::atomic<bool> _isRotateThreadExited{false};
    std::atomic<bool> _needWakeupRotateThread{false};
    std::atomic<unsigned int> _underruns{0};
    std::atomic<unsigned int> _refills{0};

    std::mutex _play2dMutex;
    unsigned int _id;
};

} // namespace kiln
