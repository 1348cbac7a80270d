// The static audio front end: instance tables, limits and profiles over the OpenAL implementation, and
// the audio workers. Main thread only; the workers reach the tables through the main-thread queue.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/BaseUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace kiln
{

namespace
{
constexpr std::size_t kWorkerCount = 4;
// Seconds; a delay or a last start time at or below this counts as not set.
constexpr double kTimePrecision = 0.0001;

float clampVolume(float volume)
{
    // Comparisons with NaN are false, so std::clamp would hand it back unchanged.
    if (std::isnan(volume))
        return 1.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}
} // namespace

RefPtr<AudioEngineImpl> AudioEngine::s_audioEngineImpl;
std::unique_ptr<AudioEngine::AudioEngineThreadPool> AudioEngine::s_threadPool;
bool AudioEngine::s_isEnabled = true;
tsl::robin_map<int, AudioEngine::AudioInfo> AudioEngine::s_audioIDInfoMap;
tsl::robin_map<std::string, std::list<int>> AudioEngine::s_audioPathIDMap;
tsl::robin_map<std::string, std::unique_ptr<AudioEngine::ProfileHelper>>
    AudioEngine::s_audioPathProfileHelperMap;

// ---- Thread pool ------------------------------------------------------------------------------------------

AudioEngine::AudioEngineThreadPool::AudioEngineThreadPool(std::size_t threadCount)
{
    _workers.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i)
        _workers.emplace_back(&AudioEngineThreadPool::threadFunc, this);
}

AudioEngine::AudioEngineThreadPool::~AudioEngineThreadPool()
{
    // Queued tasks are dropped unrun; running ones finish before the workers are joined.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Set under the mutex, so a worker cannot test the wait condition and then miss the
        // wake-up.
        _stop = true;
        dropped.swap(_tasks);
        _taskCondition.notify_all();
    }
    // Done after the lock is released, because destroying a task runs the destructors of whatever
    // it captured. It comes before the joins, so nothing waiting on a dropped task has to wait for
    // the running ones.
    dropped.clear();
    for (std::thread& worker : _workers)
        worker.join();
}

void AudioEngine::AudioEngineThreadPool::addTask(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    _tasks.push_back(std::move(task));
    _taskCondition.notify_one();
}

void AudioEngine::AudioEngineThreadPool::threadFunc()
{
    for (;;)
    {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            // The predicate covers spurious wake-ups and tasks queued before this worker began to
            // wait.
            _taskCondition.wait(lock, [this] { return _stop || !_tasks.empty(); });
            // Stop wins over queued tasks, so a worker leaves even when the queue is not empty.
            if (_stop)
                return;
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        // Runs without the lock, so the other workers can take tasks and a task can queue further
        // ones.
        task();
    }
}

// ---- Life cycle -------------------------------------------------------------------------------------------

bool AudioEngine::lazyInit()
{
    if (s_audioEngineImpl == nullptr)
    {
        auto impl = RefPtr<AudioEngineImpl>::adopt(new AudioEngineImpl());
        // The member is set only after a successful init, so a failed engine is released here and
        // the next call starts with a fresh one.
        if (!impl->init())
            return false;
        s_audioEngineImpl = std::move(impl);
    }
    // Checked apart from the engine, so each is created only when it is the one missing.
    if (s_threadPool == nullptr)
        s_threadPool = std::make_unique<AudioEngineThreadPool>(kWorkerCount);
    return true;
}

void AudioEngine::end()
{
    if (s_audioEngineImpl != nullptr)
    {
        // Empties the instance tables while the implementation still exists. Table entries are
        // made only after lazyInit succeeded, so the methods that find an id use s_audioEngineImpl
        // without a null check.
        stopAll();
        s_audioEngineImpl->uncacheAll();
    }
    // The caches are gone before the workers stop: a cache being destroyed waits for its decode task.
    s_threadPool.reset();
    s_audioEngineImpl = nullptr;
}

// ---- Starting ---------------------------------------------------------------------------------------------

