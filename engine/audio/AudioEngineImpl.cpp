// The OpenAL implementation behind AudioEngine: device, context and 24 pooled sources, one cache per
// path, one player per instance, and the sweep that reaps players every 0.05 s on the main thread.
// Finish callbacks are gathered under the recursive mutex and run after it is released; the cache runs
// play callbacks outside its own lock, so starting a sound from a finish callback cannot deadlock.
#include "engine/audio/AudioEngineImpl.h"

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngineSessionHandler.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "platform/openal/OpenAL.h"

#include <atomic>
#include <cmath>

namespace kiln
{

using platform::openal::al;

// Device and context are shared by the whole class, so only one engine can be alive at a time; the
// destructor sets both back to null.
ALCdevice* AudioEngineImpl::s_ALDevice = nullptr;
ALCcontext* AudioEngineImpl::s_ALContext = nullptr;

namespace
{
constexpr unsigned int kInvalidSource = 0xFFFFFFFFu;

// Atomic because OpenAL calls buffersProcessed from its own thread while the main thread creates
// or destroys the engine.
std::atomic<AudioEngineImpl*> s_liveEngine{nullptr};
// Looked up once for each engine's life.
platform::openal::SourceAddNotificationProc s_sourceAddNotification = nullptr;
// Tells "not looked up yet" from "looked up and not offered", which a null function pointer alone
// cannot.
bool s_notificationLookedUp = false;

// Called by OpenAL with the source whose queue has processed buffers. It passes the source on to
// the live engine, which finds the streaming player that owns it.
void buffersProcessed(ALuint source, ALuint notification, void*)
{
    AudioEngineImpl* engine = s_liveEngine.load();
    if (notification != platform::openal::AL_BUFFERS_PROCESSED_NOTIFICATION || engine == nullptr)
        return;
    engine->wakeStreamingThreadOf(source);
}

// The queued decode of a cache. A ticket that dies unused (its task dropped by a stopping pool, or never
// queued) marks the decode skipped, so the cache's destruction does not wait for it.
class DecodeTicket
{
public:
    explicit DecodeTicket(AudioCache* cache) : _cache(cache), _destroyed(cache->getDestroyedFlag()) {}
    ~DecodeTicket()
    {
        // Also reached when AudioEngine::addTask returns early or the pool drops its queue: the
        // last copy of the task goes and takes the ticket with it.
        if (!_used)
            _cache->markDecodingSkipped();
    }
    DecodeTicket(const DecodeTicket&) = delete;
    DecodeTicket& operator=(const DecodeTicket&) = delete;

