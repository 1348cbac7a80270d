#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/base/RefPtr.h"

namespace kiln
{

class AudioEngineImpl;

// Limits for the sounds started under one profile name.
struct AudioProfile
{
    std::string name;
    // 0: no limit.
    std::uint32_t maxInstances = 0;
    // Seconds between two starts; 0.0001 or less: no limit.
    double minDelay = 0.0;
};

// The engine's audio entry point: static operations on sound instances named by audio ids (1 upward; -1
// for none). It keeps each instance's path, volume, loop flag, duration and state, enforces the limit of
// 24 live instances and the profiles' limits, and hands the work to the one OpenAL implementation.
// Main thread only; the implementation's threads reach these tables only through the scheduler's
// main-thread queue.
class AudioEngine
{
public:
    enum class AudioState : int
    {
        ERROR = -1, // the id names no instance
        INITIALIZING = 0,
        PLAYING = 1,
        PAUSED = 2,
    };

    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;
    static constexpr int MAX_INSTANCES = 24;

    using FinishCallback = std::function<void(int audioID, std::string_view filePath)>;

    // A fixed set of workers running queued tasks in order; tasks still queued when it is destroyed are
    // dropped without running (running ones finish first).
    class AudioEngineThreadPool
    {
    public:
        explicit AudioEngineThreadPool(std::size_t threadCount);
        ~AudioEngineThreadPool();
        AudioEngineThreadPool(const AudioEngineThreadPool&) = delete;
        AudioEngineThreadPool& operator=(const AudioEngineThreadPool&) = delete;

        void addTask(std::function<void()> task);

    private:
        void threadFunc();

        std::vector<std::thread> _workers;
        std::deque<std::function<void()>> _tasks;
        std::mutex _queueMutex;
        std::condition_variable _taskCondition;
        bool _stop = false;
    };

    // Starts OpenAL and the four audio workers when they are not running; false when OpenAL cannot start
    // (every later call tries again).
    static bool lazyInit();
    // Stops every sound, drops the decoded files, joins the workers and closes OpenAL.
    static void end();

    // The id of the new instance, or -1 when audio is off, OpenAL does not start, the file is missing or
    // a limit is reached. The volume is clamped to 0..1 (NaN plays at 1).
    static int play2d(std::string_view filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);

    static bool isEnabled() { return s_isEnabled; }
    // Switching off stops every sound without finish callbacks; switching on restarts nothing.
    static void setEnabled(bool enabled);

    static void setLoop(int audioID, bool loop);
    static void setVolume(int audioID, float volume);
    // 0 (and a log line) for an unknown id.
    static float getVolume(int audioID);
    // A pause asked for while the instance is still loading is applied when it starts.
    static void pause(int audioID);
    static void resume(int audioID);
    // Ends the instance; its finish callback is not called.
    static void stop(int audioID);
    static void stopAll();
    // Forgets an instance; the implementation calls it when it drops one.
    static void remove(int audioID);

    // Seconds; -1 for an unknown id, an instance still loading, or a length that is not known.
    static float getDuration(int audioID);
    // Seconds of the decoded file the path names; -1 while it is not decoded.
    static float getCachedDuration(std::string_view filePath);
    // False for an unknown id, an instance still loading, a position out of range or a refused seek.
    static bool setCurrentTime(int audioID, float seconds);
    static float getCurrentTime(int audioID);
    // Called on the main thread with the id and the path as given to play2d when the instance ends by
    // itself, after its id has left the tables.
    static void setFinishCallback(int audioID, const FinishCallback& callback);
    static int getState(int audioID);

    // Queues a task on the audio workers (dropped when audio cannot start).
    static void addTask(std::function<void()> task);

    // Live instances, including ended ones not yet swept (diagnostics and tests).
    static std::size_t getPlayingAudioCount() { return s_audioIDInfoMap.size(); }
    // The OpenAL implementation, null while audio is not running.
    static AudioEngineImpl* getImpl() { return s_audioEngineImpl.get(); }

private:
    friend class AudioEngineImpl;

    struct ProfileHelper
    {
        AudioProfile profile;
        std::list<int> audioIDs;
        double lastPlayTime = 0.0;
    };

    struct AudioInfo
    {
        std::string filePath;
        ProfileHelper* profileHelper = nullptr; // an entry of the profile table
        float volume = 1.0f;
        bool loop = false;
        float duration = TIME_UNKNOWN;
        AudioState state = AudioState::INITIALIZING;
        bool pauseWhenStarted = false;
    };

    // The instance's source plays: called through the main-thread queue.
    static void onStarted(int audioID);

    static RefPtr<AudioEngineImpl> s_audioEngineImpl;
    static std::unique_ptr<AudioEngineThreadPool> s_threadPool;
    static bool s_isEnabled;
    static tsl::robin_map<int, AudioInfo> s_audioIDInfoMap;
    static tsl::robin_map<std::string, std::list<int>> s_audioPathIDMap;
    // Entries are boxed: instances point at them while the table grows.
    static tsl::robin_map<std::string, std::unique_ptr<ProfileHelper>> s_audioPathProfileHelperMap;
};

} // namespace kiln
