/*
 * Plays sounds through the engine's audio front end, either one-shot by path or through reusable
 * sources that remember their loop flag, volume and the audio id of the current play. The engine
 * receives the product of the player's volume and the sound's own, so a source pushes the product
 * again when either factor changes during a play. The player reaches its sources through the list
 * they register in. Work that needs a loaded sound, such as a start offset or a measured duration,
 * waits in a per-frame poll keyed by audio id.
 */
#include "framework/Kiln/AudioEngineSoundPlayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

#include <string>
#include <utility>

namespace QethGames::Kiln
{

using kiln::AudioEngine;

namespace
{
constexpr int kLoading = 0;

// The one target every wait is scheduled on, keyed by the audio id.
char s_waitTarget;
} // namespace

void WaitForInitialization(int audioId, std::function<void(int)> callback)
{
    kiln::Scheduler* scheduler = kiln::Director::getInstance()->getScheduler();
    const std::string key = std::to_string(audioId);
    scheduler->schedule(
        [scheduler, key, audioId, callback = std::move(callback)](float)
        {
            if (AudioEngine::getState(audioId) == kLoading)
                return;
            // The wait is dropped before the call, so the callback runs once and may start a new
            // wait for the same id without having it cancelled here. The local copy frees the
            // callback from the scheduled lambda's captures.
            const std::function<void(int)> call = callback;
            scheduler->unschedule(key, &s_waitTarget);
            call(audioId);
        },
        &s_waitTarget, 0.0f, false, key);
}

// ---- Player -----------------------------------------------------------------------------------------------

AudioEngineSoundPlayer::AudioEngineSoundPlayer()
{
    AudioEngine::lazyInit();
}

bool AudioEngineSoundPlayer::IsEnabled() const
{
    return AudioEngine::isEnabled();
}

// Switching off clears the playing flag of the sources and calls none of their completions from
// here. Switching on again restarts nothing by itself.
void AudioEngineSoundPlayer::SetEnabled(bool enabled)
{
    AudioEngine::setEnabled(enabled);
    // The engine reports no end for the sounds it stopped.
    if (!enabled)
        sources_.Notify(&Source::OnFinish);
}

void AudioEngineSoundPlayer::SetVolume(float volume)
{
    if (volume == volume_)
        return;
    volume_ = volume;
    // Sources keep their own copy of the player volume, so idle ones are told as well and use it
    // in their next play.
    sources_.Notify([volume](Source* source) { source->SetPlayerVolume(volume); });
}

// A one-shot is not in the source list: its volume is fixed at the start, for example 0.5 * 0.8 =
// 0.4, and a later SetVolume does not reach it. When the engine refuses the sound, the result is
// false and the completion is never called.
bool AudioEngineSoundPlayer::Play(std::string_view path, float startOffset, float volume,
                                  const std::function<void()>& completion)
{
    const int audioId = AudioEngine::play2d(path, false, volume_ * volume);
    if (audioId == AudioEngine::INVALID_AUDIO_ID)
        return false;
    if (completion)
        AudioEngine::setFinishCallback(audioId, [completion](int, std::string_view) { completion(); });
    if (startOffset > 0.0f)
        WaitForInitialization(audioId,
                              [startOffset](int id) { AudioEngine::setCurrentTime(id, startOffset); });
    return true;
}

// Null while sound is switched off. Nothing is loaded here, so the source gets duration 0 and
// keeps it; Load is the way to a source with a measured duration.
std::unique_ptr<Sound::ISource> AudioEngineSoundPlayer::CreateSource(std::string_view path)
{
    if (!AudioEngine::isEnabled())
        return nullptr;
    return std::make_unique<Source>(path, shared_from_this(), 0.0f);
}

// The receiver runs at once with null when the engine refuses the file, otherwise in a later
// frame. Callers must cope with both orders.
void AudioEngineSoundPlayer::Load(std::string_view path,
                                  const std::function<void(std::unique_ptr<Sound::ISource>&&)>& receiver)
{
    // The file loads while a silent instance plays.
    const int audioId = AudioEngine::play2d(path, false, 0.0f);
    if (audioId == AudioEngine::INVALID_AUDIO_ID)
    {
        receiver(nullptr);
        return;
    }
    // The path is copied because the view may not outlive the wait. The player is held weakly, so
    // a pending load does not prolong its life; if it is gone by then, or sound was switched off,
    // the receiver gets null.
    WaitForInitialization(audioId,
                          [path = std::string(path), receiver, player = weak_from_this()](int id)
                          {
                              std::unique_ptr<Sound::ISource> source;
                              if (const std::shared_ptr<AudioEngineSoundPlayer> owner = player.lock();
                                  owner && AudioEngine::isEnabled())
                              {
                                  float duration = AudioEngine::getDuration(id);
                                  // A clip shorter than the engine's sweep may be gone already: the decoded
                                  // file still knows.
                                  if (duration < 0.0f)
                                      duration = AudioEngine::getCachedDuration(path);
                                  source = std::make_unique<Source>(path, owner, duration);
                              }
                              // Stopped only after the duration was read from the running
                              // instance, and before the receiver, which may start a play of its
                              // own.
                              AudioEngine::stop(id);
                              receiver(std::move(source));
                          });
}

void AudioEngineSoundPlayer::AddHandler(Source* source, int priority)
{
    sources_.Add(source, priority);
}

void AudioEngineSoundPlayer::RemoveHandler(Source* source)
{
    sources_.Remove(source);
}

// ---- Source -----------------------------------------------------------------------------------------------

AudioEngineSoundPlayer::Source::Source(std::string_view path, std::shared_ptr<AudioEngineSoundPlayer> player,
                                       float duration)
    : registration_(player, this), playerVolume_(player->GetVolume()), duration_(duration), path_(path)
{
}

AudioEngineSoundPlayer::Source::~Source()
{
    if (playing_)
    {
        AudioEngine::stop(audioId_);
        playing_ = false;
    }
}

// A sound that is still loading also answers 0, the same as an idle source, because the engine's
// loading state is 0. Negative engine states are folded into 0 too.
int AudioEngineSoundPlayer::Source::GetState() const
{
    if (!playing_)
        return 0;
    const int state = AudioEngine::getState(audioId_);
    return state < 0 ? 0 : state;
}

// Replaces the source's current play. If the engine refuses the new one, the source stays idle and
// the completion is not called.
void AudioEngineSoundPlayer::Source::Play(float startOffset, const std::function<void()>& completion)
{
    Stop();
    const int audioId = AudioEngine::play2d(path_, loop_, volume_ * playerVolume_);
    if (audioId == AudioEngine::INVALID_AUDIO_ID)
        return;
    AudioEngine::setFinishCallback(audioId,
                                   [this, audioId, completion](int, std::string_view)
                                   {
                                       // Only the current play may clear the flag: if id 7 reports
                                       // its end after id 8 was started, the source must still
                                       // count as playing.
                                       if (audioId_ == audioId)
                                           playing_ = false;
                                       // Called last, after the flag is cleared, so a completion
                                       // may start this source again and the new play's flag
                                       // stands.
                                       if (completion)
                                           completion();
                                   });
    if (startOffset > 0.0f)
        WaitForInitialization(audioId,
                              [startOffset](int id) { AudioEngine::setCurrentTime(id, startOffset); });
    audioId_ = audioId;
    playing_ = true;
}

// A paused sound keeps playing_ set, so Stop, Resume and volume changes still reach it.
void AudioEngineSoundPlayer::Source::Pause()
{
    if (playing_)
        AudioEngine::pause(audioId_);
}

void AudioEngineSoundPlayer::Source::Resume()
{
    if (playing_)
        AudioEngine::resume(audioId_);
}

void AudioEngineSoundPlayer::Source::Stop()
{
    if (!playing_)
        return;
    AudioEngine::stop(audioId_);
    // audioId_ keeps its old value; playing_ alone decides whether that id may be used.
    playing_ = false;
}

// On an idle source the flag is only remembered and handed to the engine by the next Play.
void AudioEngineSoundPlayer::Source::SetLoop(bool loop)
{
    if (loop == loop_)
        return;
    if (playing_)
        AudioEngine::setLoop(audioId_, loop);
    loop_ = loop;
}

void AudioEngineSoundPlayer::Source::SetVolume(float volume)
{
    if (volume == volume_)
        return;
    if (playing_)
        AudioEngine::setVolume(audioId_, playerVolume_ * volume);
    volume_ = volume;
}

float AudioEngineSoundPlayer::Source::GetCurrentTime() const
{
    return playing_ ? AudioEngine::getCurrentTime(audioId_) : 0.0f;
}

// Without a current play the time is dropped, not kept for the next one; Play takes its own start
// offset.
void AudioEngineSoundPlayer::Source::SetCurrentTime(float seconds)
{
    if (playing_)
        AudioEngine::setCurrentTime(audioId_, seconds);
}

void AudioEngineSoundPlayer::Source::OnFinish()
{
    playing_ = false;
}

void AudioEngineSoundPlayer::Source::SetPlayerVolume(float volume)
{
    playerVolume_ = volume;
    if (playing_)
        AudioEngine::setVolume(audioId_, volume * volume_);
}

} // namespace QethGames::Kiln
