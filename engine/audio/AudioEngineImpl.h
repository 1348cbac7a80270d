#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <AL/alc.h>

namespace kiln
{

class AudioCache;
class AudioEngineSessionHandler;
class AudioPlayer;
class Scheduler;

// The one object behind AudioEngine: the OpenAL device and context, 24 sources recycled through a pool,
// one cache per path and one player per instance. A sweep on the director's scheduler every 0.05 s
// (only while players exist) reaps finished and failed players, returns their sources and runs finish
// callbacks on the main thread, after the mutex is released, so a callback may start new sounds.
//
// Threads: the main thread (every operation, the sweep), audio workers (the play callback that starts a
// player once its file has loaded), streaming threads and the platform's notification thread. The
// recursive mutex guards the players and the id counter; a mutex of its own the list of streamed players
// the notification wakes; the caches are touched on the main thread only. Owns the session handler, the
// caches and the players; the scheduler is retained.
class AudioEngineImpl : public Ref
{
public:
    static constexpr int MAX_AUDIOINSTANCES = 24;
    static constexpr float SWEEP_INTERVAL = 0.05f;

    // The process's device and context (null while audio is not running).
    static ALCdevice* s_ALDevice;
    static ALCcontext* s_ALContext;

    AudioEngineImpl();
    ~AudioEngineImpl() override;

    [[nodiscard]] bool init();
    // The new instance's id, or -1 (no device, no free source, no cache).
    int play2d(std::string_view filePath, bool loop, float volume);
    // The cache of a path, made (and its decode queued) on first use; the callback learns on the main
    // thread whether the file loaded. Owned here.
    AudioCache* preload(std::string_view filePath, std::function<void(bool)> callback);

    void setVolume(int audioID, float volume);
    void setLoop(int audioID, bool loop);
    bool pause(int audioID);
    bool resume(int audioID);
    void stop(int audioID);
    void stopAll();
    float getDuration(int audioID);
    // -1 while the path has no decoded cache.
    float getDurationOfFile(std::string_view filePath) const;
    float getCurrentTime(int audioID);
    bool setCurrentTime(int audioID, float seconds);
    void setFinishCallback(int audioID, const AudioEngine::FinishCallback& callback);
    // Detaches the players, then destroys every cache (waiting for loads in progress).
    void uncacheAll();
    // The scheduled sweep.
    void update(float dt);
    // Wakes the streaming threads of a source (the platform's buffers-processed notification).
    void wakeStreamingThreadOf(unsigned int source);

    // Diagnostics and tests.
    std::size_t getPlayerCount() const;
    std::size_t getFreeSourceCount() const;
    bool isUpdateScheduled() const { return _scheduled; }
    // The source of an instance, 0 when there is none.
    unsigned int getSource(int audioID) const;
    // The player of an instance, null when there is none; borrowed, valid while the instance lives.
    AudioPlayer* getPlayer(int audioID) const;
    std::size_t getCacheCount() const { return _audioCaches.size(); }
    // The decoded sound every cache holds (AudioCache::getBufferBytes).
    std::uint64_t getCachedBytes() const;

private:
    friend class AudioEngineSessionHandler;

    void _play2d(AudioCache* cache, int audioID);
    // Runs a source command for an instance; false, logging the message, when OpenAL reports an error.
    bool sourceCommand(int audioID, void (*command)(unsigned int), int messageTag, const char* name);
    // Reaps what is due, with the mutex held, queueing the finish calls for the next regular sweep.
    void _updatePlayers();
    void destroyCaches();
    void forgetStreaming(AudioPlayer* player);

    // Made first in init and released after OpenAL is closed.
    std::unique_ptr<AudioEngineSessionHandler> _sessionHandler;
    std::array<unsigned int, MAX_AUDIOINSTANCES> _alSources{};
    std::deque<unsigned int> _unusedSourcesPool;
    tsl::robin_map<std::string, std::unique_ptr<AudioCache>> _audioCaches;
    tsl::robin_map<int, std::unique_ptr<AudioPlayer>> _audioPlayers;
    mutable std::recursive_mutex _threadMutex;
    int _currentAudioID = 0;
    std::vector<std::function<void()>> _finishCallbacks;
    // The streamed players the buffers-processed notification wakes; a lock of their own.
    std::mutex _streamingMutex;
    std::vector<AudioPlayer*> _streamingPlayers;
    bool _scheduled = false;
    RefPtr<Scheduler> _scheduler;
    bool _sourcesGenerated = false;
};

} // namespace kiln