    void run()
    {
        // Set first, so the destructor does not report a skip on top of a decode that has run.
        _used = true;
        // A cache already being destroyed needs no data, but it still has to hear that its decode
        // is over.
        if (_destroyed->load())
            _cache->markDecodingSkipped();
        else
            _cache->readDataTask(_cache->getId());
    }

private:
    AudioCache* _cache; // alive until the decode ends or is skipped
    std::shared_ptr<std::atomic<bool>> _destroyed;
    bool _used = false;
};
} // namespace

AudioEngineImpl::AudioEngineImpl()
{
    s_liveEngine.store(this);
}

AudioEngineImpl::~AudioEngineImpl()
{
    // First of all, so the scheduler cannot call update() on a half-destroyed engine.
    if (_scheduled && _scheduler != nullptr)
        _scheduler->unschedule(KILN_SCHEDULE_SELECTOR(AudioEngineImpl::update), this);
    const auto& a = al();
    {
        std::lock_guard<std::mutex> lock(_streamingMutex);
        // Emptied before the players die, because a notification arriving meanwhile would
        // otherwise reach a deleted player.
        _streamingPlayers.clear();
    }
    _audioPlayers.clear();
    if (s_ALContext != nullptr)
    {
        // Sources go before the caches, since OpenAL refuses to delete a buffer that is still
        // attached to a source. The context stays current for both steps because OpenAL calls need
        // one.
        if (_sourcesGenerated)
            a.alDeleteSources(MAX_AUDIOINSTANCES, _alSources.data());
        destroyCaches();
        // A context should not be current while it is destroyed, and the device can be closed only
        // after its contexts are gone.
        a.alcMakeContextCurrent(nullptr);
        a.alcDestroyContext(s_ALContext);
        s_ALContext = nullptr;
    }
    if (s_ALDevice != nullptr)
    {
        a.alcCloseDevice(s_ALDevice);
        s_ALDevice = nullptr;
    }
    _sessionHandler.reset();
    // Makes the next engine look up the extension function again.
    s_notificationLookedUp = false;
    s_sourceAddNotification = nullptr;
    s_liveEngine.store(nullptr);
}

// A false return may leave a device, a context and a session handler behind; the destructor
// releases whatever exists, so the caller only has to drop the object.
bool AudioEngineImpl::init()
{
    const auto& a = al();
    _sessionHandler = std::make_unique<AudioEngineSessionHandler>();
    s_ALDevice = a.alcOpenDevice(nullptr);
    if (s_ALDevice == nullptr)
        return false;
    s_ALContext = a.alcCreateContext(s_ALDevice, nullptr);
    a.alcMakeContextCurrent(s_ALContext);

    // Clears an older error, since OpenAL keeps the first one until it is read; the check below
    // then speaks for alGenSources alone.
    a.alGetError();
    a.alGenSources(MAX_AUDIOINSTANCES, _alSources.data());
    if (const ALenum error = a.alGetError(); error != AL_NO_ERROR)
    {
        log(LogLevel::error, "E/AudioEngineImpl (331): {}:generating sources failed! error = {:x}", "init",
            error);
        return false;
    }
    // Lets the destructor delete the sources only when they were really generated.
    _sourcesGenerated = true;
    for (const unsigned int source : _alSources)
    {
        _unusedSourcesPool.push_back(source);
        if (!s_notificationLookedUp)
        {
            s_sourceAddNotification = reinterpret_cast<platform::openal::SourceAddNotificationProc>(
                a.alcGetProcAddress(nullptr, "alSourceAddNotification"));
            s_notificationLookedUp = true;
        }
        // The notification is an extension. Without it nothing is registered, and
        // wakeStreamingThreadOf is not called from here.
        if (s_sourceAddNotification != nullptr)
            s_sourceAddNotification(source, platform::openal::AL_BUFFERS_PROCESSED_NOTIFICATION,
                                    buffersProcessed, nullptr);
    }

    ALuint probe = 0;
    a.alGenBuffers(1, &probe);
    a.alDeleteBuffers(1, &probe);

    _scheduler.reset(Director::getInstance()->getScheduler());
    AudioDecoderManager::init();
    log(LogLevel::info, "I/AudioEngineImpl (409): OpenAL was initialized successfully, vender:{}, version:{}",
        a.alGetString(AL_VENDOR) != nullptr ? a.alGetString(AL_VENDOR) : "",
        a.alGetString(AL_VERSION) != nullptr ? a.alGetString(AL_VERSION) : "");
    return true;
}

void AudioEngineImpl::wakeStreamingThreadOf(unsigned int source)
{
    // Not the thread mutex: a stop holding it may be waiting for this (mixing) thread to drain a queue.
    std::lock_guard<std::mutex> lock(_streamingMutex);
    for (AudioPlayer* player : _streamingPlayers)
        if (player->getSource() == source)
            player->wakeupRotateThread();
}

void AudioEngineImpl::forgetStreaming(AudioPlayer* player)
{
    // Also called for players that are not streamed, where the erase finds nothing.
    std::lock_guard<std::mutex> lock(_streamingMutex);
    std::erase(_streamingPlayers, player);
}

int AudioEngineImpl::play2d(std::string_view filePath, bool loop, float volume)
{
    if (s_ALDevice == nullptr || _unusedSourcesPool.empty())
        return AudioEngine::INVALID_AUDIO_ID;
    // Only looked at here and taken from the pool further down, so a return in between does not
    // lose the source.
    const unsigned int source = _unusedSourcesPool.front();
    if (source == kInvalidSource)
        return AudioEngine::INVALID_AUDIO_ID;

    auto player = std::make_unique<AudioPlayer>(source);
    player->setLoopFlag(loop);
    player->setVolume(volume);
    AudioCache* cache = preload(filePath, nullptr);
    if (cache == nullptr)
        return AudioEngine::INVALID_AUDIO_ID;
    _unusedSourcesPool.pop_front();
    player->setCache(cache);

    int audioID = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(_threadMutex);
        audioID = ++_currentAudioID;
        // Stored before the play callback is registered, because _play2d finds its player through
        // this map and gives up when the id is missing.
        _audioPlayers.emplace(audioID, std::move(player));
    }
    // Captures the id rather than the player: the sound may be stopped and its player deleted
    // before the decode finishes.
    cache->addPlayCallback([this, cache, audioID] { _play2d(cache, audioID); });

    // The sweep runs only while there is something to look after; update() unschedules it and the
    // next start schedules it again.
    if (!_scheduled && _scheduler != nullptr)
    {
        _scheduled = true;
        _scheduler->schedule(KILN_SCHEDULE_SELECTOR(AudioEngineImpl::update), this, SWEEP_INTERVAL, false);
    }
    return audioID;
}