int AudioEngine::play2d(std::string_view filePath, bool loop, float volume, const AudioProfile* profile)
{
    if (!s_isEnabled || !lazyInit())
        return INVALID_AUDIO_ID;
    const std::string path(filePath);
    if (!FileUtils::getInstance()->isFileExist(path))
        return INVALID_AUDIO_ID;

    ProfileHelper* profileHelper = nullptr;
    if (profile != nullptr)
    {
        // One helper for each profile name, made on first use. Its limits are overwritten by every
        // call that gets this far, even one refused below, so the newest values count for all
        // sounds under that name.
        std::unique_ptr<ProfileHelper>& entry = s_audioPathProfileHelperMap[profile->name];
        if (entry == nullptr)
            entry = std::make_unique<ProfileHelper>();
        profileHelper = entry.get();
        profileHelper->profile = *profile;
    }

    // Ended instances count until the sweep removes them, so a start can be refused for a moment
    // after a sound has ended.
    if (s_audioIDInfoMap.size() >= MAX_INSTANCES)
    {
        log("Fail to play {} cause by limited max instance of AudioEngine", path);
        return INVALID_AUDIO_ID;
    }
    if (profileHelper != nullptr)
    {
        if (profileHelper->profile.maxInstances != 0 &&
            profileHelper->audioIDs.size() >= profileHelper->profile.maxInstances)
        {
            log("Fail to play {} cause by limited max instance of AudioProfile", path);
            return INVALID_AUDIO_ID;
        }
        if (profileHelper->profile.minDelay > kTimePrecision)
        {
            const double now = utils::secondsNow();
            // A lastPlayTime of 0 means nothing has started under this profile, so the first start
            // passes. With minDelay 0.5 and a last start at 10.0, a call at 10.3 or exactly 10.5
            // is refused and one at 10.6 passes.
            if (profileHelper->lastPlayTime > kTimePrecision &&
                now - profileHelper->lastPlayTime <= profileHelper->profile.minDelay)
            {
                log("Fail to play {} cause by limited minimum delay", path);
                return INVALID_AUDIO_ID;
            }
        }
    }

    const float clamped = clampVolume(volume);
    const int audioID = s_audioEngineImpl->play2d(path, loop, clamped);
    if (audioID == INVALID_AUDIO_ID)
        return INVALID_AUDIO_ID;

    // Recorded only once the implementation has given out an id, so a refused start leaves no
    // trace in the instance tables or in the profile's delay.
    s_audioPathIDMap[path].push_back(audioID);
    AudioInfo& info = s_audioIDInfoMap[audioID];
    // Starts from the defaults, so the state is INITIALIZING until onStarted reports the source as
    // playing.
    info = AudioInfo{};
    info.volume = clamped;
    info.loop = loop;
    info.filePath = path;
    if (profileHelper != nullptr)
    {
        profileHelper->lastPlayTime = utils::secondsNow();
        profileHelper->audioIDs.push_back(audioID);
    }
    info.profileHelper = profileHelper;
    return audioID;
}

void AudioEngine::onStarted(int audioID)
{
    // The sound may have been stopped between the queued call and now; its id is then gone and
    // nothing happens.
    const auto found = s_audioIDInfoMap.find(audioID);
    if (found == s_audioIDInfoMap.end())
        return;
    // Must come before the pause below: while the state is INITIALIZING, pause() would only set
    // the flag again. robin_map gives const access through the iterator's second, hence value()
    // for writing.
    found.value().state = AudioState::PLAYING;
    if (found->second.pauseWhenStarted)
    {
        found.value().pauseWhenStarted = false;
        pause(audioID);
    }
}

// ---- Switch -----------------------------------------------------------------------------------------------

void AudioEngine::setEnabled(bool enabled)
{
    if (s_isEnabled == enabled)
        return;
    // Changed before stopping, so play2d already refuses new sounds.
    s_isEnabled = enabled;
    if (!enabled)
        stopAll();
}

// ---- Instances --------------------------------------------------------------------------------------------

void AudioEngine::setLoop(int audioID, bool loop)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    // An unchanged value returns early and costs no OpenAL call.
    if (found == s_audioIDInfoMap.end() || found->second.loop == loop)
        return;
    s_audioEngineImpl->setLoop(audioID, loop);
    found.value().loop = loop;
}

void AudioEngine::setVolume(int audioID, float volume)
{
    const float clamped = clampVolume(volume);
    const auto found = s_audioIDInfoMap.find(audioID);
    // Compares the clamped value, so asking for 3.0 on an instance already at 1.0 does nothing.
    if (found == s_audioIDInfoMap.end() || found->second.volume == clamped)
        return;
    s_audioEngineImpl->setVolume(audioID, clamped);
    found.value().volume = clamped;
}

float AudioEngine::getVolume(int audioID)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    if (found == s_audioIDInfoMap.end())
    {
        log("AudioEngine::getVolume-->The audio instance {} is non-existent", audioID);
        return 0.0f;
    }
    return found->second.volume;
}

