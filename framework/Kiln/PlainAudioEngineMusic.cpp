/*
 * Plays one music track at a time and reports the end of a once-played one from the scheduler's
 * update. The engine's finish callback only marks the track as ended by clearing its id; the next
 * update sees that, resets everything through Stop and then runs the completion. Each new track
 * also begins with Stop, so no id, completion or scheduled update is carried over.
 */
#include "framework/Kiln/PlainAudioEngineMusic.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace QethGames::Kiln
{

using kiln::AudioEngine;

namespace
{
// GetState returns these numbers as they are, so callers depend on their values.
constexpr int kStopped = 0;
constexpr int kPlaying = 1;
constexpr int kPaused = 2;
} // namespace

PlainAudioEngineMusic::PlainAudioEngineMusic() : scheduler_(kiln::Director::getInstance()->getScheduler()) {}

PlainAudioEngineMusic::~PlainAudioEngineMusic()
{
    // Also takes this object off the scheduler, which would otherwise go on calling update on it.
    Stop();
}

void PlainAudioEngineMusic::Stop()
{
    scheduler_->unscheduleUpdate(this);
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID)
    {
        AudioEngine::stop(audioId_);
        audioId_ = AudioEngine::INVALID_AUDIO_ID;
    }
    completion_ = nullptr;
    state_ = kStopped;
}

void PlainAudioEngineMusic::Play(std::string_view path, const std::function<void()>& completion)
{
    // While disabled, the request is dropped and its completion is not run.
    if (!enabled_)
        return;
    Stop();
    const int audioId = AudioEngine::play2d(path, false, 1.0f);
    audioId_ = audioId;
    if (audioId != AudioEngine::INVALID_AUDIO_ID)
    {
        state_ = kPlaying;
        AudioEngine::setFinishCallback(audioId,
                                       [this, audioId](int, std::string_view)
                                       {
                                           // A late callback of an earlier track must not clear
                                           // the id of the one playing now.
                                           if (audioId_ != audioId)
                                               return;
                                           audioId_ = AudioEngine::INVALID_AUDIO_ID;
                                           state_ = kStopped;
                                       });
    }
    // Scheduled even when the track failed to start: the id is then invalid, so the first update
    // runs the completion and the caller's sequence goes on.
    scheduler_->scheduleUpdate(this, 0, false);
    completion_ = completion;
}

void PlainAudioEngineMusic::PlayLoop(std::string_view path)
{
    if (!enabled_)
        return;
    // A loop has no end to report, so neither a completion nor the per-frame check is set up.
    Stop();
    audioId_ = AudioEngine::play2d(path, true, 1.0f);
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID)
        state_ = kPlaying;
}

void PlainAudioEngineMusic::Pause()
{
    if (state_ != kPlaying)
        return;
    update(0.0f);
    if (state_ != kPlaying)
        return;
    scheduler_->pauseTarget(this);
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID)
        AudioEngine::pause(audioId_);
    state_ = kPaused;
}

void PlainAudioEngineMusic::Resume()
{
    if (state_ != kPaused)
        return;
    scheduler_->resumeTarget(this);
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID)
        AudioEngine::resume(audioId_);
    state_ = kPlaying;
}

void PlainAudioEngineMusic::update(float)
{
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID)
        return;
    // Stop clears the stored completion; the copy may start the next track.
    const std::function<void()> completion = completion_;
    // Must come before the completion: afterwards it would stop the track the completion has just
    // started.
    Stop();
    if (completion)
        completion();
}

void PlainAudioEngineMusic::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled)
        Stop();
}

float PlainAudioEngineMusic::GetVolume() const
{
    return audioId_ == AudioEngine::INVALID_AUDIO_ID ? 0.0f : AudioEngine::getVolume(audioId_);
}

void PlainAudioEngineMusic::SetVolume(float volume)
{
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID)
        AudioEngine::setVolume(audioId_, volume);
}

} // namespace QethGames::Kiln