void AudioEngineImpl::_play2d(AudioCache* cache, int audioID)
{
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    const auto found = _audioPlayers.find(audioID);
    // Stopped before the file was decoded, so there is nothing to start.
    if (found == _audioPlayers.end())
        return;
    AudioPlayer* player = found->second.get();
    if (cache->getDestroyedFlag()->load() || cache->getState() != AudioCache::State::READY)
    {
        log(LogLevel::info,
            "D/AudioEngineImpl (519): AudioEngineImpl::_play2d, cache was destroyed or not ready!");
        // Only marks the player. The next sweep deletes it, returns its source to the pool and
        // removes the id without a finish call.
        player->setRemovedByEngine();
        return;
    }
    if (!player->play2d())
        return;
    if (player->isStreamed())
    {
        // Taken while _threadMutex is held. Code needing both must keep this order;
        // wakeStreamingThreadOf takes only this one, so it never waits for _threadMutex.
        std::lock_guard<std::mutex> streamingLock(_streamingMutex);
        _streamingPlayers.push_back(player);
    }
    // The tables belong to the main thread, so only the id is sent there; onStarted ignores it if
    // the instance has gone by then.
    if (_scheduler != nullptr)
        _scheduler->runOnMainThread([audioID] { AudioEngine::onStarted(audioID); });
}

AudioCache* AudioEngineImpl::preload(std::string_view filePath, std::function<void(bool)> callback)
{
    const std::string path(filePath);
    // The key is the path as given, not the full path, so two spellings of one file are decoded
    // and kept twice, and getDurationOfFile needs the same spelling.
    auto found = _audioCaches.find(path);
    AudioCache* cache = nullptr;
    if (found == _audioCaches.end())
    {
        auto created =
            std::make_unique<AudioCache>(_scheduler != nullptr ? _scheduler->getMainThreadQueue() : nullptr);
        // The raw pointer stays valid after the move, since the map owns the boxed cache until
        // destroyCaches.
        cache = created.get();
        _audioCaches.emplace(path, std::move(created));
        // Set before the task is queued, because a worker may pick it up at once.
        cache->setFullPath(FileUtils::getInstance()->fullPathForFilename(path));
        // std::function needs a copyable callable and the ticket is not copyable, so the copies
        // share one through the shared_ptr.
        AudioEngine::addTask([ticket = std::make_shared<DecodeTicket>(cache)] { ticket->run(); });
    }
    else
    {
        cache = found->second.get();
    }
    if (callback)
        cache->addLoadCallback(std::move(callback));
    return cache;
}

float AudioEngineImpl::getDurationOfFile(std::string_view filePath) const
{
    const auto found = _audioCaches.find(std::string(filePath));
    if (found == _audioCaches.end() || found->second->getState() != AudioCache::State::READY)
        return AudioEngine::TIME_UNKNOWN;
    return found->second->getDuration();
}

AudioPlayer* AudioEngineImpl::getPlayer(int audioID) const
{
    // Several callers already hold this mutex, which is why it is recursive. The returned pointer
    // is not protected once this method returns; it stays valid until a sweep erases the player.
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    const auto found = _audioPlayers.find(audioID);
    return found == _audioPlayers.end() ? nullptr : found->second.get();
}

unsigned int AudioEngineImpl::getSource(int audioID) const
{
    const AudioPlayer* player = getPlayer(audioID);
    // 0 stands for an unknown id.
    return player == nullptr ? 0 : player->getSource();
}

std::size_t AudioEngineImpl::getPlayerCount() const
{
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    return _audioPlayers.size();
}

std::uint64_t AudioEngineImpl::getCachedBytes() const
{
    std::uint64_t bytes = 0;
    for (const auto& entry : _audioCaches)
        bytes += entry.second->getBufferBytes();
    return bytes;
}

std::size_t AudioEngineImpl::getFreeSourceCount() const
{
    return _unusedSourcesPool.size();
}

void AudioEngineImpl::setVolume(int audioID, float volume)
{
    AudioPlayer* player = getPlayer(audioID);
    if (player == nullptr)
        return;
    // Kept in the player in every case; only a ready player has its source changed here as well.
    player->setVolume(volume);
    if (!player->isReady())
        return;
    al().alGetError();
    al().alSourcef(player->getSource(), AL_GAIN, volume);
    if (const ALenum error = al().alGetError(); error != AL_NO_ERROR)
        log(LogLevel::error, "E/AudioEngineImpl (555): {}: audio id = {}, error = {:x}", "setVolume", audioID,
            error);
}