void AudioEngine::pause(int audioID)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    if (found == s_audioIDInfoMap.end())
        return;
    if (found->second.state == AudioState::INITIALIZING)
    {
        found.value().pauseWhenStarted = true;
        return;
    }
    // The state follows only when OpenAL accepted the command; pausing a paused instance does
    // nothing.
    if (found->second.state == AudioState::PLAYING && s_audioEngineImpl->pause(audioID))
        found.value().state = AudioState::PAUSED;
}

void AudioEngine::resume(int audioID)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    if (found == s_audioIDInfoMap.end())
        return;
    // Before the start there is nothing to resume, so this only withdraws a pause asked for
    // earlier.
    if (found->second.state == AudioState::INITIALIZING)
    {
        found.value().pauseWhenStarted = false;
        return;
    }
    if (found->second.state == AudioState::PAUSED && s_audioEngineImpl->resume(audioID))
        found.value().state = AudioState::PLAYING;
}

void AudioEngine::stop(int audioID)
{
    if (s_audioIDInfoMap.find(audioID) == s_audioIDInfoMap.end())
        return;
    s_audioEngineImpl->stop(audioID);
    // The implementation's sweep may already have removed the id, in which case this call finds
    // nothing and returns.
    remove(audioID);
}

void AudioEngine::stopAll()
{
    if (s_audioEngineImpl == nullptr)
        return;
    s_audioEngineImpl->stopAll();
    // Covers the instances the implementation's sweep left in the table. Profile helpers
    // themselves stay, so a minimum delay still counts from the last start after everything was
    // stopped.
    for (const auto& [audioID, info] : s_audioIDInfoMap)
    {
        if (info.profileHelper != nullptr)
            info.profileHelper->audioIDs.remove(audioID);
    }
    s_audioPathIDMap.clear();
    s_audioIDInfoMap.clear();
}

void AudioEngine::remove(int audioID)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    if (found == s_audioIDInfoMap.end())
        return;
    // Frees the instance's place under its profile's maxInstances.
    if (found->second.profileHelper != nullptr)
        found->second.profileHelper->audioIDs.remove(audioID);
    s_audioPathIDMap[found->second.filePath].remove(audioID);
    // Last, because the path and helper used above live in the erased entry.
    s_audioIDInfoMap.erase(found);
}

// ---- Queries ----------------------------------------------------------------------------------------------

float AudioEngine::getDuration(int audioID)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    if (found == s_audioIDInfoMap.end() || found->second.state == AudioState::INITIALIZING)
        return TIME_UNKNOWN;
    // Asked for once and then kept; an unknown length is not kept, so the next call asks again.
    if (found->second.duration == TIME_UNKNOWN)
        found.value().duration = s_audioEngineImpl->getDuration(audioID);
    return found->second.duration;
}

float AudioEngine::getCachedDuration(std::string_view filePath)
{
    // A mere query does not start OpenAL, unlike play2d and addTask.
    if (s_audioEngineImpl == nullptr)
        return TIME_UNKNOWN;
    return s_audioEngineImpl->getDurationOfFile(filePath);
}

bool AudioEngine::setCurrentTime(int audioID, float seconds)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    if (found == s_audioIDInfoMap.end() || found->second.state == AudioState::INITIALIZING)
        return false;
    return s_audioEngineImpl->setCurrentTime(audioID, seconds);
}

float AudioEngine::getCurrentTime(int audioID)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    if (found == s_audioIDInfoMap.end() || found->second.state == AudioState::INITIALIZING)
        return 0.0f;
    return s_audioEngineImpl->getCurrentTime(audioID);
}

void AudioEngine::setFinishCallback(int audioID, const FinishCallback& callback)
{
    if (s_audioIDInfoMap.find(audioID) == s_audioIDInfoMap.end())
        return;
    s_audioEngineImpl->setFinishCallback(audioID, callback);
}

int AudioEngine::getState(int audioID)
{
    const auto found = s_audioIDInfoMap.find(audioID);
    return found == s_audioIDInfoMap.end() ? static_cast<int>(AudioState::ERROR)
                                           : static_cast<int>(found->second.state);
}

void AudioEngine::addTask(std::function<void()> task)
{
    // When audio cannot start, the task is destroyed unrun on return, which its captures can
    // notice.
    if (!lazyInit() || s_audioEngineImpl == nullptr || s_threadPool == nullptr)
        return;
    s_threadPool->addTask(std::move(task));
}

} // namespace kiln