// A player that is not ready just remembers the flag, a streamed one handles looping itself, and
// only a fully buffered one uses OpenAL's own looping.
void AudioEngineImpl::setLoop(int audioID, bool loop)
{
    AudioPlayer* player = getPlayer(audioID);
    if (player == nullptr)
        return;
    if (!player->isReady())
    {
        player->setLoopFlag(loop);
        return;
    }
    // AL_LOOPING would repeat the buffers queued at the moment instead of the whole file.
    if (player->isStreamed())
    {
        player->setLoop(loop);
        return;
    }
    player->setLoopFlag(loop);
    al().alGetError();
    al().alSourcei(player->getSource(), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (const ALenum error = al().alGetError(); error != AL_NO_ERROR)
        log(LogLevel::error, "E/AudioEngineImpl (591): {}: audio id = {}, error = {:x}", "setLoop", audioID,
            error);
}

bool AudioEngineImpl::pause(int audioID)
{
    return sourceCommand(audioID, al().alSourcePause, 619, "pause");
}

bool AudioEngineImpl::resume(int audioID)
{
    return sourceCommand(audioID, al().alSourcePlay, 642, "resume");
}

// Shared body of pause and resume: runs one OpenAL command on the instance's source and turns the
// error state into the result. The tag and the name serve only the log line.
bool AudioEngineImpl::sourceCommand(int audioID, void (*command)(unsigned int), int messageTag,
                                    const char* name)
{
    AudioPlayer* player = getPlayer(audioID);
    if (player == nullptr)
        return false;
    al().alGetError();
    command(player->getSource());
    if (int error = al().alGetError(); error != AL_NO_ERROR)
    {
        log(LogLevel::error, "E/AudioEngineImpl ({}): {}: audio id = {}, error = {:x}", messageTag, name,
            audioID, error);
        return false;
    }
    return true;
}

void AudioEngineImpl::stop(int audioID)
{
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    const auto found = _audioPlayers.find(audioID);
    if (found == _audioPlayers.end())
        return;
    // Ends the sound but leaves the player in the map; the sweep below erases those it finds
    // marked as removed or finished.
    found->second->destroy();
    // Finish calls found here wait for the next regular sweep.
    _updatePlayers();
}

void AudioEngineImpl::stopAll()
{
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    // All players are ended first and reaped afterwards, so the map does not change under this
    // loop.
    for (const auto& [id, player] : _audioPlayers)
        player->destroy();
    _updatePlayers();
}

float AudioEngineImpl::getDuration(int audioID)
{
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    const AudioPlayer* player = getPlayer(audioID);
    // Until the player is ready the length counts as unknown, even when another instance has
    // already had the same file decoded.
    if (player == nullptr || !player->isReady() || player->getCache() == nullptr)
        return AudioEngine::TIME_UNKNOWN;
    return player->getCache()->getDuration();
}

float AudioEngineImpl::getCurrentTime(int audioID)
{
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    const AudioPlayer* player = getPlayer(audioID);
    if (player == nullptr || !player->isReady())
        return 0.0f;
    // For a queue of buffers AL_SEC_OFFSET counts only from the first one still queued, so a
    // streamed player reports its own time.
    if (player->isStreamed())
        return player->getTime();
    ALfloat seconds = 0.0f;
    al().alGetError();
    al().alGetSourcef(player->getSource(), AL_SEC_OFFSET, &seconds);
    if (const ALenum error = al().alGetError(); error != AL_NO_ERROR)
        log(LogLevel::error, "E/AudioEngineImpl (718): {}, audio id:{},error code:{:x}", "getCurrentTime",
            audioID, error);
    // Still 0 when OpenAL reported an error.
    return seconds;
}

bool AudioEngineImpl::setCurrentTime(int audioID, float seconds)
{
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    AudioPlayer* player = getPlayer(audioID);
    if (player == nullptr || !player->isReady())
        return false;
    if (player->isStreamed())
        return player->setTime(seconds);
    const AudioCache* cache = player->getCache();
    if (cache == nullptr)
        return false;
    // While only part of the file is decoded, positions past that part are refused. With 88200 of
    // 441000 frames read at 44100 Hz, 2.0 s gives 88200 and passes, while 2.5 s gives 110250 and
    // fails. Once all frames are read, OpenAL judges the range.
    if (cache->getFramesRead() != cache->getTotalFrames() &&
        static_cast<double>(seconds) * cache->getSampleRate() > static_cast<double>(cache->getFramesRead()))
    {
        log(LogLevel::error, "E/AudioEngineImpl (753): {}: audio id = {}", "setCurrentTime", audioID);
        return false;
    }
    al().alGetError();
    al().alSourcef(player->getSource(), AL_SEC_OFFSET, seconds);
    if (const ALenum error = al().alGetError(); error != AL_NO_ERROR)
    {
        log(LogLevel::error, "E/AudioEngineImpl (762): {}: audio id = {}, error = {:x}", "setCurrentTime",
            audioID, error);
        return false;
    }
    return true;
}

void AudioEngineImpl::setFinishCallback(int audioID, const AudioEngine::FinishCallback& callback)
{
    std::lock_guard<std::recursive_mutex> lock(_threadMutex);
    // Replaces any earlier callback. It stays with the player until the sweep moves it out, so it
    // is lost when the instance is stopped and dropped as removed.
    if (AudioPlayer* player = getPlayer(audioID))
        player->finishCallback() = callback;
}

void AudioEngineImpl::uncacheAll()
{
    {
        std::lock_guard<std::recursive_mutex> lock(_threadMutex);
        // Players hold plain pointers to caches, so they let go before the caches are destroyed.
        for (const auto& [id, player] : _audioPlayers)
            player->setCache(nullptr);
    }
    // Outside the lock: the destruction waits for running loads, and a play callback run meanwhile
    // needs _threadMutex in _play2d.
    destroyCaches();
}

void AudioEngineImpl::destroyCaches()
{
    // Each destruction waits for its load to end.
    _audioCaches.clear();
}

void AudioEngineImpl::update(float)
{
    std::vector<std::function<void()>> finishCallbacks;
    {
        std::lock_guard<std::recursive_mutex> lock(_threadMutex);
        _updatePlayers();
        // Also takes the calls that stop() or stopAll() gathered since the last sweep. Swapping
        // leaves the member empty for calls added while these run.
        finishCallbacks.swap(_finishCallbacks);
    }
    // Outside the lock: a callback may start new sounds.
    for (const std::function<void()>& callback : finishCallbacks)
        callback();
    {
        std::lock_guard<std::recursive_mutex> lock(_threadMutex);
        // Looked at again because the callbacks may have started sounds, or stopped some and so
        // queued further finish calls; the sweep then has to go on.
        if (!_audioPlayers.empty() || !_finishCallbacks.empty())
            return;
    }
    if (_scheduled && _scheduler != nullptr)
    {
        _scheduled = false;
        _scheduler->unschedule(KILN_SCHEDULE_SELECTOR(AudioEngineImpl::update), this);
    }
}

// The caller holds _threadMutex. Players removed by the engine go silently, while those that ended
// by themselves leave a finish call in _finishCallbacks for update() to run.
void AudioEngineImpl::_updatePlayers()
{
    for (auto it = _audioPlayers.begin(); it != _audioPlayers.end();)
    {
        const int audioID = it->first;
        AudioPlayer* player = it->second.get();
        if (player->isRemovedByEngine())
        {
            AudioEngine::remove(audioID);
            // Read before the erase, which deletes the player.
            const unsigned int source = player->getSource();
            forgetStreaming(player);
            it = _audioPlayers.erase(it);
            // Returned only after the player is gone, so no new sound gets a source its old player
            // could still touch. Sources are taken from the front, so this one is reused last.
            _unusedSourcesPool.push_back(source);
        }
        else if (player->isReady() && player->isFinished())
        {
            std::string filePath;
            // Moved out now because the player that holds it is deleted below.
            AudioEngine::FinishCallback callback = std::move(player->finishCallback());
            if (callback)
            {
                // The path has to be copied before AudioEngine::remove erases the entry; it stays
                // empty when the id has already left the table.
                const auto info = AudioEngine::s_audioIDInfoMap.find(audioID);
                if (info != AudioEngine::s_audioIDInfoMap.end())
                    filePath = info->second.filePath;
            }
            AudioEngine::remove(audioID);
            const unsigned int source = player->getSource();
            // Detaches the player from its cache before it is deleted; the cache stays in the map
            // for later starts of the same path.
            player->setCache(nullptr);
            forgetStreaming(player);
            it = _audioPlayers.erase(it);
            _unusedSourcesPool.push_back(source);
            // The call owns its callback and path, so it can run after player and table entry are
            // gone. By then the source is back in the pool and the callback can start a new sound
            // with it.
            if (callback)
                _finishCallbacks.push_back([callback = std::move(callback), audioID,
                                            filePath = std::move(filePath)] { callback(audioID, filePath); });
        }
        else
        {
            // Only here, since erase in the other branches already returned the next element.
            ++it;
        }
    }
}

} // namespace kiln
